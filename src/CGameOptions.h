#pragma once
// The options: video, audio, language, control schemes and key bindings, and the user directory. Defaults come
// from "data/config.xml", the user's settings from "config.xml" in the user directory.

#include "Utils/CSingleton.h"

#include <string>

class CGameOptions : public CSingleton<CGameOptions>
{
public:
    CGameOptions();

    void LoadOptions();

    // Re-creates the window from the options (full screen or windowed, title, vertical sync), then makes sure
    // the player manager and the camera exist.
    void UpdateWindow();

    // The user directory, followed by the mod directory; created with its parents on first use.
    const std::string& GetUserDir();

    unsigned mWidth = 800;
    unsigned mHeight = 600;
    unsigned mBpp = 32;
    bool mFullscreen = false;
    bool mVSync = true;
    bool mStereo = true;
    float mSoundVolume = 1.f;
    float mMusicVolume = 1.f;
    std::string mLang = "en";
    std::string mUserDir;

    // The mod directory followed by "/", or empty.
    static std::string mModDir;
};
