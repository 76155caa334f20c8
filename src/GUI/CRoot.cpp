#include "GUI/CRoot.h"

#include "CGame.h"
#include "GUI/CTextArea.h"

#include <cstdio>

namespace GUI {

CRoot::CRoot() : CGUIObject("root")
{
    fprintf(stderr, "GUI::CRoot::CRoot()\n");
    CGame::GetSingleton()->AddFrameListener(this);
    CreateTextArea("fpstext")->SetVisible(false);
}

CTextArea* CRoot::CreateTextArea(const std::string& name)
{
    return AddChild(new CTextArea(name, this));
}

} // namespace GUI
