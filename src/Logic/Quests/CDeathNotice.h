#pragma once
// What a physical's death says to the story. The quests listen while they exist: the quest manager subscribes when
// it is made and leaves when it goes, so a physical never asks whether anybody hears (one made without a world, as
// in the unit tests of physicals, reports to nobody).

#include <functional>
#include <utility>

namespace Quests {

class CQuestEvent;

class CDeathNotice
{
public:
    using Listener = std::function<void(CQuestEvent*)>;

    static void Listen(Listener listener) { Current() = std::move(listener); }
    static void Leave() { Current() = nullptr; }
    static void Tell(CQuestEvent* event)
    {
        if (Current())
            Current()(event);
    }

private:
    // Never freed: a physical may still go while the program's statics are torn down.
    static Listener& Current()
    {
        static auto* listener = new Listener;
        return *listener;
    }
};

} // namespace Quests
