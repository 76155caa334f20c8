/*
 * Turns requests given in tiles into SFML shapes in world pixels and keeps them in one queue until
 * their time is up. The draw methods build and place a shape, then hand it to Queue, which applies
 * the style and sets the lifetime. FrameStarted only counts lifetimes down; Draw is where expired
 * shapes leave the queue. The queue holds raw owning pointers, so whatever removes an entry must
 * delete it too.
 */
#include "Rendering/Primitives/CPrimitivesDrawer.h"

#include "Platform/IGameLoop.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/TileSize.h"
#include "Platform/StepOrder.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <cmath>
#include <cstdio>

namespace {

constexpr float OUTLINE_WIDTH = 1.f;
constexpr float REGION_OUTLINE_WIDTH = 2.f;

struct SBuiltInClass
{
    const char* name;
    sf::Color color;
};

const sf::Color RED(255, 0, 0, 255);
const sf::Color GREEN(0, 255, 0, 255);
const sf::Color BLUE(0, 0, 255, 255);

} // namespace

CPrimitivesDrawer::CPrimitivesDrawer()
{
    fprintf(stderr, "CPrimitivesDrawer::CPrimitivesDrawer()\n");
    CDrawableManager::GetSingleton()->RegisterDrawable(this, Z_INDEX);
    if (!StepOrder::ByRoot())
        IGameLoop::Get().AddFrameListener(this, EStepPriority::Graphics);
    const SBuiltInClass builtIn[] = {
        {"", RED}, {"explosion", BLUE}, {"region", GREEN}, {"region-hl", RED}, {"red-line", RED}, {"blue-line", BLUE},
    };
    for (const SBuiltInClass& c : builtIn) {
        auto primitiveClass = std::make_unique<CPrimitiveClass>(c.name);
        primitiveClass->mColor = c.color;
        mClasses[c.name] = std::move(primitiveClass);
    }
    // The class with the empty name serves callers that pass no class, so restyling it through
    // GetClass changes their later shapes as well.
    mDefaultClass = mClasses[""].get();
    // The regions' outlines are what the map editor shows of them: thick enough to stay whole on a small window,
    // whose view draws a world pixel smaller than a screen pixel.
    mClasses["region"]->mOutlineThickness = REGION_OUTLINE_WIDTH;
    mClasses["region-hl"]->mOutlineThickness = REGION_OUTLINE_WIDTH;
}

CPrimitivesDrawer::~CPrimitivesDrawer()
{
    fprintf(stderr, "CPrimitivesDrawer::~CPrimitivesDrawer()\n");
    for (CPrimitive* primitive : mQueue)
        delete primitive;
}

CPrimitiveClass* CPrimitivesDrawer::GetClass(std::string name)
{
    // Indexing the map inserts an empty slot for an unknown name, which is filled below. The
    // object sits behind a unique_ptr, so its address holds as more classes are added.
    std::unique_ptr<CPrimitiveClass>& slot = mClasses[name];
    if (!slot)
        slot = std::make_unique<CPrimitiveClass>(name);
    return slot.get();
}

// Takes ownership of the shape. Colour, thickness and lifetime are copied now, so restyling a
// class affects only shapes queued afterwards.
void CPrimitivesDrawer::Queue(sf::Shape* shape, const CPrimitiveClass* primitiveClass, float lifetime, bool filled)
{
    if (!primitiveClass)
        primitiveClass = mDefaultClass;
    if (filled) {
        shape->setFillColor(primitiveClass->mColor);
    } else {
        shape->setFillColor(sf::Color::Transparent);
        shape->setOutlineColor(primitiveClass->mColor);
        shape->setOutlineThickness(primitiveClass->mOutlineThickness);
    }
    auto* primitive = new CPrimitive;
    primitive->shape.reset(shape);
    // Zero counts as a given lifetime: 0 stays 0 and is drawn once, while -1 with a class default
    // of 0.5 becomes 0.5.
    primitive->lifetime = lifetime >= 0.f ? lifetime : primitiveClass->mDefaultLifetime;
    mQueue.push_back(primitive);
}

