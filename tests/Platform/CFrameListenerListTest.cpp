#include "Platform/CFrameListenerList.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// Writes its name into a shared log when it steps, then runs its optional action.
struct NamedListener : IFrameListener
{
    std::string mName;
    std::vector<std::string>* mLog = nullptr;
    std::function<void()> mOnStep;
    void FrameStarted(float) override
    {
        mLog->push_back(mName);
        if (mOnStep)
            mOnStep();
    }
};

std::vector<std::string> Walk(const CFrameListenerList& list)
{
    std::vector<std::string> log;
    for (IFrameListener* listener : list)
        log.push_back(static_cast<NamedListener*>(listener)->mName);
    return log;
}

} // namespace

// The loop's own set of listeners, registered in the order first use happens to make them: the walk follows the
// priorities, then the registration order, and never where the listeners happen to lie in memory.
TEST(CFrameListenerListTest, StepOrderIsPriorityThenRegistration)
{
    struct Registration
    {
        const char* name;
        EStepPriority priority;
    };
    const Registration registrations[] = {
        {"root", EStepPriority::Interface},
        {"music", EStepPriority::Audio},
        // The input handler is made before the key maps (the options make it first), yet steps after them.
        {"input", EStepPriority::Input},
        {"logic", EStepPriority::Logic},
        {"bindings", EStepPriority::Bindings},
        {"camera", EStepPriority::Camera},
        {"physicals", EStepPriority::Physicals},
        {"particles", EStepPriority::Graphics},
        {"console", EStepPriority::Console},
        {"maps", EStepPriority::Map},
        {"ai", EStepPriority::AI},
        {"conditions", EStepPriority::Story},
        {"animations", EStepPriority::Graphics},
        {"messages", EStepPriority::Interface},
    };
    const std::vector<std::string> expected = {"bindings",   "input", "console", "conditions", "logic",
                                               "physicals",  "maps",  "ai",      "camera",     "particles",
                                               "animations", "music", "root",    "messages"};
    // Once with the listeners lying in memory in registration order, once in the reverse order.
    for (bool reversed : {false, true}) {
        std::array<NamedListener, std::size(registrations)> listeners;
        CFrameListenerList list;
        for (size_t i = 0; i < std::size(registrations); ++i) {
            NamedListener& listener = listeners[reversed ? listeners.size() - 1 - i : i];
            listener.mName = registrations[i].name;
            EXPECT_TRUE(list.Add(&listener, registrations[i].priority));
        }
        EXPECT_EQ(Walk(list), expected) << (reversed ? "reversed" : "in order");
    }
}

TEST(CFrameListenerListTest, SecondRegistrationKeepsTheFirstPlace)
{
    NamedListener a, b;
    a.mName.assign(1, 'a');
    b.mName.assign(1, 'b');
    CFrameListenerList list;
    EXPECT_TRUE(list.Add(&a, EStepPriority::Input));
    EXPECT_TRUE(list.Add(&b, EStepPriority::Logic));
    EXPECT_FALSE(list.Add(&a, EStepPriority::Interface));
    EXPECT_FALSE(list.Add(nullptr, EStepPriority::Input));
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(list.count(&a), 1u);
    EXPECT_EQ(list.erase(&a), 1u);
    EXPECT_EQ(list.erase(&a), 0u);
    EXPECT_EQ(list.count(&a), 0u);
    // Taken out and registered again, it takes its new place.
    EXPECT_TRUE(list.Add(&a, EStepPriority::Interface));
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"b", "a"}));
}

// A listener made during a step (a manager made on first use registers from its constructor) steps in that same
// walk when its place comes after the one stepping, and from the next walk otherwise.
TEST(CFrameListenerListTest, ListenerRegisteredDuringTheWalk)
{
    std::vector<std::string> log;
    NamedListener maker, early, late;
    maker.mName = "maker";
    early.mName = "early";
    late.mName = "late";
    for (NamedListener* l : {&maker, &early, &late})
        l->mLog = &log;
    CFrameListenerList list;
    maker.mOnStep = [&] {
        list.Add(&early, EStepPriority::Input);
        list.Add(&late, EStepPriority::Interface);
    };
    list.Add(&maker, EStepPriority::Logic);
    for (IFrameListener* listener : list)
        listener->FrameStarted(0.025f);
    EXPECT_EQ(log, (std::vector<std::string>{"maker", "late"}));
    log.clear();
    for (IFrameListener* listener : list)
        listener->FrameStarted(0.025f);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "maker", "late"}));
}
