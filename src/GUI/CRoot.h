#pragma once
// The root of the widget tree. Owns every top-level widget; created on first use. Holds the hidden frame-rate
// text "fpstext".

#include "GUI/CGUIObject.h"
#include "IFrameListener.h"
#include "Utils/CSingleton.h"

namespace GUI {

class CTextArea;

class CRoot : public CSingleton<CRoot>, public CGUIObject, public IFrameListener
{
public:
    CRoot();

    CTextArea* CreateTextArea(const std::string& name);

    void FrameStarted(float) override {}
    bool FramesDuringPause(EPauseVariant) override { return true; }
};

} // namespace GUI
