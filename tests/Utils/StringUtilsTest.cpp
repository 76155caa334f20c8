/*
 * Checks the text helpers: hashing, the table of displayable characters, UTF-8 conversion,
 * trimming, splitting, parameter lookup and number conversion. Most tests are tables of input and
 * expected output. The character tests share global state: InitializeValidChars fills translators
 * and ValidChars from a cheat sheet, looked up in the mod directory or relative to the working
 * directory, and ReinterpretFromUTF8 reads translators. Tests that change the mod directory or the
 * working directory therefore put it back.
 */
#include "CGameOptions.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <boost/filesystem.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace StringUtils;

// Expected values computed independently from the written algorithm; lengths 0 to 9 cover every tail rule,
// with bytes of 0x80 and above in each tail position.
TEST(StringUtilsTest, HashMatchesTheStoredValuesBitForBit)
{
    // The values must not change: archives store the hash of a member's name rather than the name
    // in their table, so a different result would no longer find members of existing archives.
    const struct
    {
        std::string text;
        std::uint64_t hash;
    } cases[] = {
        {"", 0},
        {"a", 630359823656834ULL},
        {"\xff", 0x10000000ULL},
        {"\x80", 732719726539716ULL},
        {"ab", 271104491911908676ULL},
        {"\xc4\x85", 337824017274671747ULL},
        {"abc", 8505073013945489594ULL},
        {"ab\xff", 229484191093852245ULL},
        {"ab\x80", 437235214800672384ULL},
        {"abcd", 8776070417024998283ULL},
        {"abcde", 4430296314727238742ULL},
        {"\xff\xfe\xfd\xfc\x80", 9247338518333998983ULL},
        {"abcdef", 7523074785381829909ULL},
        {"abcdefg", 11469835009573171348ULL},
        {"abcdefgh", 3958203878996564660ULL},
        {"abcdefgh\xc3", 7329974421998341799ULL},
        {"data/GUI/font-menu.ttf", 16668828584618083310ULL},
        {"Abc", 8496507077212248266ULL},
        {" abc", 8664818199806548893ULL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetStringHash(c.text), c.hash) << "text of " << c.text.size() << " bytes: " << c.text;
}

TEST(StringUtilsTest, HashCountsEveryByteIncludingZeros)
{
    // The explicit length is needed because a string built from a plain literal ends at the first
    // zero byte.
    EXPECT_NE(GetStringHash(std::string("a\0b", 3)), GetStringHash("a"));
    EXPECT_NE(GetStringHash(std::string("\0", 1)), GetStringHash(""));
}

TEST(StringUtilsTest, ValidCharsStartAsPrintableAsciiWithTheSpaceAfterZ)
{
    // Printable ASCII runs from 0x20 to 0x7E, which is 95 characters. The space is moved from the
    // front to behind Z, so '!' has index 0, Z 57, the space 58 and '[' 59. This looks at the
    // table before any letters have been appended.
    ASSERT_EQ(ValidChars.size(), 95u);
    EXPECT_EQ(ValidChars.front(), L'!');
    EXPECT_EQ(ValidChars.find(L' '), ValidChars.find(L'Z') + 1);
    EXPECT_EQ(ValidChars[ValidChars.find(L' ') + 1], L'[');
    EXPECT_EQ(ValidChars.back(), L'~');
}

TEST(StringUtilsTest, CheatSheetAddsPolishAndGermanLetters)
{
    InitializeValidChars();
    ASSERT_FALSE(translators.empty());
    // Each translator entry appends one character behind the 95 ASCII ones.
    EXPECT_EQ(ValidChars.size(), 95u + translators.size());
    for (const wchar_t c : std::wstring(L"ąćęłńóśźżĄĆĘŁŃÓŚŹŻäöüßÄÖÜ"))
        EXPECT_NE(ValidChars.find(c), std::wstring::npos) << static_cast<int>(c);
    EXPECT_EQ(ReinterpretFromUTF8("Zażółć gęślą jaźń"), L"Zażółć gęślą jaźń");
    EXPECT_EQ(ReinterpretFromUTF8("Größe"), L"Größe");
    // The Polish texts' quotes are three bytes long.
    EXPECT_EQ(ReinterpretFromUTF8("regionu \xe2\x80\x9emeadow\xe2\x80\x9d."), L"regionu \u201emeadow\u201d.");
    for (const wchar_t c : std::wstring(L"\u201e\u201d"))
        EXPECT_NE(ValidChars.find(c), std::wstring::npos) << static_cast<int>(c);

    // A second call rebuilds the tables instead of listing every letter twice.
    const size_t size = ValidChars.size();
    InitializeValidChars();
    EXPECT_EQ(ValidChars.size(), size);
}

TEST(StringUtilsTest, CheatSheetFromTheModDirectory)
{
    TestSupport::Cleaner();
    // The slash at the end matters because the directory is put directly in front of the file
    // name.
    const std::string mod = TestSupport::MakeTempDir() + "/";
    // Two-byte letter, a letter without a code, and a three-byte letter.
    TestSupport::WriteFile(mod + "data/unicode-cheatsheet.xml",
                           "<root><letter code=\"261\">\xc4\x85</letter><other/><letter>\xc3\x9f</letter>"
                           "<letter code=\"8364\">\xe2\x82\xac</letter></root>");
    CGameOptions::mModDir = mod;
    InitializeValidChars();
    // The unrelated element is skipped, but the letter without a code still counts. It gets code 0
    // and takes its place in ValidChars as a zero character, so entry i of translators stays at
    // index 95 + i.
    ASSERT_EQ(translators.size(), 3u);
    EXPECT_EQ(translators[1].mCode, 0);
    EXPECT_EQ(ValidChars.substr(95), std::wstring(L"\u0105") + L'\0' + L"\u20ac");
    // The long letter is read whole; cut short at the end of the text, or with another third byte, its bytes pass on
    // one by one, as negative codes.
    EXPECT_EQ(ReinterpretFromUTF8("\xe2\x82\xac!"), L"\u20ac!");
    // Bytes of 0x80 and above pass on as signed values: 0xE2 is 226 - 256 = -30, 0x82 is -126 and
    // 0xAD is -83.
    EXPECT_EQ(ReinterpretFromUTF8("!\xe2\x82"),
              std::wstring(L"!") + static_cast<wchar_t>(-30) + static_cast<wchar_t>(-126));
    EXPECT_EQ(ReinterpretFromUTF8("\xe2\x82\xad"),
              (std::wstring{static_cast<wchar_t>(-30), static_cast<wchar_t>(-126), static_cast<wchar_t>(-83)}));
    // The setting is global, so later tests would look for their files in the deleted directory.
    CGameOptions::mModDir.clear();
    boost::filesystem::remove_all(mod);
}

TEST(StringUtilsTest, MissingCheatSheetLeavesPlainAscii)
{
    const std::string home = TestSupport::MakeTempDir();
    // The cheat sheet's path is relative, so an empty working directory makes it missing.
    ASSERT_EQ(chdir(home.c_str()), 0);
    testing::internal::CaptureStderr();
    InitializeValidChars();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR while reading file data/unicode-cheatsheet.xml: cannot open file data/unicode-cheatsheet.xml\n");
    // The tables are emptied even when reading fails, so letters from an earlier load don't
    // linger.
    EXPECT_TRUE(translators.empty());
    EXPECT_EQ(ValidChars.size(), 95u);
    EXPECT_EQ(ReinterpretFromUTF8("ok"), L"ok");
    // Back to the source tree before the directory is deleted, because other tests read the
    // shipped data by relative path.
    ASSERT_EQ(chdir(BRANNOC_SOURCE_DIR), 0);
    boost::filesystem::remove_all(home);
}

TEST(StringUtilsTest, ReinterpretFromUTF8AtTheEdgesOfTheText)
{
    // The table is set by hand, so the test does not depend on a file. Bytes are stored signed:
    // 0xC4 is -60 and 0x85 is -123.
    translators = {{static_cast<signed char>(0xC4), static_cast<signed char>(0x85), 0x105}};
    EXPECT_EQ(ReinterpretFromUTF8("ab\xc4\x85"), L"ab\u0105");
    // A listed first byte as the very last byte stays a single negative character.
    EXPECT_EQ(ReinterpretFromUTF8("ab\xc4"), std::wstring(L"ab") + static_cast<wchar_t>(-60));
    EXPECT_EQ(ReinterpretFromUTF8("\xc4\x85\xc4\x85"), L"\u0105\u0105");
    EXPECT_EQ(ReinterpretFromUTF8(""), L"");
    translators.clear();
    // With no table every byte passes on alone.
    const std::wstring bytes = {static_cast<wchar_t>(-60), static_cast<wchar_t>(-123)};
    EXPECT_EQ(ReinterpretFromUTF8("\xc4\x85"), bytes);
}

TEST(StringUtilsTest, TrimWhiteSpaces)
{
    // Space, tab, carriage return and line feed are cut from both ends. Inner spaces stay, and so
    // does a vertical tab.
    const struct
    {
        std::string in, out;
    } cases[] = {
        {" \t\r\n \n", ""}, {" a b ", "a b"}, {"", ""}, {"a", "a"}, {"\ta\n", "a"}, {"\va\v", "\va\v"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimWhiteSpaces(c.in), c.out) << '"' << c.in << '"';
        EXPECT_EQ(TrimWhiteSpacesW(std::wstring(c.in.begin(), c.in.end())), std::wstring(c.out.begin(), c.out.end()));
    }
}

TEST(StringUtilsTest, TokenizeAndExcludeTreatSeparatorsDifferently)
{
    using V = std::vector<std::string>;
    // A separator at the very start of a piece counts as text. In "a,,b" the first comma ends "a",
    // and the rest, ",b", begins with a comma that stays in the piece. The two functions differ
    // when nothing is left after a separator: Tokenize adds an empty last piece, Exclude drops it.
    const struct
    {
        std::string in;
        V tokenized, excluded;
    } cases[] = {
        {"a,b", {"a", "b"}, {"a", "b"}},
        {"a,,b", {"a", ",b"}, {"a", ",b"}},
        {",a", {",a"}, {",a"}},
        {"a,", {"a", ""}, {"a"}},
        {"a,,", {"a", ","}, {"a", ","}},
        {"", {""}, {}},
        {",", {","}, {","}},
        {"abc", {"abc"}, {"abc"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tokenize(c.in, ','), c.tokenized) << '"' << c.in << '"';
        // The old content shows that Exclude replaces the output vector and does not append to it.
        V out = {"stale"};
        Exclude(c.in, ',', out);
        EXPECT_EQ(out, c.excluded) << '"' << c.in << '"';
    }
}

TEST(StringUtilsTest, WSplitKeepsEmptyPieces)
{
    const struct
    {
        std::wstring in;
        std::vector<std::wstring> pieces;
    } cases[] = {
        {L"a\nb", {L"a", L"b"}}, {L"a\n\nb", {L"a", L"", L"b"}}, {L"", {L""}},
        {L"\n", {L"", L""}},     {L"line", {L"line"}},
    };
    for (const auto& c : cases) {
        // Starts at a value no split can give, so a count that was never written is noticed.
        int count = -1;
        // The caller owns the returned array and has to free it with delete[]. There is one more
        // piece than there are separators, so even empty text gives one piece.
        std::unique_ptr<std::wstring[]> pieces(WSplit(c.in, L'\n', &count));
        ASSERT_EQ(count, static_cast<int>(c.pieces.size()));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(pieces[i], c.pieces[i]);
    }
    // The count is optional: a null pointer is accepted.
    delete[] WSplit(L"a\nb", L'\n', nullptr);
}

TEST(StringUtilsTest, ExtractParam)
{
    // A word count of 0 takes everything after the key, and so does one larger than the number of
    // words present. Spaces before the first word are skipped, but those between words are kept.
    // The first occurrence of the key wins, and a missing key gives empty text.
    const struct
    {
        std::string text, key;
        int words;
        std::string out;
    } cases[] = {
        {"size= 10 20 30", "size=", 0, "10 20 30"},
        {"size= 10 20 30", "size=", 1, "10"},
        {"size=   10    20 30", "size=", 2, "10    20"},
        {"size=10 20", "size=", 5, "10 20"},
        {"size=10", "width=", 0, ""},
        {"a=1 b=2 a=3", "a=", 1, "1"},
        {"key", "key", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractParam(c.text, c.key, c.words), c.out) << c.text << " / " << c.key << " / " << c.words;
}

TEST(StringUtilsTest, ToUpperTouchesOnlyAsciiLetters)
{
    EXPECT_EQ(ToUpper("abc XYZ 09_z"), "ABC XYZ 09_Z");
    // Bytes above 0x7F stay as they are, so letters encoded in UTF-8 are not torn apart.
    EXPECT_EQ(ToUpper("\xc4\x85\xe0\xff"), "\xc4\x85\xe0\xff");
}

TEST(StringUtilsTest, GenerateCode)
{
    std::vector<char> letters;
    for (char c = 'a'; c <= 'z'; ++c)
        letters.push_back(c);
    // The code is the number written in base 26 with the lowest digit first: 27 is 1 + 1 * 26, so
    // "bb", while 26 is 0 + 1 * 26, so "ab". Digits beyond the length are lost, so 676 = 26 * 26
    // wraps to "aa" at length 2 but gives "aab" at length 3. A length of 0 or less gives empty
    // text.
    const struct
    {
        int length, number;
        std::string code;
    } cases[] = {
        {2, 0, "aa"},   {2, 1, "ba"},    {2, 26, "ab"}, {2, 27, "bb"}, {2, 676, "aa"},
        {2, 675, "zz"}, {3, 676, "aab"}, {0, 5, ""},    {-1, 5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GenerateCode(letters, c.length, c.number), c.code) << c.length << " " << c.number;
    // An empty alphabet has no base to divide by and gives empty text.
    std::vector<char> none;
    EXPECT_EQ(GenerateCode(none, 2, 1), "");
}

TEST(StringUtilsTest, NumberConversions)
{
    // Narrowing keeps the low byte of each character: 0x105 becomes 0x05.
    EXPECT_EQ(ConvertToString(L"ab\u0105"), "ab\x05");
    EXPECT_EQ(ToString<int>(-42), "-42");
    EXPECT_EQ(ToString<unsigned long>(18446744073709551615UL), "18446744073709551615");
    EXPECT_EQ(ToString<float>(0.5f), "0.5");
    // Floats are written with six significant digits, so large values switch to exponent form and
    // 1234.5678 is rounded to 1234.57.
    EXPECT_EQ(ToString<float>(1000000.f), "1e+06");
    EXPECT_EQ(ToString<float>(1234.5678f), "1234.57");
    EXPECT_EQ(ToWString<int>(1234567), L"1234567");
    EXPECT_EQ(Parse<unsigned int>(L"  17xyz"), 17u);
    EXPECT_EQ(Parse<unsigned int>(L"x"), 0u);
    EXPECT_EQ(Parse<int>(L"-3"), -3);
    EXPECT_FLOAT_EQ(Parse<float>(L"2.5"), 2.5f);
}

TEST(StringUtilsTest, NumbersReadTheLongestNumberPrefixOfAWord)
{
    // An exponent without digits is left out, so "1e+" reads as 1, and "0x10" stops after its 0.
    // Words such as inf and nan are refused, and so is a number too large for the type.
    const struct
    {
        const wchar_t* word;
        bool read;
        double value;
    } floats[] = {
        {L"1.5e", true, 1.5}, {L"1e", true, 1.},         {L"1e+", true, 1.},     {L"2e3x", true, 2000.},
        {L"-.5", true, -0.5}, {L" \t+7.px", true, 7.},   {L"1.5e-1", true, .15}, {L"0x10", true, 0.},
        {L"3,5", true, 3.},   {L".", false, 0.},         {L"-", false, 0.},      {L"e5", false, 0.},
        {L"inf", false, 0.},  {L"-infinity", false, 0.}, {L"nan", false, 0.},    {L"1e999", false, 0.},
        {L"", false, 0.},     {L"x1", false, 0.},
    };
    for (const auto& c : floats) {
        // The odd start value shows that a refused word leaves the variable untouched. Parse
        // returns its fallback instead, here -1.
        float value = -42.f;
        EXPECT_EQ(ReadNumber(c.word, value), c.read) << c.word;
        EXPECT_FLOAT_EQ(value, c.read ? static_cast<float>(c.value) : -42.f) << c.word;
        EXPECT_FLOAT_EQ(Parse<float>(c.word, -1.f), c.read ? static_cast<float>(c.value) : -1.f) << c.word;
    }
    // Beyond float but within double.
    float big = 0.f;
    EXPECT_FALSE(ReadNumber(L"1e300", big));
    double wide = 0.;
    EXPECT_TRUE(ReadNumber(L"1e300", wide));

    // Integers stop at the first character that is no digit, so "1e3" is 1 and "12.9" is 12.
    // Unlike floats, values out of range are not refused but held at the type's limit.
    const struct
    {
        const wchar_t* word;
        bool read;
        long long value;
    } integers[] = {
        {L"12.9", true, 12},
        {L"1e3", true, 1},
        {L" -8x", true, -8},
        {L"+4", true, 4},
        {L"99999999999", true, 2147483647},
        {L"-99999999999", true, -2147483648LL},
        {L"- 1", false, 0},
        {L"abc", false, 0},
    };
    for (const auto& c : integers) {
        int value = 5;
        EXPECT_EQ(ReadNumber(c.word, value), c.read) << c.word;
        EXPECT_EQ(value, c.read ? c.value : 5) << c.word;
    }
    // A negative number becomes 0 for an unsigned type and does not wrap round to a huge value.
    EXPECT_EQ(Parse<unsigned int>(L"-3"), 0u);
    EXPECT_EQ(Parse<unsigned int>(L"5000000000"), 4294967295u);
}
