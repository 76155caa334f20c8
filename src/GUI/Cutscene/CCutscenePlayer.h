#pragma once
// The cutscene player: a full-screen picture that can be swapped, zoomed and panned, a caption box at the bottom
// and sounds, driven by the timetable of a cutscene file ("root" of type "cutscene" with "setImage",
// "setCamera", "playSound" and "showText" children). While it plays the players' input is suspended and the
// world keeps running behind the picture; Escape skips it. A singleton created on first use by "play-cutscene"
// and by the game flow, which stops it when it clears the game. Owns its actions; the widgets belong to the
// widget tree.

#include "Platform/IFrameListener.h"
#include "Platform/IKeyListener.h"
#include "Utils/CSingleton.h"

#include <string>
#include <vector>

namespace GUI {

class CCutsceneAction;
class CImageBox;
class CTextArea;

class CCutscenePlayer : public IFrameListener, public IKeyListener, public CSingleton<CCutscenePlayer>
{
public:
    CCutscenePlayer();
    ~CCutscenePlayer() override;

    // Stops what plays, then plays the file; a file that is no cutscene starts nothing.
    void PlayCutscene(const std::string& path);
    void StopCutscene();

    void FrameStarted(float dt) override;
    bool FramesDuringPause(EPauseVariant) override { return true; }
    void KeyPressed(const Platform::KeyEvent& key) override;

    bool IsPlaying() const { return mPlaying != 0; }
    // Whether an Escape of this step belongs to the cutscene (it plays, or the key just skipped it), so that the
    // game flow, which hears the same key in no set order, does not open the pause menu with it.
    bool TakesEscape() const { return mPlaying != 0 || mEscapeTaken; }
    CImageBox* GetImage() const { return mImage; }
    CTextArea* GetText() const { return mText; }

private:
    void Start(CCutsceneAction* action);
    void DeleteActions();
    // Sizes the caption's letters for the screen the cutscene plays on.
    void SizeCaption();
    // Keeps the caption box, as high as its lines, standing on the bottom of its band.
    void PlaceCaption();

    std::vector<CCutsceneAction*> mPending;
    std::vector<CCutsceneAction*> mRunning;
    float mClock = 0.f;
    int mPlaying = 0;
    bool mEscapeTaken = false;
    CImageBox* mImage = nullptr;
    CTextArea* mText = nullptr;
};

} // namespace GUI
