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
    void AddSong(System::Resource::CMusic* song) { mSongs.push_back(song); }

    std::vector<System::Resource::CMusic*> mSongs;
    bool mRandom = true;
};

} // namespace Audio
