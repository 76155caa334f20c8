#include "Logic/Conditions/CCondition.h"

#include "Utils/StringUtils.h"

namespace {

// The element again, as compact XML with its text and attributes escaped.
void Print(std::string& out, const CXml::Node* node)
{
    if (node->type() == rapidxml::node_data || node->type() == rapidxml::node_cdata) {
        out += StringUtils::EscapeXml(std::string(node->value(), node->value_size()));
        return;
    }
    if (node->type() != rapidxml::node_element)
        return;
    out += '<';
    out.append(node->name(), node->name_size());
    for (const rapidxml::xml_attribute<char>* a = node->first_attribute(); a; a = a->next_attribute()) {
        out += ' ';
        out.append(a->name(), a->name_size());
        out += "=\"";
        out += StringUtils::EscapeXml(std::string(a->value(), a->value_size()));
        out += '"';
    }
    if (!node->first_node()) {
        out += "/>";
        return;
    }
    out += ">";
    for (const CXml::Node* child = node->first_node(); child; child = child->next_sibling())
        Print(out, child);
    out += "</";
    out.append(node->name(), node->name_size());
    out += '>';
}

} // namespace

void CCondition::Load(CXml&, CXml::Node* node)
{
    mXml.clear();
    if (node)
        Print(mXml, node);
}

void CCondition::Serialize(std::ostream& out, int indent) const
{
    if (mXml.empty())
        return;
    out << std::string(static_cast<size_t>(indent < 0 ? 0 : indent), '\t') << mXml << "\n";
}
