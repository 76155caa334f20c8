#pragma once
// Reads a computed value from the attributes of the element that carries one parameter of an ability, effect,
// emitter, target chooser or summoner: "value" with "modifiers", "linear-gain" and "square-gain", or "calc".
// Called by every loader of those objects with the parameter's element (null when missing) and its own default.

#include "Logic/Effects/CComputedValue.h"
#include "Utils/CXml.h"

class CComputedValueFactory
{
public:
    // "value" wins over "calc"; an element with neither, or no element, gives the default as a plain base value.
    static CComputedValue Parse(CXml& xml, CXml::Node* node, float def);
};
