#pragma once
// The template of a player ("type" "player"), created by the registry's template factory, which owns it. Besides
// the actor part it lists the images of the player's heads-up display by slot (the "hud" element, required) and
// the ability trees with their codes; a player created from it starts at level 1 with abilities of its own and
// the display images copied. The player manager creates player n from "data/player/player" + n + ".xml".

#include "Logic/Factory/CActorTemplate.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CTriggerEffects;
class CAbilityTree;

class CPlayerTemplate : public CActorTemplate
{
public:
    static constexpr int HUD_IMAGE_COUNT = 19;
    // The element names of the display image slots, in slot order.
    static const std::array<const char*, HUD_IMAGE_COUNT> HUD_SLOT_NAMES;

    CPlayerTemplate() = default;
    ~CPlayerTemplate() override;
    CPlayerTemplate(const CPlayerTemplate&) = delete;
    CPlayerTemplate& operator=(const CPlayerTemplate&) = delete;

    std::string GetType() override { return "CPlayerTemplate"; }
    void Drop() override { delete this; }
    bool Load(CXml& xml) override;
    CPhysical* Create(std::wstring id) override;
    bool CoreMapObject() const override { return true; }

    // The ability tree files and their codes, in file order, and the trees loaded from them (owned, parallel to
    // the codes); every player made from the template binds these lists.
    std::vector<std::string> mAbilityTreeFiles;
    std::vector<std::string> mAbilityTreeCodes;
    std::vector<CAbilityTree*> mAbilityTrees;
    std::array<std::string, HUD_IMAGE_COUNT> mHudImages;
    // The key-sequence feedback of the "trigger-effects" file, shared by the players made from the template; null
    // without one.
    std::shared_ptr<CTriggerEffects> mTriggerEffects;
    std::string mTriggerEffectsPath;
};
