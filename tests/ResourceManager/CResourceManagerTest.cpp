/*
 * Checks the registry behind the CResourceManager singleton: how a name becomes a hashed id, how
 * that id finds one shared object, and how loads, drops, listings and the walk over the data tree
 * change what is registered. The tests feed it small files under relative paths, or the game's own
 * data, and then read its fields directly, chiefly mResources, mLoadedNames and mErrorCount. They
 * share that one registry, so those that compare absolute counts depend on starting from an
 * emptied one. The last test covers RegistryName, the folding of text that brings many spellings
 * of a path to one entry.
 */
#include "Logic/CPhysicalTemplate.h"
#include "ResourceManager/CFont.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CImageAtlas.h"
#include "ResourceManager/CResourceManager.h"
#include "ResourceManager/RegistryName.h"
#include "ResourceManager/ResourceTestSupport.h"
#include "Utils/StringUtils.h"

#include <boost/filesystem.hpp>

using namespace System::Resource;
using ResourceTestSupport::CWorkDir;
using ResourceTestSupport::WritePng;
using TestSupport::WriteFile;

namespace {

// Moves on by one character after a hit, so overlapping hits count too: "aa" is found twice in
// "aaa". The walk test uses it where a line must appear exactly once, which a plain find cannot
// tell.
int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(CResourceManagerTest, GetByNameLoadsOnceAndKeepsTheObject)
{
    CWorkDir dir;
    WritePng("data/GUI/icon.png", 8, 4);
    CResourceManager* resources = CResourceManager::GetSingleton();
    CImage* image = resources->GetImage("data/GUI/icon.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mName, "data/GUI/icon.png");
    // Gone from disk, still served: the file was read once.
    boost::filesystem::remove("data/GUI/icon.png");
    EXPECT_EQ(resources->GetImage("data/GUI/icon.png"), image);
    // The id is the hash of the name, so asking by id and asking by name must meet in the same
    // entry.
    const uint64_t id = StringUtils::GetStringHash("data/GUI/icon.png");
    EXPECT_EQ(resources->GetImage(id), image);
    // Loading a name already held returns its id without needing the file, and adds no second
    // entry to mLoadedNames.
    EXPECT_EQ(resources->LoadImage("data/GUI/icon.png", 0), id);
    EXPECT_EQ(resources->mLoadedNames, std::vector<std::string>{"data/GUI/icon.png"});

    // A name is always asked for as one kind; asked for as another it gives nothing.
    EXPECT_EQ(resources->GetSound(id), nullptr);
    EXPECT_EQ(resources->GetFont("data/GUI/icon.png"), nullptr);
    // An id carries no name to load from, so an unregistered one can give nothing but null.
    EXPECT_EQ(resources->GetImage(id + 1), nullptr);
    EXPECT_EQ(resources->GetImage(""), nullptr);
}

// The world's kinds are made by what the world registered, and a world resource asked for as another kind gives
// nothing, as the engine's own kinds do.
TEST(CResourceManagerTest, WorldKindsAreMadeAsRegisteredAndKeptApart)
{
    TestSupport::Cleaner();
    CResourceManager* resources = CResourceManager::GetSingleton();
    // This file is not written by the test; it is the game's own, found by its relative path.
    const std::string wolf = "data/physicals/monsters/wolf.xml";
    CPhysicalTemplate* enemy = resources->GetPhysicalTemplate(wolf);
    ASSERT_NE(enemy, nullptr);
    // The caller holds the base type; GetType tells which concrete class the template was made as.
    EXPECT_EQ(enemy->GetType(), "CEnemyTemplate");
    const uint64_t id = StringUtils::GetStringHash(wolf);
    EXPECT_EQ(resources->GetPhysicalTemplate(id), enemy);
    EXPECT_EQ(resources->GetMap(id), nullptr);
    EXPECT_EQ(resources->GetAbility(id), nullptr);
    EXPECT_EQ(resources->GetAbility(wolf), nullptr);
    EXPECT_EQ(resources->GetImage(id), nullptr);
    // The singleton outlives the test, so what was loaded here would otherwise stay registered for
    // whatever runs next.
    resources->Clear();
}

// Abilities load like the other kinds: by name, quietly, under the name's hash, and once.
TEST(CResourceManagerTest, AbilitiesLoadByNameAndByParameters)
{
    TestSupport::Cleaner();
    CResourceManager* resources = CResourceManager::GetSingleton();
    const std::string bite = "data/abilities/bat-bite.xml";
    // The Load functions return an id, with 0 for failure, while the Get functions return the
    // object or null.
    const uint64_t id = resources->LoadAbility(bite, 0);
    EXPECT_EQ(id, StringUtils::GetStringHash(bite));
    ASSERT_NE(resources->GetAbility(id), nullptr);
    EXPECT_EQ(resources->GetAbility(bite), resources->GetAbility(id));
    EXPECT_EQ(resources->LoadAbility(bite, 0), id);

    const std::string spit = "data/abilities/broodmother-spit.xml";
    CResourceManager::Params params{{"name", spit}};
    EXPECT_EQ(resources->LoadAbility(params, 0), StringUtils::GetStringHash(spit));
    EXPECT_NE(resources->GetAbility(spit), nullptr);

    // A template is not an ability, and a missing file loads nothing.
    EXPECT_EQ(resources->LoadAbility("data/physicals/monsters/wolf.xml", 0), 0u);
    EXPECT_EQ(resources->LoadAbility("data/abilities/no-such.xml", 0), 0u);
    resources->Clear();
}

TEST(CResourceManagerTest, UnnamedLoadsUseUpCounterIds)
{
    CWorkDir dir;
    CResourceManager* resources = CResourceManager::GetSingleton();
    testing::internal::CaptureStderr();
    std::map<std::string, std::string> params;
    EXPECT_EQ(resources->LoadImage(params, 0), 0u);
    // The counter moves even though the load fails. The second failure takes it one further, to
    // 4098, so at one step a load it must stand at 4096 when the test begins.
    EXPECT_EQ(CResourceManager::mResourceEnumerator, 4097u);
    params.clear();
    EXPECT_EQ(resources->LoadAtlas(params, 0), 0u);
    EXPECT_EQ(CResourceManager::mResourceEnumerator, 4098u);
    // Ends the capture and drops the messages; what they say is not part of this test.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(resources->mResources.empty());
    EXPECT_TRUE(resources->mLoadedNames.empty());
}

TEST(CResourceManagerTest, SecondFontLoadWithAnotherSizeReturnsTheFirst)
{
    CWorkDir dir;
    boost::filesystem::copy_file(std::string(BRANNOC_SOURCE_DIR) + "/data/GUI/font-dialog.ttf", "font.ttf");
    CResourceManager* resources = CResourceManager::GetSingleton();
    std::map<std::string, std::string> params{{"name", "font.ttf"}, {"charsize", "12"}};
    const uint64_t id = resources->LoadFont(params, 0);
    ASSERT_NE(id, 0u);
    // The id comes from the name alone, so the size plays no part in finding the entry: the second
    // load meets the font made at 12, and 40 is ignored.
    params = {{"name", "font.ttf"}, {"charsize", "40"}};
    EXPECT_EQ(resources->LoadFont(params, 0), id);
    EXPECT_EQ(resources->GetResource<CFont>(id)->mCharSize, 12u);
    EXPECT_EQ(resources->mLoadedNames.size(), 1u);
}

// No case here yields a template, but the reasons differ. The first three have types the factory
// knows and passes over in silence; the other six are errors, each adding one to mErrorCount and
// printing one known line.
TEST(CResourceManagerTest, TemplateFactoryPicksByTypeAndCountsFailures)
{
    CWorkDir dir;
    CResourceManager* resources = CResourceManager::GetSingleton();
    struct Case
    {
        const char* file;
        // Null means the file is not written at all, which is how the missing file is tried.
        const char* content;
        bool reported;
    };
    const Case cases[] = {
        {"data/physicals/drops.xml", "<root type=\"droplist\"/>", false},
        {"data/physicals/tree.xml", "<root type=\"ability-tree\"/>", false},
        {"data/player/keys.xml", "<root type=\"trigger-effects\"/>", false},
        {"data/physicals/dragon.xml", "<root type=\"dragon\"/>", true},
        // An ability is no template, wherever it lies.
        {"data/player/spark.xml", "<root type=\"ability\"/>", true},
        {"data/physicals/untyped.xml", "<root/>", true},
        {"data/physicals/other-root.xml", "<template type=\"enemy\"/>", true},
        {"data/physicals/broken.xml", "<root type=\"enemy\"", true},
        {"data/physicals/missing.xml", nullptr, true},
    };
    int errors = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.content)
            WriteFile(c.file, c.content);
        testing::internal::CaptureStderr();
        EXPECT_EQ(resources->GetPhysicalTemplate(c.file), nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        // A bool adds 0 or 1, so this is the running total, ending at 6. Comparing it after each
        // file catches a failure counted twice as well as one not counted.
        errors += c.reported;
        EXPECT_EQ(resources->mErrorCount, errors);
        // A file that exists but cannot be made into a template is reported with the same "not
        // found" words as a missing one.
        const std::string line = "ERROR: Resource " + std::string(c.file) + " not found\n";
        EXPECT_EQ(err.find(line) != std::string::npos, c.reported) << err;
        if (!c.reported) {
            EXPECT_EQ(err, "");
        }
    }
    EXPECT_TRUE(resources->mResources.empty());
}

TEST(CResourceManagerTest, DroppedResourcesLeaveTheListingsAndLoadAgain)
{
    CWorkDir dir;
    WritePng("data/GUI/a.png", 4, 4);
    WritePng("data/GUI/b.png", 4, 4);
    WritePng("data/other.png", 4, 4);
    // No line below asks for this atlas. It is listed later because loading b.png also brings in
    // the atlas of the same base name.
    WriteFile("data/GUI/b.atlas", "0 0 2 2\n");
    CResourceManager* resources = CResourceManager::GetSingleton();
    ASSERT_NE(resources->GetImage("data/GUI/a.png"), nullptr);
    ASSERT_NE(resources->GetImage("data/GUI/b.png"), nullptr);
    ASSERT_NE(resources->GetImage("data/other.png"), nullptr);

    // The entry already in the vector shows that GetAllStartingWith appends to what it is given,
    // so callers who reuse a vector must clear it first.
    std::vector<std::string> out{"kept"};
    resources->GetAllStartingWith("data/GUI", "sf::Image", out);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "data/GUI/a.png", "data/GUI/b.png"}));
    out.clear();
    resources->GetAllStartingWith("", "CImageAtlas", out);
    EXPECT_EQ(out, std::vector<std::string>{"data/GUI/b.atlas"});

    resources->DropResource("data/GUI/a.png");
    // Dropping a name that was not loaded must leave the other entries alone.
    resources->DropResource("data/GUI/never-loaded.png");
    out.clear();
    resources->GetAllStartingWith("data/GUI", "sf::Image", out);
    EXPECT_EQ(out, std::vector<std::string>{"data/GUI/b.png"});

    ASSERT_NE(resources->GetImage("data/GUI/a.png"), nullptr);
    out.clear();
    resources->GetAllStartingWith("data/GUI/a", "sf::Image", out);
    // The name appears twice: the entry from the first load stays in the name list, is left out
    // while the resource is gone, and shows again once the name is loaded anew. Users of a listing
    // must expect repeats after a drop and reload.
    EXPECT_EQ(out, (std::vector<std::string>{"data/GUI/a.png", "data/GUI/a.png"}));

    resources->Clear();
    EXPECT_TRUE(resources->mResources.empty());
    // The file is still on disk, but a hash cannot be turned back into a name, so asking by id
    // does not reload it; asking by name would.
    EXPECT_EQ(resources->GetImage(StringUtils::GetStringHash("data/GUI/b.png")), nullptr);
}

