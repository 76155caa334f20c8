/*
 * Unregisters a dying drawable unless its layer index is negative.
 */
#include "Rendering/IDrawable.h"

#include "Rendering/CDrawableManager.h"

IDrawable::~IDrawable()
{
    if (mIndexInLayer >= 0)
        CDrawableManager::GetSingleton()->UnregisterDrawable(this);
}
