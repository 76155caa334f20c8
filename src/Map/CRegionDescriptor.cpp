#include "Map/CRegionDescriptor.h"

#include "Map/IMapWorld.h"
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
        if (!name.empty() && !IMapWorld::Get().IsEffectType(name))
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
    IMapWorld& world = IMapWorld::Get();
    world.ReleaseCondition(*this);
    if (mCondition)
        world.DropCondition(mCondition);
    if (mEffectOnEnter)
        world.DropEffect(mEffectOnEnter);
}

void CRegionDescriptor::Load(CXml& xml, CXml::Node* element)
{
    if (CXml::Node* next = xml.GetChild(element, "next-map"))
        mNextMap = xml.GetString(next, "");
    if (CXml::Node* next = xml.GetChild(element, "next-map-region"))
        mNextMapRegion = xml.GetString(next, "");
    IMapWorld& world = IMapWorld::Get();
    if (CXml::Node* cond = xml.GetChild(element, "cond")) {
        world.ReleaseCondition(*this);
        if (mCondition)
            world.DropCondition(mCondition);
        mCondition = world.ReadCondition(xml, cond);
    }
    if (CXml::Node* effect = xml.GetChild(element, "effect-on-enter")) {
        if (mEffectOnEnter)
            world.DropEffect(mEffectOnEnter);
        mEffectOnEnter = world.ReadEffect(xml, effect);
        mEffectAsWritten.clear();
        // Only a console effect can be written back from what was compiled: any other effect, one that names a type
        // this game does not know and one that did not compile are kept as they were read, so saving the map loses
        // nothing and reading it again gives the same map.
        if (NamesUnknownEffect(effect) || !world.IsConsoleEffect(mEffectOnEnter)) {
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
        IMapWorld::Get().WriteCondition(out, mCondition, indent + 1);
    if (!mEffectAsWritten.empty())
        out << tabs << '\t' << mEffectAsWritten << '\n';
    else if (mEffectOnEnter)
        IMapWorld::Get().WriteEffect(out, "effect-on-enter", mEffectOnEnter, indent);
    out << tabs << "</region>\n";
    return out;
}

std::string CRegionDescriptor::Serialize() const
{
    std::ostringstream out;
    Serialize(out, 0);
    return out.str();
}

CDynamicRegion* CRegionDescriptor::Create(bool outlined)
{
    return IMapWorld::Get().SpawnRegion(*this, outlined);
}

} // namespace Map
