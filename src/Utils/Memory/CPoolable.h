#pragma once
// Memory::CPoolable: the base of objects that come from a Memory::CPool. The pool calls Bind right after
// constructing an object in one of its slots, so that the object can find its way back when it is released.
// Derived by CRefPoolable and by any pooled class that does its own bookkeeping.

namespace Memory {

class CPoolBase;

class CPoolable
{
public:
    virtual ~CPoolable() = default;
    virtual void Bind(CPoolBase* /*pool*/) {}
};

} // namespace Memory
