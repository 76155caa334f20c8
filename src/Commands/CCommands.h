#pragma once
// The console command interpreter: runs one console line synchronously in its caller; command tables are
// registered by the subsystems that own them.

#include "IFrameListener.h"
#include "Utils/CSingleton.h"

#include <map>
#include <string>
#include <vector>

class CCommands : public CSingleton<CCommands>, public IFrameListener
{
public:
    typedef void (*CommandHandler)(size_t argc, const std::vector<std::wstring>& argv);

    // One console command; a table of them ends with an entry whose name is null.
    struct SCommandPair
    {
        const wchar_t* name;
        const char* helpKey;
        CommandHandler handler;
    };

    CCommands();

    void RegisterCommands(const SCommandPair* table);

    // Runs one console line synchronously; returns false when no command ran.
    bool ParseCommand(const std::wstring& line);
    bool ParseCommand(const std::wstring& line, const std::map<std::wstring, std::wstring>& variables);

    void FrameStarted(float secondsPassed) override;
    bool FramesDuringPause(EPauseVariant) override { return true; }

    std::vector<SCommandPair> mCommands;
};
