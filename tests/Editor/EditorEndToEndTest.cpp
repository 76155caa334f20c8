// The map editor in the real game under Xvfb, driven by mouse and key events from the main menu on: a map is made
// and loaded at the console, tiles painted, a decoration, a wall, a door, a lair and an invisible wall placed, some
// turned and scaled, one object erased, the invisible walls shown, the map saved at the console and the editor left
// for the main menu. What is placed is looked for in the editor's picture too: the door drawn where it was put, the
// region entry's preview square, and the outlines (green) of the regions of a map loaded into the editor. A new game
// process then reads the saved map and writes it again, and every placement is found there with its position, rotation
// and scale.
#include "Console/CConsole.h"
#include "Editor/CEditor.h"
#include "GUI/CButton.h"
#include "GUI/CDropList.h"
#include "GUI/CGameScreens.h"
#include "GUI/CImageBox.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CMultipanel.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Editor/CEditorResourcePanel.h"
#include "GUI/Editor/CEditorResourceSet.h"
#include "GUI/Editor/CEditorScreens.h"
#include "GUI/Localization/CLocalizator.h"
#include "CGameOptions.h"
#include "Commands/CCommands.h"
#include "Logic/MapObjects/CHook.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayerManager.h"
#include "Map/CDoodahDescriptor.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CMapObjectDescriptor.h"
#include "Map/CRandomMapGenerator.h"
#include "Map/CRegionDescriptor.h"
#include "Map/CSceneNode.h"
#include "Map/CTile.h"
#include "Map/PhysicalCategory.h"
#include "Platform/CPixelImage.h"
#include "Platform/KeyCodes.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/Primitives/CPrimitivesDrawer.h"
#include "Rendering/TileSize.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/StringUtils.h"
#include "GUI/ShotSearch.h"
#include "MessageShown.h"
#include "RealLoopTest.h"
#include "TestSupport.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <boost/filesystem.hpp>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr int KEY_LEFT = 291;
constexpr int KEY_UP = 293;

class EditorEndToEndTest : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "editor-";
        RealLoopTest::SetUp();
        // Started as with "--editor".
        CEditor::EnableFromCommandLine();
        mDir = TestSupport::MakeTempDir();
    }
    void TearDown() override { boost::filesystem::remove_all(mDir); }

    CEditor* Editor() { return CEditor::msSingleton; }
    GUI::CEditorScreens* Screens() { return mLogic->GetGameScreens()->GetEditorScreens(); }

    void PushKey(int code, bool pressed, bool shift = false)
    {
        Platform::Event e;
        e.Type = pressed ? Platform::Event::KeyPressed : Platform::Event::KeyReleased;
        e.Key.Code = code;
        e.Key.Shift = shift;
        mEvents.push_back(e);
        if (const unsigned text = pressed ? TestSupport::UsKeyboardText(code, shift) : 0) {
            Platform::Event typed;
            typed.Type = Platform::Event::TextEntered;
            typed.Text = text;
            mEvents.push_back(typed);
        }
    }
    // Typed at the console, a key a character, then Return.
    void Type(const std::string& line)
    {
        for (char c : line) {
            int code = c;
            if (c == '-')
                code = KeyCodes::DASH;
            else if (c == '/')
                code = KeyCodes::SLASH;
            else if (c == '.')
                code = KeyCodes::PERIOD;
            else if (c == ' ')
                code = KeyCodes::SPACE;
            PushKey(code, true);
            PushKey(code, false);
            Steps(1);
        }
        Key(KeyCodes::RETURN);
    }
    void ConsoleLine(const std::string& line)
    {
        CConsole* console = CConsole::GetSingleton();
        Key(KeyCodes::F11);
        ASSERT_TRUE(WaitFor([&] { return console->IsFullyDown(); }));
        Type(line);
        Key(KeyCodes::F11);
        ASSERT_TRUE(WaitFor([&] { return !console->GetVisible(); }));
    }
    // A key held for some steps.
    void Hold(int code, int steps)
    {
        PushKey(code, true);
        Steps(steps);
        PushKey(code, false);
        Steps(2);
    }

    // Window pixels of a point in tiles, through the camera's view.
    std::pair<int, int> TilePixel(float x, float y)
    {
        CCamera* camera = CCamera::GetSingleton();
        const Rect<float> view = camera->GetViewRectInGame();
        const Vector2<float> window = camera->GetWindowSize();
        return {static_cast<int>(std::lround((x - view.Left) / (view.Right - view.Left) * window.x)),
                static_cast<int>(std::lround((y - view.Top) / (view.Bottom - view.Top) * window.y))};
    }
    void Mouse(Platform::Event::EventType type, std::pair<int, int> at, int button = 0)
    {
        Platform::Event e;
        e.Type = type;
        if (type == Platform::Event::MouseMoved)
            e.MouseMove = {at.first, at.second};
        else
            e.MouseButton = {button, at.first, at.second};
        mEvents.push_back(e);
    }
    // Moves there, waits for the editor's step to pick what lies under the cursor, and clicks.
    void ClickTile(float x, float y)
    {
        const auto at = TilePixel(x, y);
        Mouse(Platform::Event::MouseMoved, at);
        Steps(3);
        Mouse(Platform::Event::MouseButtonPressed, at);
        Mouse(Platform::Event::MouseButtonReleased, at);
        Steps(3);
    }
    // The page's switcher in the multipanel's strip.
    void ShowPage(int page)
    {
        GUI::CMultipanel* pages = Screens()->GetPages();
        const sf::Vector2u size = mGame->GetRenderWindow()->getSize();
        const CGameOptions* options = CGameOptions::GetSingleton();
        const float x =
            pages->GetGlobalPosition().x + pages->GetGlobalSize().x * (static_cast<float>(page) + 0.5f) / 3.f;
        const float y = pages->GetGlobalPosition().y + pages->GetGlobalSize().y * 0.04f;
        const std::pair<int, int> at{static_cast<int>(x * size.x / options->GetScreenWidth()),
                                     static_cast<int>(y * size.y / options->GetScreenHeight())};
        Mouse(Platform::Event::MouseMoved, at);
        Mouse(Platform::Event::MouseButtonPressed, at);
        Mouse(Platform::Event::MouseButtonReleased, at);
        Steps(4);
        ASSERT_EQ(pages->GetActiveWindowIndex(), static_cast<unsigned>(page));
    }
    // Clicks the palette button of the entry named so on the page; the entry.
    IEditorResource* Choose(int page, const std::string& name)
    {
        ShowPage(page);
        GUI::CEditorResourcePanel* panel = Screens()->GetPanel(page);
        for (const auto& item : panel->GetButtons()) {
            if (item.mEntry->GetName() != name)
                continue;
            // A page longer than the window is scrolled with the wheel until the button is in sight.
            GUI::CScrollPanel* scroll = panel->GetScrollPanel();
            for (int turn = 0; turn < 60; ++turn) {
                const float top = scroll->GetGlobalPosition().y;
                const float bottom = top + scroll->GetGlobalSize().y;
                const float y = item.mButton->GetGlobalPosition().y;
                const float h = item.mButton->GetGlobalSize().y;
                if (y >= top && y + h <= bottom)
                    break;
                Mouse(Platform::Event::MouseMoved, WindowPoint(scroll));
                Platform::Event wheel;
                wheel.Type = Platform::Event::MouseWheelMoved;
                wheel.MouseWheel.Delta = y < top ? 1 : -1;
                mEvents.push_back(wheel);
                Steps(2);
            }
            Click(item.mButton);
            EXPECT_EQ(Editor()->GetSelected(), item.mEntry) << name;
            return item.mEntry;
        }
        ADD_FAILURE() << "no palette entry " << name;
        return nullptr;
    }
    // Whether the console's output holds the text, however its lines wrapped it (spaces are left out).
    static bool ConsoleSaid(const std::wstring& text)
    {
        const auto squeezed = [](std::wstring t) {
            t.erase(std::remove(t.begin(), t.end(), L' '), t.end());
            return t;
        };
        std::wstring all;
        for (const std::wstring& line : CConsole::GetSingleton()->GetOutputLines())
            all += line;
        return squeezed(all).find(squeezed(text)) != std::wstring::npos;
    }
    Map::CMap* Current() { return Map::CMapManager::GetSingleton()->GetCurrentMap(); }
    // The mode chosen in the side window's list, as a map maker does: the list opened, the option clicked.
    void ChooseMode(int mode)
    {
        Click(Screens()->GetModeList());
        const int index = GUI::CEditorScreens::ListIndexOf(mode);
        ASSERT_GE(index, 0);
        Click(Screens()->GetModeList()->GetOptions()[static_cast<size_t>(index)]);
        Steps(4);
        ASSERT_EQ(Editor()->GetMode(), mode);
    }

    // The cursor over the side window, where it previews nothing, and a shot once the last preview has gone.
    sf::Image ShotWithoutPreview(const std::string& name)
    {
        Mouse(Platform::Event::MouseMoved, WindowPoint(Screens()->GetHint()));
        Steps(4);
        return Shot(name);
    }
    // The window pixels of a square of the map, centre and side in tiles.
    ShotSearch::SBox SquarePixels(Vector2<float> centre, float side)
    {
        const auto [left, top] = TilePixel(centre.x - side / 2.f, centre.y - side / 2.f);
        const auto [right, bottom] = TilePixel(centre.x + side / 2.f, centre.y + side / 2.f);
        ShotSearch::SBox box;
        box.left = left;
        box.top = top;
        box.right = right;
        box.bottom = bottom;
        return box;
    }
    // The pixels of the colour of an outline style near a square of the map: their bounding box.
    ShotSearch::SBox FindOutline(const sf::Image& shot, Vector2<float> centre, float side, sf::Color colour)
    {
        const ShotSearch::SBox square = SquarePixels(centre, side);
        const int margin = 12;
        return ShotSearch::Find(shot, square.left - margin, square.top - margin, square.right + margin,
                                square.bottom + margin, [&](sf::Color c) {
                                    return std::abs(c.r - colour.r) < 40 && std::abs(c.g - colour.g) < 40 &&
                                           std::abs(c.b - colour.b) < 40;
                                });
    }
    static void ExpectOutlines(const ShotSearch::SBox& found, const ShotSearch::SBox& square, const char* what)
    {
        SCOPED_TRACE(what);
        EXPECT_GT(found.pixels, 0);
        EXPECT_NEAR(found.left, square.left, 3);
        EXPECT_NEAR(found.top, square.top, 3);
        EXPECT_NEAR(found.right, square.right, 3);
        EXPECT_NEAR(found.bottom, square.bottom, 3);
    }
    // How many pixels of the area differ between two shots.
    static int Changed(const sf::Image& before, const sf::Image& after, const ShotSearch::SBox& area)
    {
        const auto differs = [&](unsigned x, unsigned y) {
            const sf::Color a = before.getPixel(x, y), b = after.getPixel(x, y);
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
        };
        int count = 0;
        for (int y = std::max(0, area.top); y < std::min(static_cast<int>(after.getSize().y), area.bottom); ++y)
            for (int x = std::max(0, area.left); x < std::min(static_cast<int>(after.getSize().x), area.right); ++x)
                count += differs(static_cast<unsigned>(x), static_cast<unsigned>(y)) ? 1 : 0;
        return count;
    }

    // From the main menu into the editor, with a map of its own made and loaded at the console.
    void EnterWithNewMap(const std::string& path, int width, int height)
    {
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
        Steps(2);
        Click(GUI::CRoot::GetSingleton()->FindObject("editor-button"));
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"editor"; }));
        if (path.empty())
            return;
        ASSERT_NO_FATAL_FAILURE(
            ConsoleLine("save-empty-map " + path + " " + std::to_string(width) + " " + std::to_string(height)));
        ASSERT_NO_FATAL_FAILURE(LoadMap(path, path));
    }
    // Into the editor on a campaign map with one cell painted with the tile: a change not saved.
    void EnterWithAnUnsavedChange(const std::string& tile)
    {
        ASSERT_NO_FATAL_FAILURE(EnterWithNewMap("", 0, 0));
        ASSERT_NO_FATAL_FAILURE(LoadMap("meadow-b.xml", "data/maps/meadow-b.xml"));
        ASSERT_NE(Choose(0, tile), nullptr);
        ClickTile(2.5f, 2.5f);
        ASSERT_TRUE(Current()->HasUnsavedChanges());
    }
    void LoadMap(const std::string& line, const std::string& file)
    {
        ASSERT_NO_FATAL_FAILURE(ConsoleLine("load-map " + line));
        ASSERT_TRUE(WaitFor([&] { return Current() && Current()->GetFilename() == file; }));
        // The loading screen slides away in front of the editor; clicks made meanwhile land on it.
        ASSERT_TRUE(WaitFor([] { return !TestSupport::LoadingScreenUp(); }));
        Steps(4);
    }
    const Map::CMapObjectDescriptor* Placed(const std::string& name) const
    {
        for (const Map::CMapObjectDescriptor* object : Map::CMapManager::GetSingleton()->GetCurrentMap()->mMapObjects)
            if (object->mName == name)
                return object;
        return nullptr;
    }
    size_t CountOf(const std::string& templateFile) const
    {
        size_t count = 0;
        for (const Map::CMapObjectDescriptor* object : Map::CMapManager::GetSingleton()->GetCurrentMap()->mMapObjects)
            count += object->mTemplate && object->mTemplate->mFileName == templateFile ? 1 : 0;
        return count;
    }
    // The live physical of a template nearest to a point (within half a tile); null when none.
    static CPhysical* LiveAt(const std::string& templateFile, Vector2<float> at)
    {
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (!physical->IsMarkedForDelete() && physical->mTemplate &&
                physical->mTemplate->mFileName == templateFile && std::abs(physical->GetPosition().x - at.x) < 0.5f &&
                std::abs(physical->GetPosition().y - at.y) < 0.5f)
                return physical;
        return nullptr;
    }
    // Hooks keep no template: the live hook nearest to a point.
    static CPhysical* HookAt(Vector2<float> at)
    {
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (!physical->IsMarkedForDelete() && physical->GetCategory() == PHYSICAL_HOOK &&
                std::abs(physical->GetPosition().x - at.x) < 0.5f && std::abs(physical->GetPosition().y - at.y) < 0.5f)
                return physical;
        return nullptr;
    }

    std::string mDir;
};

