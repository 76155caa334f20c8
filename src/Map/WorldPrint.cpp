#include "Map/WorldPrint.h"

#include "Platform/IConsoleOutput.h"
#include "Utils/TextFormat.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace Map {

namespace {
void Print(const std::wstring& text)
{
    // Without a console the line goes to the error stream.
    IConsoleOutput::Get().Print(text);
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
