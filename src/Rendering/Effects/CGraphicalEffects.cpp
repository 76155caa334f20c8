/*
 * Turns effect names into things seen on screen and ages them frame by frame. Prepare fills a
 * parameter set from a name, the caller may adjust it, and ShowEffect makes a displayable, a
 * particle system, a tint or a beam from it. Except for particle systems, which their own manager
 * keeps, what is shown enters the shared list gsEffects. FrameStarted moves and animates the
 * entries and frees those whose time is up; RemoveEffect merely sets the time left to zero for it
 * to collect. Scale, alpha and rotation over an effect's life come from named tracks, which
 * Initialize builds.
 */
#include "Rendering/Effects/CGraphicalEffects.h"

#include "Platform/IGameLoop.h"
#include "Rendering/ITrackedBody.h"
#include "Rendering/Animations/SAnimationState.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/LinearEffects/CLightning.h"
#include "Rendering/Effects/LinearEffects/CStraightLightning.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CParticleSystem.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Rendering/Particles/Emitters/CEmiter.h"
#include "Rendering/TileSize.h"
#include "Rendering/ZLayers.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/CXml.h"
#include "Utils/Check.h"
#include "Utils/Maths.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// The running effects, in the order they were shown. They outlive the singleton, which holds no state of its
// own; what still runs when the program ends is freed with the list. The displayables stay with the drawable
// manager, which outlives every static object.
struct SRunningEffects
{
    std::vector<SDisplayableEffect*> mList;

    ~SRunningEffects()
    {
        for (SDisplayableEffect* effect : mList) {
            delete effect->mLinearEffect;
            delete effect;
        }
    }
};
SRunningEffects gsRunning;
// Another name for the list inside gsRunning. An entry erased from it is no longer freed at the
// program's end, so whoever erases one must delete it too.
std::vector<SDisplayableEffect*>& gsEffects = gsRunning.mList;
// The keyframe tracks by name.
std::map<std::string, std::vector<SDisplayableEffectFrame>> gsAnimations;

// The ring of the shockwaves.
constexpr const char* WAVE_IMAGE = "data/effects/wave.png";
constexpr float EXPLOSION_DURATION = 0.8f;
constexpr int EXPLOSION_VARIANTS = 16;
constexpr int MINI_EXPLOSION_VARIANTS = 14;
constexpr float LINEAR_DURATION = 0.5f;
constexpr float PARTICLE_EMISSION_TIME = 0.01f;
constexpr float FROST_WAVE_DURATION = 0.16f;
constexpr float BEAM_WIDTH = 6.4f;
constexpr float LASER_LENGTH = 10.f; // tiles

const char* const PARTICLE_EFFECTS[] = {
    "acid",         "acid-cloud",  "storm-cloud", "acid-spray", "bloodsplatter", "firearrow-trail",
    "frost",        "heal",        "iceball",     "shield",     "smallfireball", "stars",
    "tinyfireball", "green-cloud", "flames",      "trail",      "smoke",         "lightball"};

bool StartsWith(const std::string& text, const char* prefix)
{
    // Starting the backward search at 0 leaves position 0 as the one place that can match, so the
    // rest of the text is not searched.
    return text.rfind(prefix, 0) == 0;
}

// The track of a name; like the map's own lookup, a missing name gets an empty track.
std::vector<SDisplayableEffectFrame>& Track(const std::string& name)
{
    return gsAnimations[name];
}

