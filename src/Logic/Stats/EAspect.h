#pragma once
// The aspects of an actor's statistics (level, speed, resistances, ...), one bit each so that a set of aspects
// fits in one integer, and their text names as template files, effect files and console commands write them.
// The statistics records use the bits; the XML reader and the command tables turn names into bits here. The
// same bits, with the two flags below, say how a computed value of an ability follows its caster's aspects
// (CRPGCalc::CalculateModifiedValue).

#include "Utils/CXml.h"

#include <string>

namespace Aspects {

// The enumerators are short common words (level, speed, scale), so they stay inside the namespace. The type is
// fixed so that the physicals may name it declared only.
enum EAspect : int
{
    noAspect = 0,
    level = 1,
    scale = 2,
    radius = 4,
    mass = 8,
    strength = 16,
    speed = 32,
    turnspeed = 64,
    maxhp = 128,
    maxmana = 256,
    manaregen = 512,
    intelligence = 1024,
    willpower = 2048,
    physresist = 4096,
    fireresist = 8192,
    iceresist = 16384,
    lightningresist = 32768,
    poisonresist = 65536,
};

// Slot 0 (no aspect) and one slot per aspect bit.
constexpr int aspectCount = 18;

// Slot k names the aspect 1 << (k - 1); slot 0 is the empty name of no aspect.
extern const wchar_t* const aspectNames[aspectCount];

// Modifier flags beside the aspect bits: divide by the factor instead of multiplying, or raise to its power.
constexpr int modifierInv = 0x80000;
constexpr int modifierLog = 0x100000;

} // namespace Aspects

using EAspect = Aspects::EAspect;

// The name of a single-bit aspect; "unknown-aspect" for anything else (0 and sets of several aspects included).
std::wstring aspectName(EAspect aspect);

// The aspect whose name equals the text exactly; anything else is noAspect, reported unless the text is empty.
EAspect parseAspect(const std::wstring& name);

// The aspect named by an attribute of a data file (an empty attribute name reads the element's text), or
// noAspect. The second form reads the root's first child of that name, or the root itself.
EAspect readAspect(const CXml& xml, CXml::Node* node, const std::string& attribute);
EAspect readAspect(const CXml& xml, const std::string& child, const std::string& attribute);

// Every aspect name in bit order, joined by commas: what the console offers after a name it did not know.
std::wstring availableAspects();

// The modifier flags of a comma-separated list of aspect names, "inv" and "log". Words are not trimmed.
int parseModifiers(const std::wstring& text);
