// Every screen of the menus and of play, in the real game under Xvfb, at 800 x 600, 1024 x 768 and 1280 x 1024,
// in English and in Polish (the user's config.xml names the size and the language before the game starts): no
// drawn text leaves the widget that frames it, no shown widget leaves the screen or the window it belongs to, and
// the overlays of play (HUD badges, message lines, talk box, arcade score, windows, boss bar) never cover one
// another. Texts are measured from the drawn glyphs of the real fonts. Shots of each screen are kept in the test
// temporary directory ("brannoc-layout-<size>-<language>-<screen>.png") for a look by eye.

#include "CGame.h"
#include "CGameOptions.h"
#include "Commands/CCommands.h"
#include "GUI/CAbiSlotsBar.h"
#include "GUI/CBossHud.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CDropList.h"
#include "GUI/CGameScreens.h"
#include "GUI/CHud.h"
#include "GUI/CKeyReader.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CRoot.h"
#include "GUI/CSaveScreen.h"
#include "GUI/CScoreDisplay.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Notepad/CNotepad.h"
#include "Input/CBindManager.h"
#include "Logic/CPlayerController.h"
#include "Logic/CBestiary.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Platform/KeyCodes.h"
#include "RealLoopTest.h"
#include "Rendering/CHudStaticText.h"
#include "TestSupport.h"

#include <SFML/Graphics/Text.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

struct SLayoutCase
{
    unsigned width;
    unsigned height;
    const char* lang;
};

std::string CaseName(const ::testing::TestParamInfo<SLayoutCase>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" + info.param.lang;
}

// Rounding, the anti-aliased edge of a glyph and the overhang of letters like "J" before their advance.
constexpr float SLACK = 3.f;

Rect<float> Outer(const GUI::CGUIObject* w)
{
    return {w->GetGlobalPosition().x, w->GetGlobalPosition().y, w->GetGlobalPosition().x + w->GetGlobalSize().x,
            w->GetGlobalPosition().y + w->GetGlobalSize().y};
}

Rect<float> FromSf(const sf::FloatRect& r)
{
    return {r.left, r.top, r.left + r.width, r.top + r.height};
}

bool Inside(const Rect<float>& inner, const Rect<float>& outer)
{
    return inner.Left >= outer.Left - SLACK && inner.Top >= outer.Top - SLACK && inner.Right <= outer.Right + SLACK &&
           inner.Bottom <= outer.Bottom + SLACK;
}

bool InsideAcross(const Rect<float>& inner, const Rect<float>& outer)
{
    return inner.Left >= outer.Left - SLACK && inner.Right <= outer.Right + SLACK;
}

bool Overlap(const Rect<float>& a, const Rect<float>& b)
{
    return a.Left < b.Right - SLACK && b.Left < a.Right - SLACK && a.Top < b.Bottom - SLACK && b.Top < a.Bottom - SLACK;
}

