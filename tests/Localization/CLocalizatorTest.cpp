#include "TestSupport.h"

#include "GUI/Localization/CLocalizator.h"
#include "Utils/StringUtils.h"

#include <boost/filesystem.hpp>
#include <fstream>
#include <regex>
#include <unistd.h>

namespace {

const std::string FIRST = BRANNOC_FIXTURES "/Localization/first.xml";
const std::string SECOND = BRANNOC_FIXTURES "/Localization/second.xml";
const std::string CONFIG = BRANNOC_FIXTURES "/Localization/config.xml";

class LocalizatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cleaner runs before the singleton is fetched, and the pointer is taken anew for each
        // test. The test without a locale relies on nothing being loaded at this point.
        TestSupport::Cleaner();
        mLocalizator = CLocalizator::GetSingleton();
    }

    // Loads a file and returns what it printed on standard error.
    std::string Load(const std::string& path)
    {
        // The capture has to be ended by the matching call below before another one can start, so
        // tests that capture for themselves must not call Load in between.
        testing::internal::CaptureStderr();
        mLocalizator->Load(path);
        return testing::internal::GetCapturedStderr();
    }

    CLocalizator* mLocalizator = nullptr;
};

TEST_F(LocalizatorTest, AnswersWithoutALocale)
{
    EXPECT_EQ(mLocalizator->GetText("GAME_TITLE"), L"");
    EXPECT_EQ(mLocalizator->Localize(std::string("$GAME_TITLE")), L"");
    EXPECT_EQ(mLocalizator->Localize(std::wstring(L"$GAME_TITLE")), L"");
    EXPECT_EQ(mLocalizator->GetTextf("GAME_TITLE", 1), L"");
    EXPECT_EQ(mLocalizator->GetFont(GUI::FONT_DIALOG), "");
    // Get marks an absent key differently from GetText: its text is "-undefined-", with a size of
    // 100 pixels, and this stays so once a locale is loaded.
    const SLocalizedText text = mLocalizator->Get("GAME_TITLE");
    EXPECT_EQ(text.mText, L"-undefined-");
    EXPECT_EQ(text.mSize, 100.f);
    EXPECT_EQ(text.mSizeUnit, GUI::UNIT_PIXEL);
    EXPECT_EQ(mLocalizator->GetFontSize("GAME_TITLE"), 100.f);
    EXPECT_EQ(mLocalizator->GetFontSizeType("GAME_TITLE"), GUI::UNIT_PIXEL);
    EXPECT_EQ(mLocalizator->GetPadding("GAME_TITLE").mRight, 0.f);
}

TEST_F(LocalizatorTest, LaterFilesReplaceKeysAndCountOnlyNewOnes)
{
    EXPECT_EQ(Load(FIRST), "Locale: 13 keys in " + FIRST + "\n");
    EXPECT_EQ(mLocalizator->GetText("KEY_A"), L"first A");
    // KEY_A was already known, so it is replaced without being counted; the 1 is for a key the
    // first file did not have.
    EXPECT_EQ(Load(SECOND), "Locale: 1 keys in " + SECOND + "\n");
    EXPECT_EQ(mLocalizator->GetText("KEY_A"), L"second A");
    EXPECT_EQ(mLocalizator->GetText("KEY_B"), L"second B");
    // A key can also be looked up by its hash. The title comes from the first file and survives
    // the second load.
    EXPECT_EQ(mLocalizator->GetText(StringUtils::GetStringHash("GAME_TITLE")), L"Brannoc");
    EXPECT_EQ(mLocalizator->GetText("IGNORED"), L"???");
    // The name and code of the locale are those of the file loaded last.
    EXPECT_EQ(mLocalizator->mLocale->mName, L"Second");
    EXPECT_EQ(mLocalizator->mLocale->mCode, L"yy");
}

TEST_F(LocalizatorTest, FilesOfAnotherKindAreIgnoredSilently)
{
    Load(FIRST);
    // A file of another kind prints nothing, while a file that cannot be read prints an error.
    // Neither disturbs the keys already loaded.
    EXPECT_EQ(Load(CONFIG), "");
    EXPECT_EQ(mLocalizator->GetText("KEY_A"), L"first A");
    EXPECT_NE(Load(BRANNOC_FIXTURES "/Localization/no-such-file.xml").find("ERROR while reading file"),
              std::string::npos);
    EXPECT_EQ(mLocalizator->GetText("KEY_A"), L"first A");
}