// What was placed, as the test expects to find it in the saved map.
struct SPlaced
{
    std::string file;
    float x, y;
    int rot;
};

TEST_F(EditorEndToEndTest, MakesAMapWithEveryKindOfPlacementSavesItAndLeaves)
{
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    Steps(2);
    Click(GUI::CRoot::GetSingleton()->FindObject("editor-button"));
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"editor"; }));
    ASSERT_NE(Editor(), nullptr);
    ASSERT_TRUE(Editor()->IsActive());
    ASSERT_NE(Screens()->GetWindow(), nullptr);
    EXPECT_TRUE(Screens()->GetWindow()->GetVisible());
    EXPECT_TRUE(mGame->IsInputSuspended());
    const std::wstring noMap = CLocalizator::GetSingleton()->GetText("EDITOR_NO_MAP");
    EXPECT_EQ(Screens()->GetHint()->GetText().find(noMap), 0u);
    Shot("entered");

    const std::string path = mDir + "/edited.xml";
    ASSERT_NO_FATAL_FAILURE(ConsoleLine("save-empty-map " + path + " 12 10"));
    ASSERT_NO_FATAL_FAILURE(ConsoleLine("load-map " + path));
    ASSERT_TRUE(WaitFor([&] { return Current() && Current()->GetFilename() == path; }));
    // The loading screen slides away in front of the editor; clicks made meanwhile land on it.
    ASSERT_TRUE(WaitFor([] { return !TestSupport::LoadingScreenUp(); }));
    Steps(4);
    EXPECT_EQ(Screens()->GetHint()->GetText().find(noMap), std::wstring::npos);
    EXPECT_EQ(mLogic->GetState(), L"editor");

    // Tiles: the button held over a row paints every cell it passes.
    const std::string tile = "data/maps/themes/cave/floor1.png";
    ASSERT_NE(Choose(0, tile), nullptr);
    Mouse(Platform::Event::MouseMoved, TilePixel(1.5f, 1.5f));
    Steps(2);
    Mouse(Platform::Event::MouseButtonPressed, TilePixel(1.5f, 1.5f));
    Steps(1);
    for (float x : {2.5f, 3.5f, 4.5f}) {
        Mouse(Platform::Event::MouseMoved, TilePixel(x, 1.5f));
        Steps(1);
    }
    Mouse(Platform::Event::MouseButtonReleased, TilePixel(4.5f, 1.5f));
    Steps(2);
    const std::string painted = Current()->GetOrCreateTileCode(tile);
    for (int column = 1; column <= 4; ++column)
        EXPECT_EQ(Current()->GetMapTiles()[static_cast<size_t>(12 + column)]->GetCode(), painted) << column;
    EXPECT_NE(Current()->GetMapTiles()[12]->GetCode(), painted);
    EXPECT_NE(Current()->GetMapTiles()[17]->GetCode(), painted);

    // The tile page is longer than the window: the wheel over it scrolls it.
    GUI::CEditorResourcePanel* tiles = Screens()->GetPanel(0);
    Mouse(Platform::Event::MouseMoved, WindowPoint(tiles->GetButtons()[4].mButton));
    Steps(2);
    Platform::Event wheel;
    wheel.Type = Platform::Event::MouseWheelMoved;
    wheel.MouseWheel.Delta = -1;
    mEvents.push_back(wheel);
    Steps(3);
    EXPECT_GT(tiles->GetScrollPanel()->mVerticalBar->mValue, 0.f);

    // A decoration, turned and scaled by holding keys, in front of the objects.
    const std::string pine = "data/maps/doodahs/pine2.png";
    ASSERT_NE(Choose(1, pine), nullptr);
    Hold(KEY_LEFT, 12);
    Hold(KEY_UP, 20);
    Key('z', 2);
    const float doodahRot = Editor()->GetRotation();
    const float doodahScale = Editor()->GetScale();
    EXPECT_GT(doodahRot, 10.f);
    EXPECT_GT(doodahScale, 1.2f);
    ClickTile(6.25f, 3.75f);
    ASSERT_EQ(Current()->mDoodahs.size(), 1u);
    mShotPrefix = "editor-" + std::to_string(mGame->GetRenderWindow()->getSize().x) + "-";
    Shot("placing");

    // Objects: a wall, a door turned a little, a lair, an invisible wall, a crate to erase, and a region.
    std::vector<SPlaced> objects = {
        {"data/physicals/walls/stone-wall.xml", 8.5f, 2.5f, 0},
        {"data/physicals/doors/oak-door.xml", 8.5f, 5.5f, 0},
        {"data/physicals/lairs/wolf-lair.xml", 3.5f, 7.5f, 0},
        {"data/physicals/invisible-wall.xml", 10.5f, 8.5f, 0},
    };
    for (SPlaced& placed : objects) {
        ASSERT_NE(Choose(2, placed.file), nullptr);
        const bool door = placed.file.find("door") != std::string::npos;
        if (door) {
            Hold(KEY_LEFT, 10);
            placed.rot = static_cast<int>(Editor()->GetRotation());
            EXPECT_GT(placed.rot, 5);
        }
        const sf::Image before = door ? ShotWithoutPreview("before-door") : sf::Image();
        ClickTile(placed.x, placed.y);
        if (door) {
            // The door stands drawn where it was put, the cursor (and its preview) away over the side window.
            const sf::Image after = ShotWithoutPreview("door");
            const ShotSearch::SBox square = SquarePixels({placed.x, placed.y}, 1.f);
            const int area = (square.right - square.left) * (square.bottom - square.top);
            EXPECT_GT(Changed(before, after, square), area / 5) << "the door is not drawn";
        }
    }
    ASSERT_EQ(Current()->mMapObjects.size(), objects.size());
    ASSERT_NE(Choose(2, "data/physicals/obstacles/crate.xml"), nullptr);
    ClickTile(5.5f, 5.5f);
    ASSERT_EQ(Current()->mMapObjects.size(), objects.size() + 1);
    // No page offers the region entry, and chosen all the same, a click places nothing with it: its preview is an
    // outline square of side √2 times the scale around the cursor.
    for (int page = 0; page < 3; ++page)
        for (const auto& item : Screens()->GetPanel(page)->GetButtons())
            EXPECT_NE(item.mEntry, Editor()->GetRegionEntry());
    Editor()->SetSelected(Editor()->GetRegionEntry());
    Hold(KEY_UP, 24);
    const float regionScale = Editor()->GetScale();
    EXPECT_GT(regionScale, 1.2f);
    const sf::Color green(0, 255, 0);
    Mouse(Platform::Event::MouseMoved, TilePixel(6.5f, 8.f));
    Steps(3);
    const float previewSide = regionScale * 1.4142135f;
    ExpectOutlines(FindOutline(Shot("region-preview"), {6.5f, 8.f}, previewSide, green),
                   SquarePixels({6.5f, 8.f}, previewSide), "region preview");
    ClickTile(6.5f, 8.f);
    EXPECT_TRUE(Current()->mRegions.empty());
    EXPECT_EQ(Current()->mMapObjects.size(), objects.size() + 1);

    // The key M chooses modify mode and the list follows it; the digits choose nothing.
    Key('m', 3);
    EXPECT_EQ(Editor()->GetMode(), CEditor::MODIFYING_MODE);
    EXPECT_EQ(Screens()->GetModeList()->GetSelectedIndex(), GUI::CEditorScreens::ListIndexOf(CEditor::MODIFYING_MODE));
    Key('3', 3);
    EXPECT_EQ(Editor()->GetMode(), CEditor::MODIFYING_MODE);
    // Erasing, chosen in the list: the crate under the cursor goes.
    ASSERT_NO_FATAL_FAILURE(ChooseMode(CEditor::PHYSICALS_ERASING_MODE));
    ClickTile(5.5f, 5.5f);
    EXPECT_EQ(Current()->mMapObjects.size(), objects.size());
    for (const Map::CMapObjectDescriptor* object : Current()->mMapObjects)
        EXPECT_EQ(object->mTemplate->mFileName.find("crate"), std::string::npos);
    // The list chooses a mode too, and it stays chosen.
    Click(Screens()->GetModeList());
    Click(Screens()->GetModeList()->GetOptions()[CEditor::PLACEMENT_MODE]);
    Steps(4);
    EXPECT_EQ(Editor()->GetMode(), CEditor::PLACEMENT_MODE);

    // I shows the walls that have no picture.
    Key('i', 3);
    bool shown = false;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (physical->mTemplate && physical->mTemplate->mFileName == "data/physicals/invisible-wall.xml")
            shown = physical->GetDisplayable() && physical->GetDisplayable()->GetVisible();
    EXPECT_TRUE(shown);

    // Modify mode picks the wall up; it comes back under the cursor and is put down a tile lower.
    Key('m', 3);
    ClickTile(8.5f, 2.5f);
    EXPECT_EQ(Editor()->GetMode(), CEditor::PLACEMENT_MODE);
    ASSERT_NE(Editor()->GetSelected(), nullptr);
    EXPECT_EQ(Editor()->GetSelected()->GetName(), objects[0].file);
    EXPECT_EQ(Current()->mMapObjects.size(), objects.size() - 1);
    ClickTile(8.5f, 3.5f);
    ASSERT_EQ(Current()->mMapObjects.size(), objects.size());
    SPlaced wall = objects[0];
    wall.y = 3.5f;
    objects.erase(objects.begin());
    objects.push_back(wall);
    Shot("placed");

    // The side window's button asks before unsaved changes go; Escape answers "stay".
    Click(Screens()->GetWindow()->FindObject("editor-leave"));
    EXPECT_TRUE(Screens()->IsLeaveQuestionShown());
    Shot("question");
    Key(KeyCodes::ESCAPE);
    EXPECT_FALSE(Screens()->IsLeaveQuestionShown());
    EXPECT_FALSE(CConsole::GetSingleton()->GetVisible());
    EXPECT_EQ(mLogic->GetState(), L"editor");
    // Its "stay" stays, and the click answering places nothing under the
    // button, whether an object or a tile is chosen.
    for (const std::string& chosen : {objects.back().file, tile}) {
        SCOPED_TRACE(chosen);
        ASSERT_NE(Choose(chosen == tile ? 0 : 2, chosen), nullptr);
        const size_t placedObjects = Current()->mMapObjects.size();
        std::vector<std::string> codes;
        for (const Map::CTile* cell : Current()->GetMapTiles())
            codes.push_back(cell->GetCode());
        Click(Screens()->GetWindow()->FindObject("editor-leave"));
        EXPECT_TRUE(Screens()->IsLeaveQuestionShown());
        Click(Screens()->GetLeaveQuestion()->FindObject("editor-confirm-stay"));
        EXPECT_FALSE(Screens()->IsLeaveQuestionShown());
        EXPECT_EQ(mLogic->GetState(), L"editor");
        EXPECT_EQ(Current()->mMapObjects.size(), placedObjects);
        for (size_t i = 0; i < codes.size(); ++i)
            EXPECT_EQ(Current()->GetMapTiles()[i]->GetCode(), codes[i]) << i;
    }
    // Nor does the brush held since before the question opened paint while it is open.
    {
        Mouse(Platform::Event::MouseMoved, TilePixel(1.5f, 6.5f));
        Mouse(Platform::Event::MouseButtonPressed, TilePixel(1.5f, 6.5f));
        Steps(2);
        CCommands::GetSingleton()->ParseCommand(L"exit-to-main-menu");
        Steps(2);
        ASSERT_TRUE(Screens()->IsLeaveQuestionShown());
        std::vector<std::string> codes;
        for (const Map::CTile* cell : Current()->GetMapTiles())
            codes.push_back(cell->GetCode());
        for (float x : {2.5f, 3.5f}) {
            Mouse(Platform::Event::MouseMoved, TilePixel(x, 6.5f));
            Steps(1);
        }
        Mouse(Platform::Event::MouseButtonReleased, TilePixel(3.5f, 6.5f));
        Steps(2);
        for (size_t i = 0; i < codes.size(); ++i)
            EXPECT_EQ(Current()->GetMapTiles()[i]->GetCode(), codes[i]) << i;
        Key(KeyCodes::ESCAPE);
        EXPECT_FALSE(Screens()->IsLeaveQuestionShown());
    }

    ASSERT_NO_FATAL_FAILURE(ConsoleLine("save-map " + path));
    ASSERT_TRUE(WaitFor([&] { return !Current()->HasUnsavedChanges(); }));
    const Map::CDoodahDescriptor expectedDoodah = [&] {
        Map::CDoodahDescriptor d;
        d.mFile = Current()->mDoodahs[0]->mFile;
        d.mX = Current()->mDoodahs[0]->mX;
        d.mY = Current()->mDoodahs[0]->mY;
        d.mRot = Current()->mDoodahs[0]->mRot;
        d.mScale = Current()->mDoodahs[0]->mScale;
        d.mLayer = Current()->mDoodahs[0]->mLayer;
        return d;
    }();

    // A campaign map, larger than the view (which opens at its left edge): the right button drags the view, the
    // point grabbed staying under the pointer.
    const std::string meadow = "data/maps/meadow-a.xml";
    ASSERT_NO_FATAL_FAILURE(ConsoleLine("load-map meadow-a.xml"));
    ASSERT_TRUE(WaitFor([&] { return Current() && Current()->GetFilename() == meadow; }));
    // The loading screen slides away in front of the editor; clicks made meanwhile land on it.
    ASSERT_TRUE(WaitFor([] { return !TestSupport::LoadingScreenUp(); }));
    Steps(4);
    CCamera* camera = CCamera::GetSingleton();
    // The regions the map brought are outlined as those placed are: one in the view is found in the picture.
    {
        const sf::Image shot = ShotWithoutPreview("campaign-map");
        const Rect<float> seen = camera->GetViewRectInGame();
        const float right = seen.Left + (seen.Right - seen.Left) * Editor()->GetWorkspace().Right;
        const Map::CRegionDescriptor* inView = nullptr;
        for (const Map::CRegionDescriptor* region : Current()->mRegions) {
            const Vector2<float> at = region->mPosition;
            const float half = region->mScale * std::sqrt(2.f) / 2.f;
            if (!inView && at.x - half > seen.Left + 0.5f && at.x + half < right - 0.5f &&
                at.y - half > seen.Top + 0.5f && at.y + half < seen.Bottom - 0.5f)
                inView = region;
        }
        ASSERT_NE(inView, nullptr) << "no region of the map in the view";
        // The outline reaches the region's circle radius, half its diagonal: a square √2 times its side.
        const float outline = inView->mScale * std::sqrt(2.f);
        ExpectOutlines(FindOutline(shot, inView->mPosition, outline, green), SquarePixels(inView->mPosition, outline),
                       inView->mName.c_str());
        // "show-region" takes the outline away and brings it back.
        ASSERT_NO_FATAL_FAILURE(ConsoleLine("show-region " + inView->mName + " off"));
        EXPECT_EQ(FindOutline(ShotWithoutPreview("region-off"), inView->mPosition, outline, green).pixels, 0);
        ASSERT_NO_FATAL_FAILURE(ConsoleLine("show-region " + inView->mName));
        ExpectOutlines(FindOutline(ShotWithoutPreview("region-on"), inView->mPosition, outline, green),
                       SquarePixels(inView->mPosition, outline), "shown region");
    }
    const Vector2<float> before = camera->GetPositionInGame();
    const Vector2<float> grabbed = camera->WindowToTiles(Vector2<float>(300.f, 300.f));
    Mouse(Platform::Event::MouseMoved, {300, 300});
    Mouse(Platform::Event::MouseButtonPressed, {300, 300}, 1);
    Steps(1);
    for (int step = 1; step <= 4; ++step) {
        Mouse(Platform::Event::MouseMoved, {300 - 32 * step, 300});
        Steps(1);
    }
    Mouse(Platform::Event::MouseButtonReleased, {172, 300}, 1);
    Steps(3);
    EXPECT_GT(camera->GetPositionInGame().x, before.x + 1.f);
    EXPECT_NEAR(camera->GetPositionInGame().y, before.y, 0.05f);
    EXPECT_NEAR(TilePixel(grabbed.x, grabbed.y).first, 172, 1);
    EXPECT_NEAR(TilePixel(grabbed.x, grabbed.y).second, 300, 1);
    // At other window sizes the zoom draws a tile larger or smaller: a drag of N pixels still moves the map N
    // pixels, the point grabbed staying under the pointer.
    for (const auto& [width, height] : {std::pair{1024u, 768u}, std::pair{1280u, 1024u}}) {
        SCOPED_TRACE(width);
        CGameOptions::GetSingleton()->SetVideoMode(width, height, 32, false);
        CGameOptions::GetSingleton()->UpdateWindow();
        ASSERT_TRUE(WaitFor([&] { return mGame->GetRenderWindow()->getSize() == sf::Vector2u(width, height); }));
        camera->GoTo(Vector2<float>(Current()->GetSize().x * 0.5f, Current()->GetSize().y * 0.5f), 0.f);
        Steps(4);
        const std::pair<int, int> from{static_cast<int>(width) * 2 / 5, static_cast<int>(height) / 2};
        const int across = static_cast<int>(width) / 5;
        const int down = static_cast<int>(height) / 10;
        const Vector2<float> held =
            camera->WindowToTiles(Vector2<float>(static_cast<float>(from.first), static_cast<float>(from.second)));
        Mouse(Platform::Event::MouseMoved, from);
        Mouse(Platform::Event::MouseButtonPressed, from, 1);
        Steps(1);
        const std::pair<int, int> to{from.first - across, from.second + down};
        for (int step = 1; step <= 4; ++step) {
            Mouse(Platform::Event::MouseMoved, {from.first - across * step / 4, from.second + down * step / 4});
            Steps(1);
        }
        Mouse(Platform::Event::MouseButtonReleased, to, 1);
        Steps(3);
        const auto [x, y] = TilePixel(held.x, held.y);
        EXPECT_NEAR(x, to.first, 1);
        EXPECT_NEAR(y, to.second, 1);
    }

    // A tile painted there without saving, then left with the question's "leave": the change is dropped with the
    // map, which the next game reads from its file again, and the game is as after leaving a game.
    const Rect<float> view = camera->GetViewRectInGame();
    const int column = static_cast<int>((view.Left + view.Right) / 2.f);
    const int row = static_cast<int>((view.Top + view.Bottom) / 2.f);
    const size_t cell = static_cast<size_t>(row * Current()->GetSize().x + column);
    const std::string original = Current()->GetMapTiles()[cell]->GetCode();
    ASSERT_NE(Choose(0, tile), nullptr);
    ClickTile(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f);
    EXPECT_NE(Current()->GetMapTiles()[cell]->GetCode(), original);
    EXPECT_TRUE(Current()->HasUnsavedChanges());
    Click(Screens()->GetWindow()->FindObject("editor-leave"));
    ASSERT_TRUE(Screens()->IsLeaveQuestionShown());
    Click(Screens()->GetLeaveQuestion()->FindObject("editor-confirm-leave"));
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    EXPECT_FALSE(Editor()->IsActive());
    EXPECT_FALSE(mGame->IsInputSuspended());
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(System::Resource::CResourceManager::GetSingleton()->GetMap(StringUtils::GetStringHash(meadow)), nullptr);
    // The saved map was kept.
    EXPECT_NE(System::Resource::CResourceManager::GetSingleton()->GetMap(StringUtils::GetStringHash(path)), nullptr);
    EXPECT_FALSE(Screens()->GetWindow()->GetVisible());
    EXPECT_TRUE(mLogic->GetMenuScreens()->GetScreenWindow(L"main-menu")->GetVisible());
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    EXPECT_TRUE(mLogic->GetGameScreens()->IsShown(L"hud"));
    ASSERT_NE(Current(), nullptr);
    ASSERT_EQ(Current()->GetFilename(), meadow);
    EXPECT_EQ(Current()->GetMapTiles()[cell]->GetCode(), original);

    // A new game process reads the map and writes it again.
    const TestSupport::GameDir game;
    const std::string again = mDir + "/again.xml";
    TestSupport::WriteFile(game.mPath + "/data/console/startup-no-map.console",
                           "[\ndelay 0.5\nsave-map " + again + "\nquit\n]\n");
    const TestSupport::RunResult result = TestSupport::RunBrannoc({"--quick-load-map", path}, "", game.mPath);
    ASSERT_EQ(result.status, 0) << result.output;
    Map::CMap map;
    ASSERT_TRUE(map.LoadFromXML(again)) << result.output;
    ASSERT_EQ(map.GetSize().x, 12);
    for (int column = 1; column <= 4; ++column) {
        const std::string& code = map.GetMapTiles()[static_cast<size_t>(12 + column)]->GetCode();
        EXPECT_EQ(map.mTileTypes[static_cast<size_t>(map.GetTileTypeIndex(code))]->image, tile) << column;
    }
    EXPECT_NE(map.mTileTypes[static_cast<size_t>(map.GetTileTypeIndex(map.GetMapTiles()[37]->GetCode()))]->image, tile);
    ASSERT_EQ(map.mDoodahs.size(), 1u);
    const Map::CDoodahDescriptor* doodah = map.mDoodahs[0];
    EXPECT_EQ(doodah->mFile, pine);
    EXPECT_NEAR(doodah->mX, 6.25f, 0.05f);
    EXPECT_NEAR(doodah->mY, 3.75f, 0.05f);
    EXPECT_NEAR(doodah->mX, expectedDoodah.mX, 1e-4f);
    EXPECT_NEAR(doodah->mRot, doodahRot, 1e-3f);
    EXPECT_NEAR(doodah->mScale, doodahScale, 1e-4f);
    EXPECT_EQ(doodah->mLayer, Map::CMap::FOREGROUND);
    ASSERT_EQ(map.mMapObjects.size(), objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(objects[i].file);
        const Map::CMapObjectDescriptor* object = map.mMapObjects[i];
        ASSERT_NE(object->mTemplate, nullptr);
        EXPECT_EQ(object->mTemplate->mFileName, objects[i].file);
        EXPECT_NEAR(object->mX, objects[i].x, 0.05f);
        EXPECT_NEAR(object->mY, objects[i].y, 0.05f);
        EXPECT_EQ(object->mRot, objects[i].rot);
        EXPECT_TRUE(object->mName.empty());
    }
    EXPECT_TRUE(map.mRegions.empty());
}

