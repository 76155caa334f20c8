#pragma once
// Anything the drawable manager draws. A drawable sits in one of the manager's z-layers (registered) or in none;
// it belongs to whoever created it, and destroying it takes it out of its layer, so deleting a drawable directly
// is as good as CDrawableManager::DestroyDrawable. Other code hides a drawable by clearing mVisible.

namespace sf {
class RenderWindow;
}
class CSpriteBatch;

class IDrawable
{
public:
    IDrawable() = default;
    IDrawable(const IDrawable&) = delete;
    IDrawable& operator=(const IDrawable&) = delete;
    virtual ~IDrawable();

    virtual void Draw(sf::RenderWindow* window) = 0;
    // Drawables that are a plain quad put it into the manager's batch instead of drawing, and answer true
    // (also when there was nothing to draw). False: the drawable must draw on its own, after what is batched.
    virtual bool AddToBatch(CSpriteBatch&, sf::RenderWindow&) { return false; }
    // True for a drawable that sets its own clip plane before it draws anything (or draws nothing): the plane of
    // the drawable before it may be left on until then.
    virtual bool SetsClipPlaneFirst() const { return false; }

    bool GetVisible() const { return mVisible; }
    void SetVisible(bool visible) { mVisible = visible; }
    int GetZIndex() const { return mZIndex; }

    bool mVisible = true;
    // Where the manager keeps the drawable: layer and place in it, both -1 while unregistered. Only the
    // drawable manager writes them.
    int mIndexInLayer = -1;
    int mZIndex = -1;
};
