/*
 * Serves tokens from a function-local static pool, independent of static initialisation order.
 */
#include "Logic/Effects/CFocusObject.h"

CFocusObject* CFocusObject::Alloc()
{
    return GetPool().Alloc();
}

CFocusObject::Pool& CFocusObject::GetPool()
{
    static Pool pool;
    return pool;
}
