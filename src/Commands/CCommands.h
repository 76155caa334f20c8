#pragma once
// The console command interpreter. Everything that drives the game by text comes through here: lines typed at
// the console, every line of a script run by "exec" (start-up, game modes, saved games, the bestiary), quest
// nodes, boss fights, items and effects. A line runs synchronously in its caller, except lines recorded between
// "[" and "]": they form a command block that runs later, over frames, in this object's frame step and may wait
// with "delay". The command tables and their handlers belong to the subsystems that register them.
//
// A singleton built on first use (the console builds it, through ICommandInterpreter::Get); it registers itself as
// a frame listener of CGame.

#include "Console/ICommandInterpreter.h"
#include "IGameCommands.h"
#include "Logic/Effects/IEffectConsole.h"
#include "Platform/IFrameListener.h"
#include "Utils/CSingleton.h"

#include <map>
#include <string>
#include <vector>

class CCommands : public CSingleton<CCommands>,
                  public IFrameListener,
                  public ICommandInterpreter,
                  public IEffectConsole,
                  public IGameCommands
{
public:
    // Takes the word count (the command word included) and the words of the line.
    typedef void (*CommandHandler)(unsigned long count, const std::vector<std::wstring>& words);

    // One console command. A static table of them ends with an entry whose name is null.
    struct SCommandPair
    {
        const wchar_t* mName;
        // The locale key of the help text: "$MAN_" and the command word in upper case, "-" turned into "_".
        const char* mHelpKey;
        CommandHandler mHandler;
        // The places besides the console whose own lines may run the command (bits of EPlace): what the writers
        // of saved games and of the bestiary emit, and what a map or a quest of the game needs of data, nothing
        // more. A command left at 0 is refused in all of them until someone decides it belongs there.
        unsigned mPlaces = 0;
    };

    // A recorded block of lines, run over frames.
    class CCommandBlock
    {
    public:
        std::vector<std::wstring> mLines;
        // The place each recorded line came from (bits of EPlace), which it still runs as.
        std::vector<unsigned> mPlaces;
        float mDelay = 0.f;
        unsigned mNextLine = 0;
        std::map<std::wstring, std::wstring> mVariables;
    };

    typedef std::map<std::wstring, std::wstring> Variables;

    CCommands();
    ~CCommands() override;

    // The interpreter as the layers below know it, made on first use: what each program's start hands the
    // composition root (GameServices::InstallInterfaces), which sits below the commands.
    static ICommandInterpreter& MakeInterpreter() { return *GetSingleton(); }

    void RegisterCommand(const wchar_t* name, const char* helpKey, CommandHandler handler, unsigned places = 0);
    // Appends a table's entries up to the first entry with a null name.
    void RegisterCommands(const SCommandPair* table);

    // Runs one console line.
    void ParseCommand(const std::wstring& line);
    // The console's view of the interpreter.
    void RunLine(const std::wstring& line) override { ParseCommand(line); }
    void RunLineFrom(const std::wstring& line, EScriptPlace place) override;
    void RunScript(const std::wstring& name, const std::string& text, EScriptPlace place) override;
    void RunDataLines(const std::vector<std::wstring>& lines) override { RunDataLines(lines, Variables()); }
    // The lines of one piece of data (a console effect's, with its variables), each run as data may.
    void RunDataLines(const std::vector<std::wstring>& lines, const Variables& variables);
    // A console effect's lines (IEffectConsole): its data lines with its variables.
    bool RunConsoleLines(const std::vector<std::wstring>& lines, const Variables& variables) override;
    // The tables of the world's logic (IGameCommands), after the general, map and camera tables.
    void RegisterWorldCommands() override;
    std::vector<std::wstring> GetCommandNames() const override;
    // Runs one console line, replacing every word equal to a variable name by its value.
    void ParseCommand(const std::wstring& line, const Variables& variables);
    // The common path; block is the running block the line comes from, or null. A line of a place other than
    // PLACE_ANY runs only what that place allows (IsAllowedIn, after the variables are put in).
    void ParseCommandFromBlock(const std::wstring& line, CCommandBlock* block, const Variables& variables,
                               unsigned place = PLACE_ANY);

    void DoCommand(unsigned long count, const std::vector<std::wstring>& words);

    // Replaces whole words equal to a variable name; the results are not scanned again.
    static void InsertEnvironmentVariables(std::vector<std::wstring>& words, const Variables& variables);

    // --- Where lines may run ---
    // A saved game and the bestiary file are outside input: their own lines may run only the commands marked for
    // that place ("exec" only with a plain script name of "data/console"); any other line is refused with a
    // message. What those commands run in turn (the scripts of "data/console") is the game's own and runs
    // unrestricted.
    // Data files (maps, templates, abilities, quests, dialogs), the game's and a mod's alike, run their lines
    // under PLACE_DATA: the commands of play that a map or a story needs, never one that writes a file, quits,
    // changes the options or runs a script of its choosing ("exec" finds only the scripts of "data/console").
    // A line may not escape its place through a block: each recorded line runs as the place it came from.
    // The places are the interpreter interface's (PLACE_ANY, PLACE_SAVE, PLACE_BESTIARY).
    using EPlace = EScriptPlace;
    // The places a command may run in besides the console (bits of EPlace), as its table row says; 0 for a
    // command nobody registered.
    static unsigned GetCommandPlaces(const std::wstring& name);
    // Whether a line of a file of that place may run; a refused line is reported on the console when asked.
    static bool IsAllowedIn(const std::vector<std::wstring>& words, unsigned place, bool report = true);
    // The place the next script of "exec" comes from; "exec" takes it (and clears it) when it starts.
    unsigned mNextScriptPlace = PLACE_ANY;
    // Set while a line of such a file runs "exec": the script is looked up in "data/console" only, never as a
    // file of the working directory. "exec" takes it (and clears it) when it starts.
    bool mNextScriptFromDataOnly = false;

    // Splits a trimmed line into words at spaces; a word opened by a double quote runs to the next one.
    static std::vector<std::wstring> Tokenize(const std::wstring& line);

    // True while lines are recorded into a block instead of run.
    bool IsRecording() const { return mRecordingBlock != nullptr; }
    // Ends the recording as a "]" at the outer level would, queueing the block; used when a script ends with
    // its block still open, so that later lines from other sources are run again.
    void CloseRecording(const Variables& variables);

    void FrameStarted(float secondsPassed) override;
    bool FramesDuringPause(EPauseVariant) override { return true; }

    // The handlers of the interpreter's own commands.
    static void CommandHelp(unsigned long count, const std::vector<std::wstring>& words);
    static void CommandDelay(unsigned long count, const std::vector<std::wstring>& words);

    // In registration order; the console reads it for its command list and completion.
    std::vector<SCommandPair> mCommands;
    // The queue of blocks being run; it owns them.
    std::vector<CCommandBlock*> mRunningBlocks;
    // The block being recorded, or null.
    CCommandBlock* mRecordingBlock = nullptr;
    // "[" lines not yet closed.
    int mBlockDepth = 0;
};
