// The accessors of the loop's, the settings' and the console's interfaces: the loop and the settings are what the
// game's providers make (IEngineProviders), the loop a loop without a window while one is installed; the console
// is the one installed, else the error stream.

#include "Platform/EngineProviders.h"

#include "Platform/CHeadlessLoop.h"
#include "Platform/IConsoleOutput.h"
#include "Platform/IEngineSettings.h"
#include "Platform/IGameControl.h"
#include "Platform/IGameLoop.h"
#include "Utils/CInstalled.h"
#include "Utils/Check.h"

#include <cstdio>

namespace {

IEngineProviders* gProviders = nullptr;

// Where a program without a console prints: the error stream, which nobody sees over the game.
class CErrorStreamOutput final : public IConsoleOutput
{
public:
    void Print(const std::wstring& text) override { fprintf(stderr, "%ls\n", text.c_str()); }
    // The error stream holds the cause of such a line already.
    void Show(const std::wstring&) override {}
    bool GetVisible() const override { return false; }
};

CErrorStreamOutput gErrorStream;
constinit CInstalled<IConsoleOutput> gConsole(gErrorStream);

} // namespace

IEngineProviders& IEngineProviders::Get()
{
    BRANNOC_CHECK(gProviders && "the game installs its providers as the program starts");
    return *gProviders;
}

IEngineProviders* IEngineProviders::Install(IEngineProviders* providers)
{
    IEngineProviders* replaced = gProviders;
    gProviders = providers;
    return replaced;
}

IGameLoop& IGameLoop::Get()
{
    if (CHeadlessLoop::msInstalled)
        return *CHeadlessLoop::msInstalled;
    return IEngineProviders::Get().GameLoop();
}

IGameControl& IGameControl::Get()
{
    return IEngineProviders::Get().GameControl();
}

const IEngineSettings& IEngineSettings::Get()
{
    return IEngineProviders::Get().Settings();
}

IConsoleOutput& IConsoleOutput::Get()
{
    return gConsole.Get();
}

IConsoleOutput* IConsoleOutput::Install(IConsoleOutput* console)
{
    return gConsole.Install(console);
}
