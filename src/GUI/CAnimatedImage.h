#pragma once
// A frame animation shown inside a widget's rectangle (a monster in the bestiary and its tooltip). Unlike the
// other widgets it draws through a world displayable, which it places every step through the camera so that the
// animation stays on the widget whatever the camera's position and zoom. Created through its parent's
// CreateAnimatedImage and owned by the parent; owns the displayable, at its layer.
//
// The widget keeps its animation's time itself: it advances only while the widget is shown, also while a menu
// pauses the game, and the animation manager leaves it alone.

#include "GUI/CGUIObject.h"

#include <string>

class CDisplayable;
struct SAnimation;

namespace GUI {

class CAnimatedImage : public CGUIObject
{
public:
    CAnimatedImage(const std::string& name, CGUIObject* parent, unsigned layer);
    ~CAnimatedImage() override;

    // Null is ignored, and the animation playing already is not restarted.
    void SetAnimation(SAnimation* animation);
    void SetAnimation(const std::string& name);
    CDisplayable* GetDisplayable() const { return mDisplayable; }

    // The displayable hides and shows with the widget at once.
    void SetVisible(bool visible, bool recursive = true) override;
    void UpdateSprites(float dt) override;

private:
    // Takes the animation's time from the animation manager.
    void OwnTime();

    CDisplayable* mDisplayable = nullptr;
};

} // namespace GUI
