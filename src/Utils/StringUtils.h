#pragma once
// String utilities of the whole program: the 64-bit string hash that keys resources, archive entries and locale
// texts (stored on disk, so exact to the bit), the set of displayable characters with the table that turns the
// game's UTF-8 texts into wide characters (both read from "data/unicode-cheatsheet.xml" by the game object at
// start-up), and small helpers for trimming, splitting, upper case, codes and number formatting. Free functions;
// the only state is the two tables below, filled once and then read by fonts, the console and text loaders.

#include <cstdint>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace StringUtils {

// One row of the UTF-8 table: a two-byte sequence and the character it stands for.
struct STranslator
{
    signed char mFirst;
    signed char mSecond;
    std::int32_t mCode;
    // The third byte of a three-byte letter (typographic quotes, dashes); 0 for the two-byte letters.
    signed char mThird = 0;
};

// The characters the game can draw and the console accepts: printable ASCII, then the cheat sheet's letters.
extern std::wstring ValidChars;
// The cheat sheet's rows in file order; empty until InitializeValidChars.
extern std::vector<STranslator> translators;

// The hash of the string's bytes (SuperFastHash carried out in 64-bit arithmetic). The empty string hashes to 0.
std::uint64_t GetStringHash(const std::string& text);

// Loads the table of displayable characters from "data/unicode-cheatsheet.xml" (the mod's copy first).
void InitializeValidChars();

// Every two- or three-byte sequence listed in the cheat sheet becomes its character; any other byte becomes one
// character of its signed value, so stray high bytes give negative codes that no font draws.
std::wstring ReinterpretFromUTF8(std::string text);

// Each byte as the character of the same code (0 to 255): names and words of data files, which are ASCII.
std::wstring WidenBytes(const std::string& text);
// The reverse: each character's low byte.
std::string NarrowBytes(const std::wstring& text);

// Without leading and trailing spaces, tabs, line feeds and carriage returns.
std::string TrimWhiteSpaces(const std::string& text);
std::wstring TrimWhiteSpacesW(const std::wstring& text);

// Pieces between separators; a separator right at the start of a piece belongs to that piece, and a trailing
// separator leaves an empty last piece. The empty text is one empty piece.
std::vector<std::string> Tokenize(const std::string& text, char separator);

// Pieces between separators into out (cleared first); a separator that would start a piece belongs to it, and
// no empty piece is ever produced.
void Exclude(const std::string& text, char separator, std::vector<std::string>& out);

// Pieces between separators, empty ones kept: an array of exactly (separators + 1) strings that the caller frees
// with delete[]. The count goes to *count when count is not null.
std::wstring* WSplit(const std::wstring& text, wchar_t separator, int* count);

// The text after the first occurrence of key, trimmed: all of it when words is 0, otherwise up to the end of the
// given number of white-space-separated words. Empty when the key does not occur.
std::string ExtractParam(const std::string& text, const std::string& key, int words);

// Only the letters a to z change; every other byte, including UTF-8 bytes, is copied as it is.
std::string ToUpper(const std::string& text);

// The number written in the alphabet's digits, least significant first, on exactly length characters.
std::string GenerateCode(const std::vector<char>& alphabet, int length, int number);

// One byte per character: the low 8 bits of each code.
std::string ConvertToString(std::wstring text);

// Appends one character as UTF-8. A stray byte of undecoded text (a code from -128 to -1) goes back as the byte
// it was. False, nothing appended, for a code that is no Unicode character (a surrogate, above 0x10FFFF, below
// -128).
bool AppendUTF8(std::string& out, wchar_t c);

// A file name typed as a wide word, encoded as UTF-8 (ASCII stays as it is). False, name untouched, when the
// word holds a character no file name can hold: a NUL (it would cut the path short), a code that is no Unicode
// character, or a stray byte of undecoded text (a negative code).
bool ToFileName(const std::wstring& word, std::string& name);

// A plain name of a data script: 1 to 64 ASCII letters, digits, "-" and "_"; no folder, no blank, no dot.
bool IsPlainName(const std::wstring& name);

// Wide text as UTF-8; a character that is no Unicode character becomes "?".
std::string ToUTF8(const std::wstring& text);

// Default stream formatting in the classic locale: the texts are written to files and scripts.
template <typename T> std::string ToString(const T& value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

template <typename T> std::wstring ToWString(T value)
{
    std::wostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// The one reader of numbers in console words and other texts. Like the C library's scanning it skips leading
// white space and reads the longest prefix that forms a decimal number, ignoring what follows ("1.5e" reads 1.5,
// "1e" 1, "7px" 7). It refuses (false, value untouched) only a text that does not begin with a number, and for
// floating point also infinities, NaN and values too large for the type. An integer beyond its type's range
// reads as the nearest value the type holds; a negative number read as unsigned reads as 0.
bool ReadNumber(const std::wstring& text, float& value);
bool ReadNumber(const std::wstring& text, double& value);
bool ReadNumber(const std::wstring& text, int& value);
bool ReadNumber(const std::wstring& text, unsigned int& value);
bool ReadNumber(const std::wstring& text, long long& value);

// The number at the start of the text; a value-initialised T when there is none.
template <typename T> T Parse(const std::wstring& text)
{
    T value{};
    return ReadNumber(text, value) ? value : T{};
}

// As Parse, with the fallback when the text does not start with a number.
template <typename T> T Parse(const std::wstring& text, T fallback)
{
    T value = fallback;
    return ReadNumber(text, value) ? value : fallback;
}

// The text made safe inside an XML attribute value (between double quotes) or element text: "&", "<", ">",
// double and single quotes become entities, a zero byte the reference "&#x0;"; everything else is kept byte for
// byte.
std::string EscapeXml(const std::string& text);

// Free text (a note of the notepad) as one quoted word of a console line, in UTF-8: "%", the double quote, the
// backslash and every control character become "%" and two hex digits, so that no character of the text can end
// the word or the line.
std::string EscapeLineText(const std::wstring& text);
// The reverse, on a word the line's tokenizer gave back. False, text untouched, when a "%" is not followed by two
// hex digits.
bool UnescapeLineText(const std::wstring& word, std::wstring& text);

} // namespace StringUtils