// The console's lines that leave the editor ("exit-to-main-menu", "start-new-game", "quit") ask first while a change
// is unsaved, as the side window's button does; Escape answers "stay", and otherwise opens and closes the console.
// Left, the game has its input back and the change is dropped.
TEST_F(EditorEndToEndTest, ConsoleLinesLeavingTheEditorAskFirstWhenChangesAreUnsaved)
{
    const std::string tile = "data/maps/themes/cave/floor1.png";
    ASSERT_NO_FATAL_FAILURE(EnterWithAnUnsavedChange(tile));
    CConsole* console = CConsole::GetSingleton();

    for (const char* line : {"exit-to-main-menu", "quit", "start-new-game new-game"}) {
        SCOPED_TRACE(line);
        ASSERT_NO_FATAL_FAILURE(ConsoleLine(line));
        Steps(2);
        EXPECT_TRUE(Screens()->IsLeaveQuestionShown());
        EXPECT_EQ(mLogic->GetState(), L"editor");
        EXPECT_TRUE(Editor()->IsActive());
        EXPECT_TRUE(mGame->IsRunning());
        ASSERT_NE(Current(), nullptr);
        EXPECT_TRUE(Current()->HasUnsavedChanges());
        Key(KeyCodes::ESCAPE);
        EXPECT_FALSE(Screens()->IsLeaveQuestionShown());
        EXPECT_FALSE(console->GetVisible());
        EXPECT_EQ(mLogic->GetState(), L"editor");
    }
    // Closing the window asks too, and the game goes on when the answer is to stay.
    Send(Platform::Event::Closed, 0);
    Steps(2);
    EXPECT_TRUE(Screens()->IsLeaveQuestionShown());
    EXPECT_TRUE(mGame->IsRunning());
    Key(KeyCodes::ESCAPE);
    EXPECT_FALSE(Screens()->IsLeaveQuestionShown());
    EXPECT_TRUE(mGame->IsRunning());

    // Without a question, Escape opens the console and closes it again.
    Key(KeyCodes::ESCAPE);
    EXPECT_TRUE(console->GetVisible());
    Shot("escape-console");
    Key(KeyCodes::ESCAPE);
    EXPECT_FALSE(console->GetVisible());
    EXPECT_EQ(mLogic->GetState(), L"editor");

    ASSERT_NO_FATAL_FAILURE(ConsoleLine("exit-to-main-menu"));
    ASSERT_TRUE(Screens()->IsLeaveQuestionShown());
    Shot("console-question");
    Click(Screens()->GetLeaveQuestion()->FindObject("editor-confirm-leave"));
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    EXPECT_FALSE(Editor()->IsActive());
    EXPECT_FALSE(mGame->IsInputSuspended());
    EXPECT_FALSE(Screens()->GetWindow()->GetVisible());
    EXPECT_FALSE(Screens()->IsLeaveQuestionShown());
    EXPECT_FALSE(Map::CMapManager::GetSingleton()->HasUnsavedMaps());
    EXPECT_EQ(System::Resource::CResourceManager::GetSingleton()->GetMap(
                  StringUtils::GetStringHash("data/maps/meadow-b.xml")),
              nullptr);

    // Entered anew, the editor has nothing chosen, and no palette frames the entry chosen before. A new game started
    // from its console with a change unsaved starts once the question is answered: play, with the side window gone.
    Click(GUI::CRoot::GetSingleton()->FindObject("editor-button"));
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"editor" && Editor()->IsActive(); }));
    Steps(2);
    EXPECT_EQ(Editor()->GetSelected(), nullptr);
    for (int page = 0; page < 3; ++page)
        EXPECT_FALSE(Screens()->GetPanel(page)->GetHighlighter()->GetVisible()) << page;
    ASSERT_NO_FATAL_FAILURE(LoadMap("meadow-b.xml", "data/maps/meadow-b.xml"));
    ASSERT_NE(Choose(0, tile), nullptr);
    ClickTile(2.5f, 2.5f);
    ASSERT_NO_FATAL_FAILURE(ConsoleLine("start-new-game new-game"));
    ASSERT_TRUE(Screens()->IsLeaveQuestionShown());
    Click(Screens()->GetLeaveQuestion()->FindObject("editor-confirm-leave"));
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
    EXPECT_FALSE(Editor()->IsActive());
    EXPECT_FALSE(Screens()->GetWindow()->GetVisible());
    EXPECT_FALSE(mLogic->GetGameScreens()->IsShown(L"editor"));
}

