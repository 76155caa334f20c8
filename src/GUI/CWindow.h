#pragma once
// The plain container of every screen, with an optional background image stretched over it. Created through its
// parent's CreateWindow (the usual first call on the root for a screen) and owned by the parent; owns its
// background sprite, at its layer. A window stops every mouse event, so a click on a screen's empty space ends
// there, and a left press on it ends any capture (an open drop list closes).

#include "GUI/CGUIObject.h"

#include <string>

class CHudSprite;

namespace GUI {

class CWindow : public CGUIObject
{
public:
    CWindow(const std::string& name, CGUIObject* parent, unsigned layer);
    ~CWindow() override;

    // An image that cannot be loaded leaves the background as it was. It is decoded when the window is first
    // shown.
    void SetBackgroundImage(const std::string& path);
    CHudSprite* GetBackground() const { return mBackground; }

    bool OnMouseEvent(float x, float y, mouseEvent event) override;
    void UpdateSprites(float dt) override;

private:
    CHudSprite* mBackground = nullptr;
    CDeferredImage mBackgroundImage;
};

} // namespace GUI