void BuildTracks()
{
    // A frame holds weight, scale, alpha and rotation. The weight is its share of the effect's
    // life, spent moving towards the next frame: the weights of magic-circle add up to 0.7, so its
    // first step takes 0.25 / 0.7, about 36 percent. A last frame of weight 0 is just the state
    // the track arrives at.
    gsAnimations["shockwave"] = {{0.27f, 0.001f, 1.f, 0.f}, {0.f, 1.f, 0.f, 0.f}};
    gsAnimations["enlarge-then-disappear"] = {{0.225f, 0.001f, 0.f, 10.f},
                                              {0.225f, 0.5f, 1.f, 5.f},
                                              {2.f, 1.f, 1.f, 0.f},
                                              {0.45f, 1.f, 1.f, 0.f},
                                              {0.f, 1.f, 0.f, 0.f}};
    gsAnimations["blood-splat"] = {
        {0.75f, 0.001f, 0.f, 0.f}, {5.f, 1.f, 1.f, 0.f}, {5.f, 1.f, 1.f, 0.f}, {0.f, 1.f, 0.f, 0.f}};
    gsAnimations["magic-circle"] = {{0.25f, 1.f, 0.f, 0.f},
                                    {0.15f, 1.25f, 1.f, 22.5f},
                                    {0.15f, 1.5f, 0.6f, 45.f},
                                    {0.15f, 1.75f, 0.25f, 67.5f},
                                    {0.f, 2.f, 0.f, 90.f}};

    // Two opening frames, sixteen from the loop and two closing ones make twenty of weight 1.
    // Prepare gives the effect a duration of 20, so each frame has one unit of time. The last one
    // has a weight but no successor, so it is held for its unit.
    std::vector<SDisplayableEffectFrame> itemCircle = {{1.f, 0.75f, 0.f, 0.f}, {1.f, 1.f, 0.75f, 90.f}};
    const float turn[4] = {180.f, 270.f, 0.f, 90.f};
    for (int round = 0; round < 4; ++round)
        for (float rotation : turn)
            itemCircle.push_back({1.f, 1.f, 1.f, rotation});
    itemCircle.push_back({1.f, 0.6f, 0.9f, 180.f});
    itemCircle.push_back({1.f, 0.2f, 0.5f, 270.f});
    gsAnimations["item-circle"] = itemCircle;
}

// Scale, colour and rotation of a displayable effect from one frame of its track.
void ApplyFrame(CDisplayable* displayable, const SEffectParamSet& set, const SDisplayableEffectFrame& frame)
{
    // Scale and alpha multiply the set's values while rotation is added to them, so one track
    // serves effects of different sizes: on the shockwave track a set of scale 6 grows from 0.006
    // to 6.
    displayable->SetScale(frame.mScale * set.mScale);
    displayable->SetColor(set.mR, set.mG, set.mB, set.mA * frame.mAlpha);
    displayable->SetRotation(set.mRotation + frame.mRotation);
}

// Linear between 1 and 40 and flat outside, without a jump at either end: 1 gives 0.465, 10 gives
// 0.6 and 40 gives 1.05.
float BloodSplatScale(float intensity)
{
    if (intensity > 40.f)
        return 1.05f;
    if (intensity >= 1.f)
        return (1.5f * intensity + 45.f) * 0.01f;
    return 0.465f;
}

} // namespace

CGraphicalEffects::CGraphicalEffects()
{
    // Effects point at bodies they do not own. This notice clears those pointers, so that
    // FrameStarted does not ask a body that is gone for its position.
    CBodyGoneNotice::Subscribe([this](const ITrackedBody* body) { NoticePhysicalDestroyed(body); });
}

CGraphicalEffects::~CGraphicalEffects() = default;

// This is the live list, not a copy: a pointer taken from it is good until FrameStarted or
// ClearEffects frees the effect.
const std::vector<SDisplayableEffect*>& CGraphicalEffects::GetEffects()
{
    return gsEffects;
}

const std::vector<SDisplayableEffectFrame>* CGraphicalEffects::FindTrack(const std::string& name)
{
    // Looks up with find rather than Track, so that asking for an unknown name adds no empty
    // track. The address stays good while other tracks are added, since a map does not move its
    // elements.
    auto found = gsAnimations.find(name);
    return found == gsAnimations.end() ? nullptr : &found->second;
}

