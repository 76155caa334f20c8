#include "Commands/EditorLeaving.h"

#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "Editor/CEditor.h"
#include "GUI/Localization/CLocalizator.h"
#include "Logic/CLogic.h"
#include "Map/CMap.h"
#include "Map/MapFiles.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/StringUtils.h"

#include <set>

namespace EditorLeaving {

namespace {

// Looks through one script's lines; seen holds the scripts already looked through.
bool TextLeaves(const std::string& text, const std::function<bool(const std::wstring&, std::string&)>& read, int depth,
                std::set<std::wstring>& seen)
{
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::vector<std::wstring> words = CCommands::Tokenize(
            StringUtils::TrimWhiteSpacesW(StringUtils::ReinterpretFromUTF8(text.substr(start, end - start))));
        start = end + 1;
        if (Leaves(words))
            return true;
        if (words.size() < 2 || words[0] != L"exec" || depth + 1 >= MAX_SCRIPT_DEPTH || !seen.insert(words[1]).second)
            continue;
        std::string nested;
        if (read(words[1], nested) && TextLeaves(nested, read, depth + 1, seen))
            return true;
    }
    return false;
}

} // namespace

bool EditorOpen()
{
    const CEditor* editor = CEditor::msSingleton;
    return editor && editor->IsActive();
}

bool Leaves(const std::vector<std::wstring>& words)
{
    if (words.empty())
        return false;
    const std::wstring& command = words[0];
    // A player is what play is made of: the game modes and the saved games make theirs first.
    if (command == L"new-player" || command == L"start-new-game" || command == L"exit-to-main-menu" ||
        command == L"quit")
        return true;
    return command == L"set-logic-state" && words.size() >= 2 && words[1] != L"editor";
}

bool ScriptLeaves(const std::string& text, const std::function<bool(const std::wstring&, std::string&)>& read)
{
    std::set<std::wstring> seen;
    return TextLeaves(text, read, 0, seen);
}

std::wstring JoinWords(const std::vector<std::wstring>& words)
{
    std::wstring line;
    for (const std::wstring& word : words) {
        if (!line.empty())
            line += L' ';
        const bool quoted = word.empty() || word.find(L' ') != std::wstring::npos;
        line += quoted ? L"\"" + word + L"\"" : word;
    }
    return line;
}

bool LeaveFirst(const std::vector<std::wstring>& words)
{
    if (!EditorOpen())
        return true;
    CLogic* logic = CLogic::GetSingleton();
    const std::wstring line = JoinWords(words);
    // Left as by the editor's "Main menu" button; the line then runs as it would typed at the main menu.
    const auto leave = [logic, line] {
        logic->ExitToMainMenu();
        CCommands::GetSingleton()->ParseCommand(line);
    };
    if (!logic->MayLeaveEditor(leave))
        return false;
    logic->ExitToMainMenu();
    return true;
}

bool MayReadMap(const std::string& file)
{
    if (!EditorOpen())
        return true;
    // The map manager knows a map by its normalised name: "./rnd1.xml" is the map read as "rnd1.xml".
    const Map::CMap* kept = System::Resource::CResourceManager::GetSingleton()->GetMap(
        StringUtils::GetStringHash(Map::MapFiles::NormalisedMapFile(file)));
    if (!kept || !kept->HasUnsavedChanges() || !kept->FileChangedSinceRead())
        return true;
    CConsole::GetSingleton()->Print(
        CLocalizator::GetSingleton()->GetTextf("EDITOR_MAP_WRITTEN_ANEW", StringUtils::WidenBytes(file)));
    return false;
}

} // namespace EditorLeaving
