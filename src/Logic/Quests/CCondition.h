#pragma once
// A condition of the quest system: a test of the game's state (quest flags, living physicals, ...) that a placed
// actor or door waits for. Placed objects keep a pointer to the condition of their placement; an actor is active
// only while its condition holds. The kinds of conditions and their file form come with the quests.

class CCondition
{
public:
    virtual ~CCondition() = default;

    // True while the condition holds.
    virtual bool SpecificCheck() { return true; }
};
