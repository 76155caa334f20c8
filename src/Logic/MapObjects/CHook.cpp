/*
 * Marks the object as a hook and shows its icon only in the editor.
 */
#include "Logic/MapObjects/CHook.h"

#include "Map/PhysicalCategory.h"

CHook::CHook(const std::wstring& id, bool inEditor) : CPhysical(id)
{
    mCategory = PHYSICAL_HOOK;
    mHasDisplayable = inEditor;
    if (inEditor)
        SetImage(EDITOR_ICON);
}
