#pragma once
// The options: video, audio and language settings, the control schemes of both players with their key
// bindings, the scheme each player has chosen, the user's own key bindings and the user directory. Defaults come
// from "data/config.xml", the user's settings from "config.xml" in the user directory; the file with the higher
// "version" wins and a tie keeps the user's.
//
// A singleton, built on first use: by CGame's constructor, which calls LoadOptions and then UpdateWindow, or by
// main under "--editor". The game reads them through the getters, the engine through IEngineSettings; the menus and
// the console change them and write them back with SaveOptions. The key maps the schemes create belong to the bind
// manager.

#include "Platform/IEngineSettings.h"
#include "Utils/CSingleton.h"
#include "Utils/DataPaths.h"

#include <string>
#include <utility>
#include <vector>

class IGameLoop;

class CGameOptions : public CSingleton<CGameOptions>, public IEngineSettings
{
public:
    unsigned GetScreenWidth() const override { return mWidth; }
    unsigned GetScreenHeight() const override { return mHeight; }
    bool IsStereo() const override { return mStereo; }

    static constexpr int PLAYERS = 2;

    // Scheme flag bits.
    enum EControlFlags
    {
        CF_MOUSE_LOOK = 1,
        CF_MOUSE_CASTER = 2,
        CF_SHOW_ON_FIRST_GAME = 4,
        CF_SEPARATE_SEQUENCES = 8,
        CF_ABSOLUTE = 16,
    };

    // The lock of a binding that has none of its own.
    static constexpr float NO_LOCK = -1.f;

    struct keyBinding
    {
        // The scheme's narrow display name; empty in bindings read from a scheme.
        std::string scheme;
        std::string action;
        int key = -1;
        float lock = NO_LOCK;
        // Per-platform replacement keys; only "macintosh" is applied, the others are kept and written back.
        std::vector<std::pair<std::string, int>> overrides;
    };

    struct controlScheme
    {
        int player = 0;
        // A localization key beginning with "$" or plain UTF-8 text, as the file has it.
        std::string name;
        std::string desc;
        std::string menuDesc;
        int flags = 0;
        std::vector<keyBinding> bindings;

        // The scheme's "controlsScheme" block of the configuration file.
        std::string Serialize() const;
    };

    CGameOptions();
    ~CGameOptions() override;

    // Reads the configuration, the locale texts, the achievements and their quests, and builds the control
    // schemes; false when no configuration file gives a version.
    bool LoadOptions();
    // Writes the user's "config.xml" (through a temporary file); false, with a message, when it could not.
    bool SaveOptions();

    // (Re-)creates the window from the options (full screen or windowed, title, vertical sync) through the
    // platform layer, which replaces an unusable size by the default window and says so; the options then hold
    // the size the window has. Then makes sure the player manager and the camera exist.
    void UpdateWindow();

    // The version of the configuration file the options were read from.
    unsigned GetVersion() const { return mVersion; }
    unsigned GetBitsPerPixel() const { return mBpp; }
    bool IsFullscreen() const { return mFullscreen; }
    bool GetVSync() const { return mVSync; }
    float GetSoundVolume() const { return mSoundVolume; }
    float GetMusicVolume() const { return mMusicVolume; }
    // The locale's language code; empty when the files give none.
    const std::string& GetLanguage() const { return mLang; }

