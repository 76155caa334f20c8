/*
 * Feeds small trees of locale files to the checker and compares what it prints on standard error,
 * mostly word for word, with what is expected. The checker takes paths relative to the working
 * directory, so the tests move into the fixture folder or a scratch folder before they call it.
 * Its checks answer true when something is missing or unreadable and false when all is well, while
 * loading a file answers true on success. The last test starts the program itself, where the same
 * result shows as exit status 1 or 0.
 */
#include "TestSupport.h"

#include "Utils/CLocaleIntegrityChecker.h"

#include <boost/filesystem.hpp>
#include <unistd.h>

namespace {

// A fresh directory, removed with the test after moving back to the repository.
struct TempDir
{
    TempDir() : mPath(TestSupport::MakeTempDir()) {}
    ~TempDir()
    {
        // The working directory belongs to the whole process, so it must leave the folder before
        // the folder is deleted, or later relative paths would have nothing to start from.
        EXPECT_EQ(chdir(BRANNOC_SOURCE_DIR), 0);
        boost::filesystem::remove_all(mPath);
    }
    std::string mPath;
};

const std::string CHECK_FIXTURE = BRANNOC_FIXTURES "/Localization/locale-check";

// Runs the check from a working directory and returns what it printed.
std::string CheckIn(const std::string& dir, const std::vector<std::string>& languages, bool* result)
{
    // The change of directory outlasts this call, so relative paths used by the caller afterwards
    // start from dir as well.
    EXPECT_EQ(chdir(dir.c_str()), 0);
    testing::internal::CaptureStderr();
    *result = CLocaleIntegrityChecker().Check(languages);
    return testing::internal::GetCapturedStderr();
}

// The first language is measured against the second: "extra" marks a key only the first has,
// "missing" a key only the second has.
TEST(LocaleIntegrityCheckerTest, ReportsMissingFilesAndKeys)
{
    bool result = false;
    const std::string out = CheckIn(CHECK_FIXTURE, {"pl", "en"}, &result);
    EXPECT_TRUE(result);
    // The two missing files are one from each side, a.xml and b.xml. c.xml has both an extra and a
    // missing key but counts once among the files with missing keys, and the wholly missing files
    // are not counted there.
    EXPECT_EQ(out, "--- Performing locale check ---\n"
                   "Comparing 'pl' with 'en'\n"
                   "Language: en - missing file: /a.xml\n"
                   "Language: pl - missing file: /b.xml\n"
                   "Comparing 'pl/c.xml' with 'en/c.xml'... \n"
                   "extra K12\n"
                   "missing Z_ONLY_EN\n"
                   "12 entries\n"
                   "Comparing 'pl/sub/d.xml' with 'en/sub/d.xml'... 2 entries OK!\n"
                   "\n- missing files: 2\n- files with missing keys: 1\n--- Locale check completed ---\n");
}

TEST(LocaleIntegrityCheckerTest, ComparesTwoFilesByKeyText)
{
    const TempDir temp;
    const std::string& dir = temp.mPath;
    // Asserted, because the relative paths written below would otherwise land in whatever
    // directory the process was in.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    const std::string same = "<root type=\"locale\"><entry><key>A</key><value>1</value></entry>"
                             "<entry><key>B</key><value>2</value></entry></root>";
    TestSupport::WriteFile("data/locale/x/one.xml", same);
    TestSupport::WriteFile("data/locale/y/one.xml", same);
    TestSupport::WriteFile("data/locale/y/broken.xml", "<root type=\"locale\"><entry>");
    // Holds the key A just as one.xml does, but under another root type. The check below must
    // still report A as missing, which shows that the type decides before any key is read.
    TestSupport::WriteFile("data/locale/y/config.xml", "<root type=\"config\"><entry><key>A</key></entry></root>");

    CLocaleIntegrityChecker checker;
    testing::internal::CaptureStderr();
    // The printed names leave out the leading "data/locale/".
    EXPECT_FALSE(checker.Check("data/locale/x/one.xml", "data/locale/y/one.xml"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Comparing 'x/one.xml' with 'y/one.xml'... 2 entries OK!\n");

    // A file that is not a locale file compares as one without keys.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(checker.Check("data/locale/y/config.xml", "data/locale/x/one.xml"));
    // The entry count is not the sum of both sides: two keys against none give 2, and so do two
    // equal files of two keys.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Comparing 'y/config.xml' with 'x/one.xml'... \nmissing A\nmissing B\n2 entries\n");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(checker.Check("data/locale/x/one.xml", "data/locale/y/broken.xml"));
    const std::string out = testing::internal::GetCapturedStderr();
    // Only parts of the output are searched for, which leaves the wording of the read error free.
    // The unreadable file then counts as one without keys, so A and B come out as extra.
    EXPECT_NE(out.find("ERROR while reading file"), std::string::npos) << out;
    EXPECT_NE(out.find("\nextra A\nextra B\n2 entries\n"), std::string::npos) << out;

    CLocaleIntegrityChecker::Entries entries;
    EXPECT_FALSE(checker.Load("data/locale/y/config.xml", entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(checker.Load("data/locale/x/one.xml", entries));
    EXPECT_EQ(entries.size(), 2u);
    // Reading with [] would add an empty entry if B were absent, so the size is checked before it.
    EXPECT_EQ(entries["B"].mValue, L"2");
}

TEST(LocaleIntegrityCheckerTest, MissingLanguagesAndEmptyLists)
{
    const TempDir temp;
    const std::string& dir = temp.mPath;
    bool result = false;
    // With no languages there is nothing to compare, and that counts as a failure, although both
    // totals are 0.
    std::string out = CheckIn(dir, {}, &result);
    EXPECT_TRUE(result);
    EXPECT_EQ(out, "--- Performing locale check ---\n"
                   "ERROR: no languages selected!\n"
                   "ERROR: no files found in 1 or more languages!\n"
                   "\n- missing files: 0\n- files with missing keys: 0\n--- Locale check completed ---\n");

    // A locale without entries is enough here, since only the presence of the file matters.
    TestSupport::WriteFile(dir + "/data/locale/pl/a.xml", "<root type=\"locale\"/>");
    out = CheckIn(dir, {"pl", "de"}, &result);
    EXPECT_TRUE(result);
    EXPECT_EQ(out, "--- Performing locale check ---\n"
                   "WARNING: language 'de' not found!\n"
                   "Comparing 'pl' with 'de'\n"
                   "Language: de - missing file: /a.xml\n"
                   "ERROR: no files found in 1 or more languages!\n"
                   "\n- missing files: 1\n- files with missing keys: 0\n--- Locale check completed ---\n");
}

TEST(LocaleIntegrityCheckerTest, KeysAskedForThatNoLanguageHasAreReported)
{
    const TempDir temp;
    ASSERT_EQ(chdir(temp.mPath.c_str()), 0);
    TestSupport::WriteFile("data/locale/en/a.xml",
                           "<root type=\"locale\"><entry><key>IN_EN</key><value>1</value>"
                           "</entry><entry><key>NAME-WITH-DASH</key><value>2</value></entry>"
                           "<entry><key>SELF</key><value>$IN_LOCALE_ONLY</value></entry></root>");
    TestSupport::WriteFile("data/locale/pl/a.xml",
                           "<root type=\"locale\"><entry><key>ONLY_PL</key><value>1</value></entry></root>");
    // NOWHERE is asked for here and in the console script but is listed once, under the script,
    // whose path sorts first. "US$DOLLARS", "$5" and "$lower" are not taken as keys, while a dash
    // inside a key is.
    TestSupport::WriteFile("data/physicals/beast.xml",
                           "<root><bestiary><name value=\"$IN_EN\"/><desc value=\"$NOWHERE\"/></bestiary>"
                           "<boss name=\"$NAME-WITH-DASH\"/><price value=\"US$DOLLARS $5 $lower\"/></root>");
    TestSupport::WriteFile("data/console/intro.console", "msg $ONLY_PL\nmsg $NOWHERE\nmsg $ALSO_NOWHERE\n");
    // Neither this text file nor the "$IN_LOCALE_ONLY" inside a locale file may add a key to the
    // list.
    TestSupport::WriteFile("data/notes.txt", "$NOT_A_DATA_FILE\n");

    const std::vector<CLocaleIntegrityChecker::AskedKey> fromData = CLocaleIntegrityChecker::CollectDataKeys("data");
    std::vector<std::string> names;
    for (const auto& key : fromData)
        names.push_back(key.mKey + " " + key.mAskedBy);
    EXPECT_EQ(names,
              (std::vector<std::string>{"ONLY_PL data/console/intro.console", "NOWHERE data/console/intro.console",
                                        "ALSO_NOWHERE data/console/intro.console", "IN_EN data/physicals/beast.xml",
                                        "NAME-WITH-DASH data/physicals/beast.xml"}));

    std::vector<CLocaleIntegrityChecker::AskedKey> asked = fromData;
    asked.push_back({"ASPECT_SPEED", "the bestiary page"});
    testing::internal::CaptureStderr();
    // Five keys from the data and the one added by hand make 6. ONLY_PL is not reported, because
    // one language that defines a key is enough; the other three are in neither.
    EXPECT_TRUE(CLocaleIntegrityChecker().CheckAsked({"pl", "en"}, asked));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "--- Checking the keys the game asks for ---\n"
              "missing in every language: NOWHERE (asked for by data/console/intro.console)\n"
              "missing in every language: ALSO_NOWHERE (asked for by data/console/intro.console)\n"
              "missing in every language: ASPECT_SPEED (asked for by the bestiary page)\n"
              "- keys asked for: 6\n- missing in every language: 3\n--- Key check completed ---\n");

    testing::internal::CaptureStderr();
    // Each key is defined in just one of the two languages, and that still passes.
    EXPECT_FALSE(CLocaleIntegrityChecker().CheckAsked({"pl", "en"}, {{"IN_EN", "x"}, {"ONLY_PL", "y"}}));
    testing::internal::GetCapturedStderr();
}

TEST(LocaleIntegrityCheckerTest, CommandLineSwitchReturnsTheResult)
{
    TestSupport::RunResult ours = TestSupport::RunBrannoc({"--locale-check"});
    EXPECT_EQ(ours.status, 0) << ours.output;
    EXPECT_NE(ours.output.find("- missing files: 0\n- files with missing keys: 0\n"), std::string::npos) << ours.output;
    // Among the keys asked for, the bestiary page's labels; none is missing.
    EXPECT_NE(ours.output.find("- missing in every language: 0\n"), std::string::npos) << ours.output;
    EXPECT_EQ(ours.output.find("missing in every language: ASPECT_"), std::string::npos) << ours.output;

    // The same fixture as in the first test, so the differences found there must now turn into
    // exit status 1.
    TestSupport::RunResult broken = TestSupport::RunBrannoc({"--locale-check"}, "", CHECK_FIXTURE);
    EXPECT_EQ(broken.status, 1) << broken.output;
    EXPECT_NE(broken.output.find("Language: en - missing file: /a.xml\n"), std::string::npos) << broken.output;
    // The line breaks on both sides make this match the whole line and not a longer key that
    // begins alike.
    EXPECT_NE(broken.output.find("\nextra K12\n"), std::string::npos) << broken.output;
}

} // namespace
