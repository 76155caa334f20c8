/*
 * Holds the interpreter that console effects reach through Get, starting with one that answers
 * false, so callers get an object even before Install.
 */
#include "Logic/Effects/IEffectConsole.h"

#include "Utils/CInstalled.h"

namespace {

class CNoConsole final : public IEffectConsole
{
public:
    bool RunConsoleLines(const std::vector<std::wstring>&, const Variables&) override { return false; }
};

CNoConsole gNone;
constinit CInstalled<IEffectConsole> gInstalled(gNone);

} // namespace

IEffectConsole& IEffectConsole::Get()
{
    return gInstalled.Get();
}

void IEffectConsole::Install(IEffectConsole* console)
{
    gInstalled.Install(console);
}
