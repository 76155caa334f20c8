// The editor's parts that need no window: palette files listed in name order, object captions, the grid of the
// palette page, the rotation and scale keys over many steps, the cells a drag paints and the invisible wall's
// preview.
#include "Editor/CEditor.h"
#include "Editor/CPhysicalResource.h"
#include "Logic/Factory/CWallTemplate.h"
#include "Map/CMapManager.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/ZLayers.h"
#include "ResourceManager/CResourceManager.h"
#include "GUI/Editor/CEditorResourcePanel.h"
#include "Platform/Event.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/StringUtils.h"
#include "EngineTest.h"
#include "TestSupport.h"

#include "GUI/Editor/CEditorResourceSet.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The editor builds its palettes on its first start, from the working directory of that moment, and keeps them for
// good, as the game's one editor does. A test that starts it makes an editor of its own in place of the process's
// one, and takes it down after, so that its palettes are built from its own files and the next test finds the
// editor, the map manager's hook and the loop as this one did.
class CEditorTest : public TestSupport::EngineTest
{
protected:
    void TearDown() override
    {
        if (mEditor) {
            mEditor->Stop();
            mLoop->RemoveFrameListener(mEditor);
            CSingletonCleaner::GetSingleton()->Unregister(mEditor);
            delete mEditor;
            CEditor::msSingleton = mFoundEditor;
            Map::CMapManager::GetSingleton()->mBeforeSceneCleared = mFoundHook;
        }
        EngineTest::TearDown();
    }

    // The editor of this test, made on first use (answered by CEditor::GetSingleton() too while the test runs).
    CEditor* Editor()
    {
        if (!mEditor) {
            mFoundEditor = CEditor::msSingleton;
            mFoundHook = Map::CMapManager::GetSingleton()->mBeforeSceneCleared;
            CEditor::msSingleton = nullptr;
            mEditor = new CEditor;
        }
        return mEditor;
    }

private:
    CEditor* mEditor = nullptr;
    CEditor* mFoundEditor = nullptr;
    CDelegate<void()> mFoundHook;
};

TEST_F(CEditorTest, PaletteFilesAreListedByNameWithTheirFolders)
{
    const std::string dir = TestSupport::MakeTempDir();
    // Hidden entries are none of the art: a tile whose writing was cut short, a hidden folder.
    for (const char* name : {"b.png", "a/z.png", "a/c.png", "c.txt", "A.png", ".screen-1-2.png", ".cache/d.png"})
        TestSupport::WriteFile(dir + "/" + name, "x");
    EXPECT_EQ(CEditor::ListFiles(dir, ".png"),
              (std::vector<std::string>{dir + "/A.png", dir + "/a/c.png", dir + "/a/z.png", dir + "/b.png"}));
    EXPECT_TRUE(CEditor::ListFiles(dir + "/missing", ".png").empty());
    boost::filesystem::remove_all(dir);
}

