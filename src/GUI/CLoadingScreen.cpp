#include "GUI/CLoadingScreen.h"

#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CWindow.h"

namespace GUI {

CWindow* CLoadingScreen::mLoadScreen = nullptr;

void CLoadingScreen::Init()
{
    if (mLoadScreen)
        return;
    mLoadScreen = CRoot::GetSingleton()->CreateWindow("ls-bkg");
    mLoadScreen->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    mLoadScreen->SetBackgroundImage(BACKGROUND);
    CWindow* box = mLoadScreen->CreateWindow("ls-pgs");
    // Square on any screen: the width is scaled by the height-to-width ratio.
    box->SetPosition(30.f, 20.f, 50.f, 50.f, UNIT_PERCENT, true);
    for (int i = 0; i < 3; ++i) {
        CImageBox* ring = box->CreateImageBox("p-ring" + std::to_string(i));
        ring->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
        ring->AddImageToSequence(RING_IMAGES[i]);
        ring->mRotationSpeed = RING_SPEEDS[i];
    }
    CImageBox* head = box->CreateImageBox("p-head");
    head->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    head->AddImageToSequence(HEAD_IMAGE);
}

void CLoadingScreen::Show()
{
    Init();
    mLoadScreen->SetVisible(true, true);
}

void CLoadingScreen::Hide()
{
    if (mLoadScreen)
        mLoadScreen->SetVisible(false, true);
}

} // namespace GUI