TEST_F(LocalizatorTest, SizesUnitsAndPaddings)
{
    Load(FIRST);
    // SIZE_JUNK and KEY_A both end at 100, and only the unit tells them apart: percent for a size
    // that is given but unusable, pixels for the plain default. PADDED_SHORT keeps 0 for the last
    // two paddings.
    struct Case
    {
        const char* key;
        float size;
        GUI::guiUnit unit;
        STextPadding padding;
    } cases[] = {
        {"SIZE_PERCENT", 50.f, GUI::UNIT_PERCENT, {}},
        {"SIZE_PIXELS", 18.f, GUI::UNIT_PIXEL, {}},
        {"SIZE_JUNK", 100.f, GUI::UNIT_PERCENT, {}},
        {"KEY_A", 100.f, GUI::UNIT_PIXEL, {}},
        {"PADDED", 100.f, GUI::UNIT_PIXEL, {1.f, 2.f, 3.f, 4.f}},
        {"PADDED_SHORT", 100.f, GUI::UNIT_PIXEL, {5.f, 6.5f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        const SLocalizedText text = mLocalizator->Get(c.key);
        EXPECT_EQ(text.mSize, c.size) << c.key;
        // Each value is read both from the whole entry and through its own getter, so the two ways
        // cannot drift apart unnoticed.
        EXPECT_EQ(mLocalizator->GetFontSize(c.key), c.size) << c.key;
        EXPECT_EQ(text.mSizeUnit, c.unit) << c.key;
        EXPECT_EQ(mLocalizator->GetFontSizeType(c.key), c.unit) << c.key;
        const STextPadding padding = mLocalizator->GetPadding(c.key);
        EXPECT_EQ(padding.mLeft, c.padding.mLeft) << c.key;
        EXPECT_EQ(padding.mTop, c.padding.mTop) << c.key;
        EXPECT_EQ(padding.mRight, c.padding.mRight) << c.key;
        EXPECT_EQ(padding.mBottom, c.padding.mBottom) << c.key;
    }
    EXPECT_EQ(mLocalizator->Get("NO_SUCH_KEY").mText, L"-undefined-");
    EXPECT_EQ(mLocalizator->GetText("NO_VALUE"), L"");
}

TEST_F(LocalizatorTest, KeysAreTakenByteForByte)
{
    Load(FIRST);
    // The spaces belong to the key, so asking without them finds nothing; nor does a key in
    // another case.
    EXPECT_EQ(mLocalizator->GetText(" SPACED "), L"spaced");
    EXPECT_EQ(mLocalizator->GetText("SPACED"), L"???");
    EXPECT_EQ(mLocalizator->GetText("key_a"), L"???");
}

TEST_F(LocalizatorTest, LocalizeLooksUpDollarKeysAndDecodesTheRest)
{
    StringUtils::InitializeValidChars();
    Load(FIRST);
    EXPECT_EQ(mLocalizator->Localize(std::string("$GAME_TITLE")), L"Brannoc");
    EXPECT_EQ(mLocalizator->Localize(std::string("$NOT_DEFINED")), L"???");
    // Without a leading "$" a narrow text is decoded to wide characters and never looked up, and a
    // wide one comes back as it was.
    EXPECT_EQ(mLocalizator->Localize(std::string("zażółć")), L"zażółć");
    EXPECT_EQ(mLocalizator->Localize(std::string("")), L"");
    EXPECT_EQ(mLocalizator->Localize(std::string("$POLISH")), L"Zażółć gęślą jaźń");
    EXPECT_EQ(mLocalizator->Localize(std::wstring(L"$GAME_TITLE")), L"Brannoc");
    EXPECT_EQ(mLocalizator->Localize(std::wstring(L"$NOT_DEFINED")), L"???");
    EXPECT_EQ(mLocalizator->Localize(std::wstring(L"plain ż")), L"plain ż");
    EXPECT_EQ(mLocalizator->Localize(std::wstring(L"")), L"");
}

TEST_F(LocalizatorTest, FontsFallBackToTheBuiltInFiles)
{
    Load(FIRST);
    EXPECT_EQ(mLocalizator->GetFont(GUI::FONT_MENU), "data/GUI/menu-from-locale.ttf");
    // The first file names only a menu font, so the others fall back to built-in paths. This needs
    // a loaded locale: without one the answer is an empty string.
    EXPECT_EQ(mLocalizator->GetFont(GUI::FONT_DIALOG), "data/GUI/font-dialog.ttf");
    EXPECT_EQ(mLocalizator->GetFont(GUI::FONT_MESSAGE), "data/GUI/font-message.ttf");
    EXPECT_EQ(mLocalizator->GetFont(GUI::FONT_CONSOLE), "data/GUI/font-console.ttf");
    Load(SECOND);
    EXPECT_EQ(mLocalizator->GetFont(GUI::FONT_MENU), "data/GUI/menu-from-second.ttf");
}

TEST_F(LocalizatorTest, GetTextfHonoursOnlyTheValuesPassed)
{
    Load(FIRST);
    EXPECT_EQ(mLocalizator->GetTextf("EMPTY_TEXT", 1, L"x"), L"");
    EXPECT_EQ(mLocalizator->GetTextf("NO_SUCH_KEY", 1), L"???");
    // The text asks for "%n" and a fourth value nobody passed: both stay plain text.
    EXPECT_EQ(mLocalizator->GetTextf("FORMAT", 3, L"five"), L"3 of five, %n%s");
    EXPECT_EQ(mLocalizator->GetTextf("FORMAT"), L"%d of %ls, %n%s");
    // The types are checked as well as the number of values: a text offered for "%d" and a number
    // for "%ls" both leave their placeholders standing.
    EXPECT_EQ(mLocalizator->GetTextf("FORMAT", L"text first", 3), L"%d of %ls, %n%s");
}

TEST_F(LocalizatorTest, LoadLanguageMergesCommonFilesThenTheLanguage)
{
    const std::string dir = TestSupport::MakeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // Its destructor runs at the end of the test, also after failed expectations, and goes back to
    // the repository before deleting the folder it would otherwise stand in.
    struct Remove
    {
        std::string path;
        ~Remove()
        {
            EXPECT_EQ(chdir(BRANNOC_SOURCE_DIR), 0);
            boost::filesystem::remove_all(path);
        }
    } remove{dir};
    // Keys and values go into the XML unescaped, so they must not contain characters such as "<"
    // or "&".
    auto file = [&](const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string text = "<root type=\"locale\">";
        for (const auto& [k, v] : entries)
            text += "<entry><key>" + k + "</key><value>" + v + "</value></entry>";
        TestSupport::WriteFile(path, text + "</root>");
    };
    // OVERRIDDEN is here and in the language's a.xml, and DEEP is in a.xml and sub/b.xml. The
    // values expected below show the order of reading: common files, then the language's own
    // folder, then its sub-folders.
    file("data/locale/common.xml", {{"COMMON", "common"}, {"OVERRIDDEN", "common"}});
    file("data/locale/en/a.xml", {{"OVERRIDDEN", "english"}, {"DEEP", "en"}});
    file("data/locale/en/sub/b.xml", {{"DEEP", "sub"}});
    // Files in a ".svn" folder must be passed over, so this key stays unknown.
    file("data/locale/en/.svn/c.xml", {{"SVN", "svn"}});
    file("data/locale/pl/a.xml", {{"POLISH", "pl"}});
    mLocalizator->LoadLanguage("en");
    EXPECT_EQ(mLocalizator->GetText("COMMON"), L"common");
    EXPECT_EQ(mLocalizator->GetText("OVERRIDDEN"), L"english");
    EXPECT_EQ(mLocalizator->GetText("DEEP"), L"sub");
    EXPECT_EQ(mLocalizator->GetText("SVN"), L"???");
    EXPECT_EQ(mLocalizator->GetText("POLISH"), L"???");
}

TEST_F(LocalizatorTest, ShippedLanguagesDefineTheTitleAndFonts)
{
    for (const char* lang : {"en", "pl"}) {
        testing::internal::CaptureStderr();
        // The language is looked for under the working directory, so this test has to run from the
        // repository; tests that move elsewhere must move back.
        CLocalizator::GetSingleton()->LoadLanguage(lang);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(mLocalizator->GetText("GAME_TITLE"), L"Brannoc") << lang;
        EXPECT_EQ(mLocalizator->GetFont(GUI::FONT_CONSOLE), "data/GUI/font-console.ttf") << lang;
        EXPECT_NE(mLocalizator->GetText("MAN_EXEC"), L"???") << lang;
    }
}

// The boss bar names a boss by the locale's text for its id: every boss our maps place (an object that starts a
// fight when a player comes near) has its name in both languages.
TEST_F(LocalizatorTest, ShippedLanguagesNameEveryBossOurMapsPlace)
{
    std::vector<std::string> keys;
    // A match cannot run past the first ">", so the radius and the name tested below belong to the
    // same object, in whichever order they are written.
    const std::regex object("<obj [^>]*>");
    const std::regex name("name=\"([^\"]+)\"");
    // Only the maps directly in this folder are read, not those in sub-folders.
    for (const auto& entry : boost::filesystem::directory_iterator(std::string(BRANNOC_SOURCE_DIR) + "/data/maps")) {
        if (entry.path().extension() != ".xml")
            continue;
        std::ifstream in(entry.path().string());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), object), end; it != end; ++it) {
            // Kept in a variable because the match results point into this string and are read
            // after the search.
            const std::string tag = it->str();
            std::smatch id;
            if (tag.find("trigger-radius=") != std::string::npos && std::regex_search(tag, id, name))
                keys.push_back("PHYSICAL_" + StringUtils::ToUpper(id[1].str()));
        }
    }
    // Without this, a change in how maps are written could leave the list empty, and the loop
    // below would pass without checking anything.
    ASSERT_GE(keys.size(), 2u) << "the bosses of the caves and the second meadow";
    for (const char* lang : {"en", "pl"}) {
        testing::internal::CaptureStderr();
        mLocalizator->LoadLanguage(lang);
        testing::internal::GetCapturedStderr();
        for (const std::string& key : keys) {
            const std::wstring& text = mLocalizator->GetText(key.c_str());
            // An empty name fails as well as an unknown key.
            EXPECT_FALSE(text.empty() || text == CLocalizator::notFound) << lang << ": " << key;
        }
    }
}

} // namespace
