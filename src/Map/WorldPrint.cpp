#include "Map/WorldPrint.h"

#include "Platform/EngineProviders.h"
#include "Platform/IConsoleOutput.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace Map {

namespace {
// The console's own limits: a longer text is cut, and one that does not format at these sizes is reported.
constexpr size_t BUFFER_SIZE = 32767;
constexpr size_t MAX_BUFFER = 1u << 20;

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
    std::vector<wchar_t> buffer(BUFFER_SIZE);
    for (;;) {
        va_list args;
        va_start(args, format);
        const int n = vswprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (n >= 0) {
            Print(std::wstring(buffer.data(), std::min<size_t>(n, BUFFER_SIZE - 1)));
            return;
        }
        // vswprintf reports a short buffer and an encoding error alike: grow a few times to tell them apart.
        if (buffer.size() >= MAX_BUFFER) {
            Print(L"(message could not be formatted)");
            return;
        }
        buffer.resize(buffer.size() * 4);
    }
}

} // namespace Map