// Every other way out of the editor with a change unsaved asks the same question first, naming the map, and "stay"
// (its button, Escape, or Return, which gives the highlighted answer) leaves the editor and the change as they were:
// a game mode's script run by "exec", "new-player", and a main menu shown over the editor from its console, whose
// "One player", "Load game" and "Exit" ask, whose "Map editor" goes back to the editor as it was, and whose clicks
// reach no map under them. Escape steps back through the menus to the editor. Answered "leave", the script runs as
// typed at the main menu: nothing of it over the editor.
TEST_F(EditorEndToEndTest, EveryWayOutOfTheEditorAsksFirstAndStayKeepsTheEdits)
{
    const std::string tile = "data/maps/themes/cave/floor1.png";
    ASSERT_NO_FATAL_FAILURE(EnterWithAnUnsavedChange(tile));
    const std::string save = CGameOptions::GetSingleton()->GetUserDir() + "/game1.save";
    std::ofstream(save, std::ios::binary) << "#20261217120000\nset-difficulty-factor 1.5\n";
    const auto codes = [&] {
        std::vector<std::string> all;
        for (const Map::CTile* cell : Current()->GetMapTiles())
            all.push_back(cell->GetCode());
        return all;
    };
    const std::vector<std::string> edited = codes();
    // A cell in the view left of the main menu's buttons, and the middle of its cell.
    const Rect<float> view = CCamera::GetSingleton()->GetViewRectInGame();
    const Vector2<float> spot(std::floor(view.Left + (view.Right - view.Left) * 0.15f) + 0.5f,
                              std::floor((view.Top + view.Bottom) * 0.5f) + 0.5f);
    GUI::CMenuScreens* menus = mLogic->GetMenuScreens();
    const auto menuShown = [&](const wchar_t* name) {
        const GUI::CWindow* window = menus->GetScreenWindow(name);
        return window && window->GetVisible();
    };
    const auto expectEditing = [&](const std::string& how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(mLogic->GetState(), L"editor");
        EXPECT_TRUE(Editor()->IsActive());
        EXPECT_TRUE(mGame->IsRunning());
        ASSERT_NE(Current(), nullptr);
        EXPECT_EQ(Current()->GetFilename(), "data/maps/meadow-b.xml");
        EXPECT_TRUE(Current()->HasUnsavedChanges());
        EXPECT_EQ(codes(), edited);
        EXPECT_EQ(CPlayerManager::GetSingleton()->GetPlayerCount(), 0u);
        // Under a menu the side window gives it the whole window.
        EXPECT_EQ(Screens()->GetWindow()->GetVisible(), menus->GetScreenStack().empty());
        EXPECT_FALSE(mLogic->GetGameScreens()->IsShown(L"hud"));
    };
    enum EAnswer
    {
        BY_BUTTON,
        BY_ESCAPE,
        BY_RETURN,
    };
    const auto stay = [&](EAnswer answer) {
        ASSERT_TRUE(WaitFor([&] { return Screens()->IsLeaveQuestionShown(); }));
        const auto* text =
            dynamic_cast<GUI::CTextArea*>(Screens()->GetLeaveQuestion()->FindObject("editor-confirm-text"));
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->GetText().find(L"meadow-b.xml"), std::wstring::npos);
        if (answer == BY_BUTTON)
            Click(Screens()->GetLeaveQuestion()->FindObject("editor-confirm-stay"));
        else
            Key(answer == BY_ESCAPE ? KeyCodes::ESCAPE : KeyCodes::RETURN);
        EXPECT_FALSE(Screens()->IsLeaveQuestionShown());
    };

    // Lines typed at the console that would start play over the editor: a game mode's script, a player.
    const struct
    {
        const char* mLine;
        EAnswer mAnswer;
    } lines[] = {{"exec new-game", BY_RETURN}, {"new-player 0", BY_ESCAPE}, {"exec pre-new-game", BY_BUTTON}};
    for (const auto& line : lines) {
        ASSERT_NO_FATAL_FAILURE(ConsoleLine(line.mLine));
        Steps(2);
        // A script that only clears the world starts no play: it runs over the editor without a question.
        if (std::string(line.mLine) == "exec pre-new-game") {
            EXPECT_FALSE(Screens()->IsLeaveQuestionShown());
            EXPECT_EQ(mLogic->GetState(), L"editor");
            ASSERT_NO_FATAL_FAILURE(LoadMap("meadow-b.xml", "data/maps/meadow-b.xml"));
            expectEditing(line.mLine);
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(stay(line.mAnswer));
        expectEditing(line.mLine);
    }

    // The main menu shown over the editor: a click on it paints nothing under it, and its ways out ask.
    ASSERT_NO_FATAL_FAILURE(ConsoleLine("gui-show-menu main-menu"));
    ASSERT_TRUE(WaitFor([&] { return menuShown(L"main-menu"); }));
    Shot("main-menu-over-editor");
    GUI::CGUIObject* mainMenu = menus->GetScreenWindow(L"main-menu");
    ClickTile(spot.x, spot.y);
    Click(mainMenu->FindObject("exit-game-button"));
    ASSERT_NO_FATAL_FAILURE(stay(BY_RETURN));
    expectEditing("Exit");
    EXPECT_TRUE(menuShown(L"main-menu"));

    Click(mainMenu->FindObject("new-game-button"));
    ASSERT_TRUE(WaitFor([&] { return menuShown(L"new-game-options"); }));
    GUI::CGUIObject* onePlayer = nullptr;
    for (GUI::CGUIObject* child : menus->GetScreenWindow(L"new-game-options")->GetChildren())
        if (auto* button = dynamic_cast<GUI::CButton*>(child);
            button && button->GetText() == CLocalizator::GetSingleton()->GetText("MENU_1_PLAYER"))
            onePlayer = button;
    ASSERT_NE(onePlayer, nullptr);
    Click(onePlayer);
    // A first game asks for a control scheme first.
    if (menuShown(L"choose-controls-menu")) {
        GUI::CGUIObject* scheme = nullptr;
        for (GUI::CGUIObject* child : menus->GetScreenWindow(L"choose-controls-menu")->GetChildren())
            if (!scheme && child->GetName().rfind("controls", 0) == 0)
                scheme = child;
        ASSERT_NE(scheme, nullptr);
        Click(scheme);
    }
    Shot("question-over-menu");
    ASSERT_NO_FATAL_FAILURE(stay(BY_BUTTON));
    expectEditing("One player");

    // Escape goes back through the menus, the last one back to the editor.
    for (int i = 0; i < 4 && !menus->GetScreenStack().empty(); ++i)
        Key(KeyCodes::ESCAPE);
    EXPECT_TRUE(menus->GetScreenStack().empty());
    EXPECT_FALSE(menuShown(L"main-menu"));
    EXPECT_FALSE(CConsole::GetSingleton()->GetVisible());
    expectEditing("Escape");

    ASSERT_NO_FATAL_FAILURE(ConsoleLine("gui-show-menu main-menu"));
    ASSERT_TRUE(WaitFor([&] { return menuShown(L"main-menu"); }));
    Click(mainMenu->FindObject("load-game-button"));
    ASSERT_TRUE(WaitFor([&] { return menuShown(L"load-screen"); }));
    GUI::CWindow* loadScreen = menus->GetScreenWindow(L"load-screen");
    Click(loadScreen->FindObject("save-slot0-button"));
    Click(loadScreen->FindObject("load-button"));
    ASSERT_NO_FATAL_FAILURE(stay(BY_ESCAPE));
    Steps(10);
    expectEditing("Load game");
    EXPECT_TRUE(menuShown(L"load-screen"));

    // The editor's own button goes back to it as it was, with its map and its change.
    Key(KeyCodes::ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return menuShown(L"main-menu"); }));
    Click(mainMenu->FindObject("editor-button"));
    ASSERT_TRUE(WaitFor([&] { return !menuShown(L"main-menu"); }));
    EXPECT_FALSE(Screens()->IsLeaveQuestionShown());
    EXPECT_TRUE(menus->GetScreenStack().empty());
    expectEditing("Map editor");
    // Back in the editor, its clicks reach the map again.
    ClickTile(spot.x, spot.y);
    EXPECT_NE(codes(), edited);

    // Answered "leave", the game mode's script runs once the editor is left: a game on the map's file, no side
    // window.
    ASSERT_NO_FATAL_FAILURE(ConsoleLine("exec new-game"));
    ASSERT_TRUE(WaitFor([&] { return Screens()->IsLeaveQuestionShown(); }));
    Click(Screens()->GetLeaveQuestion()->FindObject("editor-confirm-leave"));
    ASSERT_TRUE(WaitFor([&] { return CPlayerManager::GetSingleton()->GetPlayerCount() == 1u; }));
    EXPECT_FALSE(Editor()->IsActive());
    EXPECT_FALSE(Screens()->GetWindow()->GetVisible());
    EXPECT_NE(mLogic->GetState(), L"editor");
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetFilename(), "data/maps/meadow-a.xml");
    EXPECT_FALSE(Map::CMapManager::GetSingleton()->HasUnsavedMaps());
    Shot("new-game-script-after-leaving");
}

