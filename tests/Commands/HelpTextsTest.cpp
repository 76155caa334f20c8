// Every registered console command has its help text in every language of data/locale.

#include "TestSupport.h"

#include "Audio/CAudioManager.h"
#include "Commands/CCommands.h"
#include "GUI/Localization/CLocale.h"
#include "GUI/Localization/CLocalizator.h"
#include "Logic/CLogic.h"
#include "Rendering/CCamera.h"
#include "Utils/StringUtils.h"

#include <boost/filesystem.hpp>
#include <set>

namespace {

namespace fs = boost::filesystem;

// The files of one language as the game loads them: the shared files of data/locale, then the language's tree.
void LoadLanguage(CLocale& locale, const std::string& language)
{
    for (fs::directory_iterator it("data/locale"), end; it != end; ++it)
        if (fs::is_regular_file(it->path()))
            locale.Load(it->path().string());
    for (fs::recursive_directory_iterator it("data/locale/" + language), end; it != end; ++it)
        if (fs::is_regular_file(it->path()))
            locale.Load(it->path().string());
}

TEST(HelpTextsTest, EveryRegisteredCommandHasItsHelpInEveryLanguage)
{
    TestSupport::HeadlessGame();
    // Everything that registers a table at a normal start, and the effects commands that a script adds.
    CCommands* commands = CCommands::GetSingleton();
    CCamera::GetSingleton();
    CLogic::GetSingleton();
    Audio::CAudioManager::GetSingleton();
    commands->ParseCommand(L"add-effect-commands");

    std::vector<std::string> languages;
    for (fs::directory_iterator it("data/locale"), end; it != end; ++it)
        if (fs::is_directory(it->path()))
            languages.push_back(it->path().filename().string());
    ASSERT_GE(languages.size(), 2u);

    std::set<std::wstring> seen;
    for (const CCommands::SCommandPair& command : commands->mCommands) {
        ASSERT_NE(command.mHelpKey, nullptr) << command.mName;
        const std::string key = command.mHelpKey;
        ASSERT_EQ(key.rfind('$', 0), 0u) << key;
        // The same command registered twice ("add-effect-commands" run again) needs nothing more.
        if (!seen.insert(command.mName).second)
            continue;
        for (const std::string& language : languages) {
            CLocale locale;
            LoadLanguage(locale, language);
            EXPECT_NE(locale.GetText(StringUtils::GetStringHash(key.substr(1))), CLocalizator::notFound)
                << language << ": no help text " << key << " for " << StringUtils::ConvertToString(command.mName);
        }
    }
    // The camera, displayable, effects and archive tables are all there.
    for (const wchar_t* name :
         {L"trail-physical", L"set-displayable-animation-rewind-to", L"msg", L"vfs-add", L"play-music"})
        EXPECT_EQ(seen.count(name), 1u) << StringUtils::ConvertToString(name);
}

} // namespace
