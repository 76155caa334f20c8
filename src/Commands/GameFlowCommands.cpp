/*
 * Passes console lines on to the game, the logic, the widget root and the loading screen, which
 * hold the state these commands change. FlagWord and Word serve the handlers that read arguments;
 * the others ignore their words. Two handlers can take the game out of the map editor, and they
 * first ask whether it may be left, so that unsaved changes are not dropped unasked.
 */
#include "Commands/GameFlowCommands.h"

#include "CGame.h"
#include "Commands/EditorLeaving.h"
#include "Console/CConsole.h"
#include "GUI/CLoadingScreen.h"
#include "GUI/CRoot.h"
#include "Logic/CLogic.h"

#include <optional>

namespace {

// "true" or "1", "false" or "0", exactly; nothing for another word or none.
std::optional<bool> FlagWord(unsigned long count, const std::vector<std::wstring>& words)
{
    if (count < 2 || words.size() < 2)
        return std::nullopt;
    if (words[1] == L"true" || words[1] == L"1")
        return true;
    if (words[1] == L"false" || words[1] == L"0")
        return false;
    return std::nullopt;
}

// The pointer belongs to the words or to the fallback, so it must be used while those live, as the
// Printf calls here do.
const wchar_t* Word(const std::vector<std::wstring>& words, const wchar_t* fallback)
{
    return words.empty() ? fallback : words[0].c_str();
}

} // namespace

void CommandPause(unsigned long, const std::vector<std::wstring>&)
{
    CGame::GetSingleton()->SetPaused(true);
}

void CommandUnpause(unsigned long, const std::vector<std::wstring>&)
{
    CGame::GetSingleton()->SetPaused(false);
}

void CommandFreeze(unsigned long, const std::vector<std::wstring>&)
{
    CGame::GetSingleton()->SetFrozen(true);
}

void CommandUnfreeze(unsigned long, const std::vector<std::wstring>&)
{
    // What else holds the input (a cutscene, a dialog, an open window) keeps holding it.
    CGame::GetSingleton()->SetFrozen(false);
}

void CommandSetLogicState(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    console->Printf(L"deprecated, prosze nie uzywac");
    if (count < 2 || words.size() < 2) {
        console->Printf(L"usage: %ls <statename>", Word(words, L"set-logic-state"));
        return;
    }
    // Another state than the editor's, set over the editor, leaves it: the editor is left first (asking first).
    if (EditorLeaving::Leaves(words) && !EditorLeaving::LeaveFirst(words))
        return;
    CLogic::GetSingleton()->SetState(words[1]);
}

void CommandClearLogic(unsigned long, const std::vector<std::wstring>&)
{
    CLogic::GetSingleton()->Clear();
}

void CommandExitToMainMenu(unsigned long, const std::vector<std::wstring>&)
{
    // From the editor with unsaved changes, its question comes first.
    CLogic* logic = CLogic::GetSingleton();
    // The same action is given twice: as the callback for a later "leave", and directly below for
    // when nothing has to be asked. Changing one means changing the other.
    if (logic->MayLeaveEditor([logic] { logic->ExitToMainMenu(); }))
        logic->ExitToMainMenu();
}

void CommandGuiShowMenu(unsigned long count, const std::vector<std::wstring>& words)
{
    if (count < 2 || words.size() < 2) {
        CConsole::GetSingleton()->Printf(L"usage: %ls menu-name", Word(words, L"gui-show-menu"));
        return;
    }
    CLogic::GetSingleton()->GetMenuScreens()->Show(words[1]);
}

void CommandShowGui(unsigned long, const std::vector<std::wstring>&)
{
    GUI::CRoot::GetSingleton();
}

void CommandShowCursor(unsigned long count, const std::vector<std::wstring>& words)
{
    const std::optional<bool> show = FlagWord(count, words);
    // Tests whether a flag was read at all, not whether it is false: "show-cursor 0" passes this
    // check and hides the cursor through *show, while "show-cursor yes" gets the usage line.
    if (!show) {
        CConsole::GetSingleton()->Printf(L"usage: show-cursor true(1)/false(0)");
        return;
    }
    GUI::CRoot::GetSingleton()->ShowCursor(*show);
}

void CommandShowLoadingScreen(unsigned long count, const std::vector<std::wstring>& words)
{
    const std::optional<bool> show = FlagWord(count, words);
    if (!show) {
        CConsole::GetSingleton()->Printf(L"usage: show-loadingscreen true(1)/false(0)");
        return;
    }
    // Show and Hide are static calls, so this handler does not go through the widget root as
    // CommandShowCursor does.
    if (*show)
        GUI::CLoadingScreen::Show();
    else
        GUI::CLoadingScreen::Hide();
}
