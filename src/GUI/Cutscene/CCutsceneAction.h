#pragma once
// One timed action of a cutscene: a picture, a camera move over it, a sound or a caption. The cutscene player
// (CCutscenePlayer) reads them from the cutscene file, owns them, and acts on each by its kind.

#include <string>

namespace GUI {

class CCutsceneAction
{
public:
    enum EKind
    {
        IMAGE = 0,
        CAMERA = 1,
        SOUND = 2,
        TEXT = 3,
    };

    CCutsceneAction(float time, float duration, int kind) : mTime(time), mDuration(duration), mKind(kind) {}
    virtual ~CCutsceneAction() = default;

    // Whether a starts later than b: the pending list is sorted by descending start.
    static bool Compare(const CCutsceneAction* a, const CCutsceneAction* b) { return a->mTime > b->mTime; }
    float End() const { return mTime + mDuration; }

    float mTime;
    float mDuration;
    int mKind;
};

class CCutsceneImage : public CCutsceneAction
{
public:
    CCutsceneImage(float time, std::string path) : CCutsceneAction(time, 0.f, IMAGE), mPath(std::move(path)) {}
    std::string mPath;
};

class CCutsceneSound : public CCutsceneAction
{
public:
    CCutsceneSound(float time, std::string path) : CCutsceneAction(time, 0.f, SOUND), mPath(std::move(path)) {}
    std::string mPath;
};

class CCutsceneText : public CCutsceneAction
{
public:
    CCutsceneText(float time, float duration, std::wstring text)
        : CCutsceneAction(time, duration, TEXT), mText(std::move(text))
    {
    }
    std::wstring mText;
};

class CCutsceneCamera : public CCutsceneAction
{
public:
    CCutsceneCamera(float time, float duration, float x, float y, float size)
        : CCutsceneAction(time, duration, CAMERA), mX(x), mY(y), mSize(size)
    {
    }
    // Target pan and zoom, in percent.
    float mX;
    float mY;
    float mSize;
};

} // namespace GUI
