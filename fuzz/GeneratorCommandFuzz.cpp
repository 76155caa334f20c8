// Fuzz target of the words of "generate-random-map": the bytes follow the command word and the output file on one
// console line, so they are the part set, the sizes, the obstacle percentage and the optional counts, read as the
// command reads them, and the map is made from the game's own part sets ("data/generator.xml" and the pictures it
// names, laid out in the private working directory). The output file is fixed, so no input writes elsewhere; an
// input asking for a side above a few dozen tiles is left out, as the generator's cost grows with the area, which
// the benchmarks measure, not this target.

#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "FuzzSupport.h"
#include "Logic/CPhysicalManager.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr double MAX_SIDE = 32;

// Whether the word, read as a number however it is written, asks for a side the target leaves out.
bool TooLarge(const std::wstring& word)
{
    const double value = std::wcstod(word.c_str(), nullptr);
    return value > MAX_SIDE;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    CPhysicalManager::GetSingleton();
    static const bool laidOut = [] {
        FuzzSupport::CopyGameFiles("data", "generator.xml");
        for (const char* theme : {"meadow", "forest", "cave"})
            FuzzSupport::CopyGameFiles(std::string("data/maps/themes/") + theme, ".png");
        FuzzSupport::CopyGameFiles("data/maps/masks", ".png");
        FuzzSupport::CopyGameFiles("data/maps/doodahs", ".png");
        // The lairs, monsters and items the sets place, and what their templates read, so that maps placing
        // them load.
        for (const char* folder : {"data/physicals/lairs", "data/physicals/monsters", "data/items", "data/abilities"})
            FuzzSupport::CopyGameFiles(folder, ".xml");
        FuzzSupport::CopyGameFiles("data/items", ".png");
        FuzzSupport::CopyGameFiles("data/physicals", ".anims");
        FuzzSupport::CopyGameFiles("data/physicals", "invisible-wall.xml");
        return true;
    }();
    (void)laidOut;
    CCommands* commands = CCommands::GetSingleton();
    const std::wstring line = L"generate-random-map \"" + FuzzSupport::Widen(FuzzSupport::WorkDir()) +
                              L"/generated.xml\" " +
                              FuzzSupport::Widen(std::string(reinterpret_cast<const char*>(data), size));
    const std::vector<std::wstring> words = CCommands::Tokenize(line);
    if (words.size() >= 5 && (TooLarge(words[3]) || TooLarge(words[4])))
        return 0;
    commands->ParseCommand(line);
    FuzzSupport::DropLeftoverBlocks();
    CConsole::GetSingleton()->CleanScreen();
    return 0;
}
