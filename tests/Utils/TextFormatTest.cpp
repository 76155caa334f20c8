/*
 * Checks a printf-like formatter whose format text may not match the values it is given. Each
 * conversion is compared with the kind of its value, and one that does not fit stays in the result
 * as written. The second test covers the limit on the result's length.
 */
#include "Utils/TextFormat.h"

#include <gtest/gtest.h>

namespace {

using TextFormat::Format;
using TextFormat::SArgument;

TEST(TextFormatTest, HonoursOnlyConversionsThatFitTheValues)
{
    // Both %s and %S take wide or narrow text. 2.25 lies exactly between 2.2 and 2.3 and rounds to
    // the even digit. In the last case the refused %d does not pass its text on to the following
    // %ls, which therefore stays too.
    struct Case
    {
        const wchar_t* format;
        std::vector<SArgument> arguments;
        const wchar_t* expected;
    } cases[] = {
        {L"plain text", {}, L"plain text"},
        {L"%d items", {5}, L"5 items"},
        {L"%ls and %ls", {L"a", std::wstring(L"b")}, L"a and b"},
        {L"%s and %S", {L"wide", std::string("narrow")}, L"wide and narrow"},
        {L"%i %u %x %X %o", {-3, 7u, 255, 255L, 8ULL}, L"-3 7 ff FF 10"},
        {L"%ld %lu %lld %hd", {1L, 2UL, 3LL, short(4)}, L"1 2 3 4"},
        {L"%.2f %g %e", {3.14159, 0.5f, 1000.0}, L"3.14 0.5 1.000000e+03"},
        {L"%5d|%-5d|%05.1f|%3ls|%-3ls|%.2ls", {1, 2, 2.25, L"a", L"b", L"abc"}, L"    1|2    |002.2|  a|b  |ab"},
        {L"%c%c", {65, L'ż'}, L"Aż"},
        {L"%2$ls %1$ls", {L"a", L"b"}, L"b a"},
        {L"100%% sure, 50%", {}, L"100% sure, 50%"},
        {L"ends with %", {1}, L"ends with %"},
        // Refused: a conversion of the wrong kind, %n, no value left, widths from the values, absurd widths.
        {L"%d", {L"text"}, L"%d"},
        {L"%s", {42}, L"%s"},
        {L"%f", {42}, L"%f"},
        {L"%n%d", {1}, L"%n%d"},
        {L"%ls %ls", {L"a"}, L"a %ls"},
        {L"%3$ls", {L"a"}, L"%3$ls"},
        {L"%*d", {5, 6}, L"%*d"},
        {L"%99999d", {5}, L"%99999d"},
        {L"%.99999f", {1.0}, L"%.99999f"},
        {L"%p %q", {1, 2}, L"%p %q"},
        {L"%d of %ls", {L"text", 3}, L"%d of %ls"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.format, c.arguments), c.expected) << c.format;
}

TEST(TextFormatTest, CutsVeryLongResults)
{
    // The limit holds whether the length comes from a value or from the format text itself. A
    // width of 512 is still honoured, whereas 99999 is refused above.
    const std::wstring huge(40000, L'x');
    EXPECT_EQ(Format(L"%ls", {huge}).size(), TextFormat::MAX_LENGTH);
    EXPECT_EQ(Format(huge, {}).size(), TextFormat::MAX_LENGTH);
    EXPECT_EQ(Format(L"%512ls", {L"x"}).size(), 512u);
}

} // namespace