std::string Show(const Rect<float>& r)
{
    std::ostringstream out;
    out << "(" << r.Left << "," << r.Top << ")-(" << r.Right << "," << r.Bottom << ")";
    return out.str();
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

bool Shown(const GUI::CGUIObject* w)
{
    for (; w && w->GetParent(); w = w->GetParent())
        if (!w->GetVisible())
            return false;
    return w != nullptr;
}

// Player 2's badge window reaches past the right edge by design (its art keeps to the part on screen, which the
// badge tests check on the pictures): its widgets are measured by that part.
Rect<float> DrawnPart(const GUI::CGUIObject* w)
{
    Rect<float> r = Outer(w);
    for (const GUI::CGUIObject* a = w; a; a = a->GetParent())
        if (a->GetName() == "pl1-hud") {
            r.Right = std::min(r.Right, a->GetGlobalPosition().x + GUI::CHud::RIGHT_BADGE_INSET);
            break;
        }
    return r;
}

// The screens drawn on the options' picture, whose bronze frame takes 14 of its 800 pixels at either side and 14
// of its 600 at the top and the bottom: what they show stands inside the frame.
bool OnFramedPicture(const GUI::CGUIObject* w)
{
    static const std::set<std::string> framed = {
        "save-screen", "options",       "binding-options0",    "binding-options1",    "bestiary-screen",
        "ng-options",  "readme-screen", "achievements-screen", "choose-controls-menu"};
    for (; w && w->GetParent(); w = w->GetParent())
        if (!w->GetParent()->GetParent())
            return framed.count(w->GetName()) > 0;
    return false;
}

Rect<float> InsideFrame(const Rect<float>& screen)
{
    const float across = screen.Right * 14.f / 800.f;
    const float down = screen.Bottom * 14.f / 600.f;
    return {screen.Left + across, screen.Top + down, screen.Right - across, screen.Bottom - down};
}

// A widget inside a scroll panel may run past the panel's bottom: the panel scrolls it into view.
bool Scrolled(const GUI::CGUIObject* w)
{
    for (w = w->GetParent(); w; w = w->GetParent())
        if (w->GetType() == GUI::GUI_SCROLL_PANEL)
            return true;
    return false;
}

// The drawn text a widget owns, when it shows one.
const sf::Text* DrawnText(GUI::CGUIObject* w)
{
    const sf::Text* text = nullptr;
    switch (w->GetType()) {
    case GUI::GUI_TEXT_AREA:
        text = static_cast<GUI::CTextArea*>(w)->GetSFString();
        break;
    case GUI::GUI_BUTTON:
        if (CHudStaticText* caption = static_cast<GUI::CButton*>(w)->GetCaption())
            text = caption->GetSFString();
        break;
    case GUI::GUI_KEY_READER:
        if (CHudStaticText* name = static_cast<GUI::CKeyReader*>(w)->GetKeyName())
            text = name->GetSFString();
        break;
    default:
        break;
    }
    if (!text || text->getString().isEmpty() || text->getFillColor().a == 0)
        return nullptr;
    return text;
}

// The rectangle a text's glyphs cover. The multimedia library counts a blank into a text's bounds, and a wrapped row
// keeps the blank before its break, which may run past the edge: it draws nothing, so it is left out.
Rect<float> DrawnBounds(const sf::Text* text)
{
    std::wstring rows = text->getString().toWideString();
    for (size_t at = rows.find(L" \n"); at != std::wstring::npos; at = rows.find(L" \n"))
        rows.erase(at, 1);
    while (!rows.empty() && rows.back() == L' ')
        rows.pop_back();
    sf::Text glyphs(*text);
    glyphs.setString(sf::String(rows));
    return FromSf(glyphs.getGlobalBounds());
}

class ScreenLayout : public TestSupport::RealLoopTest, public ::testing::WithParamInterface<SLayoutCase>
{
protected:
    void SetUp() override
    {
        const SLayoutCase& c = GetParam();
        // The size and the language a player would have put into the options file.
        std::ifstream in(std::string(BRANNOC_SOURCE_DIR) + "/data/config.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::string config = text.str();
        config =
            std::regex_replace(config, std::regex("width=\"[0-9]+\" height=\"[0-9]+\""),
                               "width=\"" + std::to_string(c.width) + "\" height=\"" + std::to_string(c.height) + "\"");
        config = std::regex_replace(config, std::regex("lang=\"[a-z]+\""), std::string("lang=\"") + c.lang + "\"");
        TestSupport::WriteFile(std::string(getenv("XDG_DATA_HOME")) + "/BrannocGame/config.xml", config);
        mShotPrefix = "layout-" + std::to_string(c.width) + "x" + std::to_string(c.height) + "-" + c.lang + "-";
        RealLoopTest::SetUp();
        ASSERT_EQ(CGameOptions::GetSingleton()->GetScreenWidth(), c.width);
        ASSERT_EQ(CGameOptions::GetSingleton()->GetScreenHeight(), c.height);
        ASSERT_EQ(CGameOptions::GetSingleton()->GetLanguage(), c.lang);
    }

    void Run(const std::wstring& line) { CCommands::GetSingleton()->ParseCommand(line); }

    int Bound(unsigned player, const char* action)
    {
        const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(player);
        if (!keys)
            return -1;
        const auto bound = keys->mBinds.find(action);
        return bound == keys->mBinds.end() ? -1 : bound->second;
    }

    // A shown tooltip stays inside the window.
    void CheckTooltipInsideWindow(const std::string& screen, const GUI::CGUIObject* tooltip)
    {
        const CGameOptions* options = CGameOptions::GetSingleton();
        const float w = static_cast<float>(options->GetScreenWidth());
        const float h = static_cast<float>(options->GetScreenHeight());
        const Rect<float> window(0.f, 0.f, w, h);
        EXPECT_TRUE(Inside(Outer(tooltip), window))
            << screen << ": tooltip " << Show(Outer(tooltip)) << " leaves the window " << Show(window);
    }

    void MoveTo(const GUI::CGUIObject* widget)
    {
        const auto [x, y] = WindowPoint(widget);
        Platform::Event e;
        e.Type = Platform::Event::MouseMoved;
        e.MouseMove = {x, y};
        mEvents.push_back(e);
        Steps(3);
    }

    // The screen's shot, then every shown widget checked: its drawn text inside its own frame and inside the
    // window it belongs to, the widget inside the screen and inside its window.
    void Check(const std::string& screen)
    {
        Steps(4);
        Shot(screen);
        const CGameOptions* options = CGameOptions::GetSingleton();
        const Rect<float> screenRect(0.f, 0.f, static_cast<float>(options->GetScreenWidth()),
                                     static_cast<float>(options->GetScreenHeight()));
        std::vector<GUI::CGUIObject*> open{GUI::CRoot::GetSingleton()};
        while (!open.empty()) {
            GUI::CGUIObject* w = open.back();
            open.pop_back();
            for (GUI::CGUIObject* child : w->GetChildren())
                open.push_back(child);
            if (w->GetParent() == nullptr || !Shown(w))
                continue;
            const Rect<float> outer = Outer(w);
            const bool hasArea = w->GetGlobalSize().x > 0.f && w->GetGlobalSize().y > 0.f;
            if (!hasArea)
                continue;
            const bool scrolled = Scrolled(w);
            // A text area without a background draws nothing but its text, which is checked below. Both players'
            // badges stand whole inside the window.
            const bool drawsBox =
                w->GetType() != GUI::GUI_TEXT_AREA || static_cast<GUI::CTextArea*>(w)->GetBackground() != nullptr;
            if (!scrolled && drawsBox) {
                EXPECT_TRUE(Inside(DrawnPart(w), screenRect))
                    << screen << ": widget " << w->GetName() << " " << Show(outer) << " leaves the screen";
            }
            const GUI::CGUIObject* parent = w->GetParent();
            if (parent->GetParent() && OnFramedPicture(w) && !scrolled && drawsBox) {
                EXPECT_TRUE(Inside(outer, InsideFrame(screenRect)))
                    << screen << ": widget " << w->GetName() << " " << Show(outer) << " runs over the frame "
                    << Show(InsideFrame(screenRect));
            }
            if (parent->GetParent() && parent->GetType() == GUI::GUI_WINDOW && !scrolled && drawsBox) {
                EXPECT_TRUE(Inside(outer, Outer(parent)))
                    << screen << ": widget " << w->GetName() << " " << Show(outer) << " leaves its window "
                    << parent->GetName() << " " << Show(Outer(parent));
            }
            const sf::Text* text = DrawnText(w);
            if (!text)
                continue;
            const Rect<float> drawn = DrawnBounds(text);
            const std::string what = screen + ": text \"" + Narrow(text->getString().toWideString()) + "\" of " +
                                     w->GetName() + " " + Show(drawn);
            if (scrolled) {
                EXPECT_TRUE(InsideAcross(drawn, outer)) << what << " runs out of " << Show(outer);
                continue;
            }
            EXPECT_TRUE(Inside(drawn, outer)) << what << " runs out of " << Show(outer);
            EXPECT_TRUE(Inside(drawn, screenRect)) << what << " leaves the screen";
            // The labels of a binding screen's style boxes never run over a box: a label ends where the next box
            // begins.
            if (parent->GetName().rfind("binding-options", 0) == 0 && w->GetName() != "binding-txt" &&
                w->GetName().size() > 4 && w->GetName().compare(w->GetName().size() - 4, 4, "-txt") == 0) {
                for (const GUI::CGUIObject* sibling : parent->GetChildren())
                    if (sibling->GetType() == GUI::GUI_CHECK_BOX) {
                        EXPECT_FALSE(Overlap(drawn, Outer(sibling)))
                            << what << " runs over the box " << sibling->GetName() << " " << Show(Outer(sibling));
                    }
            }
            // A slot's key name stays off the bronze frame of the slot's picture (4 of its 64 pixels a side).
            if (w->GetName() == "key" && parent->GetName().rfind("slot-bg-", 0) == 0) {
                const Rect<float> slot = Outer(parent);
                const float frame = (slot.Right - slot.Left) * 4.f / 64.f;
                const Rect<float> inner(slot.Left + frame, slot.Top + frame, slot.Right - frame, slot.Bottom - frame);
                EXPECT_TRUE(Inside(drawn, inner)) << what << " runs over the slot's frame " << Show(inner);
                // Across, hardly a pixel of it: a key name at the label's left edge stood on the frame's left side.
                EXPECT_TRUE(drawn.Left >= inner.Left - 1.f && drawn.Right <= inner.Right + 1.f)
                    << what << " stands on the slot's frame " << Show(inner);
                // A long key name, the keypad's of the second player, keeps a pixel clear of the frame on every
                // side, and is not shrunk past reading to do so.
                EXPECT_TRUE(drawn.Left >= inner.Left + 1.f && drawn.Right <= inner.Right - 1.f &&
                            drawn.Bottom <= inner.Bottom - 1.f)
                    << what << " touches the slot's frame " << Show(inner);
                EXPECT_GE(text->getCharacterSize(), 11u) << what << " is shrunk past reading";
            }
            // A button's padding keeps its caption off the rim of its picture (the ovals of the abilities window).
            if (w->GetType() == GUI::GUI_BUTTON) {
                EXPECT_TRUE(InsideAcross(drawn, w->GetInnerRect()))
                    << what << " runs over the padding of " << Show(w->GetInnerRect());
            }
            // The tree tabs' names are read at a glance: fitted into their buttons, they keep most of their 14 px.
            if (w->GetName().rfind("tree-switcher", 0) == 0) {
                EXPECT_GE(text->getCharacterSize(), 12u) << what << " is shrunk to fit its tab";
            }
            // The drop lists' picture draws its arrow from 164 of its 192 pixels: the choice shown ends before it.
            if (parent->GetType() == GUI::GUI_DROP_LIST &&
                w == static_cast<const GUI::CDropList*>(parent)->GetSelectedButton()) {
                EXPECT_LE(drawn.Right, outer.Left + (outer.Right - outer.Left) * 164.f / 192.f)
                    << what << " runs under the arrow of " << Show(outer);
            }
        }
        CheckOverlays(screen);
    }

    // The overlays of play that are shown now, each by the rectangle it covers: message lines by their drawn
    // text, the rest by their frames.
    std::vector<std::pair<std::string, Rect<float>>> Overlays()
    {
        std::vector<std::pair<std::string, Rect<float>>> found;
        auto add = [&](const std::string& name, GUI::CGUIObject* w) {
            if (w && Shown(w) && w->GetGlobalSize().x > 0.f && w->GetGlobalSize().y > 0.f)
                found.emplace_back(name, DrawnPart(w));
        };
        GUI::CGameScreens* screens = mLogic->GetGameScreens();
        for (unsigned n = 0; n < 2; ++n)
            add("badge" + std::to_string(n), screens->GetHud(n)->mWindow);
        add("boss-bar", screens->GetBossHud()->mWindow);
        GUI::CRoot* root = GUI::CRoot::GetSingleton();
        add("arcade-score", root->FindObject("arcade-score"));
        add("fps", root->FindObject("fpstext"));
        add("talk-box", root->FindObject("dialog-statement"));
        add("talk-choices", root->FindObject("dialog-options"));
        for (GUI::CGUIObject* w : root->GetChildren()) {
            const std::string& name = w->GetName();
            if (name.size() < 4 || name.compare(name.size() - 3, 3, "msg") != 0 || name.back() == 'q' ||
                name[name.size() - 4] == 'q' || !Shown(w))
                continue;
            if (const sf::Text* text = DrawnText(w))
                found.emplace_back("message " + Narrow(text->getString().toWideString()), DrawnBounds(text));
        }
        return found;
    }

    // The windows that lie over the whole of play (abilities, help sheets, notepad, game over) cover what is under
    // them by design; nothing of play may be drawn over them, the arcade score least of all.
    void CheckWindows(const std::string& screen)
    {
        GUI::CGameScreens* screens = mLogic->GetGameScreens();
        GUI::CRoot* root = GUI::CRoot::GetSingleton();
        const GUI::CGUIObject* windows[] = {screens->GetAbilities(0), screens->GetAbilities(1),
                                            screens->GetControls(0),  screens->GetControls(1),
                                            screens->GetGameOver(),   root->FindObject("notepad")};
        const GUI::CGUIObject* score = root->FindObject("arcade-score");
        for (const GUI::CGUIObject* window : windows)
            if (window && Shown(window)) {
                EXPECT_FALSE(score && Shown(score))
                    << screen << ": the arcade score is drawn over " << window->GetName();
            }
        // The ability bars lie over the abilities windows by design (abilities are dragged onto them): the lines
        // of a window must stay clear of every bar shown.
        for (unsigned n = 0; n < 2; ++n) {
            GUI::CGUIObject* window = screens->GetAbilities(n);
            if (!window || !Shown(window))
                continue;
            std::vector<GUI::CGUIObject*> open{window};
            while (!open.empty()) {
                GUI::CGUIObject* w = open.back();
                open.pop_back();
                for (GUI::CGUIObject* child : w->GetChildren())
                    open.push_back(child);
                const std::string& name = w->GetName();
                const sf::Text* text = Shown(w) ? DrawnText(w) : nullptr;
                if (!text || (name != "xptext" && name != "skill-points" && name != "player-level"))
                    continue;
                const Rect<float> drawn = DrawnBounds(text);
                for (unsigned b = 0; b < 2; ++b) {
                    GUI::CAbiSlotsBar* bar = screens->GetAbiBar(b);
                    GUI::CGUIObject* barWindow = bar ? bar->GetWindow() : nullptr;
                    if (!barWindow || !Shown(barWindow))
                        continue;
                    EXPECT_FALSE(Overlap(drawn, Outer(barWindow)))
                        << screen << ": " << Narrow(text->getString().toWideString()) << " " << Show(drawn)
                        << " runs under ability bar " << b << " " << Show(Outer(barWindow));
                }
            }
        }
    }

    // The goal line of the locale's key, its marks filled with the keys of player 0's actions, as "msg" shows it.
    static std::wstring GoalLine(const char* key, const std::vector<std::string>& actions)
    {
        std::vector<std::string> binds;
        for (const std::string& action : actions)
            binds.push_back("PLAYER0_BIND_" + action);
        return GUI::CDialogDisplayer::ParametrizeText(CLocalizator::GetSingleton()->GetText(key), binds);
    }

    static std::string Listed(const std::vector<std::pair<std::string, Rect<float>>>& overlays)
    {
        std::string out;
        for (const auto& overlay : overlays)
            out += "[" + overlay.first + "] ";
        return out;
    }

    // Whether the line is drawn among the overlays of play.
    bool LineShown(const std::wstring& line)
    {
        const auto overlays = Overlays();
        // Wrapped onto rows, the drawn text breaks at a blank.
        const auto words = [](std::string text) {
            text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }),
                       text.end());
            return text;
        };
        return std::any_of(overlays.begin(), overlays.end(), [&](const auto& overlay) {
            return words(overlay.first) == words("message " + Narrow(line));
        });
    }

    // The line is on screen among the overlays that were checked.
    void ExpectLineShown(const std::string& screen, const std::wstring& line)
    {
        EXPECT_TRUE(LineShown(line)) << screen << ": the line \"" << Narrow(line)
                                     << "\" is not on screen; shown: " << Listed(Overlays());
    }

    void CheckOverlays(const std::string& screen)
    {
        CheckWindows(screen);
        const auto overlays = Overlays();
        // The frame-rate text, shown on request, stands in the top left corner over the first badge.
        auto meant = [](const std::string& a, const std::string& b) {
            return (a == "fps" && b == "badge0") || (a == "badge0" && b == "fps");
        };
        for (size_t i = 0; i < overlays.size(); ++i)
            for (size_t j = i + 1; j < overlays.size(); ++j)
                EXPECT_FALSE(!meant(overlays[i].first, overlays[j].first) &&
                             Overlap(overlays[i].second, overlays[j].second))
                    << screen << ": " << overlays[i].first << " " << Show(overlays[i].second) << " covers "
                    << overlays[j].first << " " << Show(overlays[j].second);
    }
};

