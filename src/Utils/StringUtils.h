#pragma once
// String utilities: the program's 64-bit string hash, the table of displayable characters, UTF-8 decoding,
// trimming, splitting and conversions.

#include <string>

namespace StringUtils {

// Loads the table of displayable characters from "data/unicode-cheatsheet.xml".
void InitializeValidChars();

} // namespace StringUtils
