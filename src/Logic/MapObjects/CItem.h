#pragma once
// A pick-up item lying on the map: a player who touches it gets its effect (the item template's record names
// it), and in the special game mode its console line runs; the collision pass then marks the item for deletion.
// Items never move. Made by the item template or dropped by a killed monster; the physical manager owns it. The
// line runs inside the collision pass, where the world defers deletions and map switches to the end of the step;
// the game runs it (World::IGameHost), and a world without the game runs none.

#include "Logic/CPhysical.h"

#include <string>

class CActor;
class CEffectHandle;

// The part of an item template every item of it shares; owned by the template.
struct SItemTemplate;

class CItem : public CPhysical
{
public:
    explicit CItem(const std::wstring& id = L"");

    // Items never move.
    void Update(float) override {}
    // What picking the item up does to the actor.
    virtual void Perform(CActor* actor) const;

    // The effect picking it up applies (the template record's unless set here); may be null. Not owned.
    CEffectHandle* GetEffect() const;
    void SetEffect(CEffectHandle* effect) { mEffect = effect; }

    // Not owned; always set by the template.
    SItemTemplate* mItemData = nullptr;
    // Run when picked up in the special game mode.
    std::wstring mCommand;

private:
    CEffectHandle* mEffect = nullptr;
};
