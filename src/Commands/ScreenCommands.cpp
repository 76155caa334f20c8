/*
 * Checks the words of the two screen commands and passes them on: a path to the cutscene player,
 * or the dialogs of an NPC found by its id to OpenDialog. RegisterScreenCommands hooks the dialogs
 * and notes first, then hands the table to the interpreter.
 */
#include "Commands/ScreenCommands.h"

#include "Console/CConsole.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "GameScreenWorld.h"
#include "Logic/CNPC.h"
#include "Logic/CPhysicalManager.h"

namespace {

const CCommands::SCommandPair ScreenCommands[] = {
    {L"play-cutscene", "$MAN_PLAY_CUTSCENE", CommandPlayCutscene, CCommands::PLACE_DATA},
    {L"start-dialog", "$MAN_START_DIALOG", CommandStartDialog, CCommands::PLACE_DATA},
    {nullptr, nullptr, nullptr},
};

} // namespace

void RegisterScreenCommands()
{
    HookDialogsAndNotes();
    CCommands::GetSingleton()->RegisterCommands(ScreenCommands);
}

void CommandPlayCutscene(unsigned long count, const std::vector<std::wstring>& words)
{
    if (count < 2 || words.size() < 2) {
        CConsole::GetSingleton()->Printf(L"usage: %ls cutscene-path",
                                         words.empty() ? L"play-cutscene" : words[0].c_str());
        return;
    }
    std::string path;
    // Keeps the low byte of each character, so a path whose characters all lie from 0 to 255
    // arrives unchanged.
    for (wchar_t c : words[1])
        path += static_cast<char>(c & 0xFF);
    GUI::CCutscenePlayer::GetSingleton()->PlayCutscene(path);
}

void CommandStartDialog(unsigned long count, const std::vector<std::wstring>& words)
{
    if (count < 2 || words.size() < 2) {
        CConsole::GetSingleton()->Print(L"Usage: start-dialog npc-id");
        return;
    }
    CPhysical* physical = CPhysicalManager::GetSingleton()->GetPhysicalById(words[1]);
    // dynamic_cast turns a null pointer into null, so the one test below covers both an unknown id
    // and an object of another class.
    CNPC* npc = dynamic_cast<CNPC*>(physical);
    if (!npc) {
        CConsole::GetSingleton()->Printf(L"%ls doesn't exist, or it is not a NPC", words[1].c_str());
        return;
    }
    OpenDialog(npc->mDialogs);
}
