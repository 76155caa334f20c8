#pragma once
// The settings the engine reads: the configured screen size, which its views, clipping and mouse mapping work in,
// and whether sound is played in stereo. The game's options implement it; below the game nobody names the options,
// they ask IEngineSettings::Get instead.
//
// Get asks the game layer, which owns the options (Platform/EngineProviders.h): it makes and loads them on first use.

class IEngineSettings
{
public:
    static const IEngineSettings& Get();

    // The configured resolution in pixels; 0 before the options are read.
    virtual unsigned GetScreenWidth() const = 0;
    virtual unsigned GetScreenHeight() const = 0;
    virtual bool IsStereo() const = 0;

protected:
    ~IEngineSettings() = default;
};