bool CGraphicalEffects::Initialize(const std::string& path, std::string* reason)
{
    // Effects age from the first initialisation on, whether or not it succeeds; one shown before it stays as it was
    // made. Registered again, the listener keeps its first place.
    IGameLoop::Get().AddFrameListener(this, EStepPriority::Graphics);
    // Returns false itself, so each check below can report and leave in one statement. The reason
    // is optional and may be null.
    auto fail = [&](const std::string& why) {
        fprintf(stderr, "ERROR: CGraphicalEffects::Initialize: %s\n", why.c_str());
        if (reason)
            *reason = why;
        return false;
    };

    CXml xml(path, "root");
    CXml::Node* root = xml.GetRootNode();
    if (!root)
        return fail(path + " cannot be read as an XML file with a <root> element");
    const std::string type = xml.GetString(root, "type");
    if (type != "effects-system")
        return fail(path + " is of type \"" + type + "\", not \"effects-system\"");

    CXml::Node* renderer = xml.GetChild(root, "prenderer");
    // A missing element gives an empty path, which is handed on all the same: the renderer's
    // loader decides whether that is a failure.
    const std::string rendererPath = renderer ? xml.GetString(renderer, "config") : std::string();
    if (!part::renderer::CSpriteRenderer::GetSingleton()->LoadConfiguration(rendererPath))
        return fail("the particle renderer configuration \"" + rendererPath + "\" named by " + path +
                    " cannot be loaded");

    // After the renderer: the particle file's picture ranges are checked against its sub-rectangles.
    CXml::Node* particles = xml.GetChild(root, "particles");
    const std::string particlesPath = particles ? xml.GetString(particles, "config") : std::string();
    if (!part::CParticleManager::GetSingleton()->LoadConfiguration(particlesPath))
        return fail("the particle configuration \"" + particlesPath + "\" named by " + path + " cannot be loaded");

    // Reached only when both configurations have loaded, so a first initialisation that fails
    // leaves the tracks unbuilt and FindTrack returns null.
    BuildTracks();
    return true;
}

