#pragma once
// The small pieces every writer of map files shares (the map, its region descriptors, the map manager's empty
// map): an attribute is a blank, its name, "=" and the value between double quotes, escaped; integers in decimal,
// floats in general notation with six significant digits (12.5, 3, 0.333333, 1e+06).

#include "Utils/StringUtils.h"

#include <locale>
#include <ostream>
#include <sstream>
#include <string>

namespace Map::MapXml {

inline std::string Number(float value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

inline void Attribute(std::ostream& out, const char* name, const std::string& value)
{
    out << ' ' << name << "=\"" << StringUtils::EscapeXml(value) << '"';
}

inline void Attribute(std::ostream& out, const char* name, float value)
{
    out << ' ' << name << "=\"" << Number(value) << '"';
}

inline void Attribute(std::ostream& out, const char* name, int value)
{
    out << ' ' << name << "=\"" << value << '"';
}

} // namespace Map::MapXml
