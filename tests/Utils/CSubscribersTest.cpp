#include "Utils/CSubscribers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(SubscribersTest, TellsInSubscriptionOrderUntilUnsubscribed)
{
    CSubscribers<int> list;
    std::vector<std::string> told;
    const auto a = list.Subscribe([&](int n) { told.push_back("a" + std::to_string(n)); });
    const auto b = list.Subscribe([&](int n) { told.push_back("b" + std::to_string(n)); });
    list.Subscribe([&](int n) { told.push_back("c" + std::to_string(n)); });
    EXPECT_NE(a, b);
    list.Tell(1);
    list.Unsubscribe(b);
    list.Unsubscribe(b); // a second time, and an unknown token, change nothing
    list.Unsubscribe(12345);
    list.Tell(2);
    EXPECT_EQ(told, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(list.Size(), 2u);
}

TEST(SubscribersTest, ChangesWhileTellingTakeEffectSafely)
{
    CSubscribers<int> list;
    std::vector<std::string> told;
    CSubscribers<int>::Token self = 0, later = 0;
    // The first subscriber takes itself and a later one out, and adds one, while it is told.
    self = list.Subscribe([&](int n) {
        told.push_back("self" + std::to_string(n));
        list.Unsubscribe(self);
        list.Unsubscribe(later);
        list.Subscribe([&](int m) { told.push_back("added" + std::to_string(m)); });
    });
    list.Subscribe([&](int n) { told.push_back("kept" + std::to_string(n)); });
    later = list.Subscribe([&](int n) { told.push_back("later" + std::to_string(n)); });
    list.Tell(1);
    list.Tell(2);
    // Nobody taken out is told again; the one added during a notice is told from the next one.
    EXPECT_EQ(told, (std::vector<std::string>{"self1", "kept1", "kept2", "added2"}));
    EXPECT_EQ(list.Size(), 2u);
}