// The tests run from top to bottom and the first match returns, setting just the fields that
// matter to it. An unknown name is no error: it falls through to the end and becomes a wave ring
// of scale 2. Several branches draw random numbers, so two calls with one name can give different
// sets.
SEffectParamSet CGraphicalEffects::Prepare(const std::string& name)
{
    SEffectParamSet set;
    set.mName = name;

    struct SExplosion
    {
        const char* name;
        const char* animation;
        int variants;
    };
    static const SExplosion explosions[] = {
        {"bullet-explosion", "core/anim/effects/test-explosions/", EXPLOSION_VARIANTS},
        {"bullet-explosion-mini", "core/anim/effects/test-explosions/mini/", MINI_EXPLOSION_VARIANTS},
        {"green-explosion", "core/anim/effects/green-explosions/", EXPLOSION_VARIANTS},
        {"green-explosion-mini", "core/anim/effects/green-explosions/mini/", MINI_EXPLOSION_VARIANTS},
        {"blue-explosion", "core/anim/effects/blue-explosions/", EXPLOSION_VARIANTS},
        {"blue-explosion-mini", "core/anim/effects/blue-explosions/mini/", MINI_EXPLOSION_VARIANTS},
    };

    if (name == "blood-splat") {
        set.mImage = "data/effects/blood/blood" + std::to_string(CRandomGenerator::Shared().Below(4) + 1) + ".png";
        // Does not last: ShowEffect replaces it with the scale that BloodSplatScale works out from
        // mIntensity, so a caller who wants another size changes the intensity.
        set.mScale = 1.f;
        set.mZIndex = ZLayers::GROUND_EFFECTS;
        set.mIntensity = 10.f;
        set.mRotation = CRandomGenerator::Shared().Uniform(0.f, 360.f);
        set.mTrack = "blood-splat";
        set.mDuration = CRandomGenerator::Shared().Uniform(8.f, 12.f);
        return set;
    }
    for (const SExplosion& e : explosions) {
        if (name == e.name) {
            // The table holds the folder and the number of variants; the animations in it are
            // numbered from 1, so a green explosion may become
            // "core/anim/effects/green-explosions/7".
            set.mAnimation = e.animation + std::to_string(CRandomGenerator::Shared().Below(e.variants) + 1);
            set.mDuration = EXPLOSION_DURATION;
            return set;
        }
    }
    if (name == "hibernate") {
        set.mAnimation = "core/anim/effects/meditation";
        set.mDuration = 5.8f;
        return set;
    }

    struct STint
    {
        const char* name;
        float r, g, b, a;
    };
    static const STint tints[] = {{"colorize-blue", 0.5f, 0.55f, 1.f, 1.f},
                                  {"colorize-invisible", 0.5f, 0.5f, 0.5f, 0.1f},
                                  {"colorize-green", 0.2f, 0.9f, 0.4f, 1.f}};
    for (const STint& t : tints) {
        if (name == t.name) {
            // The tints give up their own names for this one, by which ShowEffect, FrameStarted
            // and RecalculateColorForPhysical recognise them. From here on only the colour tells
            // them apart.
            set.mName = "colorize";
            set.mR = t.r;
            set.mG = t.g;
            set.mB = t.b;
            set.mA = t.a;
            return set;
        }
    }

    // The prefix has 13 characters, so a length of 14 leaves exactly one digit at index 13:
    // "magic-circle-3" gives variant 3. "magic-circle-7" is refused here and ends as the wave ring
    // at the bottom.
    if (name == "magic-circle" ||
        (StartsWith(name, "magic-circle-") && name.size() == 14 && name[13] >= '1' && name[13] <= '5')) {
        const int variant = name == "magic-circle" ? CRandomGenerator::Shared().Below(5) + 1 : name[13] - '0';
        set.mImage = "data/effects/magic/magiccircle" + std::to_string(variant) + ".png";
        set.mZIndex = ZLayers::GROUND_EFFECTS;
        set.mTrack = "magic-circle";
        set.mScale = 2.5f;
        return set;
    }
    if (name == "item-circle") {
        set.mImage = "data/effects/item-circle.png";
        set.mZIndex = ZLayers::GROUND_EFFECTS_UPPER;
        set.mTrack = "item-circle";
        set.mScale = 1.f;
        set.mDuration = 20.f;
        // Makes NoticePhysicalDestroyed end the circle with its body. A displayable effect without
        // this flag plays on where the body last stood.
        set.mEndsWithPhysical = true;
        return set;
    }
    if (name == "entangle") {
        set.mRotation = CRandomGenerator::Shared().Uniform(0.f, 360.f);
        set.mImage = "data/effects/entangle.png";
        set.mTrack = "enlarge-then-disappear";
        set.mScale = 0.95f;
        return set;
    }
    // The duration is enough here: ShowEffect reads the kind of beam and its colour from the name,
    // which is why any ending after the prefix is let through.
    if (StartsWith(name, "laser") || StartsWith(name, "lightning") || StartsWith(name, "straight-lightning")) {
        set.mDuration = LINEAR_DURATION;
        return set;
    }
    for (const char* particles : PARTICLE_EFFECTS) {
        if (name == particles) {
            // The effect's name is also the particle system's, which ShowEffect hashes into the
            // key the particle manager is asked for.
            set.mParticleSystem = name;
            set.mDuration = PARTICLE_EMISSION_TIME;
            return set;
        }
    }
    if (name == "frost-wave") {
        set.mImage = "data/effects/frost-wave.png";
        set.mDuration = FROST_WAVE_DURATION;
        set.mScale = 6.f;
        set.mR = 0.1f;
        set.mG = 0.5f;
        set.mB = 1.f;
        set.mA = 1.f;
        set.mTrack = "shockwave";
        return set;
    }
    if (name == "fire-circle-shockwave" || name == "ice-circle-shockwave") {
        set.mRotation = CRandomGenerator::Shared().Uniform(0.f, 360.f);
        set.mScale = 6.f;
        set.mDuration = 0.4f;
        set.mTrack = "shockwave";
        // The fire ring has a picture of its own and keeps the default colour; the ice ring is the
        // shared wave picture, coloured blue.
        if (name == "fire-circle-shockwave") {
            set.mImage = "data/effects/firecircle.png";
        } else {
            set.mImage = WAVE_IMAGE;
            set.mR = 0.1f;
            set.mG = 0.5f;
            set.mB = 1.f;
            set.mA = 1.f;
        }
        return set;
    }
    set.mImage = WAVE_IMAGE;
    set.mScale = 2.f;
    set.mTrack = "shockwave";
    return set;
}