// An item and a hook without a picture of its own, placed by mouse: both are drawn where they were put (the hook
// with the editor's icon), saved, and in play on the saved map (the hook there invisible, its effect running).
TEST_F(EditorEndToEndTest, AnItemAndAHookPlacedByMouseAreDrawnSavedAndInPlay)
{
    const std::string path = mDir + "/furnished.xml";
    ASSERT_NO_FATAL_FAILURE(EnterWithNewMap(path, 12, 10));
    const struct
    {
        const char* file;
        Vector2<float> at;
    } placed[] = {
        {"data/items/healing-draught.xml", {3.5f, 3.5f}},
        {"data/physicals/hooks/healing-spring.xml", {6.5f, 3.5f}},
    };
    for (const auto& p : placed) {
        SCOPED_TRACE(p.file);
        ASSERT_NE(Choose(2, p.file), nullptr);
        const sf::Image before = ShotWithoutPreview("before-placing");
        ClickTile(p.at.x, p.at.y);
        EXPECT_EQ(CountOf(p.file), 1u);
        const sf::Image after = ShotWithoutPreview("placed");
        EXPECT_GT(Changed(before, after, SquarePixels(p.at, 1.f)), 30) << "not drawn";
    }
    CPhysical* spring = HookAt(placed[1].at);
    ASSERT_NE(spring, nullptr);
    ASSERT_NE(spring->GetDisplayable(), nullptr);
    // Erasing finds it by its icon.
    ASSERT_NO_FATAL_FAILURE(ChooseMode(CEditor::PHYSICALS_ERASING_MODE));
    Mouse(Platform::Event::MouseMoved, TilePixel(placed[1].at.x, placed[1].at.y));
    Steps(3);
    EXPECT_EQ(Editor()->GetCandidate(), spring->GetSceneNode());
    ASSERT_NO_FATAL_FAILURE(ChooseMode(CEditor::PLACEMENT_MODE));
    Shot("item-and-hook");

    ASSERT_NO_FATAL_FAILURE(ConsoleLine("save-map " + path));
    ASSERT_TRUE(WaitFor([&] { return !Current()->HasUnsavedChanges(); }));
    // Nothing unsaved: the side window's button leaves at once.
    Click(Screens()->GetWindow()->FindObject("editor-leave"));
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    EXPECT_FALSE(Screens()->IsLeaveQuestionShown());

    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    CCommands::GetSingleton()->ParseCommand(StringUtils::WidenBytes("load-map " + path));
    ASSERT_TRUE(WaitFor([&] { return Current() && Current()->GetFilename() == path; }));
    ASSERT_TRUE(WaitFor([] { return !TestSupport::LoadingScreenUp(); }));
    EXPECT_EQ(mLogic->GetState(), L"playing");
    CPhysical* item = LiveAt(placed[0].file, placed[0].at);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetCategory(), PHYSICAL_ITEM);
    ASSERT_NE(item->GetDisplayable(), nullptr);
    CPhysical* hook = HookAt(placed[1].at);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->GetDisplayable(), nullptr);
    EXPECT_FALSE(static_cast<CHook*>(hook)->mAppliedEffects.GetEffects().empty());
}

