#include "GUI/CAbilitySlot.h"

#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CRoot.h"
#include "GUI/IGameScreenWorld.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>

namespace GUI {

namespace {

// The players' abilities windows are "abilities0" and "abilities1".
constexpr unsigned MAX_PLAYERS = 2;
// The tabs of an abilities window, each holding one tree widget named "abilities".
const char* const TREE_TABS[] = {"abilities-fire", "abilities-electricity", "abilities-support", "abilities-special"};

void Destroy(CHudSprite* sprite)
{
    if (sprite)
        CDrawableManager::GetSingleton()->DestroyDrawable(sprite);
}

} // namespace

CAbilitySlot::CAbilitySlot(const std::string& name, CGUIObject* parent, unsigned layer)
    : CGUIObject(name, GUI_ABILITY_SLOT, parent, layer)
{
}

CAbilitySlot::~CAbilitySlot()
{
    Destroy(mIcon);
}

void CAbilitySlot::SetSelectedAbility(CAbility* ability)
{
    mAbility = ability;
    Destroy(mIcon);
    mIcon = nullptr;
    SetDraggable(false);
    MarkChanged();
    if (!ability)
        return;
    mIcon = CreateSprite(static_cast<int>(mLayer));
    SAbilityView view;
    if (mIcon && IGameScreenWorld::Get().ReadAbility(ability, view))
        SetSpriteImage(mIcon, view.mIcon);
    SetDraggable(mIcon != nullptr);
    UpdateSprites(0.f);
}

void CAbilitySlot::Take(CAbility* ability, CHudSprite* icon)
{
    mAbility = ability;
    mIcon = icon;
    SetDraggable(mAbility && mIcon);
    MarkChanged();
    UpdateSprites(0.f);
}

void CAbilitySlot::UpdateSprites(float)
{
    if (!mIcon)
        return;
    const bool visible = GetVisible();
    mIcon->SetVisible(visible);
    sf::Sprite* sprite = mIcon->GetSFSprite();
    const sf::Texture* texture = sprite->getTexture();
    if (!visible || !texture)
        return;
    const sf::IntRect rect = sprite->getTextureRect();
    if (rect.width <= 0 || rect.height <= 0)
        return;
    const float width = static_cast<float>(rect.width);
    const float height = static_cast<float>(rect.height);
    sprite->setOrigin(width * 0.5f, height * 0.5f);
    sprite->setPosition(GetGlobalPosition().x + GetGlobalSize().x * 0.5f,
                        GetGlobalPosition().y + GetGlobalSize().y * 0.5f);
    sprite->setScale(GetGlobalSize().x / width, GetGlobalSize().y / height);
    mIcon->SetClipRect(GetClipRect());
}

bool CAbilitySlot::OnMouseEvent(float, float, mouseEvent event)
{
    // A slot has no callbacks and no tooltip of its own.
    // A quick second press comes as a double click, and starts a drag all the same.
    if (event == MOUSE_PRESS_LEFT || event == MOUSE_DOUBLE_CLICK) {
        // The root has already copied the icon into the drag image: the slot lets go of its ability.
        if (mAbility && mIcon) {
            Destroy(mDraggedIcon);
            mDraggedAbility = mAbility;
            mDraggedIcon = mIcon;
            mDraggedIcon->SetVisible(false);
            mAbility = nullptr;
            mIcon = nullptr;
            SetDraggable(false);
            MarkChanged();
        }
        return true;
    }
    if (event == MOUSE_DROP) {
        Dropped();
        return false;
    }
    return true;
}

void CAbilitySlot::Dropped()
{
    CGUIObject* source = CRoot::GetSingleton()->GetDragSource();
    if (source && source->GetType() == GUI_ABILITY_SLOT) {
        // Another slot takes what this one holds: a swap, or a move onto an empty slot.
        if (source != this)
            static_cast<CAbilitySlot*>(source)->Take(mAbility, mIcon);
        else
            Destroy(mIcon);
        Take(mDraggedAbility, mDraggedIcon);
        mDraggedAbility = nullptr;
        mDraggedIcon = nullptr;
        return;
    }
    if (source && source->GetType() == GUI_BUTTON) {
        CAbility* ability = nullptr;
        if (!FindHolderAbility(source, ability))
            return;
        CHudSprite* image = source->GetDragSprite();
        Destroy(mIcon);
        CHudSprite* icon =
            image ? CDrawableManager::GetSingleton()->CloneHudSprite(image, static_cast<int>(mLayer)) : nullptr;
        Take(ability, icon);
        return;
    }
    DropLifted();
}

bool CAbilitySlot::FindHolderAbility(const CGUIObject* button, CAbility*& ability)
{
    // The windows of the players registered, by number from the first. Each is found by its player's own number,
    // not by the count of players: a second player alone has the window "abilities1".
    IGameScreenWorld& world = IGameScreenWorld::Get();
    CRoot* root = CRoot::GetSingleton();
    for (unsigned player = 0; player < MAX_PLAYERS; ++player) {
        SHudPlayerState registered;
        if (!world.ReadPlayer(player, registered))
            continue;
        CGUIObject* window = root->FindObject("abilities" + std::to_string(player));
        if (!window)
            continue;
        for (const char* tab : TREE_TABS) {
            CGUIObject* tabWindow = window->FindObject(tab);
            auto* tree = tabWindow ? dynamic_cast<CAbilityTreeDisplayer*>(tabWindow->FindObject("abilities")) : nullptr;
            if (!tree)
                continue;
            for (const CAbilityTreeDisplayer::CAbilityNodeMirror& record : tree->GetRecords())
                if (record.mHolderButton == button) {
                    ability = record.mNode.mAbility;
                    return true;
                }
        }
    }
    return false;
}

void CAbilitySlot::DropLifted()
{
    Destroy(mDraggedIcon);
    mDraggedIcon = nullptr;
    mDraggedAbility = nullptr;
}

} // namespace GUI