TEST_P(ScreenLayout, Menus)
{
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    GUI::CMenuScreens* menus = mLogic->GetMenuScreens();
    Check("main-menu");
    // A game that could not start says why on the main menu, beside its buttons and over none of them, long
    // names included.
    menus->ShowMainMenuNotice(CLocalizator::GetSingleton()->GetTextf(
        "MSG_MAP_NOT_LOADED", std::wstring(L"/home/player/maps/a-map-with-a-rather-long-name-of-its-own.xml")));
    Check("main-menu-notice");
    {
        GUI::CTextArea* notice = menus->GetMainMenuNotice();
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(Shown(notice));
        const Rect<float> drawn = FromSf(DrawnText(notice)->getGlobalBounds());
        for (GUI::CGUIObject* child : menus->GetScreenWindow(L"main-menu")->GetChildren()) {
            if (child->GetType() == GUI::GUI_BUTTON) {
                EXPECT_FALSE(Overlap(drawn, Outer(child)))
                    << "the notice " << Show(drawn) << " covers " << child->GetName() << " " << Show(Outer(child));
            }
        }
    }
    menus->ShowMainMenuNotice(L"");
    for (const wchar_t* name : {L"new-game-options", L"choose-controls-menu", L"options", L"binding-options0",
                                L"binding-options1", L"readme-screen", L"load-screen", L"achievements", L"bestiary"}) {
        menus->Show(name);
        Check(Narrow(name));
    }
    // Each binding screen in the styles that show the most rows, and the tooltip of every box.
    const char* const boxes[] = {"absolute", "mouse-look", "mouse-cast", "separate-seq"};
    for (unsigned p = 0; p < 2; ++p) {
        const std::wstring name = L"binding-options" + std::to_wstring(p);
        menus->Show(L"options");
        menus->ShowBindingOptions(name);
        GUI::CWindow* window = menus->GetScreenWindow(name);
        ASSERT_NE(window, nullptr);
        for (const unsigned style : {0u, 8u, 4u, 3u, 15u}) {
            for (unsigned b = 0; b < 4; ++b) {
                auto* box = dynamic_cast<GUI::CCheckBox*>(window->FindObject(boxes[b]));
                ASSERT_NE(box, nullptr) << boxes[b];
                box->mChecked = (style >> b) & 1u;
            }
            menus->UpdateBindingOptions(reinterpret_cast<void*>(static_cast<uintptr_t>(p)));
            Check(Narrow(name) + "-style" + std::to_string(style));
            // A row shows the key the player's scheme binds to its action, and "???" where it binds none.
            const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(p);
            ASSERT_NE(keys, nullptr);
            for (const auto& row : menus->GetBindingRows(p)) {
                const auto bound = keys->mBinds.find(row.action);
                EXPECT_EQ(row.reader->mKey, bound == keys->mBinds.end() ? -1 : bound->second)
                    << Narrow(name) << " style " << style << ": " << row.action;
                if (bound == keys->mBinds.end()) {
                    EXPECT_EQ(row.reader->GetText(), GUI::CKeyReader::NO_KEY)
                        << Narrow(name) << " style " << style << ": " << row.action;
                }
            }
        }
        for (const char* box : boxes) {
            MoveTo(window->FindObject(box));
            ASSERT_TRUE(Shown(window->FindObject(box)->GetTooltip())) << box;
            Check(Narrow(name) + "-tooltip-" + box);
            CheckTooltipInsideWindow(Narrow(name) + "-tooltip-" + box, window->FindObject(box)->GetTooltip());
        }
        MoveTo(window->FindObject("save-options-button"));
    }

    // The page of a monster met: its statistics are named in the player's language, none of them "???".
    ASSERT_TRUE(CBestiary::GetSingleton()->EnableMonster("data/physicals/monsters/wolf.xml"));
    menus->Show(L"bestiary");
    // The refilled grid is laid out before the pointer goes to the card.
    Steps(5);
    GUI::CGUIObject* beasts = GUI::CRoot::GetSingleton()->FindObject("bestiary-panel");
    ASSERT_NE(beasts, nullptr);
    GUI::CGUIObject* card = beasts->FindObject("beast0");
    ASSERT_NE(card, nullptr);
    MoveTo(card->FindObject("avatar"));
    GUI::CGUIObject* page = GUI::CRoot::GetSingleton()->FindObject("bestiary-page_tooltip");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Shown(page); }));
    Check("bestiary-page");
    auto* stats = dynamic_cast<GUI::CTextArea*>(page->FindObject("stats"));
    ASSERT_NE(stats, nullptr);
    const std::wstring statsText = stats->GetText();
    EXPECT_EQ(statsText.find(CLocalizator::notFound), std::wstring::npos) << Narrow(statsText);
    const bool polish = std::string(GetParam().lang) == "pl";
    for (const wchar_t* label : {polish ? L"Siła:" : L"Strength:", polish ? L"Odporności:" : L"Resistances:",
                                 polish ? L" - na ogień:" : L" - fire:"})
        EXPECT_NE(statsText.find(label), std::wstring::npos) << Narrow(label) << " in " << Narrow(statsText);
    MoveTo(menus->GetScreenWindow(L"bestiary")->FindObject("bestiary-return-button"));

    // Whichever control scheme a player chooses, its name is shown whole on the options screen.
    menus->Show(L"options");
    for (const char* name : {"controls0", "controls1"}) {
        GUI::CGUIObject* options = GUI::CRoot::GetSingleton()->FindObject("options");
        ASSERT_NE(options, nullptr);
        auto* list = dynamic_cast<GUI::CDropList*>(options->FindObject(name));
        ASSERT_NE(list, nullptr) << name;
        const std::wstring chosen = list->GetSelectedOption();
        for (size_t i = 0; i < list->GetOptions().size(); ++i) {
            list->SetSelectedOption(list->GetOptions()[i]->GetText());
            Check(std::string("options-") + name + "-" + std::to_string(i));
        }
        list->SetSelectedOption(chosen);
    }
}

