#include "Console/CConsole.h"

#include "Commands/CCommands.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <vector>

CConsole::CConsole()
{
    fprintf(stderr, "CConsole::CConsole()\n");
    CCommands::GetSingleton();
}

void CConsole::Printf(const wchar_t* format, ...)
{
    if (!format || !*format)
        return;
    std::vector<wchar_t> buffer(1024);
    for (;;) {
        va_list args;
        va_start(args, format);
        int n = vswprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (n >= 0) {
            Print(std::wstring(buffer.data(), n));
            return;
        }
        // vswprintf reports a short buffer and an encoding error alike; stop growing at a sane size.
        if (buffer.size() >= (1u << 20)) {
            Print(L"(message could not be formatted)\n");
            return;
        }
        buffer.resize(buffer.size() * 4);
    }
}

void CConsole::Print(const std::wstring& text)
{
    fprintf(stderr, "%ls", text.c_str());
}
