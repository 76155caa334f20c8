#pragma once
// A two-image toggle of the option screens: a left press flips the public checked state, which owners read and
// write directly when they apply or show settings. Created through its parent's CreateCheckBox and owned by the
// parent; owns its two sprites, both at its layer.

#include "GUI/CGUIObject.h"

#include <string>

class CHudSprite;

namespace GUI {

class CCheckBox : public CGUIObject
{
public:
    CCheckBox(const std::string& name, CGUIObject* parent, unsigned layer);
    ~CCheckBox() override;

    // An image that cannot be loaded leaves its sprite as it was. Decoded when the box is first shown.
    void SetImage(const std::string& checked, const std::string& unchecked);

    // A left press ends any capture, flips the state and clicks.
    bool OnMouseEvent(float x, float y, mouseEvent event) override;
    void UpdateSprites(float dt) override;

    CHudSprite* GetCheckedSprite() const { return mCheckedImage; }
    CHudSprite* GetUncheckedSprite() const { return mUncheckedImage; }

    bool mChecked = false;

private:
    CHudSprite* mCheckedImage = nullptr;
    CHudSprite* mUncheckedImage = nullptr;
    bool mHasChecked = false;
    bool mHasUnchecked = false;
    CDeferredImage mCheckedPending;
    CDeferredImage mUncheckedPending;
};

} // namespace GUI
