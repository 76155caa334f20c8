#pragma once
// An invisible carrier of a lasting effect on a map: the hook template applies its effect into the hook's own
// container for good, and the effect runs until the map is left. Hooks never move and never collide. In the
// editor a hook shows an icon so that it can be seen and picked. Made anonymous by its template; the physical
// manager owns it.

#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffectContainer.h"

class CHook : public CPhysical
{
public:
    static constexpr const char* EDITOR_ICON = "data/GUI/hook-icon.png";

    // inEditor: the game is in its editor state (the icon shows).
    explicit CHook(const std::wstring& id = L"", bool inEditor = false);

    // Hooks never move: only their effects run.
    void Update(float dt) override { mAppliedEffects.Update(dt); }
    CAppliedEffectContainer* GetAppliedEffectContainer() override { return &mAppliedEffects; }

    CAppliedEffectContainer mAppliedEffects;
};
