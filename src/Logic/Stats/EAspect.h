#pragma once
// The aspects of an actor's statistics (level, speed, resistances, ...), one bit each so that a set of aspects
// fits in one integer, and their text names as template files, effect files and console commands write them.
// The statistics records use the bits; the XML reader and the command tables turn names into bits here.

#include "Utils/CXml.h"

#include <string>

namespace Aspects {

// The enumerators are short common words (level, speed, scale), so they stay inside the namespace.
enum EAspect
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

} // namespace Aspects

using EAspect = Aspects::EAspect;

// The aspect whose name equals the text exactly; anything else is noAspect, reported unless the text is empty.
EAspect parseAspect(const std::wstring& name);

// The aspect named by an attribute of a data file (an empty attribute name reads the element's text), or
// noAspect. The second form reads the root's first child of that name, or the root itself.
EAspect readAspect(const CXml& xml, CXml::Node* node, const std::string& attribute);
EAspect readAspect(const CXml& xml, const std::string& child, const std::string& attribute);
