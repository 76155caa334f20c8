/*
 * Checks how a font request of the form path:size becomes a loaded font: which size is chosen,
 * which file is opened and what several sizes of one file share. The requests go through the
 * CResourceManager singleton. Most tests copy real fonts into a CWorkDir under the short name
 * f.ttf, so that they can swap or remove the file behind that name; one loads the game's own fonts
 * by role.
 */
#include "ResourceManager/CFont.h"
#include "ResourceManager/CResourceManager.h"
#include "ResourceManager/ResourceTestSupport.h"
#include "Utils/StringUtils.h"

#include <boost/filesystem.hpp>

using namespace System::Resource;
using ResourceTestSupport::CWorkDir;

TEST(CFontTest, SizeComesFromTheNameThenCharsizeThenDefault)
{
    CWorkDir dir;
    boost::filesystem::create_directories("data/GUI");
    boost::filesystem::copy_file(std::string(BRANNOC_SOURCE_DIR) + "/data/GUI/font-menu.ttf", "data/GUI/f.ttf");
    struct Case
    {
        const char* name;
        const char* charsize; // null: no "charsize" key
        unsigned size;
    };
    // A number in the name beats charsize: f.ttf:18 with "12" gives 18. Size 0 is raised to 1
    // instead of falling back to 30, while a suffix that is no number, as in f.ttf:big, does fall
    // back.
    const Case cases[] = {
        {"data/GUI/f.ttf:18", nullptr, 18}, {"data/GUI/f.ttf:0", nullptr, 1}, {"data/GUI/f.ttf", nullptr, 30},
        {"data/GUI/f.ttf", "12", 12},       {"data/GUI/f.ttf:18", "12", 18},  {"data/GUI/f.ttf:big", nullptr, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CResourceManager* resources = CResourceManager::GetSingleton();
        // Two names occur twice with different charsize values, and the id is the hash of the name
        // alone, so a font left from an earlier case would share its id with the new one.
        resources->Clear();
        std::map<std::string, std::string> params{{"name", c.name}};
        if (c.charsize)
            params["charsize"] = c.charsize;
        const uint64_t id = resources->LoadFont(params, 0);
        // Registered under the full name, listed under the bare path.
        ASSERT_EQ(id, StringUtils::GetStringHash(c.name));
        EXPECT_EQ(resources->mLoadedNames.back(), "data/GUI/f.ttf");
        CFont* font = resources->GetResource<CFont>(id);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->mCharSize, c.size);
        EXPECT_EQ(font->GetType(), "sf::Font");
    }
}

TEST(CFontTest, GameFontsLoadAndDrawGlyphs)
{
    TestSupport::Cleaner();
    CResourceManager* resources = CResourceManager::GetSingleton();
    for (const char* role : {"menu", "dialog", "message", "console", "floating"}) {
        sf::Font* font = resources->GetFont(std::string("data/GUI/font-") + role + ".ttf:20");
        ASSERT_NE(font, nullptr) << role;
        EXPECT_GT(font->getGlyph(L'\x0105', 20, false).advance, 0.f) << role; // a Polish letter
    }
    EXPECT_EQ(resources->GetFont("data/GUI/no-such-font.ttf:20"), nullptr);
}

TEST(CFontTest, ModFontWinsOverTheGameFont)
{
    CWorkDir dir;
    boost::filesystem::create_directories("data/GUI");
    boost::filesystem::create_directories("mod/data/GUI");
    const std::string fonts = std::string(BRANNOC_SOURCE_DIR) + "/data/GUI/";
    boost::filesystem::copy_file(fonts + "font-console.ttf", "data/GUI/f.ttf");
    boost::filesystem::copy_file(fonts + "font-menu.ttf", "mod/data/GUI/f.ttf");
    CGameOptions::mModDir = "mod/";
    sf::Font* font = CResourceManager::GetSingleton()->GetFont("data/GUI/f.ttf:12");
    ASSERT_NE(font, nullptr);
    // The two copies are different typefaces under one file name, so the family tells which was
    // opened: this is the one from font-menu.ttf, placed under mod/.
    EXPECT_EQ(font->getInfo().family, "DejaVu Serif");
}

TEST(CFontTest, EverySizeOfOneFileSharesTheFileReadOnce)
{
    CWorkDir dir;
    boost::filesystem::create_directories("data/GUI");
    boost::filesystem::copy_file(std::string(BRANNOC_SOURCE_DIR) + "/data/GUI/font-menu.ttf", "data/GUI/f.ttf");
    CResourceManager* resources = CResourceManager::GetSingleton();
    // This load has to come before the removal below, as it is what opens the face.
    ASSERT_NE(resources->GetFont("data/GUI/f.ttf:12"), nullptr);
    // Gone from the disk: the other sizes come from the face already open.
    boost::filesystem::remove("data/GUI/f.ttf");
    sf::Font* big = resources->GetFont("data/GUI/f.ttf:40");
    ASSERT_NE(big, nullptr);
    // The sizes share the face but remain separate sf::Font objects.
    EXPECT_NE(big, resources->GetFont("data/GUI/f.ttf:12"));
    EXPECT_EQ(resources->GetResource<CFont>(StringUtils::GetStringHash("data/GUI/f.ttf:40"))->mCharSize, 40u);
    // The face outlives the font it was first opened for.
    resources->DropResource("data/GUI/f.ttf:12");
    // No earlier line asks this font for a W, so the glyph must be made from the face now and
    // cannot come from the font's glyph cache.
    EXPECT_GT(big->getGlyph(L'W', 40, false).advance, 0.f);
    // Sharing goes by file: an open f.ttf does not help a path that never existed.
    EXPECT_EQ(resources->GetFont("data/GUI/g.ttf:12"), nullptr);
}