SDisplayableEffect* CGraphicalEffects::ShowEffect(SEffectParamSet& set, ITrackedBody* from, ITrackedBody* to)
{
    // Without a from body a displayable or particle effect therefore appears at (0, 0), and
    // lightning without a to body runs towards (0, 0).
    return ShowEffect(set, Vector2<float>(0.f, 0.f), from, to);
}

// Builds the first kind that fits, in the order picture or animation, particle system, tint, beam.
// The set is the caller's own and may be changed on the way. The list owns the effect returned, so
// the caller must not delete it. Null does not always mean failure: a particle system that was
// started returns it too, having no entry in the list.
SDisplayableEffect* CGraphicalEffects::ShowEffect(SEffectParamSet& set, const Vector2<float>& position,
                                                  ITrackedBody* from, ITrackedBody* to)
{
    if (!set.mImage.empty() || !set.mAnimation.empty()) {
        CDisplayable* displayable = CDrawableManager::GetSingleton()->CreateDisplayable(set.mZIndex);
        if (!displayable) {
            fprintf(stderr, "error: CGraphicalEffects::ShowEffect, displayable is null, returning\n");
            return nullptr;
        }
        // A body takes precedence: position counts only when from is null.
        displayable->SetPosition(from ? from->GetTrackedPosition() : position);
        const bool frostWave = set.mName == "frost-wave";
        if (from && frostWave) {
            displayable->SetRotation(static_cast<float>(from->GetTrackedRotation()));
            // The set must carry the angle as well, because ApplyFrame sets the rotation from it
            // at every frame and would undo the call above.
            set.mRotation = static_cast<float>(from->GetTrackedRotation());
            set.mDuration = FROST_WAVE_DURATION;
        }
        if (!set.mAnimation.empty()) {
            displayable->SetAnimation(set.mAnimation);
            // Played exactly once, stretched or shrunk to the effect's duration by FrameStarted.
            if (SAnimationState* state = displayable->GetAnimationState()) {
                state->loop = false;
                state->stopped = true;
            }
        } else {
            displayable->SetStaticImage(set.mImage, -1, 0.f);
        }
        // Must come before the first frame is applied and before the set is copied into the
        // effect, since both use the scale.
        if (set.mName == "blood-splat")
            set.mScale = BloodSplatScale(set.mIntensity);
        if (!set.mTrack.empty()) {
            // Track adds the missing name with an empty track just below, so this warning is
            // printed once for a name and not at each showing.
            if (gsAnimations.find(set.mTrack) == gsAnimations.end())
                fprintf(stderr,
                        "warning: CGraphicalEffect::Prepare - effectAnimation `%s' not found in gsAnimation map\n",
                        set.mTrack.c_str());
            const std::vector<SDisplayableEffectFrame>& track = Track(set.mTrack);
            // Applied at once so that a draw before the next FrameStarted does not show the
            // picture at its full size: a shockwave begins at a thousandth of its scale.
            if (!track.empty())
                ApplyFrame(displayable, set, track.front());
        }

        auto* effect = new SDisplayableEffect;
        // A copy, taken after the changes above; what the caller does to its set afterwards no
        // longer reaches the running effect.
        effect->mParams = set;
        effect->mDisplayable = displayable;
        effect->mTimeLeft = set.mDuration;
        // FrameStarted moves an effect along with its mPhysical. The frost wave gets none, so it
        // stays where it was released while the body walks on.
        if (from && !frostWave)
            effect->mPhysical = from;
        gsEffects.push_back(effect);
        return effect;
    }

    if (!set.mParticleSystem.empty()) {
        part::CParticleManager* particles = part::CParticleManager::GetSingleton();
        const std::uint64_t key = StringUtils::GetStringHash(set.mParticleSystem);
        if (from) {
            particles->AddParticleSystem(key, from, set.mDuration);
        } else if (particles->QuickAddParticleSystem(key, set.mDuration)) {
            // The system just added is the last one, so its emitter has to be placed before
            // anything else adds another. The cast is unchecked and relies on the emitter being a
            // CEmiter.
            static_cast<part::emiter::CEmiter*>(particles->GetLastSystem()->GetEmiter())->SetPosition(position);
        }
        return nullptr;
    }

    if (set.mName == "colorize") {
        if (!from)
            return nullptr;
        auto* effect = new SDisplayableEffect;
        effect->mParams = set;
        effect->mPhysical = from;
        effect->mTimeLeft = set.mDuration;
        gsEffects.push_back(effect);
        // Works from the list, so the new tint must be in it by now.
        RecalculateColorForPhysical(from);
        return effect;
    }

    const bool laser = StartsWith(set.mName, "laser");
    const bool straight = StartsWith(set.mName, "straight-lightning");
    // "straight-lightning" does not begin with "lightning", so the two flags are never both set.
    const bool lightning = StartsWith(set.mName, "lightning");
    if (lightning && !from) {
        fprintf(stderr, "error: CGraphicalEffects::ShowEffect: tried to spawn lighting without valid `from'\n");
        return nullptr;
    }
    // Every beam starts at a body. Names that are no beam at all also leave here.
    if (!from || !(laser || straight || lightning))
        return nullptr;

    // Positions are in tiles until TILE_SIZE turns them into pixels below. d points where the body
    // faces and n is d turned by a quarter, so the offsets shift the start sideways and forwards.
    // A body at (5, 5) with d = (1, 0) has n = (0, -1); a side offset of 0.5 and a forward offset
    // of 1 start the beam at (6, 4.5).
    const Vector2<float> p = from->GetTrackedPosition();
    const Vector2<float> d = RotationToVector(static_cast<float>(from->GetTrackedRotation()));
    const Vector2<float> n(d.y, -d.x);
    const Vector2<float> s = p + n * set.mSideOffset + d * set.mForwardOffset;
    const Vector2<float> e = to ? to->GetTrackedPosition() : position;

    ILinearEffect* linear = nullptr;
    if (laser)
        linear = new CStraightLightning(s * TILE_SIZE, (s + d * LASER_LENGTH) * TILE_SIZE, BEAM_WIDTH, set.mDuration,
                                        1.f, 0.8f, 0.7f);
    else if (straight)
        linear = new CStraightLightning(s * TILE_SIZE, e * TILE_SIZE, BEAM_WIDTH, set.mDuration, 1.f, 1.f, 1.f);
    else if (set.mName == "lightning-red")
        linear = new CLightning(s * TILE_SIZE, e * TILE_SIZE, set.mDuration, 0.9f, 0.5f, 0.5f);
    else
        linear = new CLightning(s * TILE_SIZE, e * TILE_SIZE, set.mDuration, 1.f, 1.f, 1.f);

    // No body is stored: both ends were fixed above, so the beam does not follow anyone who moves.
    auto* effect = new SDisplayableEffect;
    effect->mParams = set;
    effect->mLinearEffect = linear;
    effect->mTimeLeft = set.mDuration;
    gsEffects.push_back(effect);
    return effect;
}

