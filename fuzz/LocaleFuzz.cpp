// Fuzz target of the locale reader: the bytes are a locale file, merged as the options merge each file of a
// language, and each text it defines is then looked up and used as the format of a message with values of every
// kind, since mods replace these texts. The locale is dropped before the next input.

#include "FuzzSupport.h"
#include "GUI/Localization/CLocalizator.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    CLocalizator* localizator = CLocalizator::GetSingleton();
    localizator->Load(FuzzSupport::WriteInput("data/locale/en/input.xml", data, size));

    if (CLocale* locale = localizator->mLocale) {
        for (const auto& [hash, entry] : locale->mTexts) {
            localizator->GetText(hash);
            localizator->Get(hash);
            localizator->GetFontSize(hash);
            localizator->GetFontSizeType(hash);
            localizator->GetPadding(hash);
            TextFormat::Format(entry.mText, {42, -7LL, 3u, 2.5, 1e300, L"wide", "narrow", std::string("x")});
            TextFormat::Format(entry.mText, {});
        }
        for (const GUI::localFontType kind : {GUI::FONT_MENU, GUI::FONT_DIALOG, GUI::FONT_MESSAGE, GUI::FONT_CONSOLE})
            localizator->GetFont(kind);
    }
    localizator->Localize(std::string("$GAME_TITLE"));
    localizator->Localize(std::string(reinterpret_cast<const char*>(data), size));
    localizator->Localize(FuzzSupport::Widen(std::string(reinterpret_cast<const char*>(data), size)));

    delete localizator->mLocale;
    localizator->mLocale = nullptr;
    return 0;
}
