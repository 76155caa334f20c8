/*
 * Loads locale files into one lazily created CLocale and answers lookups for texts, fonts, sizes
 * and padding from it. LoadLanguage lists directories in name order and passes each file found to
 * Load, which creates the locale if needed. String keys are hashed first and passed to the
 * overload taking the hash, which reads the locale or returns a fallback while none exists.
 * Localize decides by the first character whether a data text is a key or literal.
 */
#include "GUI/Localization/CLocalizator.h"

#include "Utils/DataFiles.h"
#include "Utils/KeyStrings.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <vector>

namespace {

// LoadLanguage appends the language name directly, so this must end in a slash.
const char* const LOCALE_DIRECTORY = DataFiles::LOCALE_FOLDER;
// Version-control litter that the locale walks skip.
const char* const SKIPPED_NAME = ".svn";
// Data texts name a locale key with this prefix.
constexpr char KEY_PREFIX = '$';

// The entries of a directory in name order, each as (path, is a directory); empty when it cannot be listed.
std::vector<std::pair<std::string, bool>> ListDirectory(const std::string& directory)
{
    namespace fs = boost::filesystem;
    std::vector<std::pair<std::string, bool>> entries;
    boost::system::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name == SKIPPED_NAME)
            continue;
        // Adds a slash only where one is missing: "data/locale/" with "en" gives "data/locale/en",
        // whose entry "ui" becomes "data/locale/en/ui".
        std::string path = directory;
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += name;
        entries.emplace_back(path, fs::is_directory(it->path(), error));
        error.clear();
    }
    // Directory iteration order is unspecified; sorting keeps the load order, and so which file
    // overrides another, the same everywhere.
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

const std::wstring CLocalizator::notFound = L"???";
const std::wstring CLocalizator::emptyString;
const std::string CLocalizator::emptyFont;

void CLocalizator::Load(const std::string& path)
{
    // Getters take a null locale to mean nothing was loaded, so after the first call they ask the
    // locale, whatever became of the file.
    if (!mLocale)
        mLocale = new CLocale;
    mLocale->Load(path);
}

void CLocalizator::LoadLanguage(const std::string& lang)
{
    for (const auto& [path, isDirectory] : ListDirectory(LOCALE_DIRECTORY))
        if (!isDirectory)
            Load(path);
    // A directory's own files load before its subdirectories.
    std::vector<std::string> stack{LOCALE_DIRECTORY + lang};
    // The last directory pushed is walked first: with subdirectories "a" and "b", all of "b" loads
    // before "a".
    while (!stack.empty()) {
        // A copy, because pop_back destroys the element.
        const std::string directory = stack.back();
        stack.pop_back();
        for (const auto& [path, isDirectory] : ListDirectory(directory)) {
            if (isDirectory)
                stack.push_back(path);
            else
                Load(path);
        }
    }
}

const std::wstring& CLocalizator::GetText(const char* key)
{
    // A null key is looked up as the empty string, as in the other overloads taking a key.
    return GetText(StringUtils::GetStringHash(key ? key : ""));
}

const std::wstring& CLocalizator::GetText(std::uint64_t hash)
{
    return mLocale ? mLocale->GetText(hash) : emptyString;
}

SLocalizedText CLocalizator::Get(const char* key)
{
    return Get(StringUtils::GetStringHash(key ? key : ""));
}

SLocalizedText CLocalizator::Get(std::uint64_t hash)
{
    return mLocale ? mLocale->Get(hash) : SLocalizedText();
}

const std::string& CLocalizator::GetFont(GUI::localFontType kind)
{
    return mLocale ? mLocale->GetFont(kind) : emptyFont;
}

float CLocalizator::GetFontSize(const char* key)
{
    return GetFontSize(StringUtils::GetStringHash(key ? key : ""));
}

float CLocalizator::GetFontSize(std::uint64_t hash)
{
    // Pairs with the pixel unit that GetFontSizeType falls back to.
    return mLocale ? mLocale->GetFontSize(hash) : SLocalizedText::DEFAULT_SIZE;
}

GUI::guiUnit CLocalizator::GetFontSizeType(const char* key)
{
    return GetFontSizeType(StringUtils::GetStringHash(key ? key : ""));
}

GUI::guiUnit CLocalizator::GetFontSizeType(std::uint64_t hash)
{
    return mLocale ? mLocale->GetFontSizeType(hash) : GUI::UNIT_PIXEL;
}

STextPadding CLocalizator::GetPadding(const char* key)
{
    return GetPadding(StringUtils::GetStringHash(key ? key : ""));
}

STextPadding CLocalizator::GetPadding(std::uint64_t hash)
{
    return mLocale ? mLocale->GetPadding(hash) : STextPadding();
}

std::wstring CLocalizator::Localize(const std::string& text)
{
    // "$MENU_RETURN" looks up "MENU_RETURN"; a '$' further in is ordinary text.
    if (!text.empty() && text[0] == KEY_PREFIX)
        return GetText(StringUtils::GetStringHash(text.substr(1)));
    return StringUtils::ReinterpretFromUTF8(text);
}

std::wstring CLocalizator::Localize(const std::wstring& text)
{
    // The key is narrowed first because hashes are taken of narrow strings.
    if (!text.empty() && text[0] == static_cast<wchar_t>(KEY_PREFIX))
        return GetText(StringUtils::GetStringHash(StringUtils::ConvertToString(text.substr(1))));
    return text;
}
