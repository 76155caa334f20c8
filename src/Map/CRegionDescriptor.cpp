#include "Map/CRegionDescriptor.h"

#include "Logic/CPhysicalManager.h"
#include "Logic/Conditions/CCondition.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/EffectTypes.h"
#include "Logic/Factory/CTemplateParam.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Map/MapXml.h"
#include "Utils/StringUtils.h"

#include <cstdio>
#include <sstream>

namespace Map {

namespace {

// Whether an element below (or at) the node has a "type" no effect of the game bears.
bool NamesUnknownEffect(const CXml::Node* node)
{
    for (const rapidxml::xml_attribute<char>* type = node->first_attribute("type"); type;
         type = type->next_attribute("type")) {
        const std::wstring name = StringUtils::ReinterpretFromUTF8(std::string(type->value(), type->value_size()));
        if (name.empty())
            continue;
        bool known = false;
        for (const std::wstring& effect : EffectTypes::effectNames)
            known = known || effect == name;
        if (!known)
            return true;
    }
    for (const CXml::Node* child = node->first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_element && NamesUnknownEffect(child))
            return true;
    return false;
}

// An element as the reader sees it: its name, its attributes in order and its contents (text, character data and
// elements), all escaped, with no white space added, so that reading it again gives the same element.
void WriteElement(std::ostream& out, const CXml::Node* node)
{
    const std::string name(node->name(), node->name_size());
    out << '<' << name;
    for (const rapidxml::xml_attribute<char>* attribute = node->first_attribute(); attribute;
         attribute = attribute->next_attribute())
        out << ' ' << std::string(attribute->name(), attribute->name_size()) << "=\""
            << StringUtils::EscapeXml(std::string(attribute->value(), attribute->value_size())) << '"';
    if (!node->first_node()) {
        out << "/>";
        return;
    }
    out << '>';
    for (const CXml::Node* child = node->first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element)
            WriteElement(out, child);
        else if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata)
            out << StringUtils::EscapeXml(std::string(child->value(), child->value_size()));
    }
    out << "</" << name << '>';
}

} // namespace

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
        mEffectAsWritten.clear();
        // Only a console effect can be written back from what was compiled: any other effect, one that names a type
        // this game does not know and one that did not compile are kept as they were read, so saving the map loses
        // nothing and reading it again gives the same map.
        if (NamesUnknownEffect(effect) || !CTemplateParam::IsConsoleEffect(mEffectOnEnter)) {
            std::ostringstream out;
            WriteElement(out, effect);
            mEffectAsWritten = out.str();
        }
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
    if (!mEffectAsWritten.empty())
        out << tabs << '\t' << mEffectAsWritten << '\n';
    else if (mEffectOnEnter)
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