TEST(CResourceManagerTest, DroppingAnImageOrItsAtlasUnlinksTheOther)
{
    CWorkDir dir;
    WritePng("data/sheet.png", 32, 16);
    WriteFile("data/sheet.atlas", "0 0 16 16\n16 0 16 16\n");
    CResourceManager* resources = CResourceManager::GetSingleton();
    CImage* image = resources->GetImage("data/sheet.png");
    ASSERT_NE(image, nullptr);
    CImageAtlas* atlas = resources->GetAtlas("data/sheet.atlas");
    // The two objects point at each other, so each drop below has to clear the pointer held by the
    // survivor, or it would be left pointing at a destroyed object.
    ASSERT_EQ(image->mImageAtlas, atlas);
    ASSERT_EQ(atlas->mAtlas, image);

    CImagePart part = resources->GetImagePart("data/sheet.atlas", 1);
    EXPECT_EQ(part.mImage, image);
    // The atlas line gives x, y, width and height, while IntRect holds left, top, right and
    // bottom: "16 0 16 16" becomes 16, 0, 16 + 16 = 32, 0 + 16 = 16.
    EXPECT_EQ(part.mRect, IntRect(16, 0, 32, 16));
    part = resources->GetImagePart(StringUtils::GetStringHash("data/sheet.atlas"), 0);
    EXPECT_EQ(part.mRect, IntRect(0, 0, 16, 16));

    resources->DropResource("data/sheet.png");
    EXPECT_EQ(atlas->mAtlas, nullptr);
    // With its picture gone the atlas still answers, but the part has a null image, which callers
    // must check before drawing.
    EXPECT_EQ(resources->GetImagePart("data/sheet.atlas", 1).mImage, nullptr);

    // Loading the image again links the atlas anew.
    image = resources->GetImage("data/sheet.png");
    EXPECT_EQ(atlas->mAtlas, image);
    EXPECT_EQ(resources->GetImagePart("data/sheet.atlas", 1).mImage, image);

    resources->DropResource("data/sheet.atlas");
    EXPECT_EQ(image->mImageAtlas, nullptr);
    testing::internal::CaptureStderr();
    // Without an atlas the index has nothing to select, so the whole 32 by 16 picture comes back.
    // The message this prints is captured and dropped.
    EXPECT_EQ(image->GetRect(1), IntRect(0, 0, 32, 16));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(resources->GetImagePart("data/missing.atlas", 0).mImage, nullptr);
}

