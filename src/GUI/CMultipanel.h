#pragma once
// A tabbed container: a fixed number of panel windows of which only the active one shows, under a strip of
// switcher pictures across the top (typically the whole tab bar with that panel's tab lit). A left press in the
// strip selects the panel under the pointer by its horizontal position. The editor's side window is one.
// Created through its parent's CreateMultipanel and owned by the parent; the panels are its child windows, named
// by its name, "_" and the index ("panel_0", "panel_1", ...). Owns its switcher sprites, on the root's layer.

#include "GUI/CGUIObject.h"

#include <string>
#include <vector>

class CHudSprite;

namespace GUI {

class CWindow;

class CMultipanel : public CGUIObject
{
public:
    // The switchers lie on the root's layer, whatever the multipanel's.
    static constexpr int SWITCHER_LAYER = 28;
    static constexpr float DEFAULT_SWITCHERS_RATIO = 10.f;

    // panelCount must not be 0.
    CMultipanel(const std::string& name, CGUIObject* parent, unsigned layer, unsigned panelCount);
    ~CMultipanel() override;

    // Null when the index is not below the panel count.
    CWindow* GetWindow(unsigned index) const;
    CWindow* GetActiveWindow() const { return GetWindow(mActivePanel); }
    unsigned GetActiveWindowIndex() const { return mActivePanel; }
    // The strip's height in percent of the multipanel's.
    void SetSwitchersToPanelRatio(float percent);
    // An index out of range is ignored; a picture that cannot be loaded leaves the switcher as it was.
    void SetSwitcherImage(unsigned index, const std::string& path);
    // Null when the index is out of range.
    CHudSprite* GetSwitcherImage(unsigned index) const;

    // A left press in the strip selects the panel under the pointer.
    bool OnMouseEvent(float x, float y, mouseEvent event) override;
    void UpdateSprites(float dt) override;

private:
    std::vector<CWindow*> mPanels;
    std::vector<CHudSprite*> mSwitchers;
    std::vector<bool> mHasSwitcherImage;
    float mSwitchersRatio = DEFAULT_SWITCHERS_RATIO;
    unsigned mActivePanel = 0;
};

} // namespace GUI
