#pragma once
// The template of hooks ("type" "hook"): invisible anchors of the map that carry one logical effect for as long as
// they exist. Create makes an anonymous hook and applies the effect to it for good, separately for every hook; in
// the editor the hook shows the editor's icon so that it can be picked. Hooks belong to the map itself (made
// whenever it spawns its objects). Created by the registry's template factory, which owns it and the compiled
// effect.

#include "Logic/CPhysicalTemplate.h"

class CEffectHandle;

class CHookTemplate : public CPhysicalTemplate
{
public:
    ~CHookTemplate() override;
    std::string GetType() override { return "CHookTemplate"; }
    void Drop() override { delete this; }
    bool Load(CXml& xml) override;
    // Always anonymous, whatever the id.
    CPhysical* Create(std::wstring id) override;
    void PrepareEditorPreviewer(CDisplayable* preview) override;
    bool CoreMapObject() const override { return true; }

    // Null when the file has none.
    CEffectHandle* mEffect = nullptr;
};
