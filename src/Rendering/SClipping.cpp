#include "Rendering/SClipping.h"

#include "Rendering/GLCheckError.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/OpenGL.hpp>

void SClipping::SetClipRect(int left, int top, int right, int bottom, int windowHeight)
{
    scissorEnabled = true;
    scissor[0] = left;
    scissor[1] = windowHeight - bottom;
    scissor[2] = right - left;
    scissor[3] = bottom - top;
}

void SClipping::SetClipPlane(double a, double b, double c, double d)
{
    planeEnabled = true;
    plane[0] = a;
    plane[1] = b;
    plane[2] = c;
    plane[3] = d;
}

void SClipping::Begin(sf::RenderWindow& window) const
{
    // A scissor round the whole window cuts nothing away, and the interface gives one to nearly every widget:
    // switching the test on and off around each of them would only make the driver work its state out anew.
    const sf::Vector2u size = window.getSize();
    const bool cuts =
        scissorEnabled && (scissor[0] > 0 || scissor[1] > 0 || scissor[0] + scissor[2] < static_cast<int>(size.x) ||
                           scissor[1] + scissor[3] < static_cast<int>(size.y));
    if (!planeEnabled)
        ReleasePlane();
    if (!planeEnabled && !cuts)
        return;
    window.setActive(true);
    if (planeEnabled) {
        // The plane is taken through the inverse of the modelview matrix only: with identity it stays in view
        // pixels. SFML sets its view lazily, so load the view's projection here as well, for the state to match
        // what the next draw uses.
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(window.getView().getTransform().getMatrix());
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glClipPlane(GL_CLIP_PLANE0, plane);
        if (!msPlaneOn)
            glEnable(GL_CLIP_PLANE0);
        msPlaneOn = true;
        glPopMatrix();
    }
    if (cuts) {
        // A negative extent is an OpenGL error and would leave the test on with an old rectangle.
        glScissor(scissor[0], scissor[1], scissor[2] > 0 ? scissor[2] : 0, scissor[3] > 0 ? scissor[3] : 0);
        glEnable(GL_SCISSOR_TEST);
    }
    GLCheckError(__FILE__, __LINE__);
}

void SClipping::End() const
{
    if (!msKeepPlane) {
        glDisable(GL_CLIP_PLANE0);
        msPlaneOn = false;
    }
    glDisable(GL_SCISSOR_TEST);
}

void SClipping::ReleasePlane()
{
    if (!msPlaneOn)
        return;
    glDisable(GL_CLIP_PLANE0);
    msPlaneOn = false;
}