TEST_F(CEditorTest, ObjectCaptionsAreTheFileNameWordByWord)
{
    const struct
    {
        const char* file;
        const wchar_t* caption;
    } cases[] = {
        {"data/physicals/walls/invisible-wall.xml", L"invisible\nwall\n"},
        {"data/physicals/lairs/wolf-lair.xml", L"wolf\nlair\n"},
        {"crate.xml", L"crate\n"},
        {"data/physicals/--odd--name.v2.xml", L"odd\nname\n"},
        {"data/physicals/", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPhysicalResource::Caption(c.file), c.caption) << c.file;
}

TEST_F(CEditorTest, PaletteButtonsFillThreeColumns)
{
    // A page 250 pixels wide: a grid of 225 pixels, buttons of 68.33 pixels, 7.5 apart, the third at the edge.
    EXPECT_NEAR(GUI::CEditorResourcePanel::ButtonSide(250.f), 68.333f, 0.01f);
    const float lefts[] = {5.f, 80.833f, 156.667f, 5.f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(GUI::CEditorResourcePanel::ButtonOffset(250.f, i), lefts[i], 0.01f) << i;
    EXPECT_NEAR(GUI::CEditorResourcePanel::ButtonOffset(250.f, 2) + GUI::CEditorResourcePanel::ButtonSide(250.f), 225.f,
                0.01f);
}

// Captions fit their buttons at one size for the whole page, words whole: the page shrinks as far as its longest
// word needs, down to the smallest size, and a word too long even then is broken between syllables. Measured here
// as half a font size a letter: on the narrow page of a window 800 pixels wide (36 pixels of caption) a word of
// eleven letters cannot fit at 7 pixels, one of nine fits at 8.
TEST_F(CEditorTest, CaptionsOfAPageShareOneSizeAndBreakOnlyBetweenSyllables)
{
    using Panel = GUI::CEditorResourcePanel;
    const Panel::TextWidth measure = [](const std::wstring& text, unsigned pixels) {
        return 0.5f * static_cast<float>(pixels * text.size());
    };
    const float narrow = 36.f;
    const Panel::SFittedCaptions page =
        Panel::FitCaptions({L"broodmother\n", L"wolf\nlair\n", L"swiftness\ndraught\n", L""}, narrow, measure);
    EXPECT_EQ(page.mPixels, 8u);
    EXPECT_EQ(page.mCaptions,
              (std::vector<std::wstring>{L"brood-\nmother\n", L"wolf\nlair\n", L"swiftness\ndraught\n", L""}));
    // Wide, every word whole at the full size; short words alone keep the full size on a narrow page too.
    const Panel::SFittedCaptions wide = Panel::FitCaptions({L"broodmother\n", L"wolf\nlair\n"}, 66.f, measure);
    EXPECT_EQ(wide.mPixels, Panel::FONT_PIXELS);
    EXPECT_EQ(wide.mCaptions[0], L"broodmother\n");
    EXPECT_EQ(Panel::FitCaptions({L"wolf\nlair\n"}, narrow, measure).mPixels, Panel::FONT_PIXELS);
    // Far too narrow for any syllable, a word is cut where it fills the line.
    EXPECT_EQ(Panel::FitCaptions({L"crate"}, 16.f, measure).mCaptions[0], L"cr-\nate");

    // Where words may break: before a consonant (or a pair sounded as one) that starts a syllable, the break
    // between two consonants marked as the better one; never before a closing "le" or inside "th".
    const struct
    {
        const wchar_t* word;
        std::vector<std::pair<size_t, bool>> breaks;
    } words[] = {
        {L"broodmother", {{5, true}, {7, false}}},
        {L"invisible", {{2, true}, {4, false}}},
        {L"swiftness", {{5, true}}},
        {L"greyfang", {{4, true}}},
        {L"wolf", {}},
    };
    for (const auto& w : words)
        EXPECT_EQ(Panel::SyllableBreaks(w.word), w.breaks) << StringUtils::ConvertToString(w.word);
}

TEST_F(CEditorTest, TurningAndScalingStopAtTheirLimits)
{
    CEditor* editor = Editor();
    editor->Init();
    auto hold = [&](int code, float seconds) {
        Platform::KeyEvent key;
        key.Code = code;
        editor->KeyPressed(key);
        for (int i = 0; i < static_cast<int>(seconds / 0.025f + 0.5f); ++i)
            editor->FrameStarted(0.025f);
        editor->KeyReleased(key);
    };
    hold(293, 40.f);
    EXPECT_FLOAT_EQ(editor->GetScale(), CEditor::MAX_SCALE);
    hold(294, 40.f);
    EXPECT_FLOAT_EQ(editor->GetScale(), CEditor::MIN_SCALE);
    // The remainder keeps its sign: turning right from 0 goes negative.
    hold(292, 5.f);
    EXPECT_NEAR(editor->GetRotation(), -90.f, 0.01f);
    hold(291, 1.f);
    EXPECT_NEAR(editor->GetRotation(), 0.f, 0.01f);
    // Released keys stop the turn.
    editor->FrameStarted(0.025f);
    EXPECT_NEAR(editor->GetRotation(), 0.f, 0.01f);
    // M is the one mode key; the digits choose nothing (the side window's list chooses the other modes).
    Platform::KeyEvent m;
    m.Code = 'm';
    editor->KeyPressed(m);
    EXPECT_EQ(editor->GetMode(), CEditor::MODIFYING_MODE);
    for (int digit = '1'; digit <= '5'; ++digit) {
        Platform::KeyEvent key;
        key.Code = digit;
        editor->KeyPressed(key);
        editor->FrameStarted(0.025f);
        EXPECT_EQ(editor->GetMode(), CEditor::MODIFYING_MODE) << char(digit);
    }
}

TEST_F(CEditorTest, PalettesLeaveOutWhatCannotBeLoadedAndAreBuiltOnce)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::string wall = "data/physicals/walls/stone-wall";
    TestSupport::WriteFile(dir + "/" + wall + ".xml", TestSupport::ReadFile(wall + ".xml"));
    TestSupport::WriteFile(dir + "/" + wall + ".png", TestSupport::ReadFile(wall + ".png"));
    TestSupport::WriteFile(dir + "/data/physicals/broken.xml", "<root type=\"wall\"><size x=");
    TestSupport::WriteFile(dir + "/data/physicals/unknown-kind.xml", "<root type=\"nothing-known\"/>");
    TestSupport::WriteFile(dir + "/data/maps/themes/grass.png",
                           TestSupport::ReadFile("data/maps/themes/test/rgrass.png"));
    const std::string home = boost::filesystem::current_path().string();
    ASSERT_EQ(chdir(dir.c_str()), 0);

    CEditor* editor = Editor();
    editor->Init();
    CEditorResourceSet* palettes[3] = {editor->GetPalette(0), editor->GetPalette(1), editor->GetPalette(2)};
    ASSERT_NE(palettes[0], nullptr);
    EXPECT_EQ(palettes[0]->GetCount(), 1u);
    // No decoration folder: an empty page.
    EXPECT_EQ(palettes[1]->GetCount(), 0u);
    // The one template that loads; no page lists the region entry, which the editor keeps by itself.
    ASSERT_EQ(palettes[2]->GetCount(), 1u);
    EXPECT_EQ(palettes[2]->Get(0)->GetName(), wall + ".xml");
    EXPECT_NE(editor->GetRegionEntry(), nullptr);

    // A second start reuses what the first built.
    editor->Stop();
    editor->Init();
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(editor->GetPalette(page), palettes[page]);
    EXPECT_EQ(palettes[2]->GetCount(), 1u);
    EXPECT_TRUE(editor->IsActive());

    ASSERT_EQ(chdir(home.c_str()), 0);
    boost::filesystem::remove_all(dir);
}

// However fast the mouse goes, the drag paints every cell the stroke crosses, each once, in order; a stroke
// within one cell paints that cell only.
TEST_F(CEditorTest, ADragPaintsEveryCellItCrosses)
{
    using Cells = std::vector<Vector2<int>>;
    const struct
    {
        const char* what;
        Vector2<float> from, to;
        Cells cells;
    } cases[] = {
        {"one cell", {2.2f, 3.7f}, {2.9f, 3.1f}, {{2, 3}}},
        {"a fast stroke along a row", {1.5f, 1.5f}, {6.5f, 1.5f}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}},
        {"backwards up a column", {4.5f, 5.5f}, {4.5f, 2.2f}, {{4, 5}, {4, 4}, {4, 3}, {4, 2}}},
        {"a slant", {0.5f, 0.5f}, {3.5f, 1.5f}, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 1}}},
        {"a diagonal through corners", {0.5f, 0.5f}, {2.5f, 2.5f}, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}},
        {"left of the map", {0.5f, 0.5f}, {-1.5f, 0.5f}, {{0, 0}, {-1, 0}, {-2, 0}}},
    };
    for (const auto& c : cases) {
        const Cells cells = CEditor::CellsAlong(c.from, c.to);
        ASSERT_EQ(cells.size(), c.cells.size()) << c.what;
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].x, c.cells[i].x) << c.what << " " << i;
            EXPECT_EQ(cells[i].y, c.cells[i].y) << c.what << " " << i;
        }
        // Neighbours only: no cell skipped.
        for (size_t i = 1; i < cells.size(); ++i)
            EXPECT_EQ(std::abs(cells[i].x - cells[i - 1].x) + std::abs(cells[i].y - cells[i - 1].y), 1) << c.what;
    }
}

// The invisible wall previews with the editor's picture, lent through its template, which keeps no picture after:
// the walls made later, in play too, stay invisible.
TEST_F(CEditorTest, AnInvisibleWallPreviewLeavesItsTemplateWithoutAPicture)
{
    const std::string file = "data/physicals/invisible-wall.xml";
    auto* wall =
        dynamic_cast<CWallTemplate*>(System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(file));
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(wall->GetImages().empty());
    CDisplayable* preview = CDrawableManager::GetSingleton()->CreateDisplayable(ZLayers::PHYSICALS);
    CPhysicalResource entry(file, wall);
    entry.PrepareDisplayable(preview);
    EXPECT_EQ(preview->GetImageName(), CPhysicalResource::INVISIBLE_WALL_IMAGE);
    EXPECT_TRUE(wall->GetImages().empty());
    CDrawableManager::GetSingleton()->DestroyDrawable(preview);
}

} // namespace
