#include "Logic/Effects/IEffectConsole.h"

namespace {

class CNoConsole final : public IEffectConsole
{
public:
    bool RunConsoleLines(const std::vector<std::wstring>&, const Variables&) override { return false; }
};

IEffectConsole* gInstalled = nullptr;

} // namespace

IEffectConsole& IEffectConsole::Get()
{
    static CNoConsole none;
    return gInstalled ? *gInstalled : none;
}

void IEffectConsole::Install(IEffectConsole* console)
{
    gInstalled = console;
}
