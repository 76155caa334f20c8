/*
 * Loads particle templates from a configuration, makes live systems from them, and steps, draws
 * and deletes those systems. Loading fills maps keyed by the hash of a name: emitter templates and
 * affectors first, then system templates, which keep plain pointers into the other two. A live
 * system is made from a template found by its key, joins mSystems, and leaves it when an update
 * finds it dead or when all are cleared. A body that goes is reported through the notice
 * subscribed to in the constructor, and emitters and point masses then let go of it.
 */
#include "Rendering/Particles/CParticleManager.h"

#include "Platform/IGameLoop.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/ITrackedBody.h"
#include "Rendering/Particles/Affectors/CFooAffector.h"
#include "Rendering/Particles/Affectors/CIncremental.h"
#include "Rendering/Particles/Affectors/CMerge.h"
#include "Rendering/Particles/Affectors/CMerge3.h"
#include "Rendering/Particles/Affectors/CPointMass.h"
#include "Rendering/Particles/Affectors/CRandom.h"
#include "Rendering/Particles/Affectors/CSprayAffector.h"
#include "Rendering/Particles/CParticleSystem.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Rendering/Particles/Emitters/CEmiter.h"
#include "Rendering/Particles/SParticleSystemTemplate.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/CXml.h"
#include "Utils/Check.h"
#include "Utils/StringUtils.h"
#include "Platform/StepOrder.h"

#include <cstdio>

