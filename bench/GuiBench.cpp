// One layout step of the widget root over a tree of 1,000 widgets as a full screen set gives it: ten screens of
// a hundred widgets (windows, buttons with captions, check boxes, text areas), nine of them hidden, and on the
// shown one ten text areas of 2,000 characters each. Run under Xvfb: the text areas' glyphs need a graphics
// context. The step's budget is a small share of the 25 ms logic step.

#include "CGame.h"
#include "CGameOptions.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "Utils/CSingletonCleaner.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

constexpr int SCREENS = 10;
constexpr int WIDGETS_PER_SCREEN = 100;
constexpr int LONG_TEXTS = 10;
constexpr int TEXT_LENGTH = 2000;
constexpr const char* FONT = "data/GUI/font-dialog.ttf";

std::wstring LongText(int seed)
{
    const wchar_t* words[] = {L"ember", L"of",       L"the",   L"old", L"stone",
                              L"road",  L"whispers", L"under", L"a",   L"lantern"};
    std::wstring text;
    for (int i = 0; text.size() < TEXT_LENGTH; ++i) {
        text += words[(i * 7 + seed) % 10];
        text += (i % 23 == 22) ? L'\n' : L' ';
    }
    text.resize(TEXT_LENGTH);
    return text;
}

GUI::CRoot* BuildScreens()
{
    static GUI::CRoot* root = nullptr;
    if (root)
        return root;
    new CSingletonCleaner;
    CGame::dontLoadWindowHack = true;
    CGame::GetSingleton();
    FILE* quiet = freopen("/dev/null", "w", stderr);
    (void)quiet;
    CGameOptions::GetSingleton()->SetScreenSize(1024, 768);
    root = GUI::CRoot::GetSingleton();
    for (int s = 0; s < SCREENS; ++s) {
        GUI::CWindow* screen = root->CreateWindow("screen" + std::to_string(s), true, 27);
        screen->SetPosition(0, 0, 100, 100, GUI::UNIT_PERCENT);
        screen->SetBackgroundImage("data/GUI/window-bg.png");
        int made = 1;
        if (s == 0)
            for (int t = 0; t < LONG_TEXTS; ++t, ++made) {
                GUI::CTextArea* area = screen->CreateTextArea("text" + std::to_string(t));
                area->SetPosition(2.f + 9.8f * static_cast<float>(t), 5, 9.5f, 90, GUI::UNIT_PERCENT);
                area->SetFont(FONT, 12, GUI::UNIT_PIXEL);
                area->SetText(LongText(t));
            }
        for (int w = 0; made < WIDGETS_PER_SCREEN; ++w, ++made) {
            // Appended piece by piece: g++ 12 warns wrongly about overlapping copies in a chain of operator+.
            std::string name = "s";
            name += std::to_string(s);
            name += 'w';
            name += std::to_string(w);
            const float x = static_cast<float>(w % 10) * 10.f;
            const float y = static_cast<float>(w / 10) * 10.f;
            if (w % 3 == 0) {
                GUI::CButton* button = screen->CreateButton(name);
                button->SetPosition(x, y, 9, 5, GUI::UNIT_PERCENT);
                button->SetImage("data/GUI/btn-up.png", "data/GUI/btn-hover.png", "data/GUI/btn-down.png");
                button->SetFont(FONT, 50, GUI::UNIT_PERCENT);
                button->SetText(L"Button");
            } else if (w % 3 == 1) {
                GUI::CCheckBox* box = screen->CreateCheckBox(name);
                box->SetPosition(x, y, 3, 3, GUI::UNIT_PERCENT);
                box->SetImage("data/GUI/checkbox-on.png", "data/GUI/checkbox-off.png");
            } else {
                GUI::CTextArea* label = screen->CreateTextArea(name);
                label->SetPosition(x, y, 9, 4, GUI::UNIT_PERCENT);
                label->SetFont(FONT, 60, GUI::UNIT_PERCENT);
                label->SetText(L"A short label");
            }
        }
        if (s > 0)
            screen->SetVisible(false, true);
    }
    return root;
}

void BM_RootStepOverAThousandWidgets(benchmark::State& state)
{
    GUI::CRoot* root = BuildScreens();
    // The first steps lay everything out and wrap the texts once; what is measured is play afterwards.
    for (int i = 0; i < 3; ++i)
        root->FrameStarted(CGame::STEP);
    for (auto _ : state)
        root->FrameStarted(CGame::STEP);
}
BENCHMARK(BM_RootStepOverAThousandWidgets)->Unit(benchmark::kMicrosecond);

void BM_RootStepSwitchingScreens(benchmark::State& state)
{
    GUI::CRoot* root = BuildScreens();
    int shown = 0;
    // A menu changes screens now and then: every 40th step (once a second) another screen shows.
    for (auto _ : state) {
        if (++shown % 40 == 0) {
            root->FindObject("screen" + std::to_string((shown / 40 - 1) % SCREENS))->SetVisible(false, true);
            root->FindObject("screen" + std::to_string((shown / 40) % SCREENS))->SetVisible(true, true);
        }
        root->FrameStarted(CGame::STEP);
    }
}
BENCHMARK(BM_RootStepSwitchingScreens)->Unit(benchmark::kMicrosecond);

} // namespace
