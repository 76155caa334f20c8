#pragma once
// The root of the widget tree. Owns every top-level widget (the mouse caster's key buttons, the on-screen
// messages, the screens); created on first use. As a frame listener it lays the whole tree out every step at
// the configured resolution. Holds the hidden frame-rate text "fpstext" and the focused object, the widget
// under the pointer.

#include "GUI/CGUIObject.h"
#include "IFrameListener.h"
#include "Utils/CSingleton.h"

namespace GUI {

class CTextArea;

class CRoot : public CSingleton<CRoot>, public CGUIObject, public IFrameListener
{
public:
    // The root lies on this layer; widgets made with the default layer lie above it.
    static constexpr unsigned ROOT_LAYER = 28;

    CRoot();

    void SetFocusedObject(CGUIObject* object) { mFocusedObject = object; }
    CGUIObject* GetFocusedObject() const { return mFocusedObject; }

    void FrameStarted(float dt) override;
    bool FramesDuringPause(EPauseVariant) override { return true; }

private:
    CGUIObject* mFocusedObject = nullptr;
};

} // namespace GUI
