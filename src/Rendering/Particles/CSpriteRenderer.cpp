#include "Rendering/Particles/CSpriteRenderer.h"

#include "Platform/IGameLoop.h"
#include "Platform/SfmlConvert.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CXml.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace part::renderer {

namespace {
constexpr float DEGREES_TO_RADIANS = 3.14159265358979f / 180.f;

// The rectangle cut to its pixels whose alpha is not zero, grown by a pixel for smooth sampling and kept inside
// the rectangle; an empty rectangle when every pixel is transparent. Rectangles that are mirrored or not wholly
// inside the image stay as they are.
Rect<int> OpaqueBounds(const sf::Image& pixels, const Rect<int>& rect)
{
    const int width = static_cast<int>(pixels.getSize().x);
    const int height = static_cast<int>(pixels.getSize().y);
    if (rect.Left < 0 || rect.Top < 0 || rect.Right > width || rect.Bottom > height || rect.Left >= rect.Right ||
        rect.Top >= rect.Bottom)
        return rect;
    const sf::Uint8* data = pixels.getPixelsPtr();
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            if (data[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] != 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    if (left == INT_MAX)
        return Rect<int>();
    return Rect<int>(std::max(left - 1, rect.Left), std::max(top - 1, rect.Top), std::min(right + 1, rect.Right),
                     std::min(bottom + 1, rect.Bottom));
}
} // namespace

CSpriteRenderer::CSpriteRenderer() = default;

namespace {
// The largest side of a texture any driver takes; no picture of a renderer file lies beyond it.
constexpr int MAX_PICTURE_SIDE = 16384;
// The pixels looked at to trim the pictures of one file: each picture is scanned whole, and a file naming the whole
// sheet thousands of times would hold the start for minutes. Past it pictures keep their whole rectangle, which draws
// the same.
constexpr std::size_t TRIM_PIXEL_BUDGET = std::size_t{64} << 20;
} // namespace

CSpriteRenderer::SQuad CSpriteRenderer::MakeQuad(const Rect<int>& full, const Rect<int>& shown)
{
    // Corners from the middle of the whole picture, so a trimmed quad keeps its place in it.
    const float midX = 0.5f * (static_cast<float>(full.Left) + static_cast<float>(full.Right));
    const float midY = 0.5f * (static_cast<float>(full.Top) + static_cast<float>(full.Bottom));
    SQuad q;
    q.x0 = static_cast<float>(shown.Left) - midX;
    q.x1 = static_cast<float>(shown.Right) - midX;
    q.y0 = static_cast<float>(shown.Top) - midY;
    q.y1 = static_cast<float>(shown.Bottom) - midY;
    q.u0 = static_cast<float>(shown.Left);
    q.u1 = static_cast<float>(shown.Right);
    q.v0 = static_cast<float>(shown.Top);
    q.v1 = static_cast<float>(shown.Bottom);
    q.empty = shown.GetWidth() == 0;
    const float farX = std::max(std::abs(q.x0), std::abs(q.x1));
    const float farY = std::max(std::abs(q.y0), std::abs(q.y1));
    q.reach = std::sqrt(farX * farX + farY * farY);
    return q;
}

bool CSpriteRenderer::LoadConfiguration(const std::string& path)
{
    CXml xml(path, "root");
    CXml::Node* root = xml.GetRootNode();
    if (!root || xml.GetString(root, "type") != "particle-renderer")
        return false;

    // A file without a sheet leaves the renderer without one, as a missing sheet does.
    CXml::Node* sprites = xml.GetChild(root, "spriterenderer");
    System::Resource::CImage* image =
        sprites ? System::Resource::CResourceManager::GetSingleton()->GetImage(xml.GetString(sprites, "images"))
                : nullptr;
    mTexture = image ? &image->GetTexture() : nullptr;

    std::size_t trimBudget = TRIM_PIXEL_BUDGET;
    for (CXml::Node* img = sprites ? xml.GetChild(sprites, "img") : nullptr; img; img = xml.GetSibl(img, "img")) {
        if (mRects.size() >= MAX_PICTURES) {
            fprintf(stderr, "WARNING: the particle renderer %s names more than %u pictures; the rest are left out\n",
                    path.c_str(), MAX_PICTURES);
            break;
        }
        int left = xml.GetInt(img, "x-offset");
        int top = xml.GetInt(img, "y-offset");
        int width = xml.GetInt(img, "w");
        int height = xml.GetInt(img, "h");
        // Every value lies within a picture's largest side, so that no sum of them (edges, middles) overflows; the
        // picture keeps its place so that the ones after it keep their numbers.
        const auto inRange = [](int value) { return value >= 0 && value <= MAX_PICTURE_SIDE; };
        if (!inRange(left) || !inRange(top) || !inRange(width) || !inRange(height)) {
            fprintf(stderr, "WARNING: picture %u of the particle renderer %s lies out of range, it is left empty\n",
                    static_cast<unsigned>(mRects.size()), path.c_str());
            left = top = width = height = 0;
        }
        mRects.emplace_back(left, top, left + width, top + height);
        const Rect<int>& rect = mRects.back();
        const std::size_t area = std::size_t(rect.GetWidth()) * std::size_t(rect.GetHeight());
        const bool trim = image && image->GetPixels().getSize().x > 0 && area <= trimBudget;
        if (trim)
            trimBudget -= area;
        mOpaqueRects.push_back(trim ? OpaqueBounds(image->GetPixels(), rect) : rect);
        mQuads.push_back(MakeQuad(rect, rect));
        mOpaqueQuads.push_back(MakeQuad(rect, mOpaqueRects.back()));
    }
    return true;
}

sf::BlendMode CSpriteRenderer::ToSfBlendMode(int blendMode)
{
    switch (blendMode) {
    case 1:
        return sf::BlendAdd;
    case 2:
        return sf::BlendMultiply;
    case 3:
        return sf::BlendNone;
    default:
        return sf::BlendAlpha;
    }
}

std::span<const sf::Vertex> CSpriteRenderer::BuildVertices(const CParticle* slots, unsigned count, bool trimmed,
                                                           const Rect<float>* visible)
{
    if (mVertices.size() < 4 * std::size_t(count))
        mVertices.resize(4 * std::size_t(count));
    sf::Vertex* out = mVertices.data();
    const SQuad* quads = trimmed ? mOpaqueQuads.data() : mQuads.data();
    const unsigned quadCount = static_cast<unsigned>(mQuads.size());
    for (unsigned i = 0; i < count; ++i) {
        const CParticle& p = slots[i];
        // A picture index past the sheet has no picture to show.
        if (p.mLife <= 0.f || p.mTexture >= quadCount)
            continue;
        const SQuad& q = quads[p.mTexture];
        if (trimmed && (q.empty || p.mColor.a == 0))
            continue;
        if (visible) {
            // Whatever its turn, the picture lies within its reach of the position; a pixel more for rounding.
            const float reach = std::abs(p.mSize) * q.reach + 1.f;
            if (p.mPosition.x + reach < visible->Left || p.mPosition.x - reach > visible->Right ||
                p.mPosition.y + reach < visible->Top || p.mPosition.y - reach > visible->Bottom)
                continue;
        }
        const float x0 = p.mSize * q.x0;
        const float x1 = p.mSize * q.x1;
        const float y0 = p.mSize * q.y0;
        const float y1 = p.mSize * q.y1;
        // The game's rotations turn counter-clockwise on screen, whose y axis points down.
        const float a = p.mRotation * DEGREES_TO_RADIANS;
        const float c = std::cos(a), s = std::sin(a);
        const float cornersX[4] = {x0, x1, x1, x0};
        const float cornersY[4] = {y0, y0, y1, y1};
        const float texX[4] = {q.u0, q.u1, q.u1, q.u0};
        const float texY[4] = {q.v0, q.v0, q.v1, q.v1};
        for (int k = 0; k < 4; ++k) {
            const float x = cornersX[k] * c + cornersY[k] * s;
            const float y = -cornersX[k] * s + cornersY[k] * c;
            out->position = sf::Vector2f(p.mPosition.x + x, p.mPosition.y + y);
            out->color = p.mColor;
            out->texCoords = sf::Vector2f(texX[k], texY[k]);
            ++out;
        }
    }
    return std::span<const sf::Vertex>(mVertices.data(), static_cast<std::size_t>(out - mVertices.data()));
}

void CSpriteRenderer::Render(const CParticle* slots, unsigned count, int blendMode)
{
    sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow();
    if (!window)
        return;
    const sf::BlendMode blend = ToSfBlendMode(blendMode);
    // Particles off the screen are left out before they cost the driver anything; a turned view is not culled.
    const sf::View& view = window->getView();
    const sf::Vector2f centre = view.getCenter(), size = view.getSize();
    const Rect<float> visible(centre.x - std::abs(size.x) * 0.5f, centre.y - std::abs(size.y) * 0.5f,
                              centre.x + std::abs(size.x) * 0.5f, centre.y + std::abs(size.y) * 0.5f);
    const bool cull = view.getRotation() == 0.f;
    // Only the modes that weigh a pixel by its alpha leave transparent pixels untouched.
    const std::span<const sf::Vertex> vertices =
        BuildVertices(slots, count, blend == sf::BlendAlpha || blend == sf::BlendAdd, cull ? &visible : nullptr);
    if (vertices.empty())
        return;
    sf::RenderStates states(blend);
    states.texture = mTexture;
    window->draw(vertices.data(), vertices.size(), sf::Quads, states);
}

} // namespace part::renderer
