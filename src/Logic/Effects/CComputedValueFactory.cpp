/*
 * Turns one parameter's element into a computed value, choosing its form by which attribute is
 * present.
 */
#include "Logic/Effects/CComputedValueFactory.h"

#include "Logic/Stats/EAspect.h"
#include "Utils/StringUtils.h"

CComputedValue CComputedValueFactory::Parse(CXml& xml, CXml::Node* node, float def)
{
    if (!node)
        return CComputedValue(def, 0, 0.f, 0.f);
    // Presence alone decides: with a default of 5, a "value" of 0 gives 0, not 5.
    if (node->first_attribute("value")) {
        const std::wstring modifiers = StringUtils::WidenBytes(xml.GetString(node, "modifiers"));
        return CComputedValue(xml.GetFloat(node, "value", 0.f), parseModifiers(modifiers),
                              xml.GetFloat(node, "linear-gain", 0.f), xml.GetFloat(node, "square-gain", 0.f));
    }
    // Copied by length, since rapidxml can be told to leave values unterminated.
    if (rapidxml::xml_attribute<char>* calc = node->first_attribute("calc"))
        return CComputedValue(std::string(calc->value(), calc->value_size()));
    return CComputedValue(def, 0, 0.f, 0.f);
}
