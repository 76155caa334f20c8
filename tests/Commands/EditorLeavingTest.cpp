// Which console lines and scripts the map editor must be left for first: a line that makes a player or leaves the
// game flow's state, itself or in any script a script runs, however the scripts nest or run each other; and a line
// put back together from its words runs as typed.

#include "Commands/CCommands.h"
#include "Commands/EditorLeaving.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

TEST(EditorLeavingTest, ScriptsThatStartPlayOrLeaveAreFoundHoweverTheyNest)
{
    const std::map<std::wstring, std::string> scripts = {
        {L"mode", "# a game mode\nexec setup\n[\ndelay 1\nexec players\n]\n"},
        {L"setup", "clear-physicals\nunload-map\n"},
        {L"players", "new-player 0\n"},
        {L"loop", "exec other\n"},
        {L"other", "exec loop\necho round\n"},
        {L"editor-state", "set-logic-state editor\nload-map meadow-a.xml\n"},
    };
    const auto read = [&](const std::wstring& name, std::string& text) {
        const auto found = scripts.find(name);
        if (found == scripts.end())
            return false;
        text = found->second;
        return true;
    };
    const struct
    {
        const char* mText;
        bool mLeaves;
    } cases[] = {
        // Nested twice, the player made in a block that runs later still counts.
        {"exec mode", true},
        {"  new-player 1\r", true},
        {"start-new-game new-game-tutorial", true},
        {"exit-to-main-menu", true},
        {"quit", true},
        {"set-logic-state playing", true},
        // Clearing the world, the editor's own state, loading maps and a script that runs itself start no play.
        {"exec setup\nexec missing", false},
        {"exec editor-state", false},
        {"exec loop", false},
        {"# new-player 0\necho new-player", false},
        {"set-logic-state", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorLeaving::ScriptLeaves(c.mText, read), c.mLeaves) << c.mText;
}

TEST(EditorLeavingTest, WordsJoinedRunAsTheLineWasTyped)
{
    for (const wchar_t* line : {L"exec new-game", L"exec \"/home/a user/game.save\"", L"echo \"\" x"}) {
        const std::vector<std::wstring> words = CCommands::Tokenize(line);
        EXPECT_EQ(CCommands::Tokenize(EditorLeaving::JoinWords(words)), words);
    }
}

} // namespace
