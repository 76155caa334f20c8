/*
 * Steers the world view: the current task supplies a target in tiles, Update blends toward it, and
 * SetPosition clamps it to the map, stores the centre and puts the view on the window. Targets are
 * in tiles but mPosition is in world pixels, so TILE_SIZE converts wherever the two meet. The zoom
 * takes a separate path: LoadSettings only stores the expression, and UpdateSettings must run
 * afterwards to evaluate it and resize the view. A new zoom leaves the centre alone until the next
 * SetPosition clamps it against the new size.
 */
#include "Rendering/CCamera.h"

#include "Platform/IGameLoop.h"
#include "Platform/IEngineSettings.h"
#include "Platform/IWorldView.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/ITrackedBody.h"
#include "Platform/SfmlConvert.h"
#include "Utils/CXml.h"
#include "Platform/StepOrder.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <muParser.h>

namespace {
// Player numbers the camera averages over.
constexpr int MAX_PLAYERS = 2;
// The zoom when the expression gives nothing usable.
constexpr float DEFAULT_ZOOM = 1.f;
} // namespace

CCamera::CCamera()
{
    fprintf(stderr, "CCamera::CCamera()\n");
    // The animation manager is made here, with the window, so that the start-up script and anything after it can
    // already put pictures and animations on screen with the displayable commands.
    CAnimationManager::GetSingleton();
    if (!StepOrder::ByRoot())
        IGameLoop::Get().AddFrameListener(this, EStepPriority::Camera);
    CBodyGoneNotice::Subscribe([this](const ITrackedBody* body) { NoticeBodyGone(body); });
    // Until the first UpdateSettings the view keeps the size the window gave it.
    if (sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow()) {
        mView = window->getDefaultView();
    } else {
        const IEngineSettings* options = &IEngineSettings::Get();
        mView.reset(sf::FloatRect(0.f, 0.f, static_cast<float>(options->GetScreenWidth()),
                                  static_cast<float>(options->GetScreenHeight())));
    }
    // SetPosition does nothing without a map, so the position is taken from the view here to make
    // the two agree from the start.
    mPosition = Platform::FromSf(mView.getCenter());
    LoadSettings();
}

CCamera::~CCamera()
{
    fprintf(stderr, "CCamera::~CCamera()\n");
}

void CCamera::GoTo(float x, float y, float time)
{
    GoTo(Vector2<float>(x, y), time);
}

void CCamera::GoTo(const Vector2<float>& target, float time)
{
    mTask = TASK_GO_TO;
    mTargetPoint = target;
    mBlendTime = time;
}

void CCamera::TrailPhysical(ITrackedBody* physical, float time)
{
    if (!physical)
        return;
    mTask = TASK_TRAIL_PHYSICAL;
    mTrailedPhysical = physical;
    mBlendTime = time;
}

void CCamera::TrailPlayers(float time)
{
    mTask = TASK_TRAIL_PLAYERS;
    mBlendTime = time;
    // A step of zero length: with a blend time above 0 the blend factor is 0 and the camera holds
    // its place, otherwise it goes to the players at once.
    Update(0.f);
}

void CCamera::StopCamera()
{
    // mPosition is left alone, and GetTarget returns it for this task, so the camera rests where
    // it stands.
    mTask = TASK_NONE;
    mBlendTime = 0.f;
    mTrailedPhysical = nullptr;
}

void CCamera::NoticeBodyGone(const ITrackedBody* body)
{
    // The task itself stays set; the next Update finds it without a body and calls StopCamera.
    if (mTrailedPhysical == body)
        mTrailedPhysical = nullptr;
}

void CCamera::SetViewArea(float left, float top, float right, float bottom)
{
    mViewArea = Rect<float>(left / 100.f, top / 100.f, right / 100.f, bottom / 100.f);
}

void CCamera::LoadSettings()
{
    CXml xml(SETTINGS_FILE, "root");
    // With any other root type the zoom expression stays as it was.
    if (xml.GetString(nullptr, "type") != "camera")
        return;
    auto* zoom = xml.GetChild(nullptr, "zoom");
    SetZoomExpression(xml.GetString(zoom ? zoom : xml.GetRootNode(), ""));
}

void CCamera::SetZoomExpression(const std::string& expression)
{
    mZoomExpression = expression;
    // The evaluator is bound to the expression it was made with.
    mParser.reset();
}

