#include "Map/CRegionDescriptor.h"

#include "Logic/CPhysicalManager.h"
#include "Logic/Conditions/CCondition.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Factory/CTemplateParam.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Map/MapXml.h"
#include "Utils/StringUtils.h"

#include <cstdio>
#include <sstream>

namespace Map {

CRegionDescriptor::CRegionDescriptor(const std::string& name, Vector2<float> position, float scale)
    : mName(name), mPosition(position), mScale(scale), mId(++msLastId)
{
    if (mName.empty())
        mName = "region" + std::to_string(mId);
}

CRegionDescriptor::~CRegionDescriptor()
{
    fprintf(stderr, "destroying region descriptor %s\n", mName.c_str());
    if (mRegion)
        mRegion->SetCondition(nullptr);
    delete mCondition;
    delete mEffectOnEnter;
}

void CRegionDescriptor::Load(CXml& xml, CXml::Node* element)
{
    if (CXml::Node* next = xml.GetChild(element, "next-map"))
        mNextMap = xml.GetString(next, "");
    if (CXml::Node* next = xml.GetChild(element, "next-map-region"))
        mNextMapRegion = xml.GetString(next, "");
    if (CXml::Node* cond = xml.GetChild(element, "cond")) {
        if (mRegion)
            mRegion->SetCondition(nullptr);
        delete mCondition;
        mCondition = new CCondition;
        mCondition->Load(xml, cond);
    }
    if (CXml::Node* effect = xml.GetChild(element, "effect-on-enter")) {
        delete mEffectOnEnter;
        mEffectOnEnter = CEffectManager::GetSingleton()->LoadEffect(xml, effect);
    }
    mRot = xml.GetFloat(element, "rot", 0.f);
}

std::ostream& CRegionDescriptor::Serialize(std::ostream& out, int indent) const
{
    const std::string tabs(static_cast<size_t>(indent < 0 ? 0 : indent), '\t');
    out << tabs << "<region";
    MapXml::Attribute(out, "name", mName);
    MapXml::Attribute(out, "x", mPosition.x);
    MapXml::Attribute(out, "y", mPosition.y);
    MapXml::Attribute(out, "rot", mRot);
    MapXml::Attribute(out, "scale", mScale);
    out << ">\n";
    if (!mNextMap.empty()) {
        out << tabs << "\t<next-map>" << StringUtils::EscapeXml(mNextMap) << "</next-map>\n";
        out << tabs << "\t<next-map-region>" << StringUtils::EscapeXml(mNextMapRegion) << "</next-map-region>\n";
    }
    if (mCondition)
        mCondition->Serialize(out, indent + 1);
    if (mEffectOnEnter)
        CTemplateParam::WriteEffect(out, "effect-on-enter", mEffectOnEnter, indent);
    out << tabs << "</region>\n";
    return out;
}

std::string CRegionDescriptor::Serialize() const
{
    std::ostringstream out;
    Serialize(out, 0);
    return out.str();
}

CDynamicRegion* CRegionDescriptor::Create()
{
    CDynamicRegion* region =
        CPhysicalManager::GetSingleton()->Create<CDynamicRegion>(std::wstring(mName.begin(), mName.end()));
    region->SetPosition(mPosition, false);
    if (!mNextMap.empty())
        region->SetNextMap(mNextMap, mNextMapRegion);
    region->SetCondition(mCondition);
    region->SetEffectOnEnter(mEffectOnEnter);
    region->mRotation = mRot;
    region->mDescriptorId = mId;
    mRegion = region;
    region->SetBoundingRect(Vector2<float>(mScale, mScale));
    return region;
}

} // namespace Map
