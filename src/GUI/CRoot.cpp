#include "GUI/CRoot.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "GUI/CTextArea.h"

#include <cstdio>

namespace GUI {

CRoot::CRoot() : CGUIObject("root", nullptr, ROOT_LAYER)
{
    fprintf(stderr, "GUI::CRoot::CRoot()\n");
    CGame::GetSingleton()->AddFrameListener(this);
    CreateTextArea("fpstext", false, 0)->SetVisible(false);
}

void CRoot::FrameStarted(float dt)
{
    // Without options (tool runs) there is no resolution to lay out at.
    const CGameOptions* options = CGameOptions::msSingleton;
    const float width = options ? static_cast<float>(options->mWidth) : 0.f;
    const float height = options ? static_cast<float>(options->mHeight) : 0.f;
    mGlobalPosition = {0.f, 0.f};
    mGlobalSize = {width, height};
    mInnerRect = Rect<float>(0.f, 0.f, width, height);
    UpdateChilds(dt);
}

} // namespace GUI
