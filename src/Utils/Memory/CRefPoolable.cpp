#include "Utils/Memory/CRefPoolable.h"

#include "Utils/Memory/CPool.h"

namespace Memory {

void CRefPoolable::Release()
{
    if (mPool) {
        // The pool needs the start of the whole object, which is not this base when a pooled class derives
        // from another polymorphic class first.
        mPool->DeallocMe(dynamic_cast<void*>(this));
    } else {
        delete this;
    }
}

} // namespace Memory