void CGraphicalEffects::RemoveEffect(SDisplayableEffect* handle)
{
    BRANNOC_CHECK(handle);
    // The handle is compared but not read until it is found, so an effect that has already ended
    // and been freed is not touched. Nothing is freed here either; the next FrameStarted does
    // that.
    auto found = std::find(gsEffects.begin(), gsEffects.end(), handle);
    if (found != gsEffects.end())
        (*found)->mTimeLeft = 0.f;
}

void CGraphicalEffects::NoticePhysicalDestroyed(const ITrackedBody* physical)
{
    BRANNOC_CHECK(physical);
    for (SDisplayableEffect* effect : gsEffects) {
        if (effect->mPhysical != physical)
            continue;
        // The pointer goes even when the effect lives on. A tint left without a body then runs out
        // unseen, and FrameStarted asks for no recolouring.
        effect->mPhysical = nullptr;
        if (effect->mParams.mEndsWithPhysical)
            effect->mTimeLeft = 0.f;
    }
}

void CGraphicalEffects::ClearEffects()
{
    fprintf(stderr, "CGraphicalEffects::Clearing effects\n");
    // The list holds plain pointers, so each effect must be freed before the list is emptied.
    for (SDisplayableEffect* effect : gsEffects)
        DeleteDisplayableEffect(effect);
    gsEffects.clear();
    part::CParticleManager::GetSingleton()->ClearParticles();
}