TEST(CResourceManagerTest, ResourceWalkLoadsWhatTheCheckCovers)
{
    CWorkDir dir;
    WritePng("data/GUI/ok.png", 4, 4);
    WritePng("data/GUI/old-frame.png", 4, 4);
    WriteFile("data/old/x.png", "not looked at");
    WriteFile("data/GUI/.svn/hidden.png", "not looked at");
    WriteFile("data/GUI/broken.png", "not a picture");
    WriteFile("data/GUI/menu.xml", "<root/>");
    WriteFile("data/sounds/a.ogg", "not looked at");
    WriteFile("data/maps/varnel/a.xml", "not looked at");
    WriteFile("data/maps/broken.xml", "not a map");
    WriteFile("data/abilities/broken.xml", "not an ability");
    WriteFile("data/physicals/drops.xml", "<root type=\"droplist\"/>");
    WriteFile("data/physicals/dragon.xml", "<root type=\"dragon\"/>");
    // A player's ability lies among the templates and is checked as an ability.
    WriteFile("data/player/spark.xml", "<root type=\"ability\" class=\"no-such-class\"/>");
    // Has to be set before the walk, since it decides whether images get a texture when they are
    // loaded; the width of 0 checked below rests on it.
    CImage::dontLoadDataHack = true;
    CResourceManager* resources = CResourceManager::GetSingleton();

    testing::internal::CaptureStderr();
    resources->ForceLoadAll(false);
    std::string err = testing::internal::GetCapturedStderr();
    // Thirteen files are written above and twelve announced, so the number is of files found, not
    // of files loaded: six of the thirteen are expected to go unmentioned below.
    EXPECT_NE(err.find("Initiating loading sequence for 12 files...\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Ability: data/player/spark.xml\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Map: data/maps/broken.xml\n"), std::string::npos);
    EXPECT_NE(err.find("Ability: data/abilities/broken.xml\n"), std::string::npos);
    EXPECT_NE(err.find("Template: data/physicals/drops.xml\n"), std::string::npos);
    EXPECT_NE(err.find("ERROR: Resource data/physicals/dragon.xml not found\n"), std::string::npos);
    EXPECT_NE(err.find("ERROR: Resource data/GUI/broken.png failed to load\n"), std::string::npos);
    EXPECT_NE(err.find("Loading sequence complete\n"), std::string::npos);
    // These are plain substring searches over the whole output, so a new message with a word such
    // as "folder" would trip the check for "old". "Image: " is here because this quieter walk does
    // not name the images it reads.
    for (const char* quiet : {"varnel", "old", "a.ogg", "hidden", "menu.xml", "Image: "})
        EXPECT_EQ(err.find(quiet), std::string::npos) << quiet;
    // The broken map, the two abilities, the image and the template.
    EXPECT_EQ(resources->mErrorCount, 5);
    EXPECT_EQ(resources->mLoadedNames, std::vector<std::string>{"data/GUI/ok.png"});
    // The check reads and checks images but makes no texture.
    CImage* ok = resources->GetImage("data/GUI/ok.png");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetWidth(), 0u);

    testing::internal::CaptureStderr();
    // With true the walk also names images and the files it ignores. The image is already
    // registered, so it is named again but not added to mLoadedNames a second time.
    resources->ForceLoadAll(true);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "ignored .xml file: data/GUI/menu.xml\n"), 1);
    EXPECT_EQ(Count(err, "Image: data/GUI/ok.png\n"), 1);
    EXPECT_EQ(resources->mLoadedNames.size(), 1u);
}

