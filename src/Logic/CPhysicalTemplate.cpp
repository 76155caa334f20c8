/*
 * Reads the XML elements that all object templates share and carries a placement's "perm-effect"
 * through its stages: ReadParam loads it into a record, Parametrise applies it to an object, and
 * SerializeParam writes it back out. The Load that takes the parameter map just finds the
 * document, adopted or opened by name, and passes it to the Load that takes a CXml.
 */
#include "Logic/CPhysicalTemplate.h"

#include "Logic/CPhysical.h"
#include "Logic/CWorld.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Factory/CTemplateParam.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/StringUtils.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

constexpr const char* PERM_EFFECT = "perm-effect";

} // namespace

bool CPhysicalTemplate::Load(std::map<std::string, std::string>& params)
{
    mFileName = params["name"];
    if (mAdopted) {
        // Moving the document out empties mAdopted, so it serves one Load and is freed when this
        // returns; a later Load opens the file again.
        const std::unique_ptr<CXml> xml = std::move(mAdopted);
        return Load(*xml);
    }
    CXml xml(mFileName, "root");
    return Load(xml);
}

void CPhysicalTemplate::ReadRange(CXml& xml, const std::string& child, float def, float& min, float& max) const
{
    min = xml.GetFloat(child, "min", def);
    max = xml.GetFloat(child, "max", def);
    // Each end is replaced on its own, so with default 0 a minimum of 2 and a maximum of "nan"
    // become the range 2 to 0, which runs backwards.
    if (!std::isfinite(min) || !std::isfinite(max)) {
        fprintf(stderr, "WARNING: template %s: \"%s\" is not a number; using %g\n", mFileName.c_str(), child.c_str(),
                static_cast<double>(def));
        if (!std::isfinite(min))
            min = def;
        if (!std::isfinite(max))
            max = def;
    }
    // A maximum below the minimum is kept as written: created objects then run the other way along the range.
}

bool CPhysicalTemplate::Load(CXml& xml)
{
    mFileName = xml.GetPath();
    ReadRange(xml, "scale", 0.f, mScaleMin, mScaleMax);
    ReadRange(xml, "radius", 0.f, mRadiusMin, mRadiusMax);
    ReadRange(xml, "shadow-offset", DEFAULT_SHADOW_OFFSET, mShadowOffsetMin, mShadowOffsetMax);
    if (CXml::Node* genre = xml.GetChild(nullptr, "genre"))
        mGenre = StringUtils::ReinterpretFromUTF8(xml.GetString(genre, ""));
    return true;
}

CPhysical* CPhysicalTemplate::Create(std::wstring)
{
    return nullptr;
}

float CPhysicalTemplate::DrawFraction()
{
    return CWorld::Get().Random().Fraction();
}

CTemplateParam* CPhysicalTemplate::ReadParam(CXml& xml, CXml::Node* node, CTemplateParam* record)
{
    if (!record)
        record = new CTemplateParam;
    // Without a node or its "perm-effect" element, a record passed in keeps the effect it already
    // had.
    if (CXml::Node* effect = node ? xml.GetChild(node, PERM_EFFECT) : nullptr)
        record->SetEffect(PERM_EFFECT, CEffectManager::GetSingleton()->LoadEffect(xml, effect));
    return record;
}

void CPhysicalTemplate::Parametrise(CPhysical* object, CTemplateParam* record)
{
    if (!record || !object)
        return;
    if (CEffectHandle* effect = record->GetEffect(PERM_EFFECT))
        effect->ApplyPermanent(object, Memory::RefCntPtr<CEffectSource>(), Memory::RefCntPtr<CExecutionContext>());
}

void CPhysicalTemplate::SerializeParam(std::ostream& out, CTemplateParam* record, int indent)
{
    if (record)
        CTemplateParam::WriteEffect(out, PERM_EFFECT, record->GetEffect(PERM_EFFECT), indent);
}