// Pick-up on the tutorial's satchel, an item named for its quest: it comes under the cursor, and put down it keeps
// its name, so the saved map still has the quest's satchel. A wall no one sees is not picked up.
TEST_F(EditorEndToEndTest, PickingUpTheTutorialSatchelCarriesItWithItsName)
{
    ASSERT_NO_FATAL_FAILURE(EnterWithNewMap("", 0, 0));
    ASSERT_NO_FATAL_FAILURE(LoadMap("tutorial.xml", "data/maps/tutorial.xml"));
    const std::string draught = "data/items/healing-draught.xml";
    const Map::CMapObjectDescriptor* satchel = Placed("tutorial-satchel");
    ASSERT_NE(satchel, nullptr);
    const int id = satchel->mId;
    const Vector2<float> from(satchel->mX, satchel->mY);
    const size_t objects = Current()->mMapObjects.size();
    // The view shows it.
    CCamera::GetSingleton()->GoTo(from, 0.f);
    Steps(4);
    const auto [px, py] = TilePixel(from.x, from.y);
    ASSERT_TRUE(px > 0 && py > 0 && px < mGame->GetRenderWindow()->getSize().x * 0.8f &&
                py < static_cast<int>(mGame->GetRenderWindow()->getSize().y));

    // On the tile page with a tile chosen, as a map maker often is.
    ASSERT_NE(Choose(0, "data/maps/themes/cave/floor1.png"), nullptr);
    Key('m', 3);
    ASSERT_EQ(Editor()->GetMode(), CEditor::MODIFYING_MODE);
    Mouse(Platform::Event::MouseMoved, TilePixel(from.x, from.y));
    Steps(3);
    ASSERT_NE(Editor()->GetCandidate(), nullptr);
    ClickTile(from.x, from.y);
    EXPECT_EQ(Editor()->GetMode(), CEditor::PLACEMENT_MODE);
    ASSERT_NE(Editor()->GetSelected(), nullptr);
    EXPECT_EQ(Editor()->GetSelected()->GetName(), draught);
    EXPECT_EQ(Editor()->GetCarriedObjectId(), id);
    EXPECT_EQ(Current()->mMapObjects.size(), objects - 1);
    // The object page frames it only when shown: not over the tile page in front.
    EXPECT_FALSE(Screens()->GetPanel(2)->GetHighlighter()->GetVisible());
    Shot("picked-up");

    const Vector2<float> to(from.x + 2.f, from.y + 1.f);
    ClickTile(to.x, to.y);
    ASSERT_EQ(Current()->mMapObjects.size(), objects);
    const Map::CMapObjectDescriptor* moved = Placed("tutorial-satchel");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->mId, id);
    EXPECT_NEAR(moved->mX, to.x, 0.05f);
    EXPECT_NEAR(moved->mY, to.y, 0.05f);
    EXPECT_NE(LiveAt(draught, to), nullptr);
    EXPECT_EQ(Editor()->GetCarriedObjectId(), -1);
    // Placed again, the entry makes a new, nameless draught.
    ClickTile(to.x + 1.f, to.y);
    EXPECT_EQ(Current()->mMapObjects.size(), objects + 1);
    EXPECT_EQ(CountOf(draught), 2u);
    ShowPage(2);
    EXPECT_TRUE(Screens()->GetPanel(2)->GetHighlighter()->GetVisible());

    // The hidden invisible walls are passed over.
    const Map::CMapObjectDescriptor* wall = nullptr;
    for (const Map::CMapObjectDescriptor* object : Current()->mMapObjects)
        if (object->mTemplate && object->mTemplate->mFileName == "data/physicals/invisible-wall.xml" &&
            TilePixel(object->mX, object->mY).first > 10 &&
            TilePixel(object->mX, object->mY).first < mGame->GetRenderWindow()->getSize().x * 0.75f &&
            TilePixel(object->mX, object->mY).second > 10 &&
            TilePixel(object->mX, object->mY).second < static_cast<int>(mGame->GetRenderWindow()->getSize().y) - 10)
            wall = object;
    if (wall) {
        const size_t before = Current()->mMapObjects.size();
        Key('m', 3);
        Mouse(Platform::Event::MouseMoved, TilePixel(wall->mX, wall->mY));
        Steps(3);
        const CSceneNode* candidate = Editor()->GetCandidate();
        const CPhysical* picked = candidate ? candidate->mPhysical : nullptr;
        EXPECT_FALSE(picked && picked->mTemplate && picked->mTemplate->mFileName == wall->mTemplate->mFileName)
            << "a hidden wall is picked";
        ASSERT_NO_FATAL_FAILURE(ChooseMode(CEditor::PLACEMENT_MODE));
        EXPECT_EQ(Current()->mMapObjects.size(), before);
    }

    const std::string path = mDir + "/tutorial.xml";
    ASSERT_NO_FATAL_FAILURE(ConsoleLine("save-map " + path));
    Map::CMap saved;
    ASSERT_TRUE(saved.LoadFromXML(path));
    const Map::CMapObjectDescriptor* kept = nullptr;
    for (const Map::CMapObjectDescriptor* object : saved.mMapObjects)
        if (object->mName == "tutorial-satchel")
            kept = object;
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept->mTemplate, nullptr);
    EXPECT_EQ(kept->mTemplate->mFileName, draught);
    EXPECT_NEAR(kept->mX, to.x, 0.05f);
}

// On a rock with a hidden invisible wall over its edge, erasing objects highlights the rock and removes it, never
// the wall no one sees; with the walls shown (I), the wall is highlighted and erased. A door set into a wall is seen
// over it.
TEST_F(EditorEndToEndTest, ErasingObjectsTouchesOnlyWhatIsShown)
{
    const std::string path = mDir + "/rocks.xml";
    ASSERT_NO_FATAL_FAILURE(EnterWithNewMap(path, 12, 10));
    const std::string rock = "data/physicals/walls/cave-rock.xml";
    const std::string wall = "data/physicals/invisible-wall.xml";
    ASSERT_NE(Choose(2, rock), nullptr);
    ClickTile(5.5f, 5.5f);
    ASSERT_NE(Choose(2, wall), nullptr);
    ClickTile(6.f, 5.5f);
    ASSERT_EQ(CountOf(rock), 1u);
    ASSERT_EQ(CountOf(wall), 1u);
    CPhysical* rockAlive = LiveAt(rock, {5.5f, 5.5f});
    ASSERT_NE(rockAlive, nullptr);

    // A position locked is given once, whatever the mouse did since.
    Mouse(Platform::Event::MouseMoved, TilePixel(2.5f, 2.5f));
    Steps(2);
    Editor()->LockMousePos();
    Mouse(Platform::Event::MouseMoved, TilePixel(8.5f, 7.5f));
    Steps(2);
    const Vector2<float> locked = Editor()->GetLockedMousePos();
    EXPECT_NEAR(locked.x, 2.5f, 0.05f);
    EXPECT_NEAR(locked.y, 2.5f, 0.05f);
    EXPECT_NEAR(Editor()->GetLockedMousePos().x, 8.5f, 0.05f);

    ASSERT_NO_FATAL_FAILURE(ChooseMode(CEditor::PHYSICALS_ERASING_MODE));
    // Where only the hidden wall lies: nothing is highlighted, and a click removes nothing.
    Mouse(Platform::Event::MouseMoved, TilePixel(6.3f, 5.5f));
    Steps(3);
    EXPECT_EQ(Editor()->GetCandidate(), nullptr);
    ClickTile(6.3f, 5.5f);
    EXPECT_EQ(CountOf(wall), 1u);
    // On the rock's edge, under the wall too: the rock is highlighted and goes.
    Mouse(Platform::Event::MouseMoved, TilePixel(5.75f, 5.5f));
    Steps(3);
    ASSERT_NE(Editor()->GetCandidate(), nullptr);
    EXPECT_EQ(Editor()->GetCandidate(), rockAlive->GetSceneNode());
    ClickTile(5.75f, 5.5f);
    EXPECT_EQ(CountOf(rock), 0u);
    EXPECT_EQ(CountOf(wall), 1u);

    // Shown, the wall is highlighted and erased.
    Key('i', 3);
    Mouse(Platform::Event::MouseMoved, TilePixel(6.3f, 5.5f));
    Steps(3);
    ASSERT_NE(Editor()->GetCandidate(), nullptr);
    ASSERT_NE(Editor()->GetCandidate()->mPhysical, nullptr);
    EXPECT_EQ(Editor()->GetCandidate()->mPhysical->mTemplate->mFileName, wall);
    Shot("wall-highlighted");
    ClickTile(6.3f, 5.5f);
    EXPECT_EQ(CountOf(wall), 0u);

    // A door set into a wall is seen over it, as in play: its preview under the cursor, then the door placed.
    ASSERT_NO_FATAL_FAILURE(ChooseMode(CEditor::PLACEMENT_MODE));
    ASSERT_NE(Choose(2, "data/physicals/walls/stone-wall.xml"), nullptr);
    const Vector2<float> cell(8.5f, 3.5f);
    ClickTile(cell.x, cell.y);
    ASSERT_NE(Choose(2, "data/physicals/doors/oak-door.xml"), nullptr);
    const sf::Image bare = ShotWithoutPreview("wall-without-door");
    const ShotSearch::SBox square = SquarePixels(cell, 1.f);
    const int area = (square.right - square.left) * (square.bottom - square.top);
    Mouse(Platform::Event::MouseMoved, TilePixel(cell.x, cell.y));
    Steps(3);
    EXPECT_GT(Changed(bare, Shot("door-preview-on-wall"), square), area / 5) << "the preview lies under the wall";
    ClickTile(cell.x, cell.y);
    EXPECT_GT(Changed(bare, ShotWithoutPreview("door-on-wall"), square), area / 5) << "the door lies under the wall";
}

