#pragma once
// The logical effect engine. Compiles every effect of the run into one flat array of nodes that only grows (an
// effect is named by the index of its first node, which its owner keeps in a CEffectHandle), keeps the program-wide
// tag table through which "jump" runs another effect, loads the bullet emitters and summoners an effect holds once
// the effect itself is compiled, writes console effects back into map files, and keeps the current values of
// statistics in step with the "modify" effects running on their owners. Created on first use; the nodes and every
// object they own live until the program ends. Applying and performing effects come with the effect engine.

#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CFocusObject.h"
#include "Logic/Effects/EffectTypes.h"
#include "Logic/Effects/SEffectNode.h"
#include "Logic/Stats/EAspect.h"
#include "Utils/CSingleton.h"
#include "Utils/CXml.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

class CEffectHandle;
class CPhysical;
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
    // amounts of the owner's running "modify" effects on that aspect (none run yet, so the base value itself).
    void RecalculateModifier(CPhysical* owner, EAspect aspect);

    // Applies the compiled effect at the offset to the target for time seconds (NaN: the effect's own duration).
    // Does nothing until the effect engine applies effects.
    void Apply(CPhysical*, int, float, Memory::RefCntPtr<CEffectSource>, Memory::RefCntPtr<CExecutionContext>,
               Memory::RefCntPtr<CFocusObject>)
    {
    }

    std::vector<SEffectNode> mNodes;
    std::vector<IDefferedLoadable*> mDeferredObjects;
    std::vector<CXml::Node*> mDeferredElements;
    std::map<std::string, int> mTags;

    int GetJumpDepth() const { return mJumpDepth; }

private:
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