    // The mode the next UpdateWindow asks for; UpdateWindow checks it and keeps what the window got.
    void SetVideoMode(unsigned width, unsigned height, unsigned bpp, bool fullscreen);
    // The screen size alone, for drawing without a window (tools, tests, benchmarks); the window is not touched.
    void SetScreenSize(unsigned width, unsigned height);
    void SetVSync(bool vsync);
    void SetStereo(bool stereo) { mStereo = stereo; }
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);

    // The user directory, followed by the mod's own sub-directory; created with its parents on first use. It is
    // also the last place a data file is looked for (DataPaths::userDirectory), where the game puts what its
    // data directory cannot take.
    const std::string& GetUserDir();
    // Puts the user's files in another directory from now on, as given (not created).
    void SetUserDir(const std::string& dir);

    // The name of a mod's sub-directory of the user directory: the last component of the mod directory, so that
    // the user directory never leaves the game's own. Empty when that component is empty, "." or "..": such a
    // mod is refused.
    static std::string ModUserDirName(const std::string& modDir);
    // Why a mod of that directory cannot have its user folder in the user directory userRoot: its name is one the
    // user directory keeps for its own files and folders (the options, the saves and their pictures, the bestiary,
    // the achievements, the console's history, screenshots, the copies of game data), or names a file that is
    // there. The folder would take that file's place, and the game could no longer write it. Empty when it can.
    static std::string ModUserDirRefusal(const std::string& modDir, const std::string& userRoot);

    // --- Control schemes and key bindings ---
    unsigned long AddControlScheme(int player, const std::string& name, const std::string& desc,
                                   const std::string& menuDesc, int flags);
    void AddControlSchemeBind(int player, unsigned long scheme, const std::string& action, int key, float lock,
                              std::vector<std::pair<std::string, int>>& overrides);
    void SetKeyBinding(const std::string& scheme, const std::string& action, int key, int player, float lock,
                       bool fromScheme);
    void SetControls(unsigned long id, int player);
    void SetControls(const std::string& name, int player);
    void SetUserControlsFlags(int player, int flags);
    int GetKeyBinding(const std::string& scheme, const std::string& action, int player);
    // The display name of the scheme the player chose; empty for none.
    const std::string& GetControls(int player) const { return mControls[player]; }
    // The player's schemes, in the order they were added: the menus' indices into this list.
    const std::vector<controlScheme>& GetControlSchemes(int player) const { return mControlSchemes[player]; }
    // A reading adds to what earlier ones left: these forget it first, for a reading anew (the fuzz targets).
    void ForgetControls()
    {
        for (int player = 0; player < PLAYERS; ++player) {
            mControls[player].clear();
            mKeyBindings[player].clear();
            mControlSchemes[player].clear();
        }
    }
    void ForgetLanguage() { mLang.clear(); }

    // The narrow display name of a scheme name: its localized text, each character cut to its low 8 bits.
    static std::string DisplayName(const std::string& name);

    // The mod directory followed by "/", or empty: the data-path resolution's own setting under the options' name.
    static inline std::string& mModDir = DataPaths::modDirectory;

private:
    unsigned mVersion = 0;
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    // The size the user set while the window has a smaller one, cut to the display: config.xml keeps the user's
    // setting, for a larger display another day. 0 when the window has the size the user set.
    unsigned mSetWidth = 0;
    unsigned mSetHeight = 0;
    unsigned mBpp = 0;
    bool mFullscreen = false;
    bool mVSync = true;
    bool mStereo = true;
    float mSoundVolume = 100.f;
    float mMusicVolume = 100.f;
    std::string mLang;
    std::string mControls[PLAYERS];
    std::vector<keyBinding> mKeyBindings[PLAYERS];
    std::string mUserDir;
    std::vector<controlScheme> mControlSchemes[PLAYERS];
    // The loop whose window UpdateWindow made, which a change of vertical sync reaches; none before.
    IGameLoop* mWindowLoop = nullptr;

    void AddFallbackSchemes();
    void RemoveFirstGameMarker();
};

// Stores the widest full-screen mode (at least 800 by 600) in width and height and asks the user whether to play
// full screen in it; true only for an explicit yes.
bool AskForFullscreen(unsigned int& width, unsigned int& height);
// The first of the widest modes, in the order given; 800 by 600 when none is wider.
void ChooseFullscreenMode(const std::vector<std::pair<unsigned, unsigned>>& modes, unsigned& width, unsigned& height);
bool CanCreateWindowInFullScreen();