// Picked up in modify mode, the tutorial's satchel is carried; a carry abandoned by a palette click (its own entry
// or another), by another mode or by a save puts it back where it lay, with its name, made again; the save writes
// it there. A decoration carried and abandoned comes back as it lay.
TEST_F(EditorEndToEndTest, ACarryAbandonedPutsTheObjectBackWhereItLay)
{
    ASSERT_NO_FATAL_FAILURE(EnterWithNewMap("", 0, 0));
    ASSERT_NO_FATAL_FAILURE(LoadMap("tutorial.xml", "data/maps/tutorial.xml"));
    const std::string draught = "data/items/healing-draught.xml";
    const Map::CMapObjectDescriptor* satchel = Placed("tutorial-satchel");
    ASSERT_NE(satchel, nullptr);
    const int id = satchel->mId;
    const Vector2<float> from(satchel->mX, satchel->mY);
    size_t objects = Current()->mMapObjects.size();
    CCamera::GetSingleton()->GoTo(from, 0.f);
    Steps(4);
    const auto pickUp = [&] {
        Key('m', 3);
        ASSERT_EQ(Editor()->GetMode(), CEditor::MODIFYING_MODE);
        Mouse(Platform::Event::MouseMoved, TilePixel(from.x, from.y));
        Steps(3);
        ASSERT_NE(Editor()->GetCandidate(), nullptr);
        ClickTile(from.x, from.y);
        ASSERT_EQ(Editor()->GetCarriedObjectId(), id);
        ASSERT_EQ(Placed("tutorial-satchel"), nullptr);
    };
    const auto expectBack = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(Editor()->GetCarriedObjectId(), -1);
        const Map::CMapObjectDescriptor* back = Placed("tutorial-satchel");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->mId, id);
        EXPECT_NEAR(back->mX, from.x, 1e-4f);
        EXPECT_NEAR(back->mY, from.y, 1e-4f);
        EXPECT_EQ(Current()->mMapObjects.size(), objects);
        EXPECT_NE(LiveAt(draught, from), nullptr);
    };

    ASSERT_NO_FATAL_FAILURE(pickUp());
    ASSERT_NE(Choose(2, draught), nullptr);
    expectBack("its own palette entry");
    // Placed now, the entry makes a new, nameless draught.
    const Vector2<float> beside(from.x + 1.f, from.y);
    ClickTile(beside.x, beside.y);
    EXPECT_EQ(CountOf(draught), 2u);
    ++objects;
    EXPECT_EQ(Placed("tutorial-satchel")->mId, id);

    ASSERT_NO_FATAL_FAILURE(pickUp());
    ASSERT_NE(Choose(0, "data/maps/themes/cave/floor1.png"), nullptr);
    expectBack("another palette entry");

    ASSERT_NO_FATAL_FAILURE(pickUp());
    Key('m', 3);
    expectBack("another mode");

    ASSERT_NO_FATAL_FAILURE(pickUp());
    const std::string path = mDir + "/tutorial.xml";
    ASSERT_NO_FATAL_FAILURE(ConsoleLine("save-map " + path));
    expectBack("a save");
    // Ended by a save, the carry leaves nothing under the cursor: the next click places no second, nameless copy.
    EXPECT_EQ(Editor()->GetSelected(), nullptr);
    ClickTile(beside.x, beside.y + 1.f);
    EXPECT_EQ(Current()->mMapObjects.size(), objects);
    EXPECT_EQ(CountOf(draught), 2u);
    Map::CMap saved;
    ASSERT_TRUE(saved.LoadFromXML(path));
    const Map::CMapObjectDescriptor* kept = nullptr;
    for (const Map::CMapObjectDescriptor* object : saved.mMapObjects)
        if (object->mName == "tutorial-satchel")
            kept = object;
    ASSERT_NE(kept, nullptr);
    EXPECT_NEAR(kept->mX, from.x, 1e-3f);
    EXPECT_NEAR(kept->mY, from.y, 1e-3f);

    // A decoration picked up and abandoned comes back as it lay: its file, place, turn, scale and layer.
    const std::string bush = "data/maps/doodahs/bush1.png";
    ASSERT_NE(Choose(1, bush), nullptr);
    Hold(KEY_LEFT, 8);
    Key('z', 2);
    const Vector2<float> bushAt(from.x - 2.f, from.y + 1.f);
    ClickTile(bushAt.x, bushAt.y);
    ASSERT_FALSE(Current()->mDoodahs.empty());
    const Map::CDoodahDescriptor laid = *Current()->mDoodahs.back();
    ASSERT_EQ(laid.mFile, bush);
    const size_t doodahs = Current()->mDoodahs.size();
    Key('m', 3);
    Mouse(Platform::Event::MouseMoved, TilePixel(bushAt.x, bushAt.y));
    Steps(3);
    ClickTile(bushAt.x, bushAt.y);
    ASSERT_EQ(Current()->mDoodahs.size(), doodahs - 1);
    ASSERT_NE(Choose(0, "data/maps/themes/cave/floor1.png"), nullptr);
    ASSERT_EQ(Current()->mDoodahs.size(), doodahs);
    const Map::CDoodahDescriptor* back = Current()->mDoodahs.back();
    EXPECT_EQ(back->mFile, bush);
    EXPECT_FLOAT_EQ(back->mX, laid.mX);
    EXPECT_FLOAT_EQ(back->mY, laid.mY);
    EXPECT_FLOAT_EQ(back->mRot, laid.mRot);
    EXPECT_FLOAT_EQ(back->mScale, laid.mScale);
    EXPECT_EQ(back->mLayer, laid.mLayer);
}

// A campaign map painted and saved under another name keeps its own file's look: leaving asks, since the map's own
// file lacks the edits, and the new game that follows plays the map as its file holds it, with the console closed.
TEST_F(EditorEndToEndTest, AMapSavedUnderAnotherNamePlaysAsItsFileHoldsIt)
{
    ASSERT_NO_FATAL_FAILURE(EnterWithNewMap("", 0, 0));
    const std::string meadow = "data/maps/meadow-a.xml";
    ASSERT_NO_FATAL_FAILURE(LoadMap("meadow-a.xml", meadow));
    const std::string original = TestSupport::ReadFile(meadow);
    const Map::CRegionDescriptor* entry = Current()->GetRegionDescriptorByName("entry");
    ASSERT_NE(entry, nullptr);
    const Vector2<float> at = entry->mPosition;
    CCamera::GetSingleton()->GoTo(at, 0.f);
    Steps(4);
    const std::string rock = "data/maps/themes/cave/floor1.png";
    ASSERT_NE(Choose(0, rock), nullptr);
    ClickTile(at.x, at.y);
    const size_t cell = static_cast<size_t>(static_cast<int>(at.x) + static_cast<int>(at.y) * Current()->GetSize().x);
    const std::string painted = Current()->GetOrCreateTileCode(rock);
    ASSERT_EQ(Current()->GetMapTiles()[cell]->GetCode(), painted);

    const std::string copy = mDir + "/copy-a.xml";
    ASSERT_NO_FATAL_FAILURE(ConsoleLine("save-map " + copy));
    ASSERT_TRUE(boost::filesystem::exists(copy));
    EXPECT_EQ(TestSupport::ReadFile(meadow), original);
    EXPECT_TRUE(Current()->HasUnsavedChanges());

    Click(Screens()->GetWindow()->FindObject("editor-leave"));
    ASSERT_TRUE(WaitFor([&] { return Screens()->IsLeaveQuestionShown(); }));
    Click(Screens()->GetLeaveQuestion()->FindObject("editor-confirm-leave"));
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_NE(Current(), nullptr);
    ASSERT_EQ(Current()->GetFilename(), meadow);
    Map::CMap file;
    ASSERT_TRUE(file.LoadFromXML(meadow));
    EXPECT_EQ(Current()->GetMapTiles()[cell]->GetCode(), file.GetMapTiles()[cell]->GetCode());
    EXPECT_FALSE(Current()->HasUnsavedChanges());
    EXPECT_FALSE(CConsole::GetSingleton()->GetVisible());
    Shot("new-game-after-copy");
}

// A map of the working directory is printed as "./rnd1.xml", and any path may be spelt with "." parts: typed so, it
// is the very map the editor holds. Edited, its file generated again, and loaded by that spelling, it keeps its edits
// and the console says why the file is not read, as for a map named plainly.
TEST_F(EditorEndToEndTest, AMapSpeltAnotherWayKeepsItsEditsWhenItsFileIsWrittenAnew)
{
    ASSERT_NO_FATAL_FAILURE(EnterWithNewMap("", 0, 0));
    const std::string file = mDir + "/rnd1.xml";
    const std::string spelt = mDir + "/./rnd1.xml";
    const std::string generate = "generate-random-map " + file + " meadow 8 8 10";
    ASSERT_NO_FATAL_FAILURE(ConsoleLine(generate));
    ASSERT_NO_FATAL_FAILURE(LoadMap(spelt, file));
    const std::string goblin = "data/physicals/monsters/goblin.xml";
    const Vector2<float> at(4.5f, 4.5f);
    CCamera::GetSingleton()->GoTo(at, 0.f);
    Steps(4);
    ASSERT_NE(Choose(2, goblin), nullptr);
    ClickTile(at.x, at.y);
    const auto placedGoblin = [&] {
        for (const Map::CMapObjectDescriptor* object : Current()->mMapObjects)
            if (object->mTemplate && object->mTemplate->mFileName == goblin && std::abs(object->mX - at.x) < 0.5f &&
                std::abs(object->mY - at.y) < 0.5f)
                return true;
        return false;
    };
    ASSERT_TRUE(placedGoblin());
    ASSERT_TRUE(Current()->HasUnsavedChanges());

    ASSERT_NO_FATAL_FAILURE(ConsoleLine(generate));
    CConsole::GetSingleton()->CleanScreen();
    ASSERT_NO_FATAL_FAILURE(ConsoleLine("load-map " + spelt));
    Steps(10);
    ASSERT_TRUE(WaitFor([] { return !TestSupport::LoadingScreenUp(); }));
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetFilename(), file);
    EXPECT_TRUE(placedGoblin());
    EXPECT_TRUE(Current()->HasUnsavedChanges());
    const std::wstring refused =
        CLocalizator::GetSingleton()->GetTextf("EDITOR_MAP_WRITTEN_ANEW", StringUtils::WidenBytes(spelt));
    EXPECT_TRUE(ConsoleSaid(refused));
}

