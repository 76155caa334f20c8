#pragma once
// The template of doors ("type" "door"): the four animations of a door (open, closed, opening, closing; the
// moving ones fall back to the state they lead to). A door placed on a map may carry an opening condition ("cond")
// and an effect performed whenever it opens ("effect-on-open"), read from the map file and written back, a console
// effect in the element form that reads back the same. Doors belong to the map itself (made whenever it spawns its
// objects). Created by the registry's template factory, which owns it.

#include "Logic/CPhysicalTemplate.h"
#include "Logic/Factory/CWallTemplate.h"
#include "Logic/Factory/SLazyAnimation.h"

class CDoorTemplate : public CPhysicalTemplate
{
public:
    // Where doors and their previews lie while the map editor is open: over the walls, as they do in play (the
    // editor lifts its walls over the decorations), so that a door set into a rock is seen.
    static constexpr int EDITOR_Z_INDEX = CWallTemplate::EDITOR_Z_INDEX - 1;

    std::string GetType() override { return "CDoorTemplate"; }
    void Drop() override { delete this; }
    bool Load(CXml& xml) override;
    CPhysical* Create(std::wstring id) override;
    void PrepareEditorPreviewer(CDisplayable* preview) override;
    bool CoreMapObject() const override { return true; }

    CTemplateParam* ReadParam(CXml& xml, CXml::Node* node, CTemplateParam* record) override;
    void Parametrise(CPhysical* object, CTemplateParam* record) override;
    void SerializeParam(std::ostream& out, CTemplateParam* record, int indent) override;

    // Looked up when the first door is made; null when the file names none.
    SLazyAnimation mClosed;
    SLazyAnimation mOpen;
    SLazyAnimation mClosing;
    SLazyAnimation mOpening;
};
