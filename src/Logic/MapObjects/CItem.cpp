/*
 * Sets up a pick-up item and carries out what picking it up does.
 */
#include "Logic/MapObjects/CItem.h"

#include "Logic/CActor.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/IGameHost.h"
#include "Logic/MapObjects/SItemTemplate.h"
#include "Map/PhysicalCategory.h"
#include "Rendering/ZLayers.h"
#include "Utils/VarnelUtils.h"

CItem::CItem(const std::wstring& id) : CPhysical(id)
{
    mCategory = PHYSICAL_ITEM;
    mZIndex = ZLayers::ITEMS;
}

CEffectHandle* CItem::GetEffect() const
{
    // An effect set on this item wins over its record's; with neither, Perform applies none.
    if (mEffect)
        return mEffect;
    return mItemData ? mItemData->mEffect : nullptr;
}

void CItem::Perform(CActor* actor) const
{
    // The console line runs before the effect is applied.
    if (VarnelUtils::isGameInQuellanMode && !mCommand.empty())
        World::IGameHost::Get().RunCommand(mCommand);
    if (CEffectHandle* effect = GetEffect())
        effect->Apply(actor, Memory::RefCntPtr<CEffectSource>(), Memory::RefCntPtr<CExecutionContext>());
}
