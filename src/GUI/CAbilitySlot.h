#pragma once
// One slot of a player's ability bar: shows the icon of the ability put into it and is both a source and a target
// of drag and drop. Pressing a filled slot lifts its ability out (the slot stays empty while the drag lasts); a
// drop on a slot takes the lifted ability (swapping with what the slot held), or the ability of a tree holder
// dragged from an abilities window. Created through CGUIObject::CreateAbilitySlot by the ability bar
// (CAbiSlotsBar), owned by its slot background window. The ability is an identity from the world, never
// dereferenced here: what it shows comes through the screens' view of the world (IGameScreenWorld).

#include "GUI/CGUIObject.h"

class CAbility;
class CHudSprite;

namespace GUI {

class CAbilitySlot : public CGUIObject
{
public:
    CAbilitySlot(const std::string& name, CGUIObject* parent, unsigned layer);
    ~CAbilitySlot() override;

    // Puts an ability into the slot (null empties it), with its icon.
    void SetSelectedAbility(CAbility* ability);
    CAbility* GetSelectedAbility() const { return mAbility; }
    CHudSprite* GetIcon() const { return mIcon; }

    bool OnMouseEvent(float x, float y, mouseEvent event) override;
    void UpdateSprites(float dt) override;
    CHudSprite* GetDragSprite() override { return mAbility && mIcon ? mIcon : nullptr; }

    // The ability lifted out of a slot by the drag in progress (or by the last one that was not dropped on a
    // slot), and that slot's icon, kept hidden while lifted.
    static inline CAbility* mDraggedAbility = nullptr;
    static inline CHudSprite* mDraggedIcon = nullptr;

private:
    // Takes an ability and an icon sprite (either may be null) and places the icon at once.
    void Take(CAbility* ability, CHudSprite* icon);
    // A drop: from a slot, from a tree holder, or from anything else.
    void Dropped();
    // The ability whose holder button is the widget, looked up in the abilities windows; false when none is.
    static bool FindHolderAbility(const CGUIObject* button, CAbility*& ability);
    static void DropLifted();

    CAbility* mAbility = nullptr;
    CHudSprite* mIcon = nullptr;
};

} // namespace GUI
