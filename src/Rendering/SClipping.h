#pragma once
// The optional clipping of one drawable: OpenGL clip plane 0 and a scissor rectangle, switched on only around
// that drawable's drawing. Kept by value in CDisplayable, CHudSprite and CHudStaticText.
//
// The plane is given in the pixels of the view the drawable is drawn through (SFML keeps that view's matrix in
// GL_PROJECTION and draws with an identity or per-drawable GL_MODELVIEW, so eye coordinates are view pixels).
// The scissor is in window pixels counted from the bottom-left corner.

namespace sf {
class RenderWindow;
}

struct SClipping
{
    // A scissor from a rectangle in screen pixels counted from the top-left, for a window height in pixels.
    void SetClipRect(int left, int top, int right, int bottom, int windowHeight);
    void SetClipPlane(double a, double b, double c, double d);

    // Switches on what is enabled, before the drawable draws into the window (whose view must be set already); a
    // scissor that takes in the whole window stays off, as it would cut nothing.
    void Begin(sf::RenderWindow& window) const;
    // Switches both off again, whether or not they were on; the plane stays on while plane keeping is on.
    void End() const;

    // While on, End leaves the clip plane on: the drawable manager keeps it on from one drawable to the next when
    // both clip by a plane, so that only its equation changes (switching it costs the driver its vertex state).
    static void KeepPlane(bool keep) { msKeepPlane = keep; }
    // Switches the plane off if it was left on.
    static void ReleasePlane();

    bool planeEnabled = false;
    double plane[4] = {0.0, 0.0, 0.0, 0.0};
    bool scissorEnabled = false;
    int scissor[4] = {0, 0, 0, 0}; // x, y, width, height

private:
    static inline bool msKeepPlane = false;
    // Whether plane 0 is on in the drawing context.
    static inline bool msPlaneOn = false;
};
