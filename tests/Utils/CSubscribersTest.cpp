#include "Utils/CSubscribers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Who was told, and what.
using Told = std::vector<std::pair<std::string, int>>;

} // namespace

TEST(SubscribersTest, TellsInSubscriptionOrderUntilUnsubscribed)
{
    CSubscribers<int> list;
    Told told;
    const auto a = list.Subscribe([&](int n) { told.emplace_back("a", n); });
    const auto b = list.Subscribe([&](int n) { told.emplace_back("b", n); });
    list.Subscribe([&](int n) { told.emplace_back("c", n); });
    EXPECT_NE(a, b);
    list.Tell(1);
    list.Unsubscribe(b);
    list.Unsubscribe(b); // a second time, and an unknown token, change nothing
    list.Unsubscribe(12345);
    list.Tell(2);
    EXPECT_EQ(told, (Told{{"a", 1}, {"b", 1}, {"c", 1}, {"a", 2}, {"c", 2}}));
    EXPECT_EQ(list.Size(), 2u);
}

TEST(SubscribersTest, ChangesWhileTellingTakeEffectSafely)
{
    CSubscribers<int> list;
    Told told;
    CSubscribers<int>::Token self = 0, later = 0;
    // The first subscriber takes itself and a later one out, and adds one, while it is told.
    self = list.Subscribe([&](int n) {
        told.emplace_back("self", n);
        list.Unsubscribe(self);
        list.Unsubscribe(later);
        list.Subscribe([&](int m) { told.emplace_back("added", m); });
    });
    list.Subscribe([&](int n) { told.emplace_back("kept", n); });
    later = list.Subscribe([&](int n) { told.emplace_back("later", n); });
    list.Tell(1);
    list.Tell(2);
    // Nobody taken out is told again; the one added during a notice is told from the next one.
    EXPECT_EQ(told, (Told{{"self", 1}, {"kept", 1}, {"kept", 2}, {"added", 2}}));
    EXPECT_EQ(list.Size(), 2u);
}