void CPrimitivesDrawer::DrawLine(const CPrimitiveClass* primitiveClass, const Vector2<float>& from,
                                 const Vector2<float>& to, float lifetime)
{
    // A line is a filled rectangle one pixel thick along the segment.
    const Vector2<float> d = (to - from) * TILE_SIZE;
    auto* shape = new sf::RectangleShape(sf::Vector2f(std::sqrt(d.x * d.x + d.y * d.y), OUTLINE_WIDTH));
    // The origin at half the thickness centres the line on the segment and is the point it rotates
    // about. From (1, 1) to (4, 5), d is (192, 256): a length of 320 placed at (64, 64) and turned
    // by about 53 degrees.
    shape->setOrigin(0.f, OUTLINE_WIDTH * 0.5f);
    shape->setPosition(from.x * TILE_SIZE, from.y * TILE_SIZE);
    shape->setRotation(std::atan2(d.y, d.x) * 180.f / static_cast<float>(M_PI));
    Queue(shape, primitiveClass, lifetime, true);
}

void CPrimitivesDrawer::DrawLine(const Vector2<float>& from, const Vector2<float>& to, float lifetime)
{
    DrawLine(mDefaultClass, from, to, lifetime);
}

void CPrimitivesDrawer::DrawRect(const CPrimitiveClass* primitiveClass, const Vector2<float>& corner,
                                 const Vector2<float>& opposite, float lifetime)
{
    // The corners may come in either order: (3, 1) and (1, 2) give left 64, top 64 and a size of
    // 128 by 64.
    const float left = std::min(corner.x, opposite.x) * TILE_SIZE;
    const float top = std::min(corner.y, opposite.y) * TILE_SIZE;
    auto* shape = new sf::RectangleShape(
        sf::Vector2f(std::abs(opposite.x - corner.x) * TILE_SIZE, std::abs(opposite.y - corner.y) * TILE_SIZE));
    shape->setPosition(left, top);
    Queue(shape, primitiveClass, lifetime);
}

void CPrimitivesDrawer::DrawRect(const Vector2<float>& corner, const Vector2<float>& opposite, float lifetime)
{
    DrawRect(mDefaultClass, corner, opposite, lifetime);
}

void CPrimitivesDrawer::DrawCircle(const CPrimitiveClass* primitiveClass, const Vector2<float>& centre, float radius,
                                   float lifetime)
{
    const float r = std::abs(radius) * TILE_SIZE;
    auto* shape = new sf::CircleShape(r);
    // SFML places a circle by the top-left of its bounding box, so the origin moves to the middle.
    shape->setOrigin(r, r);
    shape->setPosition(centre.x * TILE_SIZE, centre.y * TILE_SIZE);
    Queue(shape, primitiveClass, lifetime);
}

void CPrimitivesDrawer::DrawCircle(const Vector2<float>& centre, float radius, float lifetime)
{
    DrawCircle(mDefaultClass, centre, radius, lifetime);
}

void CPrimitivesDrawer::Clear()
{
    for (CPrimitive* primitive : mQueue)
        delete primitive;
    mQueue.clear();
}

void CPrimitivesDrawer::FrameStarted(float secondsPassed)
{
    for (CPrimitive* primitive : mQueue)
        primitive->lifetime -= secondsPassed;
}

void CPrimitivesDrawer::Draw(sf::RenderWindow* window)
{
    size_t i = 0;
    while (i < mQueue.size()) {
        if (window)
            window->draw(*mQueue[i]->shape);
        if (mQueue[i]->lifetime <= 0.f) {
            delete mQueue[i];
            // The last shape fills the gap and i stays put, so that shape is still drawn in this
            // pass. With A, B, C queued and A expired, C is drawn next, then B; queue order is not
            // kept.
            mQueue[i] = mQueue.back();
            mQueue.pop_back();
        } else {
            ++i;
        }
    }
}
