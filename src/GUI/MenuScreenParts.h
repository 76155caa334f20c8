#pragma once
// The pieces both halves of the menu screen set build their screens from (CMenuScreens.cpp and
// CMenuScreensOptions.cpp): the shared widget images, the tooltip look, the fonts by role, the full-screen
// window, the menu button and the scrolling frame. Internal to those two sources; nothing else includes it.

#include "GUI/CButton.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"

#include <string>

namespace GUI::MenuParts {

inline constexpr const char* BUTTON_UP = "data/GUI/btn-up.png";
inline constexpr const char* BUTTON_HOVER = "data/GUI/btn-hover.png";
inline constexpr const char* BUTTON_DOWN = "data/GUI/btn-down.png";
inline constexpr const char* SCROLLBAR = "data/GUI/scrollbar.png";
inline constexpr const char* SCROLLBAR_VERTICAL = "data/GUI/scrollbar-v.png";
inline constexpr const char* SCROLLBAR_HANDLE = "data/GUI/scrollbar-handle.png";
inline constexpr const char* CHECKBOX_TRUE = "data/GUI/checkbox-true.png";
inline constexpr const char* CHECKBOX_FALSE = "data/GUI/checkbox-false.png";
inline constexpr const char* TOOLTIP_BACKGROUND = "data/GUI/transparent-black.png";

// The layer of tooltips, above every menu.
inline constexpr int TOOLTIP_LAYER = 10;
inline constexpr float TOOLTIP_WIDTH = 400.f;
inline constexpr float TOOLTIP_MARGIN = 20.f;
inline constexpr float SMALL_TEXT = 14.f;

inline const std::string& MenuFont()
{
    return CLocalizator::GetSingleton()->GetFont(FONT_MENU);
}

inline const std::string& DialogFont()
{
    return CLocalizator::GetSingleton()->GetFont(FONT_DIALOG);
}

// A full-screen window under the root with its background, hidden until the screen set shows it.
inline CWindow* MakeScreen(const std::string& name, const char* background)
{
    CWindow* window = CRoot::GetSingleton()->CreateWindow(name);
    window->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    window->SetBackgroundImage(background);
    // Show decides what is seen; a window built by anything else (HideLoadingScreen) stays out of sight.
    window->SetVisible(false, true);
    return window;
}

// A menu button with the three images and a centred caption from a localized record.
inline CButton* MakeButton(CGUIObject* parent, const std::string& name, const char* textKey, float x, float y, float w,
                           float h)
{
    CButton* button = parent->CreateButton(name);
    button->SetText(CLocalizator::GetSingleton()->Get(textKey), MenuFont());
    button->SetImage(BUTTON_UP, BUTTON_HOVER, BUTTON_DOWN);
    button->SetPosition(x, y, w, h, UNIT_PERCENT);
    button->SetCenter(true);
    return button;
}

// A panel that scrolls with a vertical bar at its right, in the upper part of a full-screen window, its children
// clipped to it: the frame of the long texts and lists.
inline CScrollPanel* MakeScrollFrame(CWindow* window, const std::string& prefix)
{
    CScrollBar* bar = window->CreateScrollBar(prefix + "-scroll");
    bar->SetPosition(90.f, 10.f, 2.f, 60.f, UNIT_PERCENT);
    bar->SetBackgroundImage(SCROLLBAR_VERTICAL);
    bar->SetHandleImage(SCROLLBAR_HANDLE);
    bar->mOrientation = 1;
    bar->mHandleRatio = 0.05f;
    bar->mSteps = 100;
    CScrollPanel* panel = window->CreateScrollPanel(prefix + "-panel");
    panel->SetPosition(10.f, 10.f, 80.f, 60.f, UNIT_PERCENT);
    panel->SetChildsClipping(true);
    panel->mVerticalBar = bar;
    return panel;
}

} // namespace GUI::MenuParts
