#include "Map/WorldPrint.h"

#include "Platform/EngineProviders.h"
#include "Platform/IConsoleOutput.h"
#include "Utils/TextFormat.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace Map {

namespace {
void Print(const std::wstring& text)
{
    // A program that links the world without the game has no console: the line goes to the error stream.
    if (SEngineProviders::ms.mConsole)
        IConsoleOutput::Get().Print(text);
    else
        fprintf(stderr, "%ls\n", text.c_str());
}
} // namespace

void WorldPrintf(const wchar_t* format, ...)
{
    if (!format || !*format)
        return;
    va_list args;
    va_start(args, format);
    const std::wstring text = TextFormat::PrintedText(format, args);
    va_end(args);
    Print(text);
}

} // namespace Map
