#pragma once
// The logical effect engine. Compiles every effect of the run into one flat array of nodes that only grows (an
// effect is named by the index of its first node, which its owner keeps in a CEffectHandle), keeps the program-wide
// tag table through which "jump" runs another effect, loads the bullet emitters and summoners an effect holds once
// the effect itself is compiled, writes console effects back into map files, and keeps the current values of
// statistics in step with the "modify" effects running on their owners. Created on first use; the nodes and every
// object they own live until the program ends.
//
// Apply is the one entry through which bullets, detectors, items, doors, regions, abilities and templates make an
// effect happen: it resolves the wrappers at once (timing, chance, lists, level checks, replacement of earlier
// applications) and turns every other effect into an applied effect that acts once on the spot or stays in the
// target's applied-effect container, which performs it over time and unapplies it when it ends. What each type does
// is one action in the row of its type in the type table of the source (SActions::ROWS, which EffectTypes reads),
// which Perform runs on a target and PerformAt at a point of the map where there is no target; the row says whether
// its type acts at a point at all.
//
// Console effects run their lines through the command interpreter's IEffectConsole, which the composition root
// installs (the world cannot name the interpreter), inside a pass of the physical registry: a line never deletes an
// object or switches the map under a loop that is running.

#include "Logic/Effects/CAppliedEffect.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CFocusObject.h"
#include "Logic/Effects/EffectTypes.h"
#include "Logic/Effects/SEffectNode.h"
#include "Logic/Stats/EAspect.h"
#include "Utils/CSingleton.h"
#include "Utils/CXml.h"
#include "Utils/Vector2.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

class CEffectHandle;
class CPhysical;
class CTargetChooser;
class IDefferedLoadable;

class CEffectManager : public CSingleton<CEffectManager>
{
public:
    static constexpr size_t RESERVED_NODES = 2000;
    // How many effects run by "jump" or "inject" may be open inside each other at run time.
    static constexpr int MAX_JUMP_DEPTH = 64;

    // Held by the effect engine around the effect that a "jump" or an "inject" runs. Compiling refuses the loops it
    // can see, but an "inject" names its tag only at run time; so once MAX_JUMP_DEPTH guards are open, the guard
    // refuses with one warning, and so does every further one until the outermost has closed: a loop that branches
    // is cut off as a whole rather than at each of its branches.
    class CJumpGuard
    {
    public:
        CJumpGuard(CEffectManager& manager, int offset);
        ~CJumpGuard();
        CJumpGuard(const CJumpGuard&) = delete;
        CJumpGuard& operator=(const CJumpGuard&) = delete;

        // Whether the effect may run.
        bool IsAllowed() const { return mAllowed; }

    private:
        CEffectManager& mManager;
        bool mAllowed;
    };

    // The actions of the effect types and the table of types whose rows name them (defined in the source file).
    struct SActions;

    CEffectManager();
    ~CEffectManager() override;

    // Compiles the effect element and returns a new handle owned by the caller, or null when the effect failed.
    CEffectHandle* LoadEffect(CXml& xml, CXml::Node* node);
    // Appends the nodes of one effect and of its nested effects; false when a nested effect is missing or fails.
    bool ParseEffect(CXml& xml, CXml::Node* node);
    // Writes the end of the effect at the offset and of every effect nested in it; returns the effect's end.
    int Compile(int offset);
    // The node of a parameter the effect at the offset accepts; null for one it does not.
    SEffectNode* GetParamNode(int offset, EffectTypes::ParamType param);
    // Writes a console effect as the text of a parameter element of a map file; other effects as a comment.
    void Serialize(int offset, std::ostream& out, int indent);

    // Only for an owner with statistics and running effects: the current value becomes the base value times the
    // amounts of the owner's running "modify" effects on that aspect, each evaluated with its own context.
    void RecalculateModifier(CPhysical* owner, EAspect aspect);

    // The recast period an applied effect of the type gets: 0 acts at every step, +infinity only when applied.
    static float DefaultRecast(EffectTypes::EffectType type);
    // Whether the type lasts a second when applied without a duration.
    static bool RequiresDuration(EffectTypes::EffectType type);

