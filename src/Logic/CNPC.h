#pragma once
// A non-player character: an actor with dialogs that the player opens by talking to it. Its AI controller runs
// its behaviour scheme but never walks or casts on its own. Created by the non-player-character template, which
// fills the dialog files. It dies as an actor does: no drop, bestiary entry or boss report.

#include "Logic/CActor.h"
#include "Logic/Quests/CDialogGraph.h"

class CNPC : public CActor
{
public:
    explicit CNPC(const std::wstring& id = L"");

    // The controller first, then the actor step.
    void Update(float dt) override;

    CDialogGraph mDialogs;
};
