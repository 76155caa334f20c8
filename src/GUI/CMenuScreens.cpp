#include "GUI/CMenuScreens.h"

namespace GUI {

void CMenuScreens::SetFlag(unsigned mask, bool clear)
{
    if (clear)
        mFlags &= ~mask;
    else
        mFlags |= mask;
}

void CMenuScreens::Show(const std::wstring& screen)
{
    mShown = screen;
}

void CMenuScreens::Hide(const std::wstring& screen)
{
    if (mShown == screen)
        mShown.clear();
}

} // namespace GUI
