#pragma once
// A playlist: the songs of one XML playlist file in file order and whether they play in random order. A plain
// value: the console's "load-playlist", the main menu and boss fights each load a fresh one and hand it to the
// music player (CMusicPlayer::SetPlayList), which copies what it needs. The songs belong to the resource
// registry.

#include <string>
#include <vector>

namespace System::Resource {
class CMusic;
}

namespace Audio {

class CPlayList
{
public:
    static constexpr const char* FILE_TYPE = "playlist";
    // Files nested deeper than this are refused before parsing: the parser recurses once per level.
    static constexpr int MAX_NESTING_DEPTH = 2000;
    // A list of song names; anything larger is no playlist.
    static constexpr long long MAX_FILE_SIZE = 1 << 20;

    // Appends the file's songs; true when the list holds at least one song afterwards. A file that cannot be
    // read or parsed is reported and leaves the list as it was.
    bool Load(const std::wstring& path);
    // Appends the names of the file's songs without opening them: the music player opens each when its turn
    // comes, so that a list of several songs costs the opening of one before it plays. True when the list names
    // at least one song afterwards; a file that cannot be read or parsed is reported as by Load.
    bool LoadNames(const std::wstring& path);
    void AddSong(System::Resource::CMusic* song) { mSongs.push_back(song); }

    // A song of the list, from the resource registry; a song that cannot be opened is told once on the console
    // and gives null.
    static System::Resource::CMusic* OpenSong(const std::string& name, const std::string& file);
    // Tells once on the console that the list has no song that plays.
    static void TellNoSong(const std::string& file);

    std::vector<System::Resource::CMusic*> mSongs;
    // Songs named by LoadNames, not opened yet, and the file that named them.
    std::vector<std::string> mNames;
    std::string mFile;
    bool mRandom = true;

private:
    // Reads the file's random flag and the names of its songs; false, reported, when it is no playlist.
    bool Parse(const std::wstring& path, std::string* file, std::vector<std::string>* names);
};

} // namespace Audio