TEST_P(ScreenLayout, Play)
{
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    Run(L"start-new-game new-game-hs");
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
    GUI::CCutscenePlayer* cutscene = GUI::CCutscenePlayer::GetSingleton();
    ASSERT_TRUE(WaitFor([&] { return !cutscene->IsPlaying() || !cutscene->GetText()->GetText().empty(); }));
    if (cutscene->IsPlaying())
        Check("cutscene");
    TestSupport::SkipOpening();
    CPlayerManager* players = CPlayerManager::GetSingleton();
    ASSERT_TRUE(WaitFor([&] { return players->GetPlayerByNumber(1) != nullptr; }));
    GUI::CGameScreens* screens = mLogic->GetGameScreens();
    // The frame rate, once it has been counted, with the badges and the slot bars.
    Run(L"show-fps on");
    Steps(60);
    Check("hud");
    Run(L"show-fps off");

    // Goal lines and level-up lines over play, with both badges showing their skill point.
    const std::wstring castLine = GoalLine("TUT_GOAL_CAST", {"Abi-0", "Abi-1"});
    ASSERT_EQ(castLine.find(L'%'), std::wstring::npos);
    Run(L"msg $TUT_GOAL_CAST PLAYER0_BIND_Abi-0 PLAYER0_BIND_Abi-1");
    Run(L"add-xp 400");
    Steps(20);
    Check("messages");
    ExpectLineShown("messages", castLine);
    Steps(40);
    Check("messages-risen");
    ExpectLineShown("messages-risen", castLine);

    // The talk box with the badges and a goal line.
    CPlayer* player = players->GetPlayerByNumber(0);
    Run(L"set-physical-position " + player->GetUniqueId() + L" 15 14.5");
    Steps(2);
    const std::wstring barLine = GoalLine("TUT_GOAL_BAR", {"Slot-0"});
    Run(L"msg $TUT_GOAL_BAR PLAYER0_BIND_Slot-0");
    // A talk holds the lines still, a line still waiting its turn among them: the talk begins once it shows.
    ASSERT_TRUE(WaitFor([&] { return LineShown(barLine); }));
    player->GetController()->StartTalk();
    GUI::CDialogDisplayer* dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        dialog = GUI::CDialogDisplayer::msSingleton;
        return dialog && dialog->GetState() == GUI::CDialogDisplayer::LINE_SHOWN;
    }));
    Check("talk");
    ExpectLineShown("talk", barLine);
    Key(KeyCodes::SPACE);
    ASSERT_TRUE(WaitFor([&] { return dialog->GetState() == GUI::CDialogDisplayer::CHOICES_SHOWN; }));
    Check("talk-choices");
    // Escape ends the talk and pauses; Escape again goes back to play.
    Key(KeyCodes::ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return !dialog->IsOpen(); }));
    ASSERT_EQ(mLogic->GetState(), L"pause-menu");
    Key(KeyCodes::ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));

    // The boss bar with the compass and the badges.
    Run(L"set-boss wolf-greyfang melee-chaser 200");
    ASSERT_TRUE(WaitFor([&] { return screens->GetBossHud()->mWindow->GetVisible(); }));
    Check("boss-bar");
    Run(L"kill-actor wolf-greyfang");
}