void CCamera::UpdateSettings()
{
    if (!mParser) {
        mParser = std::make_unique<mu::Parser>();
        try {
            // The parser keeps the addresses of mResX and mResY, so the values assigned below
            // reach Eval without building the parser again.
            mParser->DefineVar("resX", &mResX);
            mParser->DefineVar("resY", &mResY);
            mParser->SetExpr(mZoomExpression);
        } catch (mu::Parser::exception_type&) {
            // An expression the parser rejects at once shows up again, with its message, when evaluated.
        }
    }
    const IEngineSettings* options = &IEngineSettings::Get();
    mResX = options->GetScreenWidth();
    mResY = options->GetScreenHeight();
    float zoom = DEFAULT_ZOOM;
    try {
        const double value = mParser->Eval();
        // The value is checked again as a float because a double such as 1e300 is finite yet
        // beyond the float range.
        if (std::isfinite(value) && value > 0.0 && std::isfinite(static_cast<float>(value)))
            zoom = static_cast<float>(value);
        else
            fprintf(stderr,
                    "warning: CCamera::UpdateSettings - zoom expression %s gives %g, not a finite positive "
                    "number; using %g\n",
                    mZoomExpression.c_str(), value, DEFAULT_ZOOM);
    } catch (mu::Parser::exception_type& e) {
        // zoom still holds DEFAULT_ZOOM here, so a failed expression does not keep the view from
        // being sized.
        fprintf(stderr, "error - parsing of expresion %s failed: %s\n", mZoomExpression.c_str(), e.GetMsg().c_str());
    }
    SetZoom(zoom);
}

void CCamera::SetZoom(float zoom)
{
    const IEngineSettings* options = &IEngineSettings::Get();
    // The zoom is a divisor: at 1920 by 1080 a zoom of 2 shows 960 by 540 world pixels, so things
    // appear twice as large.
    mView.setSize(options->GetScreenWidth() / zoom, options->GetScreenHeight() / zoom);
    mZoom = zoom;
    ApplyView();
}

Vector2<float> CCamera::GetTarget() const
{
    switch (mTask) {
    case TASK_NONE:
        return mPosition / TILE_SIZE;
    case TASK_GO_TO:
        return mTargetPoint;
    case TASK_TRAIL_PHYSICAL:
        return mTrailedPhysical ? mTrailedPhysical->GetTrackedPosition() : mPosition / TILE_SIZE;
    case TASK_TRAIL_PLAYERS: {
        Vector2<float> sum;
        int count = 0;
        IWorldView::Get().AddPlayerPositions(MAX_PLAYERS, sum, count);
        // Two players at x 10 and 20 give 15. With no player counted the camera stays put, which
        // also avoids a division by zero.
        return count ? sum / static_cast<float>(count) : mPosition / TILE_SIZE;
    }
    default:
        return Vector2<float>();
    }
}

void CCamera::Update(float dt)
{
    // The trailed physical has died: stay where the camera is rather than follow a dead object.
    if (mTask == TASK_TRAIL_PHYSICAL && !mTrailedPhysical)
        StopCamera();
    const Vector2<float> target = GetTarget();
    Vector2<float> next = target;
    if (mBlendTime > 0.f) {
        // The factor is this step's share of the time left, not of the whole blend. A blend of 1
        // second in steps of 0.25 uses 1/4, 1/3, 1/2 and 1, which is an even movement toward a
        // target that stands still. The cap at 1 keeps a long last step from overshooting.
        const float f = std::min(dt / mBlendTime, 1.f);
        next = target * f + (mPosition / TILE_SIZE) * (1.f - f);
        // Once this reaches 0 or less, later steps skip the blend and place the camera right on
        // its target.
        mBlendTime -= dt;
    }
    SetPosition(next);
}

