#pragma once
// The picture widget: one image, or a sequence of images cross-faded by a state value between 0 and 1,
// stretched over the widget, optionally turning at a constant speed, zoomed into a part of the image and panned
// in it. Created through its parent's CreateImageBox and owned by the parent; the root's cursor and drag image
// are image boxes, and so are the screens' pictures. Two screen sprites: the lower one at the widget's layer,
// the upper one, fading in over it, one layer above. The root replaces the drag image's upper sprite with a
// clone of what is dragged and removes it after the drop; a box without its upper sprite does nothing.

#include "GUI/CGUIObject.h"

#include <string>
#include <vector>

class CHudSprite;

namespace GUI {

class CImageBox : public CGUIObject
{
public:
    // The highest sequence state: the last image, fully shown.
    static constexpr float MAX_STATE = 0.999999f;

    CImageBox(const std::string& name, CGUIObject* parent, unsigned layer);
    ~CImageBox() override;

    // An empty path is ignored.
    void AddImageToSequence(const std::string& path);
    // Empties the sequence; the sprites keep their pictures until a new sequence is shown.
    void ReleaseImages();
    // Clamped to 0..MAX_STATE.
    void SetSequenceState(float state);
    // Selects image index of the sequence; with one image that image.
    void SetSequenceState(int index);
    float GetSequenceState() const { return mState; }
    const std::vector<std::string>& GetSequence() const { return mSequence; }

    CHudSprite* GetLowerSprite() const { return mLowerSprite; }
    CHudSprite* GetUpperSprite() const { return mUpperSprite; }
    // Takes ownership of the sprite (may be null); the caller destroys the one it replaces.
    void SetUpperSprite(CHudSprite* sprite) { mUpperSprite = sprite; }

    // A left press ends any mouse capture.
    bool OnMouseEvent(float x, float y, mouseEvent event) override;
    void UpdateSprites(float dt) override;

    // Degrees per second, counter-clockwise.
    float mRotationSpeed = 0.f;
    // Turns the picture to this many degrees, counter-clockwise (the compass arrow).
    void SetRotation(float degrees)
    {
        mRotation = degrees;
        MarkChanged();
    }
    float GetRotation() const { return mRotation; }
    // Share of the image's width and height that is shown.
    float mZoom = 1.f;
    // Where the shown part lies in the image: 0 at the left or top edge, 1 at the right or bottom edge.
    Vector2<float> mPan;

private:
    // Places one sprite over the widget, showing the zoomed and panned part of its image.
    void PlaceSprite(CHudSprite* sprite);

    std::vector<std::string> mSequence;
    float mState = 0.f;
    bool mImagesChanged = true;
    // Counter-clockwise degrees.
    float mRotation = 0.f;
    CHudSprite* mLowerSprite = nullptr;
    CHudSprite* mUpperSprite = nullptr;
};

} // namespace GUI
