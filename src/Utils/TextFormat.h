#pragma once
// Formats a text taken from data (a locale text, which mods replace) with the values a caller passes, printf
// style, without letting the text act as a real printf format: a conversion is honoured only when it fits the
// kind of the value it would take, anything else ("%n", a conversion with no value left, "%s" for a number, "*"
// widths) stays in the result as plain text. Used by CLocalizator::GetTextf and the full-screen question.

#include <cstdarg>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace TextFormat {

// One value handed to a format, with its kind.
struct SArgument
{
    enum EKind
    {
        SIGNED,
        UNSIGNED,
        FLOATING,
        TEXT,
    };

    template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
    SArgument(T value) : mKind(SIGNED), mSigned(value)
    {
    }
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_signed_v<T>, int> = 0>
    SArgument(T value) : mKind(UNSIGNED), mUnsigned(value)
    {
    }
    template <typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    SArgument(T value) : mKind(FLOATING), mFloating(static_cast<double>(value))
    {
    }
    SArgument(const wchar_t* text) : mKind(TEXT), mText(text ? text : L"") {}
    SArgument(const std::wstring& text) : mKind(TEXT), mText(text) {}
    // Narrow texts are widened character by character, as the game's narrow names are.
    SArgument(const char* text);
    SArgument(const std::string& text);

    EKind mKind;
    long long mSigned = 0;
    unsigned long long mUnsigned = 0;
    double mFloating = 0.;
    std::wstring mText;
};

// The longest result, in characters; longer results are cut.
constexpr size_t MAX_LENGTH = 32766;

// The format with every fitting conversion replaced by its value, in order ("%2$ls" picks a value by number).
std::wstring Format(const std::wstring& format, const std::vector<SArgument>& arguments);

// How long a line the console prints may be: the buffer of a printed line, its closing null included.
constexpr size_t PRINTED_BUFFER = 32767;

// A printf format of the code's own (text from data or the user goes in as an argument, never as the format) with
// its arguments, as the console prints it: cut to PRINTED_BUFFER - 1 characters, and "(message could not be
// formatted)" when the arguments do not fit the format.
std::wstring PrintedText(const wchar_t* format, va_list arguments);

} // namespace TextFormat