void CCamera::SetPosition(const Vector2<float>& p)
{
    Rect<float> map;
    if (!IWorldView::Get().MapBounds(map))
        return;
    const float vw = mView.getSize().x;
    const float vh = mView.getSize().y;
    // Widens the map by the parts of the view outside the view area, so that a map edge can be
    // brought to the edge of that area. With a right limit of 0.75 and a view 800 pixels wide, the
    // right side gains 200 pixels.
    const Rect<float> extended(map.Left - mViewArea.Left * vw / TILE_SIZE, map.Top - mViewArea.Top * vh / TILE_SIZE,
                               map.Right + (1.f - mViewArea.Right) * vw / TILE_SIZE,
                               map.Bottom + (1.f - mViewArea.Bottom) * vh / TILE_SIZE);

    auto clamp = [](float viewExtent, float lowEdge, float highEdge, float wanted) {
        // A map smaller than the view sits in the middle of the extended rectangle, so that with a partial view
        // area it is centred in that area rather than in the whole window.
        if (viewExtent > TILE_SIZE * (highEdge - lowEdge))
            return TILE_SIZE * (lowEdge + highEdge) * 0.5f;
        // The centre keeps half a view away from each edge: edges at pixels 0 and 1000 with an
        // extent of 400 allow 200 to 800.
        const float lo = TILE_SIZE * lowEdge + viewExtent / 2.f;
        if (lo > wanted)
            return lo;
        return std::min(TILE_SIZE * highEdge - viewExtent / 2.f, wanted);
    };
    mPosition = Vector2<float>(clamp(vw, extended.Left, extended.Right, TILE_SIZE * p.x),
                               clamp(vh, extended.Top, extended.Bottom, TILE_SIZE * p.y));
    mView.setCenter(mPosition.x, mPosition.y);
    ApplyView();
}

Vector2<float> CCamera::GetViewTopLeft() const
{
    return Platform::FromSf(mView.getCenter() - mView.getSize() / 2.f);
}

Rect<float> CCamera::GetViewRectInGame() const
{
    const Vector2<float> topLeft = GetViewTopLeft();
    const Vector2<float> size = Platform::FromSf(mView.getSize());
    return Rect<float>(topLeft.x / TILE_SIZE, topLeft.y / TILE_SIZE, (topLeft.x + size.x) / TILE_SIZE,
                       (topLeft.y + size.y) / TILE_SIZE);
}

Vector2<float> CCamera::GetWindowSize() const
{
    // The window's real size can differ from the configured resolution, for instance after
    // resizing, so mouse pixels must be scaled by this one.
    if (const sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow())
        return Vector2<float>(static_cast<float>(window->getSize().x), static_cast<float>(window->getSize().y));
    return Platform::FromSf(mView.getSize());
}

Vector2<float> CCamera::WindowToTiles(Vector2<float> pixel) const
{
    const Vector2<float> window = GetWindowSize();
    const Vector2<float> view = Platform::FromSf(mView.getSize());
    const Vector2<float> topLeft = GetViewTopLeft();
    // A window without width or height would mean dividing by zero below, so the view's corner is
    // returned instead.
    if (window.x <= 0.f || window.y <= 0.f)
        return topLeft / TILE_SIZE;
    // In a window 1000 pixels wide showing a view 500 wide, pixel 200 lies 100 world pixels right
    // of the view's left edge.
    return Vector2<float>((topLeft.x + pixel.x * view.x / window.x) / TILE_SIZE,
                          (topLeft.y + pixel.y * view.y / window.y) / TILE_SIZE);
}

Vector2<float> CCamera::TileToGui(Vector2<float> tiles) const
{
    const Vector2<float> topLeft = GetViewTopLeft();
    const Vector2<float> size = Platform::FromSf(mView.getSize());
    // With the left edge at 100 and a width of 400, world pixel 300 gives 50, while 700 would give
    // 150 and is held at 100.
    return Vector2<float>(std::clamp((TILE_SIZE * tiles.x - topLeft.x) / size.x * 100.f, 0.f, 100.f),
                          std::clamp((TILE_SIZE * tiles.y - topLeft.y) / size.y * 100.f, 0.f, 100.f));
}

void CCamera::ApplyView(sf::RenderWindow* window) const
{
    if (window)
        window->setView(mView);
}

void CCamera::ApplyViewForFrame(sf::RenderWindow* window) const
{
    ApplyView(window);
    // The rectangle is computed from the same mView just put on the window, so subscribers work
    // with exactly what will be drawn.
    FrameViewNotice().Tell(GetViewRectInGame());
}

CSubscribers<const Rect<float>&>& CCamera::FrameViewNotice()
{
    // Never freed: a subscriber may still go while the program's statics are torn down.
    static auto* subscribers = new CSubscribers<const Rect<float>&>;
    return *subscribers;
}

void CCamera::ApplyView() const
{
    ApplyView(IGameLoop::Get().GetRenderWindow());
}
