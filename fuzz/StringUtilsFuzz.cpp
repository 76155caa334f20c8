// Fuzz target of the string utilities that meet outside input: the bytes are the cheat sheet of displayable
// letters ("data/unicode-cheatsheet.xml", read at start-up) and, once it is loaded, a data text that goes through
// the UTF-8 table and the splitting, trimming and number helpers that loaders and the console use.

#include "FuzzSupport.h"
#include "Utils/StringUtils.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::WriteInput("data/unicode-cheatsheet.xml", data, size);
    StringUtils::InitializeValidChars();

    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::wstring wide = StringUtils::ReinterpretFromUTF8(text);
    StringUtils::ConvertToString(wide);
    StringUtils::TrimWhiteSpaces(text);
    StringUtils::TrimWhiteSpacesW(wide);
    StringUtils::ToUpper(text);
    StringUtils::GetStringHash(text);
    StringUtils::Tokenize(text, ',');
    std::vector<std::string> pieces;
    StringUtils::Exclude(text, ' ', pieces);
    int count = 0;
    delete[] StringUtils::WSplit(wide, L',', &count);
    // The first word as the key and the first byte as the word count, as in a line of a save file.
    const std::string key = text.substr(0, text.find(' '));
    StringUtils::ExtractParam(text, key, size > 0 ? data[0] % 4 : 0);
    StringUtils::Parse<int>(wide);
    StringUtils::Parse<float>(wide);
    return 0;
}
