/*
 * Loads a pick-up's record, image and effect, and creates items that refer back to that record
 * instead of holding their own. Load fills the record in place, Create gives items its address,
 * and the comparison operators order templates by it.
 */
#include "Logic/Factory/CItemTemplate.h"

#include "GUI/Localization/CLocalizator.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/MapObjects/CItem.h"
#include "Rendering/CDisplayable.h"

#include <cstdio>

CItemTemplate::~CItemTemplate()
{
    if (mItem.mEffect)
        mItem.mEffect->Drop();
}

bool CItemTemplate::Load(CXml& xml)
{
    if (!xml.GetRootNode() || !CPhysicalTemplate::Load(xml))
        return false;
    if (xml.GetString(xml.GetRootNode(), "type") != "item")
        return false;
    mItem.mName = CLocalizator::GetSingleton()->Localize(xml.GetString("name", "name"));
    mItem.mDropRate = xml.GetFloat("droprate", "value", 0.f);
    mItem.mLevel = static_cast<uint32_t>(xml.GetInt("level", "value", 0));
    mImage = xml.GetString("image", "filename");
    // The old handle is released before a new one is read, so loading again does not leak it. An
    // item without an effect is reported but still loads.
    if (mItem.mEffect)
        mItem.mEffect->Drop();
    mItem.mEffect = nullptr;
    if (CXml::Node* effect = xml.GetChild(nullptr, "effect"))
        mItem.mEffect = CEffectManager::GetSingleton()->LoadEffect(xml, effect);
    else
        fprintf(stderr, "Item %ls doesn't have any effect\n", mItem.mName.c_str());
    return true;
}

CPhysical* CItemTemplate::Create(std::wstring id)
{
    CItem* item = CPhysicalManager::GetSingleton()->CreateItem(id);
    if (!item)
        return nullptr;
    item->mTemplate = this;
    item->SetImage(mImage);
    item->SetBoundingCircle(ITEM_RADIUS);
    if (CDisplayable* displayable = item->GetDisplayable())
        displayable->SetScale(ITEM_SCALE, ITEM_SCALE);
    // Items made earlier share this one record, so a later Load changes what they see too.
    item->mItemData = &mItem;
    item->SetGenre(mGenre);
    return item;
}

void CItemTemplate::PrepareEditorPreviewer(CDisplayable* preview)
{
    if (!preview)
        return;
    // At the size the placed item has, so that the preview shows what a click puts down.
    preview->SetStaticImage(mImage);
    preview->SetScale(ITEM_SCALE, ITEM_SCALE);
}

// One side is a reference because C++ does not let an operator be overloaded for two plain
// pointers, which would compare by address. The left pointer is dereferenced unchecked and must
// not be null.
bool operator<(const CItemTemplate* a, const CItemTemplate& b)
{
    return a->mItem < b.mItem;
}

bool operator>(const CItemTemplate* a, const CItemTemplate& b)
{
    return a->mItem > b.mItem;
}

bool operator==(const CItemTemplate* a, const CItemTemplate& b)
{
    return a->mItem == b.mItem;
}