// The opening cutscene's caption and the pause menu, at the size and in the language of the case.
TEST_P(ScreenLayout, CaptionAndPauseMenu)
{
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    Run(L"start-new-game new-game");
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
    // The opening from its start, whether or not this game began with it.
    TestSupport::SkipOpening();
    Run(L"play-cutscene data/cutscene/opening.xml");
    GUI::CCutscenePlayer* cutscene = GUI::CCutscenePlayer::GetSingleton();
    ASSERT_TRUE(WaitFor([&] { return cutscene->IsPlaying() && !cutscene->GetText()->GetText().empty(); }));
    Check("caption");
    {
        // The caption fills its box: no band of empty frame around a line of small letters on a large screen. Its
        // letters grow with the screen, and the box stands in the bottom band of the picture.
        const float height = static_cast<float>(GetParam().height);
        GUI::CTextArea* caption = cutscene->GetText();
        const sf::Text* text = DrawnText(caption);
        ASSERT_NE(text, nullptr);
        const Rect<float> drawn = FromSf(text->getGlobalBounds());
        const Rect<float> box = Outer(caption);
        const std::string what = "the caption " + Show(drawn) + " in its box " + Show(box);
        EXPECT_GE(drawn.Bottom - drawn.Top, 0.4f * (box.Bottom - box.Top)) << what << " leaves it mostly empty";
        EXPECT_GE(static_cast<float>(text->getCharacterSize()), height / 50.f) << what << " has small letters";
        EXPECT_GE(box.Top, 0.8f * height - SLACK) << what << " stands above the bottom band";
        EXPECT_NEAR(box.Bottom, 0.98f * height, SLACK) << what << " does not stand on the band's bottom";
    }
    TestSupport::SkipOpening();

    // The pause menu's buttons, each apart from the others.
    Key(KeyCodes::ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"pause-menu"; }));
    Check("pause-menu-alone");
    GUI::CGUIObject* menu = mLogic->GetMenuScreens()->GetScreenWindow(L"pause-menu");
    ASSERT_NE(menu, nullptr);
    std::vector<const GUI::CGUIObject*> buttons;
    for (const GUI::CGUIObject* child : menu->GetChildren())
        if (child->GetType() == GUI::GUI_BUTTON && Shown(child))
            buttons.push_back(child);
    EXPECT_EQ(buttons.size(), 7u);
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(Overlap(Outer(buttons[i]), Outer(buttons[j])))
                << buttons[i]->GetName() << " " << Show(Outer(buttons[i])) << " lies over " << buttons[j]->GetName()
                << " " << Show(Outer(buttons[j]));
}

