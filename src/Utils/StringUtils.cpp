/*
 * Converts text between bytes, wide characters and UTF-8, and also cuts, parses, hashes and
 * escapes it. InitializeValidChars fills two shared globals, and ReinterpretFromUTF8 reads one of
 * them, translators, on each call; until that table is loaded it translates no letters. Bytes it
 * cannot translate become negative wide characters, which AppendUTF8 and ConvertToString turn back
 * into the same bytes. The number readers all go through NumberPrefix, so they accept text that
 * merely begins with a number. Functions that report failure by returning false leave their output
 * argument as it was.
 */
#include "Utils/StringUtils.h"

#include "Utils/CXml.h"

#include <bitset>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <limits>
#include <locale.h>

namespace StringUtils {

namespace {

// Printable ASCII in code order, except that the space stands between Z and '['.
std::wstring AsciiValidChars()
{
    std::wstring chars;
    for (wchar_t c = L'!'; c <= L'Z'; ++c)
        chars.push_back(c);
    // The space lands at index 58, after the 58 characters from '!' to 'Z'; the 36 from '[' to '~'
    // bring the list to 95.
    chars.push_back(L' ');
    for (wchar_t c = L'['; c <= L'~'; ++c)
        chars.push_back(c);
    return chars;
}

constexpr const char* CHEAT_SHEET_PATH = "data/unicode-cheatsheet.xml";

// The final term the hash adds to the mixed value.
constexpr std::uint64_t HASH_FINAL_OFFSET = 0x10000000;

// Low byte first whatever the machine's byte order: the bytes 0x34 0x12 give 0x1234.
inline std::uint64_t Pair(const unsigned char* b)
{
    return static_cast<std::uint64_t>(b[0]) + 256 * static_cast<std::uint64_t>(b[1]);
}

// A tail byte counts as signed: bytes from 0x80 subtract. Sign extension to 64 bits through the signed type.
inline std::uint64_t Signed(unsigned char b)
{
    // The byte 0xFF becomes 64 one bits, so adding it takes 1 away.
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(b)));
}

