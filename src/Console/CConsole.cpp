#include "Console/CConsole.h"

#include "Commands/CCommands.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

// The largest buffer Printf tries before it gives up on a result that will not format.
constexpr size_t PRINTF_MAX_ATTEMPT = 1u << 20;

// Writes wide text to standard error as UTF-8 by hand: the C library's conversion stops at the first
// character it cannot encode, and script text keeps the bytes it could not decode as negative codes.
void WriteToStderr(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size() + 1);
    for (wchar_t wc : text) {
        const long c = static_cast<long>(wc);
        if (c < 0 && c >= -128) {
            // A byte that was not decoded: hand it back as it came, so the text reads as it was written.
            out += static_cast<char>(c & 0xFF);
        } else if (c < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += '?';
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out += '\n';
    fwrite(out.data(), 1, out.size(), stderr);
    fflush(stderr);
}

} // namespace

CConsole::CConsole()
{
    fprintf(stderr, "CConsole::CConsole()\n");
    CCommands::GetSingleton();
}

void CConsole::Printf(const wchar_t* format, ...)
{
    if (!format || !*format)
        return;
    std::vector<wchar_t> buffer(PRINTF_BUFFER_SIZE);
    for (;;) {
        va_list args;
        va_start(args, format);
        const int n = vswprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (n >= 0) {
            Print(std::wstring(buffer.data(), std::min<size_t>(n, PRINTF_BUFFER_SIZE - 1)));
            return;
        }
        // vswprintf reports a short buffer and an encoding error alike: grow a few times to tell them apart.
        if (buffer.size() >= PRINTF_MAX_ATTEMPT) {
            Print(L"(message could not be formatted)");
            return;
        }
        buffer.resize(buffer.size() * 4);
    }
}

void CConsole::Print(const std::wstring& text)
{
    WriteToStderr(text);
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L'\n', start);
        const std::wstring piece = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        size_t pos = 0;
        do {
            mOutputLines.push_back(piece.substr(pos, WIDTH));
            pos += WIDTH;
        } while (pos < piece.size());
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
}