TEST(CResourceManagerTest, WalkWithoutDataDirectoryCountsAnError)
{
    CWorkDir dir;
    CResourceManager* resources = CResourceManager::GetSingleton();
    testing::internal::CaptureStderr();
    resources->ForceLoadAll(false);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot list directory data"), std::string::npos);
    // A missing data directory must end the walk with one counted error, so that a check run in
    // the wrong place does not pass as having found nothing wrong.
    EXPECT_EQ(resources->mErrorCount, 1);
}

TEST(CResourceManagerTest, ResourceCheckExitStatus)
{
    TestSupport::RunResult ours = TestSupport::RunBrannoc({"--resource-check"});
    EXPECT_EQ(ours.status, 0) << ours.output;
    EXPECT_NE(ours.output.find("SUMMARY: Total 0 errors occured"), std::string::npos) << ours.output;

    TestSupport::RunResult broken =
        TestSupport::RunBrannoc({"--resource-check"}, "", std::string(BRANNOC_FIXTURES) + "/resources/broken-tree");
    // The status is a plain yes or no, not the number of errors: two errors still give 1.
    EXPECT_EQ(broken.status, 1) << broken.output;
    EXPECT_NE(broken.output.find("ERROR: Resource data/GUI/broken.png failed to load"), std::string::npos)
        << broken.output;
    EXPECT_NE(broken.output.find("ERROR: Resource data/physicals/broken.xml not found"), std::string::npos);
    EXPECT_NE(broken.output.find("SUMMARY: Total 2 errors occured"), std::string::npos) << broken.output;
}

