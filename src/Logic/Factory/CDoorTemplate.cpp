/*
 * Turns a door's XML into named animations, builds doors from them, and carries the extra settings
 * of a single placed door between the map file and the door. Those settings travel in a parameter
 * record: ReadParam fills it from a map node, Parametrise hands its contents to the door made by
 * Create, and SerializeParam writes it out again. All three must agree on the same record keys,
 * and each ends by passing the record to the base class for the common part.
 */
#include "Logic/Factory/CDoorTemplate.h"

#include "Logic/CPhysicalManager.h"
#include "Logic/IGameHost.h"
#include "Logic/Conditions/CCondition.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Factory/CTemplateParam.h"
#include "Logic/MapObjects/CDoor.h"
#include "Map/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"

#include <memory>
#include <string>

namespace {

constexpr const char* COND = "cond";
// The key inside the record, which differs from the name of the element in the map file; the
// reader and the writer translate between the two.
constexpr const char* ON_OPEN = "on-open";
constexpr const char* EFFECT_ON_OPEN = "effect-on-open";

} // namespace

bool CDoorTemplate::Load(CXml& xml)
{
    if (!xml.GetRootNode() || !CPhysicalTemplate::Load(xml))
        return false;
    if (xml.GetString(xml.GetRootNode(), "type") != "door")
        return false;
    // Pairs each "type" value with the field it fills. An animation of an unknown type is ignored,
    // and when a type appears twice the later name is the one set last.
    const struct
    {
        const char* mType;
        SLazyAnimation* mField;
    } fields[] = {{"open", &mOpen}, {"closed", &mClosed}, {"opening", &mOpening}, {"closing", &mClosing}};
    for (CXml::Node* anim = xml.GetChild(nullptr, "anim"); anim; anim = xml.GetSibl(anim, "anim")) {
        const std::string type = xml.GetString(anim, "type");
        for (const auto& field : fields)
            if (type == field.mType)
                field.mField->SetName(xml.GetString(anim, "name"));
    }
    return true;
}

CPhysical* CDoorTemplate::Create(std::wstring id)
{
    CDoor* door = CPhysicalManager::GetSingleton()->CreateDoor(id);
    if (!door)
        return nullptr;
    door->mTemplate = this;
    SAnimation* open = mOpen.Get();
    SAnimation* closed = mClosed.Get();
    SAnimation* opening = mOpening.Get();
    SAnimation* closing = mClosing.Get();
    door->SetAnimation(CDoor::DOOR_OPEN, open);
    door->SetAnimation(CDoor::DOOR_CLOSED, closed);
    // A door whose file names only "open" and "closed" shows the open look while opening and the
    // closed look while closing.
    door->SetAnimation(CDoor::DOOR_OPENING, opening ? opening : open);
    door->SetAnimation(CDoor::DOOR_CLOSING, closing ? closing : closed);
    door->SetCategory(PHYSICAL_DOOR);
    if (World::IGameHost::Get().IsEditing())
        door->SetZIndex(EDITOR_Z_INDEX);
    return door;
}

void CDoorTemplate::PrepareEditorPreviewer(CDisplayable* preview)
{
    // The preview shows the door open, so the map maker sees the passage it leaves; a door without an open look
    // leaves the preview as it is.
    if (!preview)
        return;
    if (SAnimation* open = mOpen.Get())
        preview->SetAnimation(open);
    CDrawableManager::GetSingleton()->RegisterDrawable(preview, EDITOR_Z_INDEX);
}

// Makes a record when given null, so the caller must go on with the returned pointer and not the
// one it passed in. A null node adds no opening effect.
CTemplateParam* CDoorTemplate::ReadParam(CXml& xml, CXml::Node* node, CTemplateParam* record)
{
    if (!record)
        record = new CTemplateParam;
    record->ReadCondition(xml, node, COND);
    if (CXml::Node* effect = node ? xml.GetChild(node, EFFECT_ON_OPEN) : nullptr)
        record->SetEffect(ON_OPEN, CEffectManager::GetSingleton()->LoadEffect(xml, effect));
    return CPhysicalTemplate::ReadParam(xml, node, record);
}

void CDoorTemplate::Parametrise(CPhysical* object, CTemplateParam* record)
{
    if (!record)
        return;
    // An object that is not a door skips this part but still gets the base parameters. A setting
    // missing from the record leaves the door's own value untouched.
    if (auto* door = dynamic_cast<CDoor*>(object)) {
        if (CCondition* condition = record->GetCondition(COND))
            door->SetCondition(condition);
        if (CEffectHandle* effect = record->GetEffect(ON_OPEN))
            door->SetOnOpened(effect);
    }
    CPhysicalTemplate::Parametrise(object, record);
}

void CDoorTemplate::SerializeParam(std::ostream& out, CTemplateParam* record, int indent)
{
    if (!record)
        return;
    if (const CCondition* condition = record->GetCondition(COND))
        condition->Serialize(out, indent + 1);
    // The effect in the console element the reader takes, whatever its kind: a console effect reads back the same;
    // of another kind only the effect writer's comment is written, and nothing of it is read back.
    if (CEffectHandle* effect = record->GetEffect(ON_OPEN)) {
        // A negative indent counts as 0 here, since cast to size_t it would ask for an enormous
        // string. With an indent of 2 the element gets two tabs and its text three, while the
        // effect is told 4.
        const std::string tabs(static_cast<size_t>(indent < 0 ? 0 : indent), '\t');
        out << tabs << "<" << EFFECT_ON_OPEN << " type=\"console\">\n" << tabs << "\t<text>";
        effect->Serialize(out, indent + 2);
        out << "</text>\n" << tabs << "</" << EFFECT_ON_OPEN << ">";
    }
    CPhysicalTemplate::SerializeParam(out, record, indent);
}
