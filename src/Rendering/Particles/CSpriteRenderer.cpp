#include "Rendering/Particles/CSpriteRenderer.h"

#include "CGame.h"
#include "Platform/SfmlConvert.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CXml.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <climits>
#include <cmath>
#include <cstdio>

namespace part::renderer {

namespace {
constexpr float DEGREES_TO_RADIANS = 3.14159265358979f / 180.f;
}

CSpriteRenderer::CSpriteRenderer() : mVertices(sf::Quads) {}

bool CSpriteRenderer::LoadConfiguration(const std::string& path)
{
    CXml xml(path, "root");
    CXml::Node* root = xml.GetRootNode();
    if (!root || xml.GetString(root, "type") != "particle-renderer")
        return false;

    CXml::Node* sprites = xml.GetChild(root, "spriterenderer");
    if (!sprites)
        return true;

    System::Resource::CImage* image =
        System::Resource::CResourceManager::GetSingleton()->GetImage(xml.GetString(sprites, "images"));
    mTexture = image ? &image->GetTexture() : nullptr;

    for (CXml::Node* img = xml.GetChild(sprites, "img"); img; img = xml.GetSibl(img, "img")) {
        int left = xml.GetInt(img, "x-offset");
        int top = xml.GetInt(img, "y-offset");
        int width = xml.GetInt(img, "w");
        int height = xml.GetInt(img, "h");
        // The right and bottom edges must be integers too; the picture keeps its place so that the ones after it
        // keep their numbers.
        const long long right = static_cast<long long>(left) + width;
        const long long bottom = static_cast<long long>(top) + height;
        if (right < INT_MIN || right > INT_MAX || bottom < INT_MIN || bottom > INT_MAX) {
            fprintf(stderr, "WARNING: picture %u of the particle renderer %s lies out of range, it is left empty\n",
                    static_cast<unsigned>(mRects.size()), path.c_str());
            left = top = width = height = 0;
        }
        mRects.emplace_back(left, top, left + width, top + height);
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

const sf::VertexArray& CSpriteRenderer::BuildVertices(const CParticle* slots, unsigned count)
{
    mVertices.clear();
    const unsigned rectCount = static_cast<unsigned>(mRects.size());
    for (unsigned i = 0; i < count; ++i) {
        const CParticle& p = slots[i];
        // A picture index past the sheet has no picture to show.
        if (p.mLife <= 0.f || p.mTexture >= rectCount)
            continue;
        const Rect<int>& r = mRects[p.mTexture];
        const float hw = 0.5f * p.mSize * static_cast<float>(r.GetWidth());
        const float hh = 0.5f * p.mSize * static_cast<float>(r.GetHeight());
        // The game's rotations turn counter-clockwise on screen, whose y axis points down.
        const float a = p.mRotation * DEGREES_TO_RADIANS;
        const float c = std::cos(a), s = std::sin(a);
        const float cornersX[4] = {-hw, hw, hw, -hw};
        const float cornersY[4] = {-hh, -hh, hh, hh};
        const float texX[4] = {static_cast<float>(r.Left), static_cast<float>(r.Right), static_cast<float>(r.Right),
                               static_cast<float>(r.Left)};
        const float texY[4] = {static_cast<float>(r.Top), static_cast<float>(r.Top), static_cast<float>(r.Bottom),
                               static_cast<float>(r.Bottom)};
        for (int k = 0; k < 4; ++k) {
            const float x = cornersX[k] * c + cornersY[k] * s;
            const float y = -cornersX[k] * s + cornersY[k] * c;
            mVertices.append(sf::Vertex(sf::Vector2f(p.mPosition.x + x, p.mPosition.y + y), p.mColor,
                                        sf::Vector2f(texX[k], texY[k])));
        }
    }
    return mVertices;
}

void CSpriteRenderer::Render(const CParticle* slots, unsigned count, int blendMode)
{
    sf::RenderWindow* window = CGame::GetSingleton()->GetRenderWindow();
    if (!window)
        return;
    BuildVertices(slots, count);
    if (mVertices.getVertexCount() == 0)
        return;
    sf::RenderStates states(ToSfBlendMode(blendMode));
    states.texture = mTexture;
    window->draw(mVertices, states);
}

} // namespace part::renderer
