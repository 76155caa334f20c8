#pragma once
// The template of items ("type" "item"), the pick-ups: a display name, a level and a drop rate (which the drop
// manager reads), an image and the logical effect that picking the item up applies. Create makes an item that
// points at the template's item record, so the template outlives its items (the registry keeps it). Created by the
// registry's template factory, which owns it.

#include "Logic/CPhysicalTemplate.h"
#include "Logic/MapObjects/SItemTemplate.h"

#include <cstdint>
#include <string>

class CItemTemplate : public CPhysicalTemplate
{
public:
    // Items are small and of one size: the template's ranges are read but not used.
    static constexpr float ITEM_RADIUS = 0.125f;
    static constexpr float ITEM_SCALE = 0.25f;

    ~CItemTemplate() override;
    std::string GetType() override { return "CItemTemplate"; }
    void Drop() override { delete this; }
    bool Load(CXml& xml) override;
    CPhysical* Create(std::wstring id) override;
    void PrepareEditorPreviewer(CDisplayable* preview) override;

    SItemTemplate mItem;
    std::string mImage;
};

bool operator<(const CItemTemplate* a, const CItemTemplate& b);
bool operator>(const CItemTemplate* a, const CItemTemplate& b);
bool operator==(const CItemTemplate* a, const CItemTemplate& b);