void CGraphicalEffects::FrameStarted(float dt)
{
    // Effects that end are only noted while the loop runs, since erasing at once would shift the
    // entries still to be visited.
    std::vector<size_t> ended;
    std::vector<ITrackedBody*> recolour;
    for (size_t i = 0; i < gsEffects.size(); ++i) {
        SDisplayableEffect* effect = gsEffects[i];
        const SEffectParamSet& set = effect->mParams;
        // An effect without a lifetime has no position in its animation or track: it ends at once.
        const bool timed = set.mDuration > 0.f;

        if (effect->mDisplayable) {
            if (effect->mPhysical)
                effect->mDisplayable->SetPosition(effect->mPhysical->GetTrackedPosition());
            SAnimationState* state = effect->mDisplayable->GetAnimationState();
            // Worked out before dt is taken off, so a new effect shows the start of its animation
            // first. With a duration of 0.8 and 0.6 left the animation stands at 0.25.
            if (state && timed)
                state->RewindTo((set.mDuration - effect->mTimeLeft) / set.mDuration);
        }

        effect->mTimeLeft -= dt;
        if (effect->mTimeLeft <= 0.f || !timed) {
            ended.push_back(i);
            if (set.mName == "colorize" && effect->mPhysical)
                recolour.push_back(effect->mPhysical);
            continue;
        }

        if (effect->mLinearEffect)
            effect->mLinearEffect->Animate(dt);
        if (effect->mDisplayable && !set.mTrack.empty()) {
            // Ended effects have left the loop body by now, so some time is left and the fraction
            // does not pass 1, where the track would have no frame. A duration of 0.4 with 0.3
            // left gives 0.25.
            const SDisplayableEffectFrame frame =
                CalculateInterpolatedFrame(Track(set.mTrack), (set.mDuration - effect->mTimeLeft) / set.mDuration);
            ApplyFrame(effect->mDisplayable, set, frame);
        }
    }

    // From the back, so that the indices still to come stay right: with 1 and 3 ended, erasing 3
    // first leaves 1 in its place.
    for (auto it = ended.rbegin(); it != ended.rend(); ++it) {
        DeleteDisplayableEffect(gsEffects[*it]);
        gsEffects.erase(gsEffects.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    // Has to wait until the ended tints are out of the list, or they would still be counted. A
    // body noted twice is simply worked out twice, with the same result.
    for (ITrackedBody* physical : recolour)
        RecalculateColorForPhysical(physical);
}

// Finds the stretch of the track that holds t, a fraction of the effect's life from 0 to 1, and
// blends its two frames. In enlarge-then-disappear the weights add up to 2.9, so the first stretch
// ends at 0.078 and the second at 0.155; t = 0.1 is 29 percent into the second and gives a scale
// of about 0.64 between 0.5 and 1.
SDisplayableEffectFrame CalculateInterpolatedFrame(const std::vector<SDisplayableEffectFrame>& track, float t)
{
    SDisplayableEffectFrame result;
    float total = 0.f;
    for (const SDisplayableEffectFrame& frame : track)
        total += frame.mWeight;

    if (total > 0.f) {
        // Boundaries from running sums, so that the last one is exactly 1.
        float sum = 0.f;
        float a = 0.f;
        for (size_t i = 0; i < track.size(); ++i) {
            sum += track[i].mWeight;
            const float b = sum / total;
            if (t <= b) {
                // A last frame with a weight has nothing to blend with and is held: item-circle
                // shows its last one from 0.95 on.
                if (i + 1 == track.size()) {
                    result.mScale = track[i].mScale;
                    result.mAlpha = track[i].mAlpha;
                    result.mRotation = track[i].mRotation;
                } else {
                    // A first frame of weight 0 has a = b = 0 at t = 0; the test avoids dividing
                    // by zero and takes that frame as it is.
                    const float c = b > a ? (t - a) / (b - a) : 0.f;
                    const SDisplayableEffectFrame& f0 = track[i];
                    const SDisplayableEffectFrame& f1 = track[i + 1];
                    result.mScale = (1.f - c) * f0.mScale + c * f1.mScale;
                    result.mAlpha = (1.f - c) * f0.mAlpha + c * f1.mAlpha;
                    result.mRotation = (1.f - c) * f0.mRotation + c * f1.mRotation;
                }
                result.mWeight = 1.f;
                return result;
            }
            a = b;
        }
    }
    // An empty track, or one whose weights add up to nothing, comes here as well as a t above 1.
    // The caller then gets a frame with its default values.
    fprintf(stderr, "warning: CGraphicalEffects::FetchFrame: frames are null, probably timePosition=%f exceeds 1.0\n",
            static_cast<double>(t));
    return result;
}

// Multiplies the body's own colour by the average of the tints running on it. Starting from the
// own colour, not from the one displayed, keeps repeated calls from darkening it further. With the
// blue and green tints together red is scaled by (0.5 + 0.2) / 2 = 0.35 and blue by (1 + 0.4) / 2
// = 0.7.
void RecalculateColorForPhysical(ITrackedBody* physical)
{
    BRANNOC_CHECK(physical);
    CDisplayable* displayable = physical->GetTrackedDisplayable();
    if (!displayable)
        return;
    float own[4];
    physical->GetTrackedColor(&own[0], &own[1], &own[2], &own[3]);
    float sum[4] = {0.f, 0.f, 0.f, 0.f};
    int count = 0;
    for (const SDisplayableEffect* effect : gsEffects) {
        if (effect->mParams.mName != "colorize" || effect->mPhysical != physical)
            continue;
        sum[0] += effect->mParams.mR;
        sum[1] += effect->mParams.mG;
        sum[2] += effect->mParams.mB;
        sum[3] += effect->mParams.mA;
        ++count;
    }
    // With the last tint gone the body gets its own colour back; this also avoids dividing by zero
    // below.
    if (count == 0) {
        displayable->SetColor(own[0], own[1], own[2], own[3]);
        return;
    }
    const float n = static_cast<float>(count);
    displayable->SetColor(own[0] * sum[0] / n, own[1] * sum[1] / n, own[2] * sum[2] / n, own[3] * sum[3] / n);
}

// Does not touch gsEffects: the caller must take the entry out of the list, or it would point at
// freed memory. The displayable goes back through the drawable manager that created it, while the
// linear effect is deleted here, null or not.
void DeleteDisplayableEffect(SDisplayableEffect* effect)
{
    BRANNOC_CHECK(effect);
    if (effect->mDisplayable)
        CDrawableManager::GetSingleton()->DestroyDrawable(effect->mDisplayable);
    delete effect->mLinearEffect;
    delete effect;
}
