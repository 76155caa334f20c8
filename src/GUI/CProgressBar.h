#pragma once
// A fill image cut by one straight edge whose place and angle follow a value between 0 and 1, with an optional
// border image over it. Sliding the edge along the bar gives a linear bar; turning it about a fixed point gives a
// radial bar over a ring (the HUD's hit-point, mana and experience bars). The cut is the fill sprite's clip plane.
// Created through its parent's CreateProgressBar and owned by the parent, which writes the value and the geometry
// fields directly, usually every step. Owns its two sprites: the fill at the bar's layer, the border one above.
//
// Angles are degrees, clockwise on screen: the kept side of the edge lies towards (sin a, -cos a), so up the
// screen at 0 and to the right at 90. Points are fractions of the bar's size.

#include "GUI/CGUIObject.h"

#include <string>

class CHudSprite;

namespace GUI {

class CProgressBar : public CGUIObject
{
public:
    CProgressBar(const std::string& name, CGUIObject* parent, unsigned layer);
    ~CProgressBar() override;

    // An image that cannot be loaded leaves the sprite as it was. Decoded when the bar is first shown.
    void SetProgressImage(const std::string& path);
    void SetBorderImage(const std::string& path);

    CHudSprite* GetFillSprite() const { return mFill; }
    CHudSprite* GetBorderSprite() const { return mBorder; }

    // A linear bar whose fill grows from the left end to the right as the value goes from 0 to 1.
    void FillFromLeft();

    // A left press ends any mouse capture.
    bool OnMouseEvent(float x, float y, mouseEvent event) override;
    void UpdateSprites(float dt) override;

    float mStartAngle = 0.f;
    float mEndAngle = 0.f;
    Vector2<float> mStartPoint;
    Vector2<float> mEndPoint;
    // Not clamped: outside 0..1 the edge moves beyond its end positions.
    float mValue = 1.f;
    // Opacity of the fill, 0 to 1.
    float mAlpha = 1.f;

private:
    CHudSprite* mBorder = nullptr;
    CHudSprite* mFill = nullptr;
    CDeferredImage mBorderPending;
    CDeferredImage mFillPending;
};

} // namespace GUI
