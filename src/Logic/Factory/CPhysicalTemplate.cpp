/*
 * Supplies the loading entry point and the default behaviour that the template kinds override. The
 * params form of Load opens the file and hands it to the virtual Load(CXml&), so a kind replaces
 * only the reading. The placement methods carry one permanent effect from map file to object and
 * back.
 */
#include "Logic/Factory/CPhysicalTemplate.h"

#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Factory/CTemplateParam.h"

namespace {

// Serves as both the record's key and the XML element name, so changing it changes the map format.
const char* const PERM_EFFECT = "perm-effect";

} // namespace

bool CPhysicalTemplate::Load(std::map<std::string, std::string>& params)
{
    mFileName = params["name"];
    CXml xml(mFileName, "root");
    return Load(xml);
}

bool CPhysicalTemplate::Load(CXml&)
{
    return false;
}

CPhysical* CPhysicalTemplate::Create(std::wstring)
{
    return nullptr;
}

CTemplateParam* CPhysicalTemplate::ReadParam(CXml& xml, CXml::Node* node, CTemplateParam* record)
{
    // The new record comes back even when the placement has no effect; the caller must keep the
    // returned pointer.
    if (!record)
        record = new CTemplateParam;
    if (CXml::Node* effect = xml.GetChild(node, PERM_EFFECT))
        record->SetEffect(PERM_EFFECT, CEffectManager::GetSingleton()->LoadEffect(xml, effect));
    return record;
}

void CPhysicalTemplate::Parametrise(CPhysical* object, CTemplateParam* record)
{
    if (!record)
        return;
    if (CEffectHandle* effect = record->GetEffect(PERM_EFFECT))
        effect->Apply(object, {}, {});
}

void CPhysicalTemplate::SerializeParam(std::ostream& out, CTemplateParam* record, int indent)
{
    if (record)
        CTemplateParam::WriteEffect(out, PERM_EFFECT, record->GetEffect(PERM_EFFECT), indent);
}
