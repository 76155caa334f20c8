#pragma once
// The pieces the menu screen set builds its screens from (CMenuScreens.cpp and the CMenuScreens*.cpp of the
// options, key-binding, save, bestiary and achievements screens): the shared widget images, the tooltip look, the
// fonts by role, the full-screen window, the menu button, the check box, the tooltip, the scrolling frame and the
// widget lookup by name. Internal to those sources; nothing else includes it.

#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "Utils/DataFiles.h"

#include <string>

namespace GUI::MenuParts {

inline constexpr const char* BUTTON_UP = DataFiles::BUTTON_UP;
inline constexpr const char* BUTTON_HOVER = DataFiles::BUTTON_HOVER;
inline constexpr const char* BUTTON_DOWN = DataFiles::BUTTON_DOWN;
inline constexpr const char* SCROLLBAR = DataFiles::SCROLLBAR;
inline constexpr const char* SCROLLBAR_VERTICAL = DataFiles::SCROLLBAR_VERTICAL;
inline constexpr const char* SCROLLBAR_HANDLE = DataFiles::SCROLLBAR_HANDLE;
inline constexpr const char* CHECKBOX_TRUE = "data/GUI/checkbox-true.png";
inline constexpr const char* CHECKBOX_FALSE = "data/GUI/checkbox-false.png";
inline constexpr const char* TOOLTIP_BACKGROUND = DataFiles::TOOLTIP_BACKGROUND;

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

// The share of the screen's width the bestiary's and the achievements' grids fill.
inline constexpr float PANEL_SHARE = 0.8f;

// The style boxes of a key-binding screen, which the options screen sets from the chosen schemes.
inline constexpr const char* BINDING_BOXES[] = {"absolute", "mouse-look", "mouse-cast", "separate-seq"};

inline CCheckBox* MakeCheckBox(CGUIObject* parent, const std::string& name, float x, float y, float w, float h)
{
    CCheckBox* box = parent->CreateCheckBox(name);
    box->SetPosition(x, y, w, h, UNIT_PERCENT);
    box->SetImage(CHECKBOX_TRUE, CHECKBOX_FALSE);
    return box;
}

// A text tooltip under the root, above every menu; a tooltip the widget had before leaves the tree first.
inline CTextArea* MakeTooltip(CGUIObject* owner, const std::string& name, const std::wstring& text, float offsetX,
                              float offsetY)
{
    if (CGUIObject* old = owner->GetTooltip())
        old->Remove();
    // The tooltip of a window that was rebuilt goes with it.
    if (CGUIObject* stale = CRoot::GetSingleton()->FindObject(name))
        stale->Remove();
    CTextArea* tooltip = CRoot::GetSingleton()->CreateTextArea(name, true, TOOLTIP_LAYER);
    tooltip->SetPosition(0.f, 0.f, TOOLTIP_WIDTH, 0.f, UNIT_PIXEL);
    tooltip->SetBackgroundImage(TOOLTIP_BACKGROUND);
    tooltip->SetAutoHeight(true);
    tooltip->SetFont(DialogFont(), SMALL_TEXT, UNIT_PIXEL);
    tooltip->SetPadding(TOOLTIP_MARGIN, TOOLTIP_MARGIN, TOOLTIP_MARGIN, TOOLTIP_MARGIN, UNIT_PIXEL);
    tooltip->SetText(text);
    tooltip->SetScrollOffset({offsetX, offsetY});
    tooltip->SetVisible(false, true);
    owner->SetTooltip(tooltip);
    return tooltip;
}

// The frame of the bestiary and achievements: a scrolling panel and a return button.
inline CScrollPanel* MakeListFrame(CMenuScreens& screens, CWindow* window, const std::string& prefix)
{
    CScrollPanel* panel = MakeScrollFrame(window, prefix);
    panel->SetPadding(0.f, 0.f, 0.f, 0.f, UNIT_PIXEL);
    CButton* back = MakeButton(window, prefix + "-return-button", "MENU_RETURN", 30.f, 80.f, 40.f, 10.f);
    back->mClickCallback = MakeDelegate(static_cast<CScreens*>(&screens), &CScreens::ShowPrevious);
    return panel;
}

} // namespace GUI::MenuParts

namespace GUI {

template <typename T> inline T* CMenuScreens::Find(CWindow* window, const std::string& name) const
{
    return window ? dynamic_cast<T*>(window->FindObject(name)) : nullptr;
}

} // namespace GUI
