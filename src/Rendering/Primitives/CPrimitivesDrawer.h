#pragma once
// Short-lived outlines of lines, rectangles and circles in world space, for debugging and for the editor: the AI
// shows its paths with it, regions and explosions their areas. A caller queues a shape in a named style with a
// lifetime (positions and sizes in tiles); the drawer draws every queued shape each frame at z-index 32 and drops
// it, after drawing it once more, when its time has run out. Every shape is drawn at least once. Shapes age only in
// logic steps, and among the pauses only while input is suspended.
//
// A singleton created on first use; it owns the shapes and the classes and registers itself as a drawable and a
// frame listener.

#include "Platform/IFrameListener.h"
#include "Rendering/IDrawable.h"
#include "Rendering/ZLayers.h"
#include "Utils/CSingleton.h"
#include "Utils/Vector2.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Rendering/Primitives/CPrimitiveClass.h"

namespace sf {
class Shape;
}

class CPrimitivesDrawer : public CSingleton<CPrimitivesDrawer>, public IFrameListener, public IDrawable
{
public:
    static constexpr int Z_INDEX = ZLayers::DEBUG_SHAPES;

    struct CPrimitive
    {
        std::unique_ptr<sf::Shape> shape;
        float lifetime = 0.f;
    };

    CPrimitivesDrawer();
    ~CPrimitivesDrawer() override;

    // The class of that name, made (black, 0.5 s) on first request; callers may restyle it.
    CPrimitiveClass* GetClass(std::string name);

    // Points in tiles; a negative lifetime takes the class's default.
    void DrawLine(const CPrimitiveClass* primitiveClass, const Vector2<float>& from, const Vector2<float>& to,
                  float lifetime = -1.f);
    void DrawLine(const Vector2<float>& from, const Vector2<float>& to, float lifetime = -1.f);
    void DrawRect(const CPrimitiveClass* primitiveClass, const Vector2<float>& corner, const Vector2<float>& opposite,
                  float lifetime = -1.f);
    void DrawRect(const Vector2<float>& corner, const Vector2<float>& opposite, float lifetime = -1.f);
    void DrawCircle(const CPrimitiveClass* primitiveClass, const Vector2<float>& centre, float radius,
                    float lifetime = -1.f);
    void DrawCircle(const Vector2<float>& centre, float radius, float lifetime = -1.f);

    // Drops every queued shape at once, drawn or not: what a scene that is gone queued must not be drawn over the
    // next one, though the console holds the shapes' ageing still.
    void Clear();

    void Draw(sf::RenderWindow* window) override;
    void FrameStarted(float secondsPassed) override;
    bool FramesDuringPause(EPauseVariant variant) override { return variant == PV_INPUT_SUSPENDED; }

    const std::vector<CPrimitive*>& GetQueue() const { return mQueue; }

private:
    void Queue(sf::Shape* shape, const CPrimitiveClass* primitiveClass, float lifetime, bool filled = false);

    std::vector<CPrimitive*> mQueue;
    std::map<std::string, std::unique_ptr<CPrimitiveClass>> mClasses;
    const CPrimitiveClass* mDefaultClass = nullptr;
};