bool IsWhite(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

template <typename S> S Trim(const S& text)
{
    size_t first = 0;
    while (first < text.size() && IsWhite(static_cast<wchar_t>(text[first])))
        ++first;
    size_t last = text.size();
    // Stopping at first keeps the length from going below zero when the text is all white space;
    // the result is then empty.
    while (last > first && IsWhite(static_cast<wchar_t>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

// The longest prefix of text (after white space) that forms a decimal number, as ASCII; empty when none.
// Integers take a sign and digits; floating point also a fraction and an exponent, the exponent only when
// digits follow its letter and sign.
std::string NumberPrefix(const std::wstring& text, bool floating)
{
    size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    // Checks the bounds itself, so callers may ask about a position past the end.
    auto isDigit = [&text](size_t at) { return at < text.size() && text[at] >= L'0' && text[at] <= L'9'; };
    std::string number;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        number.push_back(static_cast<char>(text[i++]));
    size_t digits = 0;
    for (; isDigit(i); ++i, ++digits)
        number.push_back(static_cast<char>(text[i]));
    // The point needs a digit on at least one side: "5." and ".5" are numbers, a lone "." is not.
    if (floating && i < text.size() && text[i] == L'.' && (digits > 0 || isDigit(i + 1))) {
        number.push_back('.');
        for (++i; isDigit(i); ++i, ++digits)
            number.push_back(static_cast<char>(text[i]));
    }
    // A sign or point without digits is no number, and the empty result tells the callers so.
    if (digits == 0)
        return std::string();
    if (floating && i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        size_t at = i + 1;
        if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
            ++at;
        // Looks past the letter and sign before taking them: "2e+3x" gives "2e+3", but "2e+" gives
        // just "2".
        if (isDigit(at)) {
            number.append(text.begin() + static_cast<std::ptrdiff_t>(i),
                          text.begin() + static_cast<std::ptrdiff_t>(at));
            for (i = at; isDigit(i); ++i)
                number.push_back(static_cast<char>(text[i]));
        }
    }
    return number;
}

// Reads a decimal prefix in the classic locale, whatever the program's locale says about the decimal point.
bool ReadFloating(const std::wstring& text, double& value)
{
    const std::string number = NumberPrefix(text, true);
    if (number.empty())
        return false;
    // Made once, on the first call, and kept for the rest of the program.
    static const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    const double read = strtod_l(number.c_str(), nullptr, classic);
    // A number too large for a double, such as "1e999", reads as infinity and is refused rather
    // than clamped.
    if (!std::isfinite(read))
        return false;
    value = read;
    return true;
}

// Fails only when there are no digits; a number out of range is clamped. For an int "3000000000"
// gives 2147483647, for an unsigned int "-5" gives 0, and "3.7" gives 3, since the prefix ends at
// the point.
template <typename T> bool ReadInteger(const std::wstring& text, T& value)
{
    const std::string number = NumberPrefix(text, false);
    if (number.empty())
        return false;
    const long long read = std::strtoll(number.c_str(), nullptr, 10);
    // strtoll clamps to its own range on overflow; clamp again to the type's.
    if (read < static_cast<long long>(std::numeric_limits<T>::min()))
        value = std::numeric_limits<T>::min();
    else if (static_cast<unsigned long long>(read) > static_cast<unsigned long long>(std::numeric_limits<T>::max()) &&
             read > 0)
        value = std::numeric_limits<T>::max();
    else
        value = static_cast<T>(read);
    return true;
}

} // namespace

// Holds the ASCII characters from the start; InitializeValidChars appends the letters of the cheat
// sheet.
std::wstring ValidChars = AsciiValidChars();
std::vector<STranslator> translators;

// All the arithmetic is unsigned and wraps at 64 bits. The right shifts bring high bits back down,
// so a narrower type, another shift or another order of steps would give different hashes.
std::uint64_t GetStringHash(const std::string& text)
{
    const size_t n = text.size();
    if (n == 0)
        return 0;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text.data());
    // Starting from the length makes it part of the hash. An empty text has already returned 0,
    // without the final offset.
    std::uint64_t h = n;

    // Takes four bytes at a time as two pairs. Eleven bytes make two rounds and leave b at a tail
    // of three.
    for (size_t groups = n / 4; groups > 0; --groups, b += 4) {
        h += Pair(b);
        const std::uint64_t t = (Pair(b + 2) << 11) ^ h;
        h = (h << 16) ^ t;
        h += h >> 11;
    }

    switch (n % 4) {
    case 3:
        h += Pair(b);
        h ^= h << 16;
        // The odd third byte goes in sign-extended, so one from 0x80 up also flips the high bits
        // of h.
        h ^= Signed(b[2]) << 18;
        h += h >> 11;
        break;
    case 2:
        h += Pair(b);
        h ^= h << 11;
        h += h >> 17;
        break;
    case 1:
        h += Signed(b[0]);
        h ^= h << 10;
        h += h >> 1;
        break;
    default:
        break;
    }

    h ^= h << 3;
    h += h >> 5;
    h ^= h << 4;
    h += h >> 17;
    h ^= h << 25;
    return h + HASH_FINAL_OFFSET + (h >> 6);
}

void InitializeValidChars()
{
    // Built afresh so that a second call cannot list a letter twice.
    ValidChars = AsciiValidChars();
    translators.clear();

    CXml xml(CHEAT_SHEET_PATH, "root");
    for (CXml::Node* letter = xml.GetChild(nullptr, "letter"); letter; letter = xml.GetSibl(letter, "letter")) {
        const std::string utf8 = xml.GetString(letter, "");
        const int code = xml.GetInt(letter, "code", 0);
        STranslator row;
        // The bytes are kept signed because ReinterpretFromUTF8 compares them signed: the bytes C3
        // A9 are stored as -61 and -87. A byte the letter lacks is stored as 0, and a third byte
        // of 0 marks a two-byte row.
        row.mFirst = utf8.size() > 0 ? static_cast<signed char>(utf8[0]) : 0;
        row.mSecond = utf8.size() > 1 ? static_cast<signed char>(utf8[1]) : 0;
        row.mCode = code;
        row.mThird = utf8.size() > 2 ? static_cast<signed char>(utf8[2]) : 0;
        translators.push_back(row);
        ValidChars.push_back(static_cast<wchar_t>(code));
    }
}

// Goes through unsigned char so that byte 0xE9 becomes character 0xE9 and not a negative one,
// unlike the untranslated bytes of ReinterpretFromUTF8.
std::wstring WidenBytes(const std::string& text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (const char c : text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}

// Undoes WidenBytes exactly. Characters above 0xFF lose their high bits: 0x141 becomes 0x41, the
// letter A.
std::string NarrowBytes(const std::wstring& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (const wchar_t c : text)
        narrow.push_back(static_cast<char>(static_cast<unsigned long>(c) & 0xFF));
    return narrow;
}

std::wstring ReinterpretFromUTF8(std::string text)
{
    const size_t n = text.size();
    std::wstring out;
    out.reserve(n);
    // Most bytes of a text start no row of the table (plain ASCII): only those that do are looked up. The mask is
    // made at each call, as the table may be changed between calls.
    std::bitset<256> starts;
    for (const STranslator& row : translators)
        starts.set(static_cast<unsigned char>(row.mFirst));
    size_t i = 0;
    while (i < n) {
        bool translated = false;
        // A row needs at least two bytes of text, so the last byte is never looked up.
        if (i + 1 < n && starts.test(static_cast<unsigned char>(text[i]))) {
            const signed char first = static_cast<signed char>(text[i]);
            const signed char second = static_cast<signed char>(text[i + 1]);
            const signed char third = i + 2 < n ? static_cast<signed char>(text[i + 2]) : 0;
            for (const STranslator& row : translators) {
                // The first matching row in table order wins. A two-byte row matches whatever byte
                // comes next.
                if (row.mFirst == first && row.mSecond == second && (row.mThird == 0 || row.mThird == third)) {
                    out.push_back(static_cast<wchar_t>(row.mCode));
                    i += row.mThird == 0 ? 2 : 3;
                    translated = true;
                    break;
                }
            }
        }
        if (!translated) {
            // The byte is sign-extended, so 0xE9 becomes -23 and stays distinct from a translated
            // letter with code 0xE9.
            out.push_back(static_cast<wchar_t>(static_cast<signed char>(text[i])));
            ++i;
        }
    }
    return out;
}

std::string TrimWhiteSpaces(const std::string& text)
{
    return Trim(text);
}

std::wstring TrimWhiteSpacesW(const std::wstring& text)
{
    return Trim(text);
}

// The result has at least one piece, and an empty text gives one empty piece. With a comma as
// separator, "a,,b" gives "a" and ",b", and "a," gives "a" and an empty piece.
std::vector<std::string> Tokenize(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        // Searching from start + 1 lets a separator at the start of a piece belong to it.
        const size_t found = text.find(separator, start + 1);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, found - start));
        start = found + 1;
    }
}

