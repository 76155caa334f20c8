#pragma once
// Shared by the fuzz targets of the readers of outside input (fuzz/*Fuzz.cpp), both under libFuzzer and under the
// stand-alone replay driver of the test suite. A target feeds its bytes to a reader through the reader's own
// entry point: where the reader takes a path, the bytes are written to a file in the target's private working
// directory first. That directory is also the current directory, so the readers' relative "data/..." paths find
// none of the repository's own data and every input is read on its own.

#include <cstddef>
#include <cstdint>
#include <string>

namespace FuzzSupport {

// The target's private working directory (absolute), created and entered on first use, removed at exit.
const std::string& WorkDir();

// Writes the bytes to a file below the working directory, creating its parents; returns its absolute path.
std::string WriteInput(const std::string& relativePath, const uint8_t* data, size_t size);

// As WriteInput, for a fixed text the target lays out once (a file its inputs may name).
std::string WriteText(const std::string& relativePath, const std::string& text);

// Copies the game's own files of a data directory (relative to the repository, as "data/player") whose names end
// in the suffix into the same place below the working directory: the files an input names by their usual paths
// (abilities, trees, bullets) are then the real ones. Only these, never the whole data tree.
void CopyGameFiles(const std::string& directory, const std::string& suffix);

// The singleton clean-up and a game object without a window or options, built once, as the game's own tools do;
// the audio device is kept open (KeepAudioDeviceOpen).
void HeadlessGame();

// Keeps the audio library's device open for the rest of the run, as the game's own sounds keep it for the whole
// game. The library opens its device when the first of its buffers or sounds is made and closes it when the last
// goes: a reader that loads a sound for an input and drops it after would open and close the device each time,
// which costs far more than any reading fuzzed.
void KeepAudioDeviceOpen();

// Frees the console blocks an input left open or recording, so the next input starts with none.
void DropLeftoverBlocks();

// Narrow bytes widened one by one, the way the game widens names it reads from files.
std::wstring Widen(const std::string& text);

} // namespace FuzzSupport