namespace part {

namespace {
// The built-in affector is registered under this name, and system templates fall back on it.
constexpr const char* FOO_AFFECTOR = "foo";

// Reads min and max of a child element into two floats; a missing child leaves them as they are.
void ReadRange(CXml& xml, rapidxml::xml_node<char>* parent, const char* child, float* min, float* max,
               const char* minName = "min", const char* maxName = "max")
{
    rapidxml::xml_node<char>* node = xml.GetChild(parent, child);
    if (!node)
        return;
    *min = xml.GetFloat(node, minName);
    *max = xml.GetFloat(node, maxName);
}

void ReadVector(CXml& xml, rapidxml::xml_node<char>* parent, const char* child, Vector2<float>* v)
{
    rapidxml::xml_node<char>* node = xml.GetChild(parent, child);
    if (!node)
        return;
    v->x = xml.GetFloat(node, "x");
    v->y = xml.GetFloat(node, "y");
}

void ReadValue(CXml& xml, rapidxml::xml_node<char>* parent, const char* child, float* value)
{
    rapidxml::xml_node<char>* node = xml.GetChild(parent, child);
    if (node)
        *value = xml.GetFloat(node, "value");
}
} // namespace

CParticleManager::CParticleManager()
{
    // When StepOrder::ByRoot() is true, nothing here arranges for the updates to be called.
    if (!StepOrder::ByRoot())
        IGameLoop::Get().AddFrameListener(this, EStepPriority::Graphics);
    CDrawableManager::GetSingleton()->RegisterDrawable(this, Z_INDEX);
    // Handle 0 matches every effect, so a departing body is cut from all following emitters and
    // from the point masses. The lambda captures this, so the manager must still exist whenever a
    // notice is told.
    CBodyGoneNotice::Subscribe([this](const ITrackedBody* body) { RemoveFromPhysical(body, 0); });
}

void CParticleManager::Cleanup()
{
    // Live systems go first because they were built from the templates and affectors deleted
    // below. A merge does not delete its parts, which are entries of the same map, so each
    // affector is deleted once.
    ClearParticles();
    for (auto& [key, tmpl] : mSystemTemplates)
        delete tmpl;
    mSystemTemplates.clear();
    for (auto& [key, affector] : mAffectors)
        delete affector;
    mAffectors.clear();
    for (auto& [key, tmpl] : mEmiterTemplates)
        delete tmpl;
    mEmiterTemplates.clear();
}

void CParticleManager::FrameStarted(float dt)
{
    Update(dt);
}

void CParticleManager::Update(float dt)
{
    // A system is updated before its state is read, so one that dies in this step is removed at
    // once. The iterator is advanced by hand only for a system that stays, since erase already
    // returns the following one.
    for (auto it = mSystems.begin(); it != mSystems.end();) {
        CParticleSystem* system = *it;
        system->Update(dt);
        if (system->GetState() == State::SS_DEAD) {
            system->Clean();
            delete system;
            it = mSystems.erase(it);
        } else {
            ++it;
        }
    }
}

void CParticleManager::Draw(sf::RenderWindow*)
{
    // One draw call per system: in one call for all the systems of a blend mode, the software rasteriser draws a few
    // pixels one step apart from where separate calls put them, and the picture must stay as it is.
    for (CParticleSystem* system : mSystems)
        system->Draw();
}

void CParticleManager::ClearParticles()
{
    for (CParticleSystem* system : mSystems) {
        system->Clean();
        delete system;
    }
    // Until this call the list holds pointers to deleted systems.
    mSystems.clear();
}

bool CParticleManager::QuickAddParticleSystem(std::uint64_t key, float duration)
{
    auto found = mSystemTemplates.find(key);
    if (found == mSystemTemplates.end()) {
        fprintf(stderr, "ERROR: CParticleManager - invalid particle system template handle\n");
        return false;
    }
    const SParticleSystemTemplate& tmpl = *found->second;
    CParticleSystem* system = new CParticleSystem(tmpl);
    // This draw is the default duration; a positive argument replaces it at the end, while 0 or
    // less keeps it. With bounds of 2 and 4, a call with 0 gets a value between them and a call
    // with 10 gets 10.
    system->SetDuration(CRandomGenerator::Shared().Uniform(tmpl.mMinDuration, tmpl.mMaxDuration));
    system->Recreate(tmpl.mCount);
    system->SetEmiter(new emiter::CEmiter(*tmpl.mEmiterTemplate));
    // The new system must go to the back, where AddParticleSystem and GetLastSystem look for it.
    mSystems.push_back(system);
    if (duration > 0.f)
        system->SetDuration(duration);
    return true;
}

bool CParticleManager::AddParticleSystem(std::uint64_t key, const ITrackedBody* physical, float duration)
{
    BRANNOC_CHECK(physical);
    if (!QuickAddParticleSystem(key, duration))
        return false;
    // The cast is valid because QuickAddParticleSystem has just given the last system a CEmiter.
    static_cast<emiter::CEmiter*>(mSystems.back()->GetEmiter())->SetPhysical(physical);
    return true;
}

CParticleSystem* CParticleManager::GetLastSystem()
{
    // The manager keeps ownership and deletes the system once an update finds it dead, so the
    // pointer must not be kept across steps.
    return mSystems.empty() ? nullptr : mSystems.back();
}

void CParticleManager::RemoveFromPhysical(const ITrackedBody* physical, std::uint64_t handle)
{
    BRANNOC_CHECK(physical);
    // A nonzero handle limits the detaching to the systems of that effect and leaves the point
    // masses alone, as the body itself lives on in that case.
    for (CParticleSystem* system : mSystems) {
        if (handle != 0 && system->GetEffectHandle() != handle)
            continue;
        // The cast gives null both for a system without an emitter and for an emitter of another
        // class, and both are passed over.
        auto* emiter = dynamic_cast<emiter::CEmiter*>(system->GetEmiter());
        if (emiter && emiter->GetMode() == emiter::CEmiter::MODE_FOLLOW && emiter->GetPhysical() == physical)
            emiter->Detach();
    }
    // The point masses keep plain pointers: a destroyed physical must not be read by the next step.
    if (handle == 0) {
        for (auto& [key, affector] : mAffectors) {
            if (auto* pointMass = dynamic_cast<affector::CPointMass*>(affector))
                pointMass->RemovePhysical(physical);
        }
    }
}

affector::IAffector* CParticleManager::FindAffector(std::uint64_t key)
{
    // The lookup uses find because operator[] would insert a null entry for an unknown key, and
    // RegisterAffector would then treat that name as taken.
    auto found = mAffectors.find(key);
    return found == mAffectors.end() ? nullptr : found->second;
}

const emiter::SEmiterTemplate* CParticleManager::FindEmiterTemplate(std::uint64_t key) const
{
    auto found = mEmiterTemplates.find(key);
    return found == mEmiterTemplates.end() ? nullptr : found->second;
}

const SParticleSystemTemplate* CParticleManager::FindSystemTemplate(std::uint64_t key) const
{
    auto found = mSystemTemplates.find(key);
    return found == mSystemTemplates.end() ? nullptr : found->second;
}

bool CParticleManager::LoadConfiguration(const std::string& path)
{
    CXml xml(path, "root");
    Node* root = xml.GetRootNode();
    if (!root || xml.GetString(root, "type") != "particles")
        return false;

    // Emitters and affectors are loaded before the systems that look them up by name. Within each
    // kind the order of the file counts too, as a merge finds only affectors registered before it.
    for (Node* n = xml.GetChild(root, "emiter"); n; n = xml.GetSibl(n, "emiter"))
        LoadEmiter(xml, n);
    // The first affector under a name wins, so registering this one ahead of the file's own keeps
    // a file entry called "foo" from replacing it.
    RegisterAffector(FOO_AFFECTOR, new affector::CFooAffector);
    for (Node* n = xml.GetChild(root, "affector"); n; n = xml.GetSibl(n, "affector"))
        LoadAffector(xml, n);
    for (Node* n = xml.GetChild(root, "particlesystem"); n; n = xml.GetSibl(n, "particlesystem"))
        LoadParticleSystem(xml, n);
    // Single elements may have been refused with a message on the way; true says only that the
    // root was accepted.
    return true;
}

void CParticleManager::LoadEmiter(CXml& xml, Node* node)
{
    const std::string name = xml.GetString(node, "name");
    // The values gather in a local copy that reaches the heap only after the checks below, so an
    // early return leaves nothing behind. Children missing from the element keep the template's
    // defaults.
    emiter::SEmiterTemplate t;

    if (Node* speed = xml.GetChild(node, "speed"))
        t.mSpeed = xml.GetFloat(speed, "value");
    ReadRange(xml, node, "life", &t.mLifeMin, &t.mLifeMax);
    ReadRange(xml, node, "rotation", &t.mRotationMin, &t.mRotationMax);
    ReadRange(xml, node, "size", &t.mSizeMin, &t.mSizeMax);

    if (Node* color = xml.GetChild(node, "color")) {
        // Kept modulo 256, as a byte keeps it.
        sf::Color c(static_cast<sf::Uint8>(xml.GetInt(color, "r")), static_cast<sf::Uint8>(xml.GetInt(color, "g")),
                    static_cast<sf::Uint8>(xml.GetInt(color, "b")), 255);
        // Equal bounds give every particle of the emitter the same colour. A component of 300
        // arrives here as 300 - 256 = 44.
        t.mColorMin = c;
        t.mColorMax = c;
    }
    if (Node* circle = xml.GetChild(node, "circle")) {
        t.mCircle = true;
        t.mAngleMin = xml.GetFloat(circle, "ang-min");
        t.mAngleMax = xml.GetFloat(circle, "ang-max");
        t.mRadiusMin = xml.GetFloat(circle, "radius-min");
        t.mRadiusMax = xml.GetFloat(circle, "radius-max");
    }
    if (Node* mods = xml.GetChild(node, "mods")) {
        ReadRange(xml, mods, "life", &t.mModsMin.mLife, &t.mModsMax.mLife);
        ReadRange(xml, mods, "rotation", &t.mModsMin.mRotation, &t.mModsMax.mRotation);
        ReadRange(xml, mods, "size", &t.mModsMin.mSize, &t.mModsMax.mSize);
        // One force element carries both axes under different attribute names, hence the two
        // reads.
        ReadRange(xml, mods, "force", &t.mModsMin.mForce.x, &t.mModsMax.mForce.x, "x-min", "x-max");
        ReadRange(xml, mods, "force", &t.mModsMin.mForce.y, &t.mModsMax.mForce.y, "y-min", "y-max");
    }

    if (Node* textures = xml.GetChild(node, "textures")) {
        t.mTextureStart = xml.GetInt(textures, "start");
        t.mTextureEnd = xml.GetInt(textures, "end");
        // The renderer must have its pictures before emitters are loaded: with a count of 0, only
        // a range from 0 to 0 passes.
        const int n = static_cast<int>(renderer::CSpriteRenderer::GetSingleton()->GetRectCount());
        // A particle's picture is drawn from start up to before end, or is start when both are equal: both lie
        // within the renderer's pictures or at their count, and the range runs forwards (a backwards one would draw
        // past its start). Both at the count name no picture: such particles are not drawn.
        const bool valid = t.mTextureStart >= 0 && t.mTextureStart <= t.mTextureEnd && t.mTextureEnd <= n;
        // With 8 pictures, 0 to 8 and 8 to 8 pass, while 5 to 3 and 0 to 9 are refused.
        if (!valid) {
            fprintf(stderr, "ERROR: Invalid textures range in emiter %s ( range starts at %d and end at %d )\n",
                    name.c_str(), t.mTextureStart, t.mTextureEnd);
            return;
        }
    }

    // The emission schedule drains its accumulator by the speed: a speed of 0 or below never would.
    if (!(t.mSpeed > 0.f)) {
        // The negated comparison also brings NaN here, since NaN is not above 0.
        fprintf(stderr, "ERROR: Invalid speed in emiter %s ( %f ), it must be above 0\n", name.c_str(),
                static_cast<double>(t.mSpeed));
        return;
    }

    const std::uint64_t key = StringUtils::GetStringHash(name);
    // The first emitter under a name stays and later ones are ignored, so pointers already held by
    // system templates remain valid.
    if (mEmiterTemplates.count(key) == 0)
        mEmiterTemplates[key] = new emiter::SEmiterTemplate(t);
}

void CParticleManager::RegisterAffector(const std::string& name, affector::IAffector* affector)
{
    // Ownership passes to the manager in either case. When the name is taken the new affector is
    // deleted, so the caller must not use its pointer afterwards; replacing the old one instead
    // would leave merges and system templates with dangling pointers.
    const std::uint64_t key = StringUtils::GetStringHash(name);
    if (mAffectors.count(key) == 0)
        mAffectors[key] = affector;
    else
        delete affector;
}

void CParticleManager::LoadAffector(CXml& xml, Node* node)
{
    const std::string type = xml.GetString(node, "type");
    const std::string name = xml.GetString(node, "name");
    affector::IAffector* made = nullptr;

    if (type == "incremental") {
        auto* a = new affector::CIncremental;
        // This is a rate of loss: the affector subtracts it, so a positive value shortens the
        // particle's life and a negative one restores it.
        ReadValue(xml, node, "life", &a->mLife);
        ReadValue(xml, node, "size", &a->mSize);
        ReadValue(xml, node, "rotation", &a->mRotation);
        ReadVector(xml, node, "velocity", &a->mVelocity);
        ReadVector(xml, node, "force", &a->mForce);
        ReadVector(xml, node, "gravity", &a->mGravity);
        made = a;
    } else if (type == "random") {
        auto* a = new affector::CRandom;
        ReadRange(xml, node, "size", &a->mSizeMin, &a->mSizeMax);
        ReadRange(xml, node, "rotation", &a->mRotationMin, &a->mRotationMax);
        ReadRange(xml, node, "life", &a->mLifeMin, &a->mLifeMax);
        ReadRange(xml, node, "velocity", &a->mVelocityMin.x, &a->mVelocityMax.x, "x-min", "x-max");
        ReadRange(xml, node, "velocity", &a->mVelocityMin.y, &a->mVelocityMax.y, "y-min", "y-max");
        made = a;
    } else if (type == "spray") {
        auto* a = new affector::CSprayAffector;
        if (Node* random = xml.GetChild(node, "random"))
            a->mRandomDirection = xml.GetInt(random, "value") != 0;
        if (Node* radius = xml.GetChild(node, "radius")) {
            a->mMinX = xml.GetFloat(radius, "min-x");
            a->mMaxX = xml.GetFloat(radius, "max-x");
            a->mMinY = xml.GetFloat(radius, "min-y");
            a->mMaxY = xml.GetFloat(radius, "max-y");
        }
        made = a;
    } else if (type == "pointmass") {
        auto* a = new affector::CPointMass;
        ReadValue(xml, node, "mass", &a->mStrength);
        // Without this element both bounds keep their negative defaults, and Pull returns early
        // because every squared distance exceeds the outer one.
        if (Node* field = xml.GetChild(node, "field")) {
            const float min = xml.GetFloat(field, "min");
            const float max = xml.GetFloat(field, "max");
            // Stored squared so that Pull can compare squared distances without a root: a field
            // from 2 to 5 tiles becomes 4 and 25.
            a->mMinDistance2 = min * min;
            a->mMaxDistance2 = max * max;
        }
        made = a;
    } else if (type == "merge") {
        // The parts must already be registered, so a merge can name an earlier merge but not
        // itself. Nothing has been allocated yet when a missing part ends the function.
        affector::IAffector* a = FindAffector(StringUtils::GetStringHash(xml.GetString(node, "a")));
        affector::IAffector* b = FindAffector(StringUtils::GetStringHash(xml.GetString(node, "b")));
        if (!a || !b) {
            fprintf(stderr, "Error at affector merge - not found affectors to merge!\n");
            return;
        }
        const std::string cName = xml.GetString(node, "c");
        affector::IAffector* c = cName.empty() ? nullptr : FindAffector(StringUtils::GetStringHash(cName));
        // An absent or unknown third name gives a merge of two.
        if (c)
            made = new affector::CMerge3(a, b, c);
        else
            made = new affector::CMerge(a, b);
    } else {
        fprintf(stderr, "Not known affector type - %s\n", type.c_str());
        return;
    }
    RegisterAffector(name, made);
}

void CParticleManager::LoadParticleSystem(CXml& xml, Node* node)
{
    const std::string name = xml.GetString(node, "name");
    const std::string affectorName = xml.GetString(node, "affector");
    const std::string emiterName = xml.GetString(node, "emiter");

    affector::IAffector* affector = FindAffector(StringUtils::GetStringHash(affectorName));
    if (!affector) {
        fprintf(stderr, "ERROR: Affector %s doesn't exist (particle system - %s)\nSetting foo affector instead.\n",
                affectorName.c_str(), name.c_str());
        // LoadConfiguration registers this affector before it reads any system, so the lookup
        // finds it.
        affector = FindAffector(StringUtils::GetStringHash(FOO_AFFECTOR));
    }
    int count = xml.GetInt(node, "count");
    // Read as a slot count, a negative number would ask for billions of slots.
    if (count < 0) {
        fprintf(stderr, "WARNING: negative particle count %d (particle system - %s), it gets no particles\n", count,
                name.c_str());
        count = 0;
    } else if (static_cast<unsigned>(count) > MAX_PARTICLES) {
        // Negative counts were handled above, so the cast in this comparison cannot turn one into
        // a huge number.
        fprintf(stderr, "WARNING: particle count %d (particle system - %s) is above %u, it gets %u particles\n", count,
                name.c_str(), MAX_PARTICLES, MAX_PARTICLES);
        count = static_cast<int>(MAX_PARTICLES);
    }

    auto emiter = mEmiterTemplates.find(StringUtils::GetStringHash(emiterName));
    // An emitter that LoadEmiter refused also ends up here. Unlike affectors, emitters have no
    // built-in replacement.
    if (emiter == mEmiterTemplates.end()) {
        fprintf(stderr,
                "ERROR: Emiter %s doesn't exist (particle system - %s)\nCritical error - skiping this particle "
                "system\n",
                emiterName.c_str(), name.c_str());
        return;
    }

    const std::string blend = xml.GetString(node, "blendmode");
    // An unknown blend name is only reported and leaves this value in place.
    int blendMode = BLEND_NORMAL;
    if (blend.empty() || blend == "normal")
        blendMode = BLEND_NORMAL;
    else if (blend == "add")
        blendMode = BLEND_ADD;
    else if (blend == "multiply")
        blendMode = BLEND_MULTIPLY;
    else if (blend == "none")
        blendMode = BLEND_NONE;
    else
        fprintf(stderr, "WARNING: incorrect blend mode (particle system - %s, assuming normal blend mode.",
                name.c_str());

    const std::uint64_t key = StringUtils::GetStringHash(name);
    // Checked before the allocation, so a repeated name leaks nothing and the first system under
    // it stays.
    if (mSystemTemplates.count(key) != 0)
        return;
    auto* tmpl = new SParticleSystemTemplate;
    // The affector and the emitter template are borrowed from the manager's maps and may be shared
    // by several system templates, so a template must not delete them.
    tmpl->mAffector = affector;
    tmpl->mCount = static_cast<unsigned>(count);
    tmpl->mEmiterTemplate = emiter->second;
    tmpl->mBlendMode = blendMode;
    // The handle equals the map key, so a template can be traced back to its entry.
    tmpl->mHandle = key;
    mSystemTemplates[key] = tmpl;
}

} // namespace part