// Every way a carry ends but putting it down puts the object back where it lay, once, and leaves nothing chosen: the
// next click where a copy would go places nothing. The hermit of meadow-a is picked up each time by modify mode.
TEST_F(EditorEndToEndTest, EveryWayACarryEndsPutsTheObjectBackAndLeavesNothingToPlace)
{
    const std::string mine = mDir + "/mymap.xml";
    ASSERT_NO_FATAL_FAILURE(EnterWithNewMap(mine, 8, 8));
    const std::string meadow = "data/maps/meadow-a.xml";
    const std::string hermit = "data/physicals/npc/hermit.xml";
    const std::string generated = mDir + "/rnd.xml";
    const auto onMeadow = [&] {
        if (!Current() || Current()->GetFilename() != meadow) {
            ASSERT_NO_FATAL_FAILURE(LoadMap("meadow-a.xml", meadow));
        }
    };
    const struct
    {
        const char* mWay;
        std::function<void()> mEnd;
    } ways[] = {
        {"a save", [&] { ConsoleLine("save-map " + mDir + "/copy.xml"); }},
        {"another map", [&] { LoadMap(mine, mine); }},
        {"a map generated and loaded",
         [&] {
             ConsoleLine("generate-random-map " + generated + " meadow 8 8 10");
             LoadMap(generated, generated);
         }},
        {"another mode",
         [&] {
             ChooseMode(CEditor::PHYSICALS_ERASING_MODE);
             ChooseMode(CEditor::PLACEMENT_MODE);
         }},
        {"the leave question, answered stay",
         [&] {
             ConsoleLine("exit-to-main-menu");
             ASSERT_TRUE(Screens()->IsLeaveQuestionShown());
             Key(KeyCodes::ESCAPE);
             ASSERT_FALSE(Screens()->IsLeaveQuestionShown());
         }},
        {"leaving",
         [&] {
             Click(Screens()->GetWindow()->FindObject("editor-leave"));
             ASSERT_TRUE(WaitFor([&] { return Screens()->IsLeaveQuestionShown(); }));
             Click(Screens()->GetLeaveQuestion()->FindObject("editor-confirm-leave"));
             ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
             Steps(2);
             Click(GUI::CRoot::GetSingleton()->FindObject("editor-button"));
             ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"editor" && Editor()->IsActive(); }));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.mWay);
        ASSERT_NO_FATAL_FAILURE(onMeadow());
        const Map::CMapObjectDescriptor* lying = Placed("hermit-odo");
        ASSERT_NE(lying, nullptr);
        const int id = lying->mId;
        const Vector2<float> from(lying->mX, lying->mY);
        const size_t objects = Current()->mMapObjects.size();
        CCamera::GetSingleton()->GoTo(from, 0.f);
        Steps(4);
        Key('m', 3);
        Mouse(Platform::Event::MouseMoved, TilePixel(from.x, from.y));
        Steps(3);
        ASSERT_NE(Editor()->GetCandidate(), nullptr);
        ClickTile(from.x, from.y);
        ASSERT_EQ(Editor()->GetCarriedObjectId(), id);
        ASSERT_EQ(Placed("hermit-odo"), nullptr);

        ASSERT_NO_FATAL_FAILURE(way.mEnd());
        ASSERT_NO_FATAL_FAILURE(onMeadow());
        EXPECT_EQ(Editor()->GetCarriedObjectId(), -1);
        EXPECT_EQ(Editor()->GetSelected(), nullptr);
        const Map::CMapObjectDescriptor* back = Placed("hermit-odo");
        ASSERT_NE(back, nullptr);
        EXPECT_NEAR(back->mX, from.x, 1e-4f);
        EXPECT_NEAR(back->mY, from.y, 1e-4f);
        EXPECT_EQ(Current()->mMapObjects.size(), objects);
        CCamera::GetSingleton()->GoTo(from, 0.f);
        Steps(4);
        EXPECT_NE(LiveAt(hermit, from), nullptr);
        ClickTile(from.x + 1.5f, from.y);
        EXPECT_EQ(Current()->mMapObjects.size(), objects);
        EXPECT_EQ(CountOf(hermit), 1u);
    }
}

// A notice over the editor's workspace rises and fades as in play; under the editor's console it stands still.
TEST_F(EditorEndToEndTest, ANoticeFadesInTheEditorAndStandsStillUnderItsConsole)
{
    ASSERT_NO_FATAL_FAILURE(EnterWithNewMap("", 0, 0));
    const std::wstring notice =
        CLocalizator::GetSingleton()->GetTextf("MSG_MAP_NOT_LOADED", std::wstring(L"data/maps/nosuch.xml"));
    const auto life = [&] {
        for (const CMessageSystem::MS_Message* line : CMessageSystem::GetSingleton()->mMessages)
            if (line->mArea->GetText() == notice)
                return line->mLife;
        return -1.f;
    };
    CConsole* console = CConsole::GetSingleton();
    Key(KeyCodes::F11);
    ASSERT_TRUE(WaitFor([&] { return console->IsFullyDown(); }));
    Type("load-map nosuch.xml");
    ASSERT_TRUE(WaitFor([&] { return life() > 0.f; }));
    const float shown = life();
    Steps(300);
    EXPECT_EQ(life(), shown);
    Key(KeyCodes::F11);
    ASSERT_TRUE(WaitFor([&] { return !console->GetVisible(); }));
    Shot("notice-over-workspace");
    ASSERT_TRUE(WaitFor([&] { return !TestSupport::MessageShown(notice); }));
    EXPECT_EQ(mLogic->GetState(), L"editor");
}

// Each generation judges the tile masks as their files are then: a mask put back is named no more, one cut short
// since is named.
TEST_F(EditorEndToEndTest, EachGenerationNamesTheMasksThatCannotServeThen)
{
    ASSERT_NO_FATAL_FAILURE(EnterWithNewMap("", 0, 0));
    const std::string first = mDir + "/first-mask.png", second = mDir + "/second-mask.png";
    ASSERT_TRUE(Platform::CPixelImage(64, 64, Platform::SPixel{255, 0, 0, 255}).Save(second));
    const std::string sets = mDir + "/sets.xml";
    TestSupport::WriteFile(sets, "<root type=\"map-gen\"><set name=\"masked\"><tiles>"
                                 "<tile image=\"data/maps/random/meadow/grass1.png\"/>"
                                 "<tile image=\"data/maps/random/meadow/grass2.png\"/></tiles><doodahs>"
                                 "<doodah file=\"data/maps/doodahs/bush1.png\"/></doodahs></set><tile-masks>"
                                 "<tile-mask file=\"" +
                                     first + "\"/><tile-mask file=\"" + second + "\"/></tile-masks></root>");
    Map::CRandomMapGenerator* generator = Map::CRandomMapGenerator::Get();
    ASSERT_TRUE(generator->LoadPartSets(sets));
    generator->SetTilesDirectory(mDir + "/tiles");
    const auto warned = [](const std::string& mask) {
        return ConsoleSaid(L"Warning: the tile mask " + StringUtils::WidenBytes(mask) + L" cannot be used");
    };
    const auto generate = [&] {
        CConsole::GetSingleton()->CleanScreen();
        ASSERT_NO_FATAL_FAILURE(ConsoleLine("generate-random-map " + mDir + "/masked.xml masked 8 8 10"));
        ASSERT_TRUE(WaitFor([] { return !TestSupport::LoadingScreenUp(); }));
    };
    ASSERT_NO_FATAL_FAILURE(generate());
    EXPECT_TRUE(warned(first));
    EXPECT_FALSE(warned(second));

    // The first put back, the second cut short.
    ASSERT_TRUE(Platform::CPixelImage(64, 64, Platform::SPixel{0, 0, 255, 255}).Save(first));
    const std::string whole = TestSupport::ReadFile(second);
    TestSupport::WriteFile(second, whole.substr(0, whole.size() / 3));
    ASSERT_NO_FATAL_FAILURE(generate());
    EXPECT_FALSE(warned(first));
    EXPECT_TRUE(warned(second));
}

// A map loaded from the console while it is open shows its own region outlines at once and none of the map before.
TEST_F(EditorEndToEndTest, AMapLoadedUnderTheConsoleShowsOnlyItsOwnRegionOutlines)
{
    const std::string mine = mDir + "/plain.xml";
    ASSERT_NO_FATAL_FAILURE(EnterWithNewMap(mine, 8, 8));
    ASSERT_NO_FATAL_FAILURE(LoadMap("meadow-a.xml", "data/maps/meadow-a.xml"));
    CPrimitivesDrawer* drawer = CPrimitivesDrawer::GetSingleton();
    const CPrimitiveClass* region = drawer->GetClass("region");
    const auto outlines = [&] {
        size_t count = 0;
        for (const CPrimitivesDrawer::CPrimitive* shape : drawer->GetQueue())
            count += shape->shape->getOutlineColor() == region->mColor ? 1 : 0;
        return count;
    };
    const size_t regions = Current()->mRegions.size();
    ASSERT_GT(regions, 0u);
    EXPECT_GE(outlines(), regions);

    CConsole* console = CConsole::GetSingleton();
    const auto loadUnderConsole = [&](const std::string& word, const std::string& file) {
        Type("load-map " + word);
        ASSERT_TRUE(WaitFor([&] { return Current() && Current()->GetFilename() == file; }));
        ASSERT_TRUE(WaitFor([] { return !TestSupport::LoadingScreenUp(); }));
        Steps(4);
        ASSERT_TRUE(console->GetVisible());
    };
    Key(KeyCodes::F11);
    ASSERT_TRUE(WaitFor([&] { return console->IsFullyDown(); }));
    ASSERT_NO_FATAL_FAILURE(loadUnderConsole(mine, mine));
    Shot("plain-map-under-console");
    EXPECT_EQ(outlines(), 0u);
    ASSERT_NO_FATAL_FAILURE(loadUnderConsole("meadow-a.xml", "data/maps/meadow-a.xml"));
    EXPECT_EQ(outlines(), regions);
    Key(KeyCodes::F11);
    ASSERT_TRUE(WaitFor([&] { return !console->GetVisible(); }));
    Steps(4);
    EXPECT_GE(outlines(), regions);
}

// The leave question stands in the middle of what lies under it: the workspace, or a menu over the whole window.
TEST_F(EditorEndToEndTest, TheLeaveQuestionIsCentredOverWhatLiesUnderIt)
{
    ASSERT_NO_FATAL_FAILURE(EnterWithAnUnsavedChange("data/maps/themes/cave/floor1.png"));
    const float width = static_cast<float>(CGameOptions::GetSingleton()->GetScreenWidth());
    const auto middle = [&] {
        const GUI::CGUIObject* question = Screens()->GetLeaveQuestion();
        return (question->GetGlobalPosition().x + question->GetGlobalSize().x / 2.f) / width;
    };
    GUI::CMenuScreens* menus = mLogic->GetMenuScreens();
    ASSERT_NO_FATAL_FAILURE(ConsoleLine("gui-show-menu main-menu"));
    ASSERT_TRUE(WaitFor([&] { return !menus->GetScreenStack().empty(); }));
    Steps(2);
    Click(menus->GetScreenWindow(L"main-menu")->FindObject("exit-game-button"));
    ASSERT_TRUE(WaitFor([&] { return Screens()->IsLeaveQuestionShown(); }));
    Shot("question-over-main-menu");
    EXPECT_NEAR(middle(), 0.5f, 0.01f);
    Key(KeyCodes::ESCAPE);
    for (int i = 0; i < 4 && !menus->GetScreenStack().empty(); ++i)
        Key(KeyCodes::ESCAPE);
    ASSERT_TRUE(menus->GetScreenStack().empty());

    ASSERT_NO_FATAL_FAILURE(ConsoleLine("exit-to-main-menu"));
    ASSERT_TRUE(Screens()->IsLeaveQuestionShown());
    EXPECT_NEAR(middle(), Editor()->GetWorkspace().Right / 2.f, 0.01f);
    Key(KeyCodes::ESCAPE);
}

} // namespace
