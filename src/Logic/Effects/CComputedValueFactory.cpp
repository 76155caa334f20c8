#include "Logic/Effects/CComputedValueFactory.h"

#include "Logic/Stats/EAspect.h"

CComputedValue CComputedValueFactory::Parse(CXml& xml, CXml::Node* node, float def)
{
    if (!node)
        return CComputedValue(def, 0, 0.f, 0.f);
    if (node->first_attribute("value")) {
        const std::string modifiers = xml.GetString(node, "modifiers");
        std::wstring wide;
        wide.reserve(modifiers.size());
        for (const char c : modifiers)
            wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
        return CComputedValue(xml.GetFloat(node, "value", 0.f), parseModifiers(wide),
                              xml.GetFloat(node, "linear-gain", 0.f), xml.GetFloat(node, "square-gain", 0.f));
    }
    if (rapidxml::xml_attribute<char>* calc = node->first_attribute("calc"))
        return CComputedValue(std::string(calc->value(), calc->value_size()));
    return CComputedValue(def, 0, 0.f, 0.f);
}