// A map may name one picture in many ways; each is the same file, loaded once and known by its plain name.
TEST(CResourceManagerTest, APictureNamedManyWaysIsLoadedOnce)
{
    CWorkDir dir;
    WritePng("data/big/t.png", 8, 8);
    CResourceManager* resources = CResourceManager::GetSingleton();
    // The first request deliberately uses a crooked spelling, to show that the entry is made under
    // the folded name rather than under the one first given.
    CImage* image = resources->GetImage("data/big/./t.png");
    ASSERT_NE(image, nullptr);
    const uint64_t id = StringUtils::GetStringHash("data/big/t.png");
    for (const char* name : {"data/big/t.png", "data/big/././t.png", "data//big/t.png", "./data/big/t.png",
                             "data/big/../big/t.png", "data/x/y/../../big/t.png"}) {
        EXPECT_EQ(resources->GetImage(name), image) << name;
        EXPECT_EQ(resources->LoadImage(name, 0), id) << name;
    }
    EXPECT_EQ(resources->GetImage(id), image);
    EXPECT_EQ(resources->mResources.size(), 1u);
    EXPECT_EQ(resources->mLoadedNames, std::vector<std::string>{"data/big/t.png"});
    EXPECT_EQ(image->mName, "data/big/t.png");
    // Dropping folds its name too; otherwise this spelling would hash to another id and leave the
    // picture registered.
    resources->DropResource("data/./big//t.png");
    EXPECT_TRUE(resources->mResources.empty());
}

// The folding works on the text, part by part. In "data/../../x.png" the first ".." cancels
// "data"; the second has nothing left to cancel and is kept, giving "../x.png". After a leading
// slash there is nothing above, so "/../x.png" gives "/x.png". A path that cancels out wholly
// becomes ".", while an empty name stays empty and so is not mistaken for a directory. A closing
// slash and a suffix such as ":18" are kept, as they are part of the name.
TEST(CResourceManagerTest, RegistryNamesFoldOnlyWhatStaysInside)
{
    const struct
    {
        const char* given;
        const char* plain;
    } cases[] = {
        {"data/GUI/btn-up.png", "data/GUI/btn-up.png"},
        {"data/./GUI/./btn-up.png", "data/GUI/btn-up.png"},
        {"data//GUI///btn-up.png", "data/GUI/btn-up.png"},
        {"./data/GUI/btn-up.png", "data/GUI/btn-up.png"},
        {"data/maps/../GUI/btn-up.png", "data/GUI/btn-up.png"},
        {"data/../../x.png", "../x.png"},
        {"../data/./x.png", "../data/x.png"},
        {"/home/me//.local/share/./BrannocGame/game0.jpg", "/home/me/.local/share/BrannocGame/game0.jpg"},
        {"/../x.png", "/x.png"},
        {"data/.hidden/a.png", "data/.hidden/a.png"},
        {"data/fonts/./a.ttf:18", "data/fonts/a.ttf:18"},
        {"data/GUI/./", "data/GUI/"},
        {"data/..", "."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegistryName(c.given), c.plain) << c.given;
}
