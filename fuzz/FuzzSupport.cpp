/*
 * Gives the fuzz targets a private directory, files to read in it, and a game object to run
 * against. The path helpers all go through WorkDir, whose first call makes the directory and
 * changes into it, so relative paths resolve there from then on. HeadlessGame makes that call
 * before it builds the game. A failed set-up step that is detected here aborts the process, so it
 * shows up as a crash and not as a clean run.
 */
#include "FuzzSupport.h"

#include "CGame.h"
#include "GameServices.h"
#include "Commands/CCommands.h"
#include "GameServices.h"
#include "Platform/GraphicsDriver.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/StringUtils.h"

#include <SFML/Audio/SoundBuffer.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace FuzzSupport {

namespace {

// Empty until the directory exists and has been entered; WorkDir takes the empty string as "not
// yet made".
std::string gWorkDir;

void RemoveWorkDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(gWorkDir, ignored);
}

} // namespace

const std::string& WorkDir()
{
    if (gWorkDir.empty()) {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error)
            base = "/tmp";
        // mkdtemp overwrites the six X characters in place, so the string must be writable and
        // afterwards holds the real name.
        std::string pattern = (base / "brannoc-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
            fprintf(stderr, "fuzz: cannot create a working directory under %s\n", base.c_str());
            abort();
        }
        gWorkDir = pattern;
        // Registered once, after gWorkDir was constructed, so at exit it runs before that string
        // is destroyed.
        atexit(RemoveWorkDir);
    }
    return gWorkDir;
}

std::string WriteInput(const std::string& relativePath, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = std::filesystem::path(WorkDir()) / relativePath;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so the check below also catches a write that fails only at that
    // point, as on a full disk.
    out.close();
    if (!out) {
        // A target that silently read nothing would report success on every input.
        fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        abort();
    }
    return path.string();
}

std::string WriteText(const std::string& relativePath, const std::string& text)
{
    return WriteInput(relativePath, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void CopyGameFiles(const std::string& directory, const std::string& suffix)
{
    const std::filesystem::path from = std::filesystem::path(BRANNOC_SOURCE_DIR) / directory;
    const std::filesystem::path to = std::filesystem::path(WorkDir()) / directory;
    std::error_code error;
    std::filesystem::create_directories(to, error);
    for (const auto& entry : std::filesystem::directory_iterator(from, error)) {
        const std::string name = entry.path().filename().string();
        // The length test comes first, as the subtraction would wrap for a name shorter than the
        // suffix. For "a.png" and ".png" the comparison starts at 5 - 4 = 1. Subdirectories are
        // skipped, not entered.
        if (!entry.is_regular_file() || name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::filesystem::copy_file(entry.path(), to / name, std::filesystem::copy_options::overwrite_existing, error);
    }
    if (error) {
        fprintf(stderr, "fuzz: cannot copy the game's files of %s\n", directory.c_str());
        abort();
    }
}

void HeadlessGame()
{
    static bool built = false;
    if (built)
        return;
    built = true;
    WorkDir();
    Platform::KeepGraphicsDriverLoaded();
    new CSingletonCleaner; // owned by the process, as main() owns the game's
    GameServices::InstallInterfaces(&CCommands::MakeInterpreter);
    CGame::dontLoadWindowHack = true;
    CGame::GetSingleton();
    KeepAudioDeviceOpen();
}

void KeepAudioDeviceOpen()
{
    // Never dropped, so that the device outlives every other buffer at exit.
    static const sf::SoundBuffer* const keepsTheDeviceOpen = new sf::SoundBuffer;
    (void)keepsTheDeviceOpen;
}

std::wstring Widen(const std::string& text)
{
    return StringUtils::WidenBytes(text);
}

void DropLeftoverBlocks()
{
    CCommands* commands = CCommands::GetSingleton();
    for (CCommands::CCommandBlock* block : commands->mRunningBlocks)
        delete block;
    // The list still holds the deleted pointers, so it is emptied before anything can use them or
    // delete them again.
    commands->mRunningBlocks.clear();
    delete commands->mRecordingBlock;
    commands->mRecordingBlock = nullptr;
    commands->mBlockDepth = 0;
}

} // namespace FuzzSupport
