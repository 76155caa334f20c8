#pragma once
// The collision pass of one logic step. After every physical has run its Update, the game-flow controller calls
// CheckAllCollisions: it walks the cells of the current map's scene index, tests each pair whose cells are related
// as ancestor and descendant (never two still objects), tells the objects involved what touched them (the logical
// response: bullets hit, players pick up items and trigger regions, doors block or let through, detectors react)
// and pushes solid pairs apart (the physical response; positions only: no mass, no bounce). Moving objects are
// then kept inside the map, and players inside the shared view while the camera trails all of them.
//
// Which category pairs do what is one table (PairRules); a rule that names a class reaches only a physical of that
// class, whatever category the console gave it: any other physical goes on down the table.
//
// The movers meet one another through a grid over the map that files each by its reach, so a crowd costs in
// proportion to its size, not to its square; the pairs and their order stay those of the walk over the cells. However
// many bodies share one spot, a mover reads and resolves a bounded number of them in a pass, bounds that a real fight
// never reaches, so that a crowd heaped on one point by a save or a mod costs in proportion to its size too.
//
// Free functions; the pass keeps nothing from one step to the next but buffers it reuses (a copy of the still
// physicals' positions and the movers' grid, re-read every pass and after every handler) and what never changes (which
// classes are actors, which rules a pair of categories matches). Handlers may create physicals
// and mark them for deletion during the pass; the caller holds the physical registry in a pass, so nothing is deleted
// and no map is switched under the walk.

#include "Utils/Rect.h"
#include "Utils/Vector2.h"

#include <cstddef>
#include <vector>

class CPhysical;
class CQuadTreeSceneManager;

namespace Collisions {

// What a pair rule does with its pair.
enum EPairAction
{
    // No handler; the pair is not separated.
    PAIR_IGNORE,
    // CDetector::HandleCollision(second) on the first.
    PAIR_DETECTOR,
    // The second is a bullet that hits the first (an actor).
    PAIR_BULLET_HITS_FIRST,
    // The first is a bullet that hits the second.
    PAIR_BULLET_HITS_SECOND,
    // The bullet hits the door unless it lets through.
    PAIR_BULLET_HITS_CLOSED_DOOR,
    // The bullet hits the obstacle unless it is dying.
    PAIR_BULLET_HITS_STANDING_OBSTACLE,
    // The player picks the item up; the item is marked for deletion.
    PAIR_PICK_UP_ITEM,
    // Separated unless the door lets through.
    PAIR_DOOR,
    // CDynamicRegion::Trigger with the player.
    PAIR_TRIGGER_REGION,
    // No handler; the pair is separated.
    PAIR_SEPARATE,
};

// How one side of a rule matches a category.
enum ECategoryMatch
{
    MATCH_ANY,
    // The category equals the mask.
    MATCH_IS,
    // The category has a bit of the mask.
    MATCH_IN,
    // The category is not the mask.
    MATCH_IS_NOT,
};

// Which side must be a dead actor for the rule to apply.
enum EDeadSide
{
    DEAD_NONE,
    DEAD_FIRST,
    DEAD_SECOND,
};

struct SPairRule
{
    ECategoryMatch mFirstMatch;
    int mFirst;
    ECategoryMatch mSecondMatch;
    int mSecond;
    EDeadSide mDead;
    EPairAction mAction;
};

// Players, monsters, non-player characters and lairs.
constexpr int ACTOR_CATEGORIES = 0x2e;

// The rules in the order they are tried; the last matches every pair.
extern const SPairRule PairRules[];
extern const std::size_t PairRuleCount;
// The index of the first rule that matches the pair's categories and dead flags; the class of the objects is not
// looked at.
std::size_t FindPairRule(int firstCategory, int secondCategory, bool firstDeadActor, bool secondDeadActor);

// The whole pass over the current map (the map manager is made when missing); nothing without scene cells. The
// camera's view keeps players in while it trails all of them.
void CheckAllCollisions();
// The pass over one scene; playersView, when given, is the rectangle players are kept in besides the map.
void CheckAllCollisions(CQuadTreeSceneManager& scene, const Rect<float>* playersView);

// While set, every physical whose position or collision shape is set appends itself to the list: through it the
// pass follows what a handler moved among the movers its grid has filed, and which movers' reaches the walls below
// them must read again.
extern std::vector<CPhysical*>* gGeometryWatch;

// While set, a physical's position is set without moving its drawable and shadow: the pass over a crowd pushes the
// same bodies many times and nothing draws or reads the drawables in between, so the pass moves each one once, when
// it is done with the crowd and before any handler runs.
extern bool gDrawablesDeferred;

// Told of every pair the pass goes on to resolve (past the bounds test), in the order it meets them: for the tests
// and measures of the pass, which attach one for as long as they watch. None by default.
class IPairObserver
{
public:
    virtual void PairMet(CPhysical* first, CPhysical* second) = 0;

protected:
    ~IPairObserver() = default;
};
// Null detaches the observer.
void SetPairObserver(IPairObserver* observer);

// Orders the pair by category, filters it and resolves it: the logical response, then the physical one when the rule
// separates the pair. A pair on one centre touches as much as any overlapping pair does.
void CheckCollision(CPhysical* a, CPhysical* b);
bool NeedToCheckCollision(CPhysical* first, CPhysical* second);
// Runs the pair's rule; physicalResponse says whether the pair is also to be separated.
void LogicalResponse(CPhysical* first, CPhysical* second, bool& physicalResponse);
// Moves the pair apart by the separation s, the push that would move the second out of the first. When the second
// can move, each moves its share of s by how fast it approaches the other (one that does not approach counts a
// little, so two idle bodies share it evenly); otherwise the first takes the whole of it. Positions only: the
// previous positions stay. A pair on one centre, whose shapes give no way apart (s of zero), is pushed apart along
// the way it came together, or to the right when nothing tells; any other pair with s of zero stays.
void PhysicalResponse(CPhysical* first, CPhysical* second, const Vector2<float>& s);
// Keeps a moving physical inside the rectangle (bullets outside the map leave it through their handler).
void ClampToMap(CPhysical* physical, const Rect<float>& map, const Rect<float>* playersView);

} // namespace Collisions
