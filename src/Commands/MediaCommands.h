#pragma once
// The console commands that reach the window, the audio players, the resource registry, the video options and
// the particle counters: "print-screen" (a screenshot in the user directory) and "capture-screen" (the thumbnail
// of the next save), "play-music", "stop-music", "play-sound" and "load-playlist" (the start-up script starts
// the menu music with them; boss fights load their playlist), "load-resource" and "force-load-all",
// "set-video-mode" and "particles-info". The handlers stand in the MiscCommands table.

#include <string>
#include <vector>

namespace Platform {
class CScreenImage;
}

void CommandPlayMusic(unsigned long count, const std::vector<std::wstring>& words);
void CommandStopMusic(unsigned long count, const std::vector<std::wstring>& words);
void CommandPlaySound(unsigned long count, const std::vector<std::wstring>& words);
void CommandLoadPlaylist(unsigned long count, const std::vector<std::wstring>& words);
void CommandPrintScreen(unsigned long count, const std::vector<std::wstring>& words);
void CommandCaptureScreen(unsigned long count, const std::vector<std::wstring>& words);
void CommandLoadResource(unsigned long count, const std::vector<std::wstring>& words);
void CommandForceLoadAll(unsigned long count, const std::vector<std::wstring>& words);
void CommandSetVideoMode(unsigned long count, const std::vector<std::wstring>& words);
void CommandParticlesInfo(unsigned long count, const std::vector<std::wstring>& words);

// The window as "capture-screen" last captured it: the thumbnail the game flow writes beside its next save.
// Empty until the first capture.
const Platform::CScreenImage& GetGameThumbnail();

// The file "print-screen" writes without a name: the user directory, "/screenshot" and the local time as
// "%Y%m%d%H%M%S" with ".jpg"; a second shot in the same second gets "-2" before ".jpg", a third "-3", and so on.
std::string NextScreenshotName(const std::string& userDir, const std::string& timestamp);
