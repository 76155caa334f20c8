#include "Utils/TextFormat.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>

namespace TextFormat {

namespace {

// Widths and precisions above this are not honoured: a data text could otherwise ask for gigabytes of padding.
constexpr int MAX_FIELD = 512;
// Room for one formatted value: the widest field plus a number's own digits.
constexpr size_t VALUE_BUFFER = MAX_FIELD + 400;

bool IsFlag(wchar_t c)
{
    return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0';
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Reads a decimal number of at most a few digits at pos; -1 when there is none or it is too large.
int ReadField(const std::wstring& text, size_t& pos)
{
    if (pos >= text.size() || !IsDigit(text[pos]))
        return -1;
    long value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        value = value * 10 + (text[pos] - L'0');
        if (value > MAX_FIELD)
            return -2;
        ++pos;
    }
    return static_cast<int>(value);
}

// One conversion from "%" to its letter, or a failure when the text does not form one we honour.
struct SSpec
{
    int position = 0; // 1-based "n$", 0 for the next value
    std::wstring flags;
    int width = -1;
    int precision = -1;
    wchar_t conversion = 0;
    size_t end = 0; // one past the conversion letter
};

bool ParseSpec(const std::wstring& text, size_t start, SSpec& spec)
{
    size_t pos = start + 1;
    // "n$" selects a value by number.
    size_t probe = pos;
    const int number = ReadField(text, probe);
    if (number > 0 && probe < text.size() && text[probe] == L'$') {
        spec.position = number;
        pos = probe + 1;
    }
    while (pos < text.size() && IsFlag(text[pos]))
        spec.flags += text[pos++];
    if (pos < text.size() && IsDigit(text[pos])) {
        spec.width = ReadField(text, pos);
        if (spec.width < 0)
            return false;
    }
    if (pos < text.size() && text[pos] == L'.') {
        ++pos;
        spec.precision = IsDigit(text[pos]) ? ReadField(text, pos) : 0;
        if (spec.precision < 0)
            return false;
    }
    // Length modifiers say nothing here: the caller's value decides the real width.
    while (pos < text.size() && text[pos] != 0 && std::wcschr(L"hlLqjzt", text[pos]))
        ++pos;
    if (pos >= text.size())
        return false;
    spec.conversion = text[pos];
    spec.end = pos + 1;
    return true;
}

bool Fits(wchar_t conversion, SArgument::EKind kind)
{
    switch (conversion) {
    case L'd':
    case L'i':
    case L'u':
    case L'o':
    case L'x':
    case L'X':
    case L'c':
        return kind == SArgument::SIGNED || kind == SArgument::UNSIGNED;
    case L'f':
    case L'F':
    case L'e':
    case L'E':
    case L'g':
    case L'G':
    case L'a':
    case L'A':
        return kind == SArgument::FLOATING;
    case L's':
    case L'S':
        return kind == SArgument::TEXT;
    default:
        return false; // "n", "p" and anything unknown
    }
}

std::wstring FormatValue(const SSpec& spec, const SArgument& argument)
{
    std::wstring format = L"%" + spec.flags;
    if (spec.width >= 0)
        format += std::to_wstring(spec.width);
    if (spec.precision >= 0)
        format += L"." + std::to_wstring(spec.precision);

    wchar_t buffer[VALUE_BUFFER];
    int n = -1;
    switch (spec.conversion) {
    case L'c':
        format += L"lc";
        n = swprintf(buffer, VALUE_BUFFER, format.c_str(),
                     static_cast<wint_t>(argument.mKind == SArgument::SIGNED ? argument.mSigned : argument.mUnsigned));
        break;
    case L'd':
    case L'i':
        format += L"lld";
        n = swprintf(buffer, VALUE_BUFFER, format.c_str(),
                     argument.mKind == SArgument::SIGNED ? argument.mSigned
                                                         : static_cast<long long>(argument.mUnsigned));
        break;
    case L'u':
    case L'o':
    case L'x':
    case L'X':
        format += L"ll";
        format += spec.conversion;
        n = swprintf(buffer, VALUE_BUFFER, format.c_str(),
                     argument.mKind == SArgument::UNSIGNED ? argument.mUnsigned
                                                           : static_cast<unsigned long long>(argument.mSigned));
        break;
    case L's':
    case L'S': {
        // Padding and precision by hand: the text may be as long as it likes.
        std::wstring text = argument.mText;
        if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision))
            text.resize(spec.precision);
        if (spec.width >= 0 && text.size() < static_cast<size_t>(spec.width)) {
            const std::wstring fill(spec.width - text.size(), L' ');
            text = spec.flags.find(L'-') != std::wstring::npos ? text + fill : fill + text;
        }
        return text;
    }
    default:
        format += spec.conversion;
        n = swprintf(buffer, VALUE_BUFFER, format.c_str(), argument.mFloating);
        break;
    }
    return n < 0 ? std::wstring() : std::wstring(buffer, n);
}

} // namespace

SArgument::SArgument(const char* text) : SArgument(std::string(text ? text : "")) {}

SArgument::SArgument(const std::string& text) : mKind(TEXT)
{
    mText.reserve(text.size());
    for (char c : text)
        mText += static_cast<wchar_t>(static_cast<unsigned char>(c));
}

std::wstring Format(const std::wstring& format, const std::vector<SArgument>& arguments)
{
    std::wstring out;
    size_t next = 0;
    size_t pos = 0;
    while (pos < format.size() && out.size() < MAX_LENGTH) {
        const size_t percent = format.find(L'%', pos);
        if (percent == std::wstring::npos) {
            out.append(format, pos, std::wstring::npos);
            break;
        }
        out.append(format, pos, percent - pos);
        if (percent + 1 < format.size() && format[percent + 1] == L'%') {
            out += L'%';
            pos = percent + 2;
            continue;
        }
        SSpec spec;
        if (ParseSpec(format, percent, spec)) {
            const size_t index = spec.position > 0 ? static_cast<size_t>(spec.position - 1) : next;
            // A conversion keeps its place in the caller's order even when it is refused, so that the ones after
            // it still meet the values meant for them.
            if (spec.position == 0 && next < arguments.size())
                ++next;
            if (index < arguments.size() && Fits(spec.conversion, arguments[index].mKind)) {
                out += FormatValue(spec, arguments[index]);
                pos = spec.end;
                continue;
            }
        }
        // Not ours to honour: the "%" stays as plain text and the rest is read as text again.
        out += L'%';
        pos = percent + 1;
    }
    if (out.size() > MAX_LENGTH)
        out.resize(MAX_LENGTH);
    return out;
}

std::wstring PrintedText(const wchar_t* format, va_list arguments)
{
    // Past this size a failure is no short buffer but an encoding error.
    constexpr size_t MAX_BUFFER = 1u << 20;
    std::vector<wchar_t> buffer(PRINTED_BUFFER);
    for (;;) {
        va_list copy;
        va_copy(copy, arguments);
        const int n = vswprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (n >= 0)
            return std::wstring(buffer.data(), std::min<size_t>(n, PRINTED_BUFFER - 1));
        // vswprintf reports a short buffer and an encoding error alike: grow a few times to tell them apart.
        if (buffer.size() >= MAX_BUFFER)
            return L"(message could not be formatted)";
        buffer.resize(buffer.size() * 4);
    }
}

} // namespace TextFormat