    // Applies the effect at the offset to the target. The duration is NaN for none (the effect acts once, or lasts
    // a second when its type needs a duration), seconds, or +infinity for good. Source, context and focus may be
    // null; effects made here end when the focus is invalidated. Nothing happens without a target.
    void Apply(CPhysical* target, int offset, float duration, Memory::RefCntPtr<CEffectSource> source,
               Memory::RefCntPtr<CExecutionContext> context, Memory::RefCntPtr<CFocusObject> focus);
    // Undoes what a kept applied effect did, once its container has taken it out.
    void Unapply(CPhysical* target, Memory::RefCntPtr<CAppliedEffect> effect);
    // One performance of the applied effect on the target, covering slice seconds.
    void Perform(CPhysical* target, Memory::RefCntPtr<CAppliedEffect> effect, float slice);
    // Performs the effect at the offset at a point of the map, with no target.
    void PerformAt(const Vector2<float>& point, int offset, Memory::RefCntPtr<CEffectSource> source,
                   Memory::RefCntPtr<CExecutionContext> context, Memory::RefCntPtr<CFocusObject> focus);

    std::vector<SEffectNode> mNodes;
    std::vector<IDefferedLoadable*> mDeferredObjects;
    std::vector<CXml::Node*> mDeferredElements;
    std::map<std::string, int> mTags;

    int GetJumpDepth() const { return mJumpDepth; }
    // How often effects of the type have acted in this run (wrappers when applied, the others when performed,
    // on a target or at a point): what of the effect language play has reached.
    unsigned GetActedCount(int type) const;

private:
    void CountActed(int type);
    // By type id.
    std::vector<unsigned> mActed = std::vector<unsigned>(EffectTypes::effectTypeCount);

    // One performance of an effect, on a target or at a point (defined in the source file).
    using SPerformance = SEffectPerformance;

    // A "jump" or "inject" that runs another effect at once: the node holding its tag, and that effect.
    struct SRunsAtOnce
    {
        int mAt;
        int mTarget;
        bool mIsJump;
    };
    // A change of the tag table made while loading, undone when the effect fails.
    struct STagChange
    {
        std::string mTag;
        // The node the tag named before; -1 for none.
        int mPrevious;
        int mNode;
    };

    // The evaluated computed parameter of the effect at the offset.
    float Evaluate(int offset, EffectTypes::ParamType param, const Memory::RefCntPtr<CExecutionContext>& context);
    // The int a parameter node holds.
    int Value(int offset, EffectTypes::ParamType param);
    const std::string& Text(int offset, EffectTypes::ParamType param);
    // The emitter or summoner, and the target chooser, a parameter node owns; null when none.
    IDefferedLoadable* Deferred(int offset, EffectTypes::ParamType param);
    CTargetChooser* TargetChooser(int offset);
    // Runs the lines of the console effect at the offset with those variables.
    void RunConsole(int offset, const std::map<std::wstring, std::wstring>& variables);
    // Plays one of the names of the sound effect at the offset.
    void PlaySound(int offset, const Vector2<float>& position);
    // The effect "inject" runs: its tag's effect and the context of the exported ability; false when none.
    bool InjectTarget(int offset, const Memory::RefCntPtr<CExecutionContext>& context, int& target,
                      Memory::RefCntPtr<CExecutionContext>& injected, bool report);
    void PerformRay(CPhysical* target, int offset, const Memory::RefCntPtr<CEffectSource>& source,
                    const Memory::RefCntPtr<CExecutionContext>& context);
    void PerformKnockback(CPhysical* target, int offset, const Memory::RefCntPtr<CEffectSource>& source,
                          const Memory::RefCntPtr<CExecutionContext>& context);

    void ParseParam(CXml& xml, CXml::Node* node, EffectTypes::ParamType param, EffectTypes::EffectType type);
    int JumpTarget(const std::string& tag, const std::string& path);
    // The jumps and injects inside the effect at the offset that run their effect at once, not through a wrapper
    // that runs it in a later step.
    void CollectRunsAtOnce(int offset, std::vector<SRunsAtOnce>& out) const;
    // Walks from every effect tagged since the tag change of that index, which the effect from offset to end
    // brought, and refuses the jump or inject of that effect that closes each loop of effects running each other at
    // once (one effect may tag another and inject it back, across effects).
    void RefuseLoops(int offset, int end, size_t firstChange, const std::string& path);

    // Offsets of the effects being parsed, outermost first: a "jump" to one of them without a "delayed" in between
    // would run itself again at once, without end.
    std::vector<int> mParseStack;
    std::vector<STagChange> mTagChanges;
    int mJumpDepth = 0;
    // Set when a guard refused, until the outermost guard closes.
    bool mJumpsTripped = false;
};
