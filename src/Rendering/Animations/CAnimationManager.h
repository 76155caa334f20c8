#pragma once
// Every frame animation of the game, read once from "data/physicals/all.anims" when the manager is first used,
// and every live play state, advanced once per logic step (not during pauses, so animations stand still).
// The manager owns the animations and the states; whoever asks for a state gives it back with
// DestroyAnimationState. Its console table (AnimCommands) is registered by the command interpreter.
//
// The file is plain text: a name line, "{", one frame line per frame, "}". A frame line reads
//     duration "image" left top right bottom centreX centreY mirror width height
// Lines starting with "#" or "//" are comments. The first animation under a name wins.

#include "Platform/IFrameListener.h"
#include "Utils/CSingleton.h"

#include <istream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct SAnimation;
struct SAnimationState;

class CAnimationManager : public CSingleton<CAnimationManager>, public IFrameListener
{
public:
    static constexpr const char* ANIMATIONS_FILE = "data/physicals/all.anims";
    // The most frame lines one reading takes, and the most animations held (our file has some 1,600 frames in 164
    // animations): each costs memory, whatever its line costs in the file.
    static constexpr unsigned MAX_FRAMES = 65536;
    static constexpr unsigned MAX_ANIMATIONS = 16384;

    CAnimationManager();
    ~CAnimationManager() override;

    // Null (with a warning, unless the name is empty) when no animation has that name.
    SAnimation* GetAnimation(const std::string& name);
    SAnimationState* CreateAnimationState(SAnimation* animation);
    SAnimationState* CreateAnimationState(const std::string& name);
    void DestroyAnimationState(SAnimationState* state);

    // Reads animations from a stream in the file's format, adding those whose names are new; past MAX_FRAMES frame
    // lines or MAX_ANIMATIONS animations the rest is left out with a warning.
    void ReadFromStream(std::istream& in);

    void FrameStarted(float secondsPassed) override;

    size_t GetLiveStateCount() const { return mStates.size(); }

private:
    std::map<std::string, SAnimation*> mAnimations;
    // The live states in one array, walked every step (a big fight has thousands), and where each one stands in
    // it, so that a state given back leaves in constant time and a state never made here is told apart.
    std::vector<SAnimationState*> mStates;
    std::unordered_map<SAnimationState*, size_t> mSlots;
};
