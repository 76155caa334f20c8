#pragma once
// Decides which part of the world the window shows. The camera owns the world view (an sf::View): its half size is
// half the configured resolution divided by the zoom, and each logic step its centre moves toward the target of the
// current task (stay, go to a point, trail a physical, trail all players), blending over a given time, kept inside
// the current map. The view is applied to the game window after every change, and again at the start of every
// frame, so a re-created window gets it too. Screen drawables lend the window a screen view and put this one back.
//
// The zoom comes from the expression in "data/camera.xml", over the resolution "resX" and "resY". A singleton
// created on first use (the window set-up creates it); the command interpreter registers its console table.
// What it follows lies in the world above it: a body it trails (ITrackedBody, whose end the world reports through
// NoticeBodyGone), and the players and the map's bounds, which it asks the engine's view of the world
// (Platform/IWorldView.h); without a world it trails no players and keeps no bounds.
// It steps only while input is suspended among the pauses (cutscenes, dialogs, the editor).

#include "Platform/IFrameListener.h"
#include "Rendering/TileSize.h"
#include "Utils/CSingleton.h"
#include "Utils/CSubscribers.h"
#include "Utils/Rect.h"
#include "Utils/Vector2.h"

#include <SFML/Graphics/View.hpp>
#include <memory>
#include <string>

namespace sf {
class RenderWindow;
}
namespace mu {
class Parser;
}

class ITrackedBody;

class CCamera : public CSingleton<CCamera>, public IFrameListener
{
public:
    enum ETask
    {
        TASK_NONE = 0,
        TASK_GO_TO = 1,
        TASK_TRAIL_PHYSICAL = 2,
        TASK_TRAIL_PLAYERS = 3,
    };

    static constexpr const char* SETTINGS_FILE = "data/camera.xml";

    CCamera();
    ~CCamera() override;

    // Task setters; times are blend times in seconds (0 or less: at once). Positions in tiles.
    void GoTo(float x, float y, float time);
    void GoTo(const Vector2<float>& target, float time);
    // Follows the body until it is destroyed; then the camera stays where it was. Null is ignored.
    void TrailPhysical(ITrackedBody* physical, float time);
    // The body is going: the camera stops trailing it.
    void NoticeBodyGone(const ITrackedBody* body);
    void TrailPlayers(float time);
    void StopCamera();
    // The part of the window, in percent, that counts as the screen when the view is kept inside the map.
    void SetViewArea(float left, float top, float right, float bottom);

    void LoadSettings();
    // Evaluates the zoom expression for the configured resolution and applies it.
    void UpdateSettings();
    void SetZoom(float zoom);
    float GetZoom() const { return mZoom; }
    const std::string& GetZoomExpression() const { return mZoomExpression; }
    // A new expression for the next UpdateSettings.
    void SetZoomExpression(const std::string& expression);

    void Update(float dt);
    // Moves the centre to a point in tiles, kept inside the map; nothing without a map.
    void SetPosition(const Vector2<float>& tiles);

    // World pixels.
    Vector2<float> GetPosition() const { return mPosition; }
    // Tiles.
    Vector2<float> GetPositionInGame() const { return mPosition / TILE_SIZE; }
    int GetCameraTask() const { return mTask; }
    float GetBlendTime() const { return mBlendTime; }
    ITrackedBody* GetTrailedPhysical() const { return mTrailedPhysical; }
    Vector2<float> GetViewTopLeft() const;
    Rect<float> GetViewRectInGame() const;
    // The game window's size in pixels (the view's size without a window).
    Vector2<float> GetWindowSize() const;
    // The point in tiles under a pixel of the game window, through the view and the window's scaling.
    Vector2<float> WindowToTiles(Vector2<float> pixel) const;
    // Where a tile position lies in the view, in percent of its width and height, each clamped to 0..100.
    Vector2<float> TileToGui(Vector2<float> tiles) const;

    const sf::View& GetView() const { return mView; }
    void ApplyView(sf::RenderWindow* window) const;
    // A frame is about to be drawn: puts the view on the window and tells FrameViewNotice the view in tiles.
    void ApplyViewForFrame(sf::RenderWindow* window) const;
    // Told the view (tiles) each time a frame is about to be drawn with it, whatever moved it since the last step
    // (a jump, a load, a console line), so that the world shows what lies under that very view: the map manager
    // culls its tiles and scene to it. A subscriber that goes before the program ends unsubscribes.
    static CSubscribers<const Rect<float>&>& FrameViewNotice();

    void FrameStarted(float secondsPassed) override { Update(secondsPassed); }
    bool FramesDuringPause(EPauseVariant variant) override { return variant == PV_INPUT_SUSPENDED; }

private:
    Vector2<float> GetTarget() const;
    // Puts the view on the game window, when there is one.
    void ApplyView() const;

    sf::View mView;
    Vector2<float> mPosition;
    Vector2<float> mTargetPoint;
    ITrackedBody* mTrailedPhysical = nullptr;
    int mTask = TASK_NONE;
    float mBlendTime = 0.f;
    float mZoom = 1.f;
    std::string mZoomExpression;
    std::unique_ptr<mu::Parser> mParser;
    double mResX = 0.0;
    double mResY = 0.0;
    Rect<float> mViewArea{0.f, 0.f, 1.f, 1.f};
};
