#include "Logic/Collisions.h"

#include "Logic/CActor.h"
#include "Logic/CBullet.h"
#include "Logic/CDetector.h"
#include "Logic/CPlayer.h"
#include "Logic/MapObjects/CDoor.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Logic/MapObjects/CItem.h"
#include "Logic/MapObjects/CObstacle.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Rendering/CCamera.h"
#include "Utils/Maths.h"

#include <algorithm>
#include <utility>

namespace Collisions {

namespace {

// How much an object that does not approach the other counts in the sharing of a push.
constexpr float IDLE_SHARE = 0.01f;

float Dot(const Vector2<float>& a, const Vector2<float>& b)
{
    return a.x * b.x + a.y * b.y;
}

bool Matches(ECategoryMatch match, int mask, int category)
{
    switch (match) {
    case MATCH_IS:
        return category == mask;
    case MATCH_IN:
        return (category & mask) != 0;
    case MATCH_IS_NOT:
        return category != mask;
    default:
        return true;
    }
}

bool CategoriesMatch(const SPairRule& rule, int first, int second)
{
    return Matches(rule.mFirstMatch, rule.mFirst, first) && Matches(rule.mSecondMatch, rule.mSecond, second);
}

bool IsDeadActor(CPhysical* physical)
{
    CActor* actor = dynamic_cast<CActor*>(physical);
    return actor && actor->IsDead();
}

// Runs the action; false when an object is not of the class the action needs, so that the table goes on.
bool Perform(EPairAction action, CPhysical* first, CPhysical* second, bool& separate)
{
    separate = false;
    switch (action) {
    case PAIR_IGNORE:
        return true;
    case PAIR_SEPARATE:
        separate = true;
        return true;
    case PAIR_DETECTOR: {
        CDetector* detector = dynamic_cast<CDetector*>(first);
        if (!detector)
            return false;
        detector->HandleCollision(second);
        return true;
    }
    case PAIR_BULLET_HITS_FIRST: {
        CBullet* bullet = dynamic_cast<CBullet*>(second);
        if (!bullet)
            return false;
        bullet->HandleCollision(first);
        return true;
    }
    case PAIR_BULLET_HITS_SECOND: {
        CBullet* bullet = dynamic_cast<CBullet*>(first);
        if (!bullet)
            return false;
        bullet->HandleCollision(second);
        return true;
    }
    case PAIR_BULLET_HITS_CLOSED_DOOR: {
        CBullet* bullet = dynamic_cast<CBullet*>(first);
        CDoor* door = dynamic_cast<CDoor*>(second);
        if (!bullet || !door)
            return false;
        if (!door->LetThrough())
            bullet->HandleCollision(second);
        return true;
    }
    case PAIR_BULLET_HITS_STANDING_OBSTACLE: {
        CBullet* bullet = dynamic_cast<CBullet*>(first);
        CObstacle* obstacle = dynamic_cast<CObstacle*>(second);
        if (!bullet || !obstacle)
            return false;
        if (!obstacle->IsDying())
            bullet->HandleCollision(second);
        return true;
    }
    case PAIR_PICK_UP_ITEM: {
        CActor* actor = dynamic_cast<CActor*>(first);
        CItem* item = dynamic_cast<CItem*>(second);
        if (!actor || !item)
            return false;
        item->Perform(actor);
        item->MarkForDelete();
        return true;
    }
    case PAIR_DOOR: {
        CDoor* door = dynamic_cast<CDoor*>(second);
        if (!door)
            return false;
        separate = !door->LetThrough();
        return true;
    }
    case PAIR_TRIGGER_REGION: {
        CPlayer* player = dynamic_cast<CPlayer*>(first);
        CDynamicRegion* region = dynamic_cast<CDynamicRegion*>(second);
        if (!player || !region)
            return false;
        region->Trigger(player);
        return true;
    }
    }
    return false;
}

Vector2<float> Separation(CPhysical* first, CPhysical* second)
{
    const bool firstCircle = first->GetCollisionShape() == CPhysical::SHAPE_CIRCLE;
    const bool secondCircle = second->GetCollisionShape() == CPhysical::SHAPE_CIRCLE;
    if (firstCircle && secondCircle)
        return Maths::SeparateCircles(first->GetPosition(), first->GetCircleRadius(), second->GetPosition(),
                                      second->GetCircleRadius());
    if (secondCircle)
        return Maths::SeparateRectCircle(first->GetPosition(), first->GetRectSize(), second->GetPosition(),
                                         second->GetOldPosition(), second->GetCircleRadius());
    if (firstCircle)
        return -Maths::SeparateRectCircle(second->GetPosition(), second->GetRectSize(), first->GetPosition(),
                                          first->GetOldPosition(), first->GetCircleRadius());
    return Maths::SeparateRects(first->GetPosition(), first->GetRectSize(), second->GetPosition(),
                                second->GetRectSize());
}

// Cheap rejection before the exact separation: the two bounding squares do not overlap.
bool BoundsApart(const CPhysical* a, const CPhysical* b)
{
    const Vector2<float> d = a->GetPosition() - b->GetPosition();
    const Vector2<float> reach = (a->GetRectSize() + b->GetRectSize()) * 0.5f;
    const float ra = a->GetCircleRadius() + b->GetCircleRadius();
    const float rx = std::max(reach.x, ra);
    const float ry = std::max(reach.y, ra);
    return d.x >= rx || d.x <= -rx || d.y >= ry || d.y <= -ry;
}

void ClampInto(CPhysical* physical, const Rect<float>& rect)
{
    const Vector2<float> half = physical->GetRectSize() * 0.5f;
    Vector2<float> p = physical->GetPosition();
    p.x = rect.Left + half.x > p.x ? rect.Left + half.x : std::min(rect.Right - half.x, p.x);
    p.y = rect.Top + half.y > p.y ? rect.Top + half.y : std::min(rect.Bottom - half.y, p.y);
    if (p.x != physical->GetPosition().x || p.y != physical->GetPosition().y)
        physical->SetPosition(p, false);
}

// The parent of a cell; -1 for the root. Cells are filed parents first, so a parent's index is below its child's:
// anything else ends the walk.
int Parent(const std::vector<CQuadTreeSceneNode>& cells, int cell)
{
    const int parent = cells[cell].mParentId;
    return cell == 0 || parent < 0 || parent >= cell ? -1 : parent;
}

CPhysical* MovingAt(std::vector<CQuadTreeSceneNode>& cells, int cell, std::size_t i)
{
    return cells[cell].mMovingPhysicals[i]->mPhysical;
}

CPhysical* OtherAt(std::vector<CQuadTreeSceneNode>& cells, int cell, std::size_t i)
{
    return cells[cell].mOtherPhysicals[i]->mPhysical;
}

} // namespace

// clang-format off
const SPairRule PairRules[] = {
    // Corpses are walked over and shot through.
    {MATCH_IN, ACTOR_CATEGORIES,   MATCH_IN, PHYSICAL_MOVING,      DEAD_FIRST,  PAIR_IGNORE},
    {MATCH_IN, PHYSICAL_MOVING,    MATCH_IN, ACTOR_CATEGORIES,     DEAD_SECOND, PAIR_IGNORE},
    {MATCH_IS, PHYSICAL_DETECTOR,  MATCH_ANY, 0,                   DEAD_NONE,   PAIR_DETECTOR},
    {MATCH_IN, ACTOR_CATEGORIES,   MATCH_IS, PHYSICAL_BULLET,      DEAD_NONE,   PAIR_BULLET_HITS_FIRST},
    {MATCH_IS, PHYSICAL_MONSTER,   MATCH_IS, PHYSICAL_LAIR,        DEAD_NONE,   PAIR_IGNORE},
    {MATCH_IS, PHYSICAL_MONSTER,   MATCH_IS, PHYSICAL_ITEM,        DEAD_NONE,   PAIR_IGNORE},
    {MATCH_IS, PHYSICAL_BULLET,    MATCH_IS, PHYSICAL_LAIR,        DEAD_NONE,   PAIR_BULLET_HITS_SECOND},
    {MATCH_IS, PHYSICAL_BULLET,    MATCH_IS, PHYSICAL_WALL,        DEAD_NONE,   PAIR_BULLET_HITS_SECOND},
    {MATCH_IS, PHYSICAL_BULLET,    MATCH_IS, PHYSICAL_DOOR,        DEAD_NONE,   PAIR_BULLET_HITS_CLOSED_DOOR},
    {MATCH_IS, PHYSICAL_PLAYER,    MATCH_IS, PHYSICAL_ITEM,        DEAD_NONE,   PAIR_PICK_UP_ITEM},
    {MATCH_IN, PHYSICAL_MOVING,    MATCH_IS, PHYSICAL_DOOR,        DEAD_NONE,   PAIR_DOOR},
    {MATCH_IS, PHYSICAL_PLAYER,    MATCH_IS, PHYSICAL_REGION,      DEAD_NONE,   PAIR_TRIGGER_REGION},
    {MATCH_IS_NOT, PHYSICAL_PLAYER, MATCH_IS, PHYSICAL_REGION,     DEAD_NONE,   PAIR_IGNORE},
    {MATCH_IS, PHYSICAL_BULLET,    MATCH_IS, PHYSICAL_OBSTACLE,    DEAD_NONE,   PAIR_BULLET_HITS_STANDING_OBSTACLE},
    {MATCH_ANY, 0,                 MATCH_ANY, 0,                   DEAD_NONE,   PAIR_SEPARATE},
};
// clang-format on
const std::size_t PairRuleCount = sizeof(PairRules) / sizeof(PairRules[0]);

std::size_t FindPairRule(int firstCategory, int secondCategory, bool firstDeadActor, bool secondDeadActor)
{
    for (std::size_t i = 0; i < PairRuleCount; ++i) {
        const SPairRule& rule = PairRules[i];
        if (!CategoriesMatch(rule, firstCategory, secondCategory))
            continue;
        if ((rule.mDead == DEAD_FIRST && !firstDeadActor) || (rule.mDead == DEAD_SECOND && !secondDeadActor))
            continue;
        return i;
    }
    return PairRuleCount - 1;
}

bool NeedToCheckCollision(CPhysical* first, CPhysical* second)
{
    if (!first || !second)
        return false;
    const int a = first->GetCategory();
    const int b = second->GetCategory();
    if (!(a & PHYSICAL_MOVING))
        return false;
    if (a == PHYSICAL_BULLET && (b == PHYSICAL_BULLET || b == PHYSICAL_ITEM))
        return false;
    return b != PHYSICAL_HOOK;
}

void LogicalResponse(CPhysical* first, CPhysical* second, bool& physicalResponse)
{
    const int a = first->GetCategory();
    const int b = second->GetCategory();
    for (std::size_t i = 0; i < PairRuleCount; ++i) {
        const SPairRule& rule = PairRules[i];
        if (!CategoriesMatch(rule, a, b))
            continue;
        if ((rule.mDead == DEAD_FIRST && !IsDeadActor(first)) || (rule.mDead == DEAD_SECOND && !IsDeadActor(second)))
            continue;
        if (Perform(rule.mAction, first, second, physicalResponse))
            return;
    }
    physicalResponse = true;
}

void PhysicalResponse(CPhysical* first, CPhysical* second, const Vector2<float>& s)
{
    if (!(second->GetCategory() & PHYSICAL_MOVING)) {
        first->SetPosition(first->GetPosition() - s, false);
        return;
    }
    const Vector2<float> d = second->GetPosition() - first->GetPosition();
    float s1 = Dot(d, first->GetVelocity());
    float s2 = Dot(-d, second->GetVelocity());
    if (!(s1 > 0.f))
        s1 = IDLE_SHARE;
    if (!(s2 > 0.f))
        s2 = IDLE_SHARE;
    const float sum = s1 + s2;
    first->SetPosition(first->GetPosition() - s * (s1 / sum), false);
    second->SetPosition(second->GetPosition() + s * (s2 / sum), false);
}

void CheckCollision(CPhysical* a, CPhysical* b)
{
    if (!a || !b)
        return;
    CPhysical* first = a;
    CPhysical* second = b;
    if (b->GetCategory() < a->GetCategory())
        std::swap(first, second);
    if (!NeedToCheckCollision(first, second) || BoundsApart(first, second))
        return;
    const Vector2<float> s = Separation(first, second);
    if (s.x == 0.f && s.y == 0.f)
        return;
    bool separate = true;
    LogicalResponse(first, second, separate);
    if (separate)
        PhysicalResponse(first, second, s);
}

void ClampToMap(CPhysical* physical, const Rect<float>& map, const Rect<float>* playersView)
{
    const int category = physical->GetCategory();
    if (category == PHYSICAL_BULLET) {
        const Vector2<float>& p = physical->GetPosition();
        const bool inside = p.x >= map.Left && p.x <= map.Right && p.y >= map.Top && p.y <= map.Bottom;
        if (!inside)
            if (CBullet* bullet = dynamic_cast<CBullet*>(physical))
                bullet->HandleCollision(nullptr);
        return;
    }
    if (category == PHYSICAL_DETECTOR)
        return;
    ClampInto(physical, map);
    if (category == PHYSICAL_PLAYER && playersView)
        ClampInto(physical, *playersView);
}

void CheckAllCollisions(CQuadTreeSceneManager& scene, const Rect<float>* playersView)
{
    std::vector<CQuadTreeSceneNode>& cells = scene.GetQuadTreeNodes();
    if (cells.empty())
        return;
    const Rect<float> map = cells[0].GetBoundingRect();
    const int cellCount = static_cast<int>(cells.size());

    // Handlers may file new physicals: every list is indexed afresh and its length read again.
    for (int c = 0; c < cellCount; ++c) {
        for (std::size_t j = 0; j < cells[c].mMovingPhysicals.size(); ++j) {
            for (std::size_t k = j; k-- > 0;)
                CheckCollision(MovingAt(cells, c, j), MovingAt(cells, c, k));
            for (int up = Parent(cells, c); up >= 0; up = Parent(cells, up))
                for (std::size_t k = cells[up].mMovingPhysicals.size(); k-- > 0;)
                    CheckCollision(MovingAt(cells, c, j), MovingAt(cells, up, k));
        }
    }

    for (int c = 0; c < cellCount; ++c) {
        for (std::size_t m = 0; m < cells[c].mMovingPhysicals.size(); ++m) {
            for (int x = c; x >= 0; x = Parent(cells, x))
                for (std::size_t k = cells[x].mOtherPhysicals.size(); k-- > 0;)
                    CheckCollision(MovingAt(cells, c, m), OtherAt(cells, x, k));
            ClampToMap(MovingAt(cells, c, m), map, playersView);
        }
        if (Parent(cells, c) < 0)
            continue;
        for (std::size_t k = 0; k < cells[c].mOtherPhysicals.size(); ++k)
            for (int up = Parent(cells, c); up >= 0; up = Parent(cells, up))
                for (std::size_t i = cells[up].mMovingPhysicals.size(); i-- > 0;)
                    CheckCollision(OtherAt(cells, c, k), MovingAt(cells, up, i));
    }
}

void CheckAllCollisions()
{
    CQuadTreeSceneManager* scene = Map::CMapManager::GetSingleton()->GetSceneManager();
    if (!scene)
        return;
    Rect<float> view;
    const CCamera* camera = CCamera::msSingleton;
    const bool trailsPlayers = camera && camera->GetCameraTask() == CCamera::TASK_TRAIL_PLAYERS;
    if (trailsPlayers)
        view = camera->GetViewRectInGame();
    CheckAllCollisions(*scene, trailsPlayers ? &view : nullptr);
}

} // namespace Collisions
