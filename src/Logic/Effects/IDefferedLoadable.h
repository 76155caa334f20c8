#pragma once
// An object the effect compiler creates while it reads an effect but loads only once the whole effect is
// compiled, so that effects it holds itself (a bullet's effect) are compiled after, not inside, the enclosing
// effect's nodes. Bullet emitters and summoners implement it; the effect manager owns them.

#include "Utils/CXml.h"

class IDefferedLoadable
{
public:
    virtual ~IDefferedLoadable() = default;
    // A null element reads the document's root element.
    virtual void Load(CXml& xml, CXml::Node* node) = 0;
};