void Exclude(const std::string& text, char separator, std::vector<std::string>& out)
{
    out.clear();
    std::string piece;
    for (const char c : text) {
        // A separator met while the piece is empty becomes its first character, so no empty piece
        // is stored: "a,,b" gives "a" and ",b", and "a," gives only "a".
        if (c == separator && !piece.empty()) {
            out.push_back(piece);
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    if (!piece.empty())
        out.push_back(piece);
}

// The caller owns the returned array and must free it with delete[]. Unlike Tokenize it keeps
// every empty piece: "a||b" split at '|' gives three, the middle one empty.
std::wstring* WSplit(const std::wstring& text, wchar_t separator, int* count)
{
    // One more than the number of separators, so index below cannot pass the end of the array and
    // an empty text still gets one piece.
    int pieces = 1;
    for (const wchar_t c : text)
        if (c == separator)
            ++pieces;
    std::wstring* result = new std::wstring[pieces];
    int index = 0;
    for (const wchar_t c : text) {
        if (c == separator)
            ++index;
        else
            result[index].push_back(c);
    }
    if (count)
        *count = pieces;
    return result;
}

std::string ExtractParam(const std::string& text, const std::string& key, int words)
{
    // Finds the first occurrence of the key, even inside a longer word.
    const size_t found = text.find(key);
    if (found == std::string::npos)
        return std::string();
    const size_t from = found + key.size();
    if (words <= 0)
        return TrimWhiteSpaces(text.substr(from));

    // Moves i past the wanted number of words, or to the end when there are fewer. With key
    // "name:" and two words, "name: big red fox" gives "big red"; white space between the words is
    // kept.
    size_t i = from;
    for (int word = 0; word < words; ++word) {
        while (i < text.size() && IsWhite(static_cast<unsigned char>(text[i])))
            ++i;
        if (i == text.size())
            break;
        while (i < text.size() && !IsWhite(static_cast<unsigned char>(text[i])))
            ++i;
    }
    return TrimWhiteSpaces(text.substr(from, i - from));
}

std::string ToUpper(const std::string& text)
{
    std::string upper = text;
    // Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 letters pass
    // unchanged.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string GenerateCode(const std::vector<char>& alphabet, int length, int number)
{
    if (alphabet.empty() || length <= 0)
        return std::string();
    const std::uint64_t base = alphabet.size();
    // Numbers are never negative; unsigned keeps a stray one from indexing before the alphabet.
    std::uint64_t rest = static_cast<unsigned int>(number);
    std::string code;
    code.reserve(static_cast<size_t>(length));
    // Writes number in base alphabet.size(), lowest digit first and padded with the first letter.
    // With letters A, B, C and length 3, number 5 gives "CBA". Numbers from 27 up repeat earlier
    // codes, as the higher digits are dropped.
    for (int i = 0; i < length; ++i) {
        code.push_back(alphabet[rest % base]);
        rest /= base;
    }
    return code;
}

// Keeps the low byte of each character, which restores a byte that ReinterpretFromUTF8 left
// untranslated: -23 becomes 0xE9 again.
std::string ConvertToString(std::wstring text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (const wchar_t c : text)
        narrow.push_back(static_cast<char>(static_cast<std::uint32_t>(c) & 0xFF));
    return narrow;
}

bool AppendUTF8(std::string& out, wchar_t c)
{
    const long code = static_cast<long>(c);
    const auto byte = [](long v) { return static_cast<char>(static_cast<unsigned char>(v & 0xFF)); };
    // Values from -128 to -1 are sign-extended raw bytes and go out as the single byte they came
    // from, not as an encoded character.
    if (code < 0) {
        if (code < -128)
            return false;
        out.push_back(byte(code));
    } else if (code < 0x80) {
        out.push_back(byte(code));
    } else if (code < 0x800) {
        // The top five bits go in the first byte and the low six in the second: 0xE9 becomes C3
        // A9.
        out.push_back(byte(0xC0 | (code >> 6)));
        out.push_back(byte(0x80 | (code & 0x3F)));
    } else if (code >= 0xD800 && code <= 0xDFFF) {
        // Surrogates are halves of UTF-16 pairs and have no encoding in UTF-8.
        return false;
    } else if (code < 0x10000) {
        out.push_back(byte(0xE0 | (code >> 12)));
        out.push_back(byte(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(byte(0x80 | (code & 0x3F)));
    } else if (code <= 0x10FFFF) {
        out.push_back(byte(0xF0 | (code >> 18)));
        out.push_back(byte(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(byte(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(byte(0x80 | (code & 0x3F)));
    } else {
        return false;
    }
    return true;
}

bool IsPlainName(const std::wstring& name)
{
    constexpr size_t LONGEST = 64;
    if (name.empty() || name.size() > LONGEST)
        return false;
    // Compares ranges instead of asking the locale, so accented letters fail, as do dots, slashes
    // and spaces.
    for (wchar_t c : name)
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
              c == L'_'))
            return false;
    return true;
}

std::string ToUTF8(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        if (!AppendUTF8(out, c))
            out += '?';
    return out;
}

// Stricter than ToUTF8: a zero, a raw negative byte or a character without an encoding fails the
// whole word instead of becoming '?'. An empty word succeeds with an empty name.
bool ToFileName(const std::wstring& word, std::string& name)
{
    std::string encoded;
    encoded.reserve(word.size());
    for (const wchar_t c : word)
        if (c <= 0 || !AppendUTF8(encoded, c))
            return false;
    name = encoded;
    return true;
}

bool ReadNumber(const std::wstring& text, double& value)
{
    return ReadFloating(text, value);
}

bool ReadNumber(const std::wstring& text, float& value)
{
    double read = 0.;
    // A value such as 1e39 fits a double but no float, and converting it would be undefined, so it
    // fails here; the integer readers clamp instead.
    if (!ReadFloating(text, read) || std::fabs(read) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    value = static_cast<float>(read);
    return true;
}

bool ReadNumber(const std::wstring& text, int& value)
{
    return ReadInteger(text, value);
}

bool ReadNumber(const std::wstring& text, unsigned int& value)
{
    return ReadInteger(text, value);
}

bool ReadNumber(const std::wstring& text, long long& value)
{
    return ReadInteger(text, value);
}

std::string EscapeXml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Works byte by byte, which leaves UTF-8 letters whole, as their bytes are all 0x80 or above.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '\0':
            // A reference, which reads back as the zero it stands for: the byte itself would end the file for the
            // reader, and the whole file would no longer read.
            out += "&#x0;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string EscapeLineText(const std::wstring& text)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
        // The percent sign is escaped too, or UnescapeLineText could not tell it from the start of
        // an escape. A newline becomes "%0A"; spaces stay as they are. Negative raw bytes are kept
        // out of this branch and go to AppendUTF8.
        if (c == L'%' || c == L'"' || c == L'\\' || (c >= 0 && c < 0x20) || c == 0x7F) {
            out += '%';
            out += HEX[(c >> 4) & 0xF];
            out += HEX[c & 0xF];
        } else if (!AppendUTF8(out, c)) {
            out += '?';
        }
    }
    return out;
}

bool UnescapeLineText(const std::wstring& word, std::wstring& text)
{
    auto digit = [](wchar_t c) {
        if (c >= L'0' && c <= L'9')
            return int(c - L'0');
        if (c >= L'A' && c <= L'F')
            return int(c - L'A' + 10);
        if (c >= L'a' && c <= L'f')
            return int(c - L'a' + 10);
        return -1;
    };
    std::wstring out;
    out.reserve(word.size());
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != L'%') {
            out += word[i];
            continue;
        }
        // An escape cut short by the end of the word, such as "%2", fails the whole word.
        if (i + 2 >= word.size())
            return false;
        const int h = digit(word[i + 1]);
        const int l = digit(word[i + 2]);
        if (h < 0 || l < 0)
            return false;
        out += static_cast<wchar_t>(h * 16 + l);
        // Skips the two digits; the loop's own step skips the percent sign.
        i += 2;
    }
    // Assigned only after the whole word has been read, so word and text may be the same string.
    text = out;
    return true;
}

} // namespace StringUtils