TEST_P(ScreenLayout, WindowsOverPlay)
{
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    Run(L"start-new-game new-game-hs");
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
    TestSupport::SkipOpening();
    CPlayerManager* players = CPlayerManager::GetSingleton();
    ASSERT_TRUE(WaitFor([&] { return players->GetPlayerByNumber(1) != nullptr; }));
    GUI::CGameScreens* screens = mLogic->GetGameScreens();
    Run(L"add-xp 400");
    Run(L"god-mode on");

    // Each player's abilities window, in arcade mode with its score, and the tooltip of the ability farthest right.
    Run(L"set-arcade-mode on");
    for (unsigned n = 0; n < 2; ++n) {
        const std::string name = "abilities" + std::to_string(n);
        Key(Bound(n, "Abilities"));
        ASSERT_TRUE(screens->IsShown(std::wstring(name.begin(), name.end())));
        Check(name);
        GUI::CGUIObject* farthest = nullptr;
        std::vector<GUI::CGUIObject*> open{screens->GetAbilities(n)};
        while (!open.empty()) {
            GUI::CGUIObject* w = open.back();
            open.pop_back();
            for (GUI::CGUIObject* child : w->GetChildren())
                open.push_back(child);
            if (w->GetTooltip() && Shown(w) &&
                (!farthest || w->GetGlobalPosition().x + w->GetGlobalSize().x >
                                  farthest->GetGlobalPosition().x + farthest->GetGlobalSize().x))
                farthest = w;
        }
        ASSERT_NE(farthest, nullptr);
        MoveTo(farthest);
        ASSERT_TRUE(Shown(farthest->GetTooltip()));
        Check(name + "-tooltip");
        CheckTooltipInsideWindow(name + "-tooltip", farthest->GetTooltip());
        Key(KeyCodes::ESCAPE);
        ASSERT_FALSE(screens->IsShown(std::wstring(name.begin(), name.end())));
    }
    Run(L"set-arcade-mode off");

    for (unsigned n = 0; n < 2; ++n) {
        Key(Bound(n, "Help"));
        Check("help" + std::to_string(n));
        Key(KeyCodes::ESCAPE);
    }

    CLocalizator* locale = CLocalizator::GetSingleton();
    GUI::CNotepad::GetSingleton()->AddNote(L"Greyfang", locale->GetText("TUT_GOAL_CAST"));
    // Its page chosen once, as a click on its name does: opened by the screen set, the notepad shows that page.
    GUI::CNotepad::GetSingleton()->Show(L"Greyfang");
    screens->Show(L"notepad");
    Check("notepad");
    screens->Hide(L"notepad");

    Key(KeyCodes::ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"pause-menu"; }));
    Check("pause-menu");
    mLogic->GetMenuScreens()->Show(L"save-screen");
    Check("save-screen");
    mLogic->GetMenuScreens()->Show(L"");
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));

    Run(L"god-mode off");
    Run(L"kill-actor " + players->GetPlayerByNumber(0)->GetUniqueId());
    Run(L"kill-actor " + players->GetPlayerByNumber(1)->GetUniqueId());
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"death-ready-to-restart"; }));
    Check("game-over");
    screens->Show(L"load-game");
    Check("game-over-load");
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, ScreenLayout,
                         ::testing::Values(SLayoutCase{800, 600, "en"}, SLayoutCase{800, 600, "pl"},
                                           SLayoutCase{1024, 768, "en"}, SLayoutCase{1024, 768, "pl"},
                                           SLayoutCase{1280, 1024, "en"}, SLayoutCase{1280, 1024, "pl"}),
                         CaseName);

} // namespace
