#pragma once
// The state the widget tests share: the engine without the game, options at a configured resolution, the root,
// and one layout step. Events are sent to the root as the window's would arrive, in configured pixels.

#include "CGameOptions.h"
#include "GUI/CRoot.h"
#include "EngineTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class GuiFixture : public TestSupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SetResolution(800, 600);
        mRoot = GUI::CRoot::GetSingleton();
    }

    static void SetResolution(unsigned width, unsigned height)
    {
        CGameOptions* options = CGameOptions::GetSingleton();
        options->SetScreenSize(width, height);
    }

    void Step() { mRoot->FrameStarted(TestSupport::STEP); }

    void Send(float x, float y, GUI::mouseEvent event) { mRoot->SendMouseEvent(x, y, event); }
    void Click(float x, float y)
    {
        Send(x, y, GUI::MOUSE_PRESS_LEFT);
        Send(x, y, GUI::MOUSE_RELEASE_LEFT);
    }

    GUI::CRoot* mRoot = nullptr;
};

// Records the events a widget's callbacks hear, with the widget's name.
struct SEventLog
{
    void Watch(GUI::CGUIObject* widget)
    {
        for (int e = 0; e < GUI::MOUSE_EVENT_COUNT; ++e) {
            widget->SetStringCallback(static_cast<GUI::mouseEvent>(e), MakeDelegate(this, &SEventLog::Heard),
                                      std::wstring(widget->GetName().begin(), widget->GetName().end()) + L":" +
                                          std::to_wstring(e));
        }
    }
    void Heard(const std::wstring& what) { mHeard.push_back(what); }
    std::vector<std::wstring> mHeard;
};
