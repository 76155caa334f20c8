/*
 * Picks targets for an effect around an emitter and can apply the effect to them. A search gathers
 * physicals in range by category, drops those of the wrong life state or outside the cone, sorts
 * the rest by distance and cuts the list to the count. Perform runs that search, applies the
 * effect to the chosen ones and, if aiming at the ground is on, spends the shortfall on random
 * points. The scratch list is shared by searches on the same chooser, so its contents do not
 * outlast a nested one.
 */
#include "Logic/Effects/CTargetChooser.h"

#include "Logic/CPhysical.h"
#include "Logic/CWorld.h"
#include "Logic/Effects/CComputedValueFactory.h"
#include "Logic/Effects/CEffectManager.h"
#include "Map/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/Maths.h"

#include <algorithm>
#include <cmath>

namespace {

// The value of pi the cone test has always used: a candidate straight behind deviates by a little over 180.
constexpr float CONE_PI = 3.1415f;

// A zero vector stays zero and avoids a division by zero.
Vector2<float> Unit(const Vector2<float>& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.f ? Vector2<float>(v.x / length, v.y / length) : Vector2<float>(0.f, 0.f);
}

// Comparing squares orders distances the same way without a square root.
float DistanceSquared(const Vector2<float>& a, const Vector2<float>& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

CTargetChooser::DistanceToEmiterComparator::DistanceToEmiterComparator(CPhysical* emitter)
    : mOrigin(emitter ? emitter->GetPosition() : Vector2<float>())
{
}

bool CTargetChooser::DistanceToEmiterComparator::operator()(CPhysical* first, CPhysical* second) const
{
    // Strictly less, as std::sort requires; candidates at equal distance come out in no particular
    // order.
    return DistanceSquared(first->GetPosition(), mOrigin) < DistanceSquared(second->GetPosition(), mOrigin);
}

CTargetChooser::CTargetChooser() : mCount(1.f, 0, 0.f, 0.f) {}

void CTargetChooser::Load(CXml& xml, CXml::Node* node)
{
    if (!node)
        node = xml.GetRootNode();
    mLoaded = true;
    if (!node)
        return;
    CXml::Node* filter = node->first_node("filter");
    // Without a filter the mask is 0, and ChooseMultiple then finds nothing.
    mFilter = filter ? ParsePhysicalFilter(xml.GetString(filter, "value")) : 0;
    mRange = CComputedValueFactory::Parse(xml, node->first_node("range"), 0.f);
    mAngle = CComputedValueFactory::Parse(xml, node->first_node("angle"), 0.f);
    CXml::Node* count = node->first_node("count");
    mCount = count ? CComputedValueFactory::Parse(xml, count, 0.f) : CComputedValue(1.f, 0, 0.f, 0.f);
    CXml::Node* ground = node->first_node("aim-at-ground");
    mAimAtGround = ground ? xml.GetInt(ground, "value", 0) : 0;
    CXml::Node* dead = node->first_node("dead-bodies");
    mDeadBodies = dead ? xml.GetInt(dead, "value", 0) : 0;
}

// The list is sorted by distance, so its front is the nearest candidate that passed; null when
// none did or the count is below 1.
CPhysical* CTargetChooser::Choose(CPhysical* emitter, Memory::RefCntPtr<CExecutionContext> context)
{
    std::vector<CPhysical*> chosen;
    ChooseMultiple(emitter, chosen, context);
    return chosen.empty() ? nullptr : chosen.front();
}

void CTargetChooser::ChooseMultiple(CPhysical* emitter, std::vector<CPhysical*>& out,
                                    Memory::RefCntPtr<CExecutionContext> context)
{
    // Cleared before the checks, so an early return leaves the caller an empty list and not old
    // targets.
    out.clear();
    mScratch.clear();
    CQuadTreeSceneManager* scene = Map::CMapManager::GetSingleton()->GetSceneManager();
    if (!emitter || !scene || mFilter == 0)
        return;
    const float range = mRange.Evaluate(context);
    scene->GetPhysicalsInRadius(emitter->GetPosition(), range, mFilter, mScratch);
    // The scratch list is ours and may be reused by a nested search, so the selection works on a copy.
    const std::vector<CPhysical*> candidates = mScratch;
    // The emitter is also passed as the excluded one, so a search does not choose its own centre.
    ChooseFromList(emitter, candidates, out, emitter, context);
}

void CTargetChooser::ChooseFromList(CPhysical* emitter, const std::vector<CPhysical*>& candidates,
                                    std::vector<CPhysical*>& out, CPhysical* excluded,
                                    Memory::RefCntPtr<CExecutionContext> context)
{
    out.clear();
    if (!emitter)
        return;
    const Vector2<float> facing = Unit(RotationToVector(static_cast<float>(emitter->GetRotation())));
    for (CPhysical* candidate : candidates) {
        if (!candidate || candidate == excluded)
            continue;
        // A nonzero mDeadBodies keeps the dead alone; zero keeps the living alone.
        if ((mDeadBodies != 0) != candidate->IsDead())
            continue;
        // A candidate exactly on the emitter has a zero direction, so its dot product is 0 and it
        // counts as about 90 degrees off the facing.
        const Vector2<float> direction = Unit(candidate->GetPosition() - emitter->GetPosition());
        const float dot = direction.x * facing.x + direction.y * facing.y;
        // mAngle is the largest deviation to either side. A candidate at a right angle has dot 0
        // and deviates by 90.003 degrees with this pi, so an angle of exactly 90 leaves it out.
        const float deviation = std::acos(dot) * 180.f / CONE_PI;
        // A dot product pushed just past 1 by rounding gives no number: such a candidate lies on the facing.
        if (deviation > mAngle.Evaluate(context))
            continue;
        out.push_back(candidate);
    }
    // Sorting must come before the cut, or the count would keep arbitrary candidates and not the
    // nearest.
    std::sort(out.begin(), out.end(), DistanceToEmiterComparator(emitter));
    const float count = std::max(mCount.Evaluate(context), 0.f);
    // Compared as floats first, so a huge count is never cast. With 5 candidates, a count of 2.7
    // keeps 2 and a count of 10 keeps 5.
    const std::size_t wanted = count >= float(out.size()) ? out.size() : static_cast<std::size_t>(count);
    out.resize(wanted);
}

Vector2<float> CTargetChooser::ChoosePos(CPhysical* emitter, Memory::RefCntPtr<CExecutionContext> context, bool& found)
{
    found = false;
    if (!emitter)
        return Vector2<float>(0.f, 0.f);
    const float r = CWorld::Get().Random().Clustered(0.5f);
    const float angle = mAngle.Evaluate(context);
    const float raw = static_cast<float>(emitter->GetRotation()) + angle * r - angle * 0.5f;
    int direction = std::isfinite(raw) ? static_cast<int>(std::clamp(raw, -1e6f, 1e6f)) : 0;
    // One turn is added or taken off, which brings values from -360 to 719 into 0 to 359.
    if (direction > 359)
        direction -= 360;
    else if (direction < 0)
        direction += 360;
    const float distance = r * mRange.Evaluate(context);
    found = true;
    return emitter->GetPosition() + RotationToVector(static_cast<float>(direction)) * distance;
}

void CTargetChooser::Perform(CPhysical* emitter, int effect, Memory::RefCntPtr<CEffectSource> source,
                             Memory::RefCntPtr<CExecutionContext> context)
{
    if (!emitter)
        return;
    std::vector<CPhysical*> targets;
    ChooseMultiple(emitter, targets, context);
    // The emitter becomes the newest link of the source chain, with the previous source behind it.
    // A null source stays null.
    if (source) {
        Memory::RefCntPtr<CEffectSource> own(new CEffectSource(CEffectSource::KIND_PHYSICAL, emitter));
        own->mSecondary.SetNext(source);
        source = own;
    }
    const float countValue = mCount.Evaluate(context);
    const int wanted = std::isfinite(countValue) ? static_cast<int>(std::clamp(countValue, -1e6f, 1e6f)) : 0;
    // An effect of -1 stands for none: the search has run, but nothing is applied.
    if (effect == -1)
        return;
    CEffectManager* effects = CEffectManager::GetSingleton();
    // The targets are held weakly: an effect applied to one target may destroy the next.
    std::vector<Memory::CSafePtr<CPhysical>> held(targets.begin(), targets.end());
    for (Memory::CSafePtr<CPhysical>& target : held)
        if (CPhysical* physical = target.Get())
            effects->Apply(physical, effect, std::nanf(""), source, context, Memory::RefCntPtr<CFocusObject>());
    // Counts the targets chosen, including those destroyed before their turn, so a lost target is
    // not replaced by a ground point.
    const int found = static_cast<int>(targets.size());
    if (found >= wanted || mAimAtGround <= 0)
        return;
    // With a count of 3 and one target found, two points are drawn, each by its own call to
    // ChoosePos.
    for (int i = found; i < wanted; ++i) {
        bool ok = false;
        const Vector2<float> point = ChoosePos(emitter, context, ok);
        if (ok)
            effects->PerformAt(point, effect, source, context, Memory::RefCntPtr<CFocusObject>());
    }
}
