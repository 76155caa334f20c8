// The save and load screen of the menu screen set: built by CSaveScreen, which the set owns.

#include "GUI/CMenuScreens.h"
#include "GUI/CSaveScreen.h"

namespace GUI {

void CMenuScreens::InitSaveScreen()
{
    if (mSaveScreen)
        return;
    mSaveScreenObject = new CSaveScreen(this, &mServices);
    mSaveScreen = mSaveScreenObject->GetWindow();
}

void CMenuScreens::UpdateSaveScreen(bool save)
{
    InitSaveScreen();
    mSaveScreenObject->UpdateSlots(save);
}

CMenuScreens::~CMenuScreens()
{
    delete mSaveScreenObject;
}

} // namespace GUI
