#pragma once
// A condition of the quest system, read from a "cond" element of a map or template file, that gates doors,
// actors and trigger regions: a placed actor is active only while its condition holds. Its owner (a region
// descriptor, a placement's parameters) keeps it; the objects made from the placement only point at it. Until
// conditions are evaluated, a condition holds and keeps the element it was read from, writing it back unchanged,
// so a map saved again keeps its conditions.

#include "Utils/CXml.h"

#include <ostream>
#include <string>

class CCondition
{
public:
    virtual ~CCondition() = default;

    // True while the condition holds.
    virtual bool SpecificCheck() { return true; }

    // Reads the "cond" element.
    void Load(CXml& xml, CXml::Node* node);
    // Writes the "cond" element again, its first line indented by indent tabs.
    void Serialize(std::ostream& out, int indent) const;

    const std::string& GetXml() const { return mXml; }

private:
    std::string mXml;
};
