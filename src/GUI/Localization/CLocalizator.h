#pragma once
// Every text the game shows to the player comes through here: texts looked up by key in the loaded locale files,
// the font file of each font kind, and the turning of data texts into display texts ("$KEY" names a locale key,
// anything else is literal UTF-8). A singleton built on first use; the options load the locale files into it at
// start-up, one Load per file; the menus, screens, HUD, dialogs and the console ask it for texts and fonts.

#include "GUI/Localization/CLocale.h"
#include "Utils/TextFormat.h"
#include "Utils/CSingleton.h"
#include "Utils/KeyStrings.h"

#include <cstdint>
#include <string>

class CLocalizator : public CSingleton<CLocalizator>, public KeyStrings::ITextSource
{
public:
    // The answer for a key that no loaded file defines.
    static const std::wstring notFound;
    // Text and font answers while no locale is loaded.
    static const std::wstring emptyString;
    static const std::string emptyFont;

    // The texts of the key names (the descriptions of bindable actions), once the composition root has made this
    // their source.
    std::wstring LocalText(const std::string& key) override { return GetText(key.c_str()); }

    // Merges one locale file into the locale, creating it on the first call.
    void Load(const std::string& path);
    // Loads a language the way the options do: the plain files of "data/locale/", then every file under
    // "data/locale/" + lang, so the language's texts override the common ones.
    void LoadLanguage(const std::string& lang);

    // The texts stay valid until a later load replaces their entry; callers copy them.
    const std::wstring& GetText(const char* key);
    const std::wstring& GetText(std::uint64_t hash);

    // The key's text used as a format for the given values. The text comes from data, so only conversions that
    // fit the values passed are honoured; anything else stays as plain text.
    template <typename... Args> std::wstring GetTextf(const char* key, const Args&... args)
    {
        const std::wstring& text = GetText(key);
        if (text.empty())
            return std::wstring();
        return TextFormat::Format(text, {TextFormat::SArgument(args)...});
    }

    SLocalizedText Get(const char* key);
    SLocalizedText Get(std::uint64_t hash);
    const std::string& GetFont(GUI::localFontType kind);
    float GetFontSize(const char* key);
    float GetFontSize(std::uint64_t hash);
    GUI::guiUnit GetFontSizeType(const char* key);
    GUI::guiUnit GetFontSizeType(std::uint64_t hash);
    STextPadding GetPadding(const char* key);
    STextPadding GetPadding(std::uint64_t hash);

    // "$KEY" gives the key's text; any other text is decoded from UTF-8.
    std::wstring Localize(const std::string& text);
    // "$KEY" gives the key's text; any other text comes back unchanged.
    std::wstring Localize(const std::wstring& text);

    // Null until the first Load; lives until the program ends.
    CLocale* mLocale = nullptr;
};
