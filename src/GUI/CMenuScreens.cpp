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
    if (screen != mShown)
        mPrevious = mShown;
    mShown = screen;
}

void CMenuScreens::ShowPrevious()
{
    Show(mPrevious);
}

void CMenuScreens::Hide(const std::wstring& screen)
{
    if (mShown == screen)
        mShown.clear();
}

} // namespace GUI
