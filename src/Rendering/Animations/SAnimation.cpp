/*
 * Builds one picture of an animation, turning its centre from image pixels into an offset within
 * its rectangle.
 */
#include "Rendering/Animations/SAnimation.h"

const SAnimationFrame gNullFrame("NULL_ANIMATION", Rect<int>(), Vector2<float>(), false, Vector2<int>());

SAnimationFrame::SAnimationFrame(const std::string& image, const Rect<int>& rect_, const Vector2<float>& centre_,
                                 bool mirror_, const Vector2<int>& size_)
    : imageName(image), rect(rect_), centre(centre_), size(size_), mirror(mirror_)
{
    if (centre.x != 0.f && centre.y != 0.f) {
        // With Left 100, Right 140 and x 110, a plain frame gets 10 and a mirrored one 30.
        centre.x = mirror ? static_cast<float>(rect.Right) - centre.x : centre.x - static_cast<float>(rect.Left);
        centre.y = centre.y - static_cast<float>(rect.Top);
    }
}
