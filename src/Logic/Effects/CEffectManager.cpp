#include "Logic/Effects/CEffectManager.h"

#include "Logic/Effects/CBulletEmitter.h"
#include "Logic/Effects/CSummoner.h"
#include "Audio/CAudioManager.h"
#include "Logic/Effects/CPinnedAbilityBatch.h"
#include "Logic/CActor.h"
#include "Logic/CDetector.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CWorld.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Logic/Effects/CComputedValueFactory.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CTargetChooser.h"
#include "Logic/Effects/IEffectConsole.h"
#include "Map/PhysicalCategory.h"
#include "Logic/Stats/CStats.h"
#include "Logic/Stats/DamageTypes.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/Maths.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <sstream>
#include <unordered_map>

using namespace EffectTypes;

namespace {

// The attribute of the first child of that name; empty when either is missing.
std::string ChildValue(CXml& xml, CXml::Node* node, const char* child)
{
    CXml::Node* element = node->first_node(child);
    return element ? xml.GetString(element, "value") : std::string();
}

// The text goes into an XML element of a map file.
std::string EscapedUTF8(const std::wstring& line)
{
    // Lines are read back from UTF-8, so they are written in it; a code no text can hold becomes '?'.
    std::string utf8;
    for (const wchar_t c : line)
        if (!StringUtils::AppendUTF8(utf8, c))
            utf8 += '?';
    return StringUtils::EscapeXml(utf8);
}

// A first or last line is dropped when it holds no command: blank, or the bracket that framed the block when it
// was written before.
bool IsFrame(const std::wstring& line, wchar_t bracket)
{
    const size_t at = line.find_first_not_of(L" \t\r");
    return at == std::wstring::npos ||
           (line[at] == bracket && line.find_first_not_of(L" \t\r", at + 1) == std::wstring::npos);
}

// Whether a "chance" lets its effect run, on a target and at a point alike: when the chance is at least the draw,
// so 1 always passes and 0 only on a draw of 0.
bool ChancePasses(float chance)
{
    return chance >= CWorld::Get().Random().Fraction();
}

bool RunsLater(int type)
{
    const SEffectTypeRow* row = typeRow(type);
    return row && row->mRunsLater;
}

} // namespace

CEffectManager::CJumpGuard::CJumpGuard(CEffectManager& manager, int offset) : mManager(manager)
{
    if (!mManager.mJumpsTripped && mManager.mJumpDepth >= MAX_JUMP_DEPTH) {
        fprintf(stderr,
                "WARNING: effects run by jump or inject are nested %d deep at offset %d; the rest of this loop is "
                "not run\n",
                MAX_JUMP_DEPTH, offset);
        mManager.mJumpsTripped = true;
    }
    mAllowed = !mManager.mJumpsTripped;
    ++mManager.mJumpDepth;
}

CEffectManager::CJumpGuard::~CJumpGuard()
{
    if (--mManager.mJumpDepth == 0)
        mManager.mJumpsTripped = false;
}

CEffectManager::CEffectManager()
{
    fprintf(stderr, "CEffectManager::CEffectManager()\n");
    EffectTypes::BuildData();
    mNodes.reserve(RESERVED_NODES);
}

CEffectManager::~CEffectManager()
{
    fprintf(stderr, "CEffectManager::~CEffectManager()\n");
}

CEffectHandle* CEffectManager::LoadEffect(CXml& xml, CXml::Node* node)
{
    const int offset = static_cast<int>(mNodes.size());
    const size_t deferredBefore = mDeferredObjects.size();
    const size_t changesBefore = mTagChanges.size();
    if (!node || !ParseEffect(xml, node)) {
        fprintf(stderr, "WARNING: Effect parsing aborted\n");
        // What this parse registered is never loaded; the nodes stay, unreferenced: the tags it took name again
        // what they named before, so no jump or inject reaches an effect that was never finished.
        mDeferredObjects.resize(deferredBefore);
        mDeferredElements.resize(deferredBefore);
        while (mTagChanges.size() > changesBefore) {
            const STagChange& change = mTagChanges.back();
            const auto found = mTags.find(change.mTag);
            if (found != mTags.end() && found->second == change.mNode) {
                if (change.mPrevious < 0)
                    mTags.erase(found);
                else
                    found->second = change.mPrevious;
            }
            mTagChanges.pop_back();
        }
        return nullptr;
    }
    const int end = Compile(offset);
    RefuseLoops(offset, end, changesBefore, xml.GetPath());
    mTagChanges.resize(changesBefore);
    while (!mDeferredObjects.empty()) {
        const std::vector<IDefferedLoadable*> objects = std::move(mDeferredObjects);
        const std::vector<CXml::Node*> elements = std::move(mDeferredElements);
        mDeferredObjects.clear();
        mDeferredElements.clear();
        for (size_t i = 0; i < objects.size(); ++i)
            objects[i]->Load(xml, elements[i]);
    }
    return new CEffectHandle(offset);
}

bool CEffectManager::ParseEffect(CXml& xml, CXml::Node* node)
{
    std::wstring name = StringUtils::WidenBytes(xml.GetString(node, "type"));
    const EffectType type = parseEffect(name, xml.GetPath());
    const int offset = static_cast<int>(mNodes.size());
    mNodes.emplace_back(type);
    const std::string tag = xml.GetString(node, "tag");
    if (!tag.empty()) {
        const auto found = mTags.find(tag);
        mTagChanges.push_back(STagChange{tag, found == mTags.end() ? -1 : found->second, offset});
        mTags[tag] = offset;
    }

    if (type == console) {
        CXml::Node* text = node->first_node("text");
        const std::wstring wide =
            StringUtils::ReinterpretFromUTF8(text ? std::string(text->value(), text->value_size()) : std::string());
        int count = 0;
        std::wstring* pieces = StringUtils::WSplit(wide, L'\n', &count);
        auto lines = std::make_unique<std::vector<std::wstring>>(pieces, pieces + count);
        delete[] pieces;
        mNodes.emplace_back(count);
        mNodes.emplace_back().mLines = std::move(lines);
        return true;
    }
    if (type == sound) {
        const size_t countNode = mNodes.size();
        mNodes.emplace_back(0);
        for (CXml::Node* child = node->first_node("name"); child; child = child->next_sibling("name")) {
            ++mNodes[countNode].mValue;
            mNodes.emplace_back().mText = std::make_unique<std::string>(xml.GetString(child, "value"));
        }
        return true;
    }

    mParseStack.push_back(offset);
    bool ok = true;
    if (type == list) {
        const size_t countNode = mNodes.size();
        mNodes.emplace_back(0);
        for (CXml::Node* child = node->first_node("effect"); child; child = child->next_sibling("effect")) {
            ++mNodes[countNode].mValue;
            if (ok)
                ok = ParseEffect(xml, child);
        }
        if (!ok) {
            fprintf(stderr, "WARNING: Failed to parse sub-effects for list effect in %s\n", xml.GetPath().c_str());
            mNodes[countNode].mValue = 0;
        }
    } else {
        for (const ParamType param : availableParams(type)) {
            if (param != effectParam) {
                ParseParam(xml, node, param, type);
                continue;
            }
            CXml::Node* nested = node->first_node("effect");
            if (!nested) {
                fprintf(stderr, "WARNING: Failed to find sub-effect for %ls, in %s\n", effectName(type).c_str(),
                        xml.GetPath().c_str());
                mNodes.emplace_back();
                ok = false;
            } else {
                ok = ParseEffect(xml, nested);
            }
            break;
        }
    }
    mParseStack.pop_back();
    return ok;
}

void CEffectManager::ParseParam(CXml& xml, CXml::Node* node, ParamType param, EffectType type)
{
    CXml::Node* child = node->first_node(paramName(param));
    // By index: loading a target chooser may compile effects of its own and move the array.
    const size_t at = mNodes.size();
    mNodes.emplace_back();
    switch (param) {
    case timeParam:
    case recastParam:
    case areaParam:
    case chanceParam:
    case amountParam:
    case offsetXParam:
    case offsetYParam:
        mNodes[at].mComputed = CComputedValueFactory::Parse(xml, child, 0.f);
        break;
    case filterParam:
        mNodes[at].mValue = ParsePhysicalFilter(ChildValue(xml, node, "filter"));
        break;
    case aspectParam:
        mNodes[at].mValue = parseAspect(StringUtils::WidenBytes(ChildValue(xml, node, "aspect")));
        break;
    case damageTypeParam:
        mNodes[at].mValue =
            child ? DamageTypes::ParseDamageType(StringUtils::WidenBytes(xml.GetString(child, "value"))) : 0;
        break;
    case showAmountParam:
        mNodes[at].mValue = child ? 1 : 0;
        break;
    case nameParam:
        if (type == jump) {
            mNodes[at].mValue = JumpTarget(ChildValue(xml, node, "name"), xml.GetPath());
            // Kept for the messages.
            mNodes[at].mText = std::make_unique<std::string>(ChildValue(xml, node, "name"));
        } else {
            mNodes[at].mText = std::make_unique<std::string>(ChildValue(xml, node, "name"));
        }
        break;
    case treeParam:
    case codeParam:
        mNodes[at].mText = std::make_unique<std::string>(ChildValue(xml, node, paramName(param)));
        break;
    case emitterParam:
    case summonerParam: {
        std::unique_ptr<IDefferedLoadable> object;
        if (param == emitterParam)
            object = std::make_unique<CBulletEmitter>();
        else
            object = std::make_unique<CSummoner>();
        mDeferredObjects.push_back(object.get());
        // Without its element the object loads its defaults: handed no element at all it would read the file's
        // root, which may hold this very effect again, and recurse until the stack is gone.
        mDeferredElements.push_back(child ? child
                                          : xml.MakeEmptyElement(param == emitterParam ? "emitter" : "summoner"));
        mNodes[at].mDeferred = std::move(object);
        break;
    }
    case targetChooserParam:
        mNodes[at].mTargetChooser = std::make_unique<CTargetChooser>();
        mNodes[at].mTargetChooser->Load(xml, child);
        break;
    default:
        break;
    }
}

int CEffectManager::JumpTarget(const std::string& tag, const std::string& path)
{
    const auto found = mTags.find(tag);
    if (found == mTags.end()) {
        fprintf(stderr, "WARNING: can't find tag \"%s\"in %s\n", tag.c_str(), path.c_str());
        return SEffectNode::NO_TARGET;
    }
    // A jump to an effect that encloses it runs that effect again right away unless a "delayed" lies between.
    for (auto it = mParseStack.rbegin(); it != mParseStack.rend(); ++it) {
        if (RunsLater(mNodes[*it].mValue))
            break;
        if (*it == found->second) {
            fprintf(stderr,
                    "WARNING: jump to tag \"%s\" in %s would run the effect enclosing it without end; "
                    "the jump does nothing\n",
                    tag.c_str(), path.c_str());
            return SEffectNode::NO_TARGET;
        }
    }
    return found->second;
}

void CEffectManager::CollectRunsAtOnce(int offset, std::vector<SRunsAtOnce>& out) const
{
    const int size = static_cast<int>(mNodes.size());
    // An effect still being parsed by a load further out has no end yet; it runs nothing so far.
    if (offset < 0 || offset >= size || mNodes[offset].mEnd < offset)
        return;
    const int type = mNodes[offset].mValue;
    if (type == jump || type == inject) {
        const int at = offset + paramOffset(static_cast<EffectType>(type), nameParam);
        if (at >= size || mNodes[at].mValue == SEffectNode::NO_TARGET)
            return;
        if (type == jump) {
            out.push_back(SRunsAtOnce{at, mNodes[at].mValue, true});
        } else if (mNodes[at].mText) {
            const auto found = mTags.find(*mNodes[at].mText);
            if (found != mTags.end())
                out.push_back(SRunsAtOnce{at, found->second, false});
        }
    } else if (type == list && offset + 1 < size) {
        int position = offset + 2;
        for (int i = 0; i < mNodes[offset + 1].mValue && position < size && mNodes[position].mEnd >= position; ++i) {
            CollectRunsAtOnce(position, out);
            position = mNodes[position].mEnd + 1;
        }
    } else if (!RunsLater(type) && hasParam(static_cast<EffectType>(type), effectParam)) {
        CollectRunsAtOnce(offset + paramOffset(static_cast<EffectType>(type), effectParam), out);
    }
}

void CEffectManager::RefuseLoops(int offset, int end, size_t firstChange, const std::string& path)
{
    enum EMark : char
    {
        UNSEEN = 0,
        ON_PATH = 1,
        DONE = 2,
    };
    struct SFrame
    {
        int mEffect;
        std::vector<SRunsAtOnce> mEdges;
        size_t mNext = 0;
    };
    auto refused = [this](const SRunsAtOnce& edge) { return mNodes[edge.mAt].mValue == SEffectNode::NO_TARGET; };
    std::unordered_map<int, char> marks;
    std::vector<SFrame> frames;
    auto enter = [&](int effect) {
        marks[effect] = ON_PATH;
        frames.push_back(SFrame{effect, {}, 0});
        CollectRunsAtOnce(effect, frames.back().mEdges);
    };
    for (size_t change = firstChange; change < mTagChanges.size(); ++change) {
        if (marks[mTagChanges[change].mNode] != UNSEEN)
            continue;
        enter(mTagChanges[change].mNode);
        while (!frames.empty()) {
            SFrame& top = frames.back();
            if (top.mNext == top.mEdges.size()) {
                marks[top.mEffect] = DONE;
                frames.pop_back();
                continue;
            }
            const SRunsAtOnce edge = top.mEdges[top.mNext++];
            if (refused(edge))
                continue;
            const char mark = marks[edge.mTarget];
            if (mark == UNSEEN) {
                enter(edge.mTarget);
                continue;
            }
            if (mark == DONE)
                continue;
            // A loop: the edges followed from the effect it returns to, then this one. One of them lies in the
            // effect being loaded, since every earlier loop was refused when it formed.
            size_t from = frames.size() - 1;
            while (frames[from].mEffect != edge.mTarget)
                --from;
            std::vector<SRunsAtOnce> loop;
            for (size_t i = from; i + 1 < frames.size(); ++i)
                loop.push_back(frames[i].mEdges[frames[i].mNext - 1]);
            loop.push_back(edge);
            if (std::any_of(loop.begin(), loop.end(), refused))
                continue;
            for (const SRunsAtOnce& step : loop) {
                if (step.mAt < offset || step.mAt > end)
                    continue;
                SEffectNode& name = mNodes[step.mAt];
                const char* what = step.mIsJump ? "jump" : "inject";
                fprintf(stderr,
                        "WARNING: %s to tag \"%s\" in %s would run effects that run each other at once, without "
                        "end; the %s does nothing\n",
                        what, name.mText ? name.mText->c_str() : "", path.c_str(), what);
                name.mValue = SEffectNode::NO_TARGET;
                break;
            }
        }
    }
}

int CEffectManager::Compile(int offset)
{
    const EffectType type = static_cast<EffectType>(mNodes[offset].mValue);
    int end = offset + totalStaticOffset(type);
    if (type == console) {
        end = offset + 2;
    } else if (type == sound) {
        end = offset + 1 + mNodes[offset + 1].mValue;
    } else if (type == list) {
        int position = offset + 2;
        for (int i = 0; i < mNodes[offset + 1].mValue; ++i)
            position = Compile(position) + 1;
        end = position - 1;
    } else if (hasParam(type, effectParam)) {
        end = Compile(offset + paramOffset(type, effectParam));
    }
    mNodes[offset].mEnd = end;
    return end;
}

SEffectNode* CEffectManager::GetParamNode(int offset, ParamType param)
{
    if (offset < 0 || static_cast<size_t>(offset) >= mNodes.size())
        return nullptr;
    // Only the head of an effect holds its type; any other node's value is no type at all (and an enumeration
    // cannot even hold most of them).
    const int type = mNodes[offset].mValue;
    if (type < 0 || type >= effectTypeCount)
        return nullptr;
    const int at = paramOffset(static_cast<EffectType>(type), param);
    if (at < 0 || static_cast<size_t>(offset + at) >= mNodes.size())
        return nullptr;
    return &mNodes[offset + at];
}

void CEffectManager::Serialize(int offset, std::ostream& out, int indent)
{
    const std::string tabs(indent < 0 ? 0 : static_cast<size_t>(indent) + 1, '\t');
    if (offset < 0 || static_cast<size_t>(offset) >= mNodes.size() || mNodes[offset].mValue != console) {
        out << tabs << "<!-- only console effects can be written here; this one is left out -->\n";
        return;
    }
    const std::vector<std::wstring>& lines = *mNodes[offset + 2].mLines;
    // The first and last lines hold what surrounded the text in its element; they are dropped only when they
    // hold no command, so commands written on the same line as the tags survive.
    size_t first = 0;
    size_t last = lines.size();
    if (last > first && IsFrame(lines[first], L'['))
        ++first;
    if (last > first && IsFrame(lines[last - 1], L']'))
        --last;
    out << "[\n";
    // Our indentation replaces the line's own, so writing the text again does not indent it further.
    for (size_t i = first; i < last; ++i) {
        const size_t start = lines[i].find_first_not_of(L" \t");
        out << tabs << EscapedUTF8(start == std::wstring::npos ? std::wstring() : lines[i].substr(start)) << "\n";
    }
    out << tabs << "]";
}

namespace {

constexpr float NO_DURATION = std::numeric_limits<float>::quiet_NaN();

// As a default output string stream writes a float: at most six significant digits, no trailing zeros.
std::wstring FormatFloat(float value)
{
    std::wostringstream out;
    out << value;
    return out.str();
}

bool NamesPhysical(int kind, bool withNext)
{
    return (withNext && kind == CEffectSource::KIND_NEXT) || kind == CEffectSource::KIND_BULLET ||
           kind == CEffectSource::KIND_DETECTOR || kind == CEffectSource::KIND_ACTOR ||
           kind == CEffectSource::KIND_PHYSICAL;
}

// The physical a linked graphical effect runs from: the first record of a kind that may name one; a next-source
// record names none of its own.
CPhysical* LinkedPhysical(const CEffectSource* source)
{
    if (!source)
        return nullptr;
    if (NamesPhysical(source->mPrimary.mKind, true))
        return source->mPrimary.mKind == CEffectSource::KIND_NEXT ? nullptr : source->mPrimary.GetPhysical();
    if (NamesPhysical(source->mSecondary.mKind, true))
        return source->mSecondary.mKind == CEffectSource::KIND_NEXT ? nullptr : source->mSecondary.GetPhysical();
    return nullptr;
}

// The physical a knockback pushes away from.
CPhysical* KnockbackPhysical(const CEffectSource* source)
{
    if (NamesPhysical(source->mPrimary.mKind, false))
        return source->mPrimary.GetPhysical();
    const int kind = source->mSecondary.mKind;
    if (kind == CEffectSource::KIND_BULLET || kind == CEffectSource::KIND_DETECTOR || kind == CEffectSource::KIND_ACTOR)
        return source->mSecondary.GetPhysical();
    return nullptr;
}

bool IsWrapper(int type)
{
    const SEffectTypeRow* row = typeRow(type);
    return row && row->mWrapper;
}

} // namespace

float CEffectManager::Evaluate(int offset, ParamType param, const Memory::RefCntPtr<CExecutionContext>& context)
{
    const SEffectNode* node = GetParamNode(offset, param);
    return node ? node->mComputed.Evaluate(context) : 0.f;
}

int CEffectManager::Value(int offset, ParamType param)
{
    const SEffectNode* node = GetParamNode(offset, param);
    return node ? node->mValue : 0;
}

IDefferedLoadable* CEffectManager::Deferred(int offset, ParamType param)
{
    SEffectNode* node = GetParamNode(offset, param);
    return node ? node->mDeferred.get() : nullptr;
}

CTargetChooser* CEffectManager::TargetChooser(int offset)
{
    SEffectNode* node = GetParamNode(offset, targetChooserParam);
    return node ? node->mTargetChooser.get() : nullptr;
}

const std::string& CEffectManager::Text(int offset, ParamType param)
{
    static const std::string none;
    const SEffectNode* node = GetParamNode(offset, param);
    return node && node->mText ? *node->mText : none;
}

float CEffectManager::DefaultRecast(EffectType type)
{
    const SEffectTypeRow* row = typeRow(type);
    return row ? row->mRecast : RECAST_EACH_SECOND;
}

void CEffectManager::CountActed(int type)
{
    if (type >= 0 && static_cast<size_t>(type) < mActed.size())
        ++mActed[static_cast<size_t>(type)];
}

unsigned CEffectManager::GetActedCount(int type) const
{
    return type >= 0 && static_cast<size_t>(type) < mActed.size() ? mActed[static_cast<size_t>(type)] : 0u;
}

bool CEffectManager::RequiresDuration(EffectType type)
{
    const SEffectTypeRow* row = typeRow(type);
    return row && row->mNeedsDuration;
}

void CEffectManager::Apply(CPhysical* target, int offset, float duration, Memory::RefCntPtr<CEffectSource> source,
                           Memory::RefCntPtr<CExecutionContext> context, Memory::RefCntPtr<CFocusObject> focus)
{
    if (!target || offset < 0 || static_cast<size_t>(offset) >= mNodes.size())
        return;
    CAppliedEffectContainer* container = target->GetAppliedEffectContainer();
    if (container)
        container->Bind(target);
    const EffectType type = static_cast<EffectType>(mNodes[offset].mValue);
    const int nested = hasParam(type, effectParam) ? offset + paramOffset(type, effectParam) : -1;
    if (IsWrapper(type))
        CountActed(type);

    switch (type) {
    case timed:
        Apply(target, nested, Evaluate(offset, timeParam, context), source, context, focus);
        return;
    case recastable:
    case delayed: {
        if (!container)
            return;
        Memory::RefCntPtr<CAppliedEffect> effect = CAppliedEffect::Alloc();
        effect->mSource = source;
        if (type == recastable) {
            effect->mRecastPeriod = Evaluate(offset, recastParam, context);
            const float time = Evaluate(offset, timeParam, context);
            effect->mTimeLeft = time == 0.f ? duration : time;
        } else {
            effect->mRecastPeriod = effect->mTimeLeft = Evaluate(offset, timeParam, context);
        }
        effect->mEffectOffset = nested;
        effect->mContext = context;
        effect->mFocus = focus;
        container->AddEffect(effect);
        return;
    }
    case chance:
        if (ChancePasses(Evaluate(offset, chanceParam, context)))
            Apply(target, nested, NO_DURATION, source, context, focus);
        return;
    case list: {
        const int count = mNodes[offset + 1].mValue;
        int child = offset + 2;
        for (int i = 0; i < count && static_cast<size_t>(child) < mNodes.size(); ++i) {
            Apply(target, child, duration, source, context, focus);
            child = mNodes[child].mEnd + 1;
        }
        return;
    }
    case nonCumulative:
        if (container && container->RemoveEffects(nested, mNodes[offset].mEnd))
            Apply(target, nested, NO_DURATION, source, context, focus);
        return;
    case checkLevel: {
        // Without a context the level reads 0.
        const float level = context ? context->mAspects[Aspects::level] : 0.f;
        if (level >= Evaluate(offset, amountParam, context))
            Apply(target, nested, NO_DURATION, source, context, focus);
        return;
    }
    default:
        break;
    }

    if (std::isnan(duration) && RequiresDuration(type)) {
        Apply(target, offset, 1.f, source, context, focus);
        return;
    }
    Memory::RefCntPtr<CAppliedEffect> effect = CAppliedEffect::Alloc();
    effect->mTimeLeft = duration;
    effect->mSource = source;
    effect->mEffectOffset = offset;
    effect->mRecastPeriod = DefaultRecast(type);
    effect->mContext = context;
    effect->mFocus = focus;
    if (std::isnan(duration)) {
        Perform(target, effect, 1.f);
        return;
    }
    if (container)
        container->AddEffect(effect);
    if (std::isinf(effect->mRecastPeriod) || !container)
        Perform(target, effect, 1.f);
}

void CEffectManager::Unapply(CPhysical* target, Memory::RefCntPtr<CAppliedEffect> effect)
{
    if (!effect)
        return;
    const int offset = effect->mEffectOffset;
    if (target && offset >= 0 && static_cast<size_t>(offset) < mNodes.size()) {
        const int type = mNodes[offset].mValue;
        if (type == stun || type == healthcast) {
            if (auto* actor = dynamic_cast<CActor*>(target)) {
                if (type == stun)
                    actor->Unstun();
                else
                    actor->EndHealthcast();
            }
        } else if (type == modify) {
            RecalculateModifier(target, static_cast<EAspect>(Value(offset, aspectParam)));
        }
    }
    if (effect->mGraphicalEffect) {
        // The graphic may have ended by its own time: an unknown handle is ignored. A handle comes from the graphical
        // effects, so they exist.
        CGraphicalEffects::GetSingleton()->RemoveEffect(effect->mGraphicalEffect);
        effect->mGraphicalEffect = nullptr;
    }
}

void CEffectManager::RecalculateModifier(CPhysical* owner, EAspect aspect)
{
    CStats* stats = owner ? owner->GetStats() : nullptr;
    CAppliedEffectContainer* container = owner ? owner->GetAppliedEffectContainer() : nullptr;
    // A "modify" without a known aspect changes nothing.
    if (!stats || !container || aspect == Aspects::noAspect)
        return;
    float product = 1.f;
    for (const CAppliedEffectContainer::SAppliedEffectData& data : container->GetEffects()) {
        const int offset = data.mEffect->mEffectOffset;
        if (offset < 0 || static_cast<size_t>(offset) >= mNodes.size() || mNodes[offset].mValue != modify ||
            Value(offset, aspectParam) != aspect)
            continue;
        product *= Evaluate(offset, amountParam, data.mEffect->mContext);
    }
    stats->SetCurrAspect(aspect, stats->mBase[aspect] * product);
}

void CEffectManager::RunConsole(int offset, const std::map<std::wstring, std::wstring>& variables)
{
    // A copy: a line may load a map, whose effects grow the node array.
    const std::vector<std::wstring> lines = *mNodes[offset + 2].mLines;
    // Inside a pass a line that destroys an object only marks it, and a map switch waits for the end of the step.
    CPhysicalRegistry::SPass pass(CPhysicalManager::GetSingleton()->GetRegistry());
    if (!IEffectConsole::Get().RunConsoleLines(lines, variables))
        fprintf(stderr, "WARNING: console effect at offset %d: no console to run its lines\n", offset);
}

void CEffectManager::PlaySound(int offset, const Vector2<float>& position)
{
    const int count = mNodes[offset + 1].mValue;
    if (count <= 0)
        return;
    const int pick = offset + 2 + CWorld::Get().Random().Below(count);
    if (!mNodes[pick].mText)
        return;
    System::Resource::CSound* sound = System::Resource::CResourceManager::GetSingleton()->GetSound(*mNodes[pick].mText);
    if (sound)
        Audio::CAudioManager::GetSingleton()->GetSoundPlayer().Play(sound, position);
}

bool CEffectManager::InjectTarget(int offset, const Memory::RefCntPtr<CExecutionContext>& context, int& target,
                                  Memory::RefCntPtr<CExecutionContext>& injected, bool report)
{
    CPinnedAbilityBatch* batch = context ? context->GetPinnedBatch() : nullptr;
    // Compiling refused the inject when it would run effects that run each other at once.
    if (!batch || Value(offset, nameParam) == SEffectNode::NO_TARGET)
        return false;
    const std::string& tree = Text(offset, treeParam);
    const std::string& code = Text(offset, codeParam);
    if (batch->GetAbilityLevel(tree, code) <= 0)
        return false;
    injected = batch->MorphContext(tree, code, context);
    const std::string& name = Text(offset, nameParam);
    const auto found = mTags.find(name);
    if (found == mTags.end()) {
        if (report)
            fprintf(stderr, "WARNING: tag: %s not found\n", name.c_str());
        return false;
    }
    target = found->second;
    return true;
}

void CEffectManager::PerformRay(CPhysical* target, int offset, const Memory::RefCntPtr<CEffectSource>& source,
                                const Memory::RefCntPtr<CExecutionContext>& context)
{
    CQuadTreeSceneManager* scene = Map::CMapManager::GetSingleton()->GetSceneManager();
    if (!scene)
        return;
    const Vector2<float> d = RotationToVector(static_cast<float>(target->GetRotation()));
    const Vector2<float> side(d.y, -d.x);
    const Vector2<float> start = target->GetPosition() + side * Evaluate(offset, offsetXParam, context) +
                                 d * Evaluate(offset, offsetYParam, context);
    const Vector2<float> end = start + d * Evaluate(offset, areaParam, context);
    std::vector<CPhysical*> hit;
    scene->GetPhysicalsBetweenPoints(start, end, 0.1f, Value(offset, filterParam), hit);
    // Weak: an effect applied to one of them may destroy another.
    std::vector<Memory::CSafePtr<CPhysical>> targets(hit.begin(), hit.end());
    const int nested = offset + paramOffset(ray, effectParam);
    for (const Memory::CSafePtr<CPhysical>& physical : targets) {
        if (!physical.Get())
            continue;
        Memory::RefCntPtr<CEffectSource> own = new CEffectSource(CEffectSource::KIND_PHYSICAL, target);
        own->mSecondary.SetNext(source);
        Apply(physical.Get(), nested, NO_DURATION, own, context, Memory::RefCntPtr<CFocusObject>());
    }
}

void CEffectManager::PerformKnockback(CPhysical* target, int offset, const Memory::RefCntPtr<CEffectSource>& source,
                                      const Memory::RefCntPtr<CExecutionContext>& context)
{
    if (!source || !source->mValid)
        return;
    auto* actor = dynamic_cast<CActor*>(target);
    if (!actor || !(target->GetCategory() & (PHYSICAL_PLAYER | PHYSICAL_MONSTER | PHYSICAL_NPC)))
        return;
    CPhysical* from = KnockbackPhysical(source.Get());
    if (!from) {
        fprintf(stderr,
                "WARNING: knockback effect at offset %d with a source, which doesn't define a position - unable to "
                "execute; printing damaged source and aborting\n",
                offset);
        source->PrintToStderr();
        return;
    }
    const Vector2<float> v = target->GetPosition() - from->GetPosition();
    const float r = std::sqrt(v.x * v.x + v.y * v.y);
    const float divisor = r < 1.f ? 1.f : r * r;
    const Vector2<float> direction = r > 0.f ? v / r : Vector2<float>(0.f, 0.f);
    actor->ApplyForce(direction * (Evaluate(offset, amountParam, context) / divisor));
}

struct SEffectPerformance
{
    int mOffset;
    // On a target: the target and the applied effect it keeps; both null at a point.
    CPhysical* mTarget;
    CAppliedEffect* mEffect;
    // Where the effect acts: the target's position, or the point.
    Vector2<float> mPoint;
    float mSlice;
    const Memory::RefCntPtr<CEffectSource>& mSource;
    const Memory::RefCntPtr<CExecutionContext>& mContext;
    // On a target the applied effect's focus; at a point the focus PerformAt was given.
    const Memory::RefCntPtr<CFocusObject>& mFocus;
};

// What each effect type does, one action per type, shared by Perform and PerformAt, and the table of effect types
// whose rows name them (ROWS, at the end). An action that acts both on a target and at a point tells them apart by
// the performance's target.
struct CEffectManager::SActions
{
    static float Amount(CEffectManager& m, const SPerformance& p)
    {
        return m.Evaluate(p.mOffset, amountParam, p.mContext) * p.mSlice;
    }
    // Runs the effect at the offset `to` where this one acts: applied anew to the target, or performed at the point.
    static void Continue(CEffectManager& m, const SPerformance& p, int to,
                         const Memory::RefCntPtr<CExecutionContext>& context,
                         const Memory::RefCntPtr<CFocusObject>& focusOnTarget)
    {
        if (p.mTarget)
            m.Apply(p.mTarget, to, NO_DURATION, p.mSource, context, focusOnTarget);
        else
            m.PerformAt(p.mPoint, to, p.mSource, context, Memory::RefCntPtr<CFocusObject>());
    }

    static void Area(CEffectManager& m, const SPerformance& p)
    {
        if (p.mTarget) {
            m.PerformAt(p.mPoint, p.mOffset, p.mSource, p.mContext, Memory::RefCntPtr<CFocusObject>());
            return;
        }
        CDetector* detector = CPhysicalManager::GetSingleton()->CreateDetector(L"");
        detector->SetPosition(p.mPoint, true);
        const float radius = m.Evaluate(p.mOffset, areaParam, p.mContext);
        // A radius that is not a number, or below 0, touches only what lies on the point.
        detector->SetBoundingCircle(radius >= 0.f ? std::min(radius, 1e6f) : 0.f);
        detector->SetCollidingPhysicals(m.Value(p.mOffset, filterParam));
        detector->SetBehaviour(CDetector::BEHAVIOUR_APPLY_EFFECT);
        detector->SetEffectOffset(p.mOffset + paramOffset(area, effectParam));
        detector->SetFramesToDeath(1);
        detector->SetSource(p.mSource);
        detector->SetExecutionContext(p.mContext);
    }
    // On a target a wrapper is applied anew by Perform; only a point reaches the two wrappers that act there.
    static void Chance(CEffectManager& m, const SPerformance& p)
    {
        if (ChancePasses(m.Evaluate(p.mOffset, chanceParam, p.mContext)))
            m.PerformAt(p.mPoint, p.mOffset + paramOffset(chance, effectParam), p.mSource, p.mContext, p.mFocus);
    }
    static void List(CEffectManager& m, const SPerformance& p)
    {
        const int count = m.mNodes[p.mOffset + 1].mValue;
        int child = p.mOffset + 2;
        for (int i = 0; i < count && static_cast<size_t>(child) < m.mNodes.size(); ++i) {
            m.PerformAt(p.mPoint, child, p.mSource, p.mContext, Memory::RefCntPtr<CFocusObject>());
            child = m.mNodes[child].mEnd + 1;
        }
    }
    static void GraphicalEffect(CEffectManager& m, const SPerformance& p)
    {
        CGraphicalEffects* graphics = CGraphicalEffects::GetSingleton();
        SEffectParamSet set = graphics->Prepare(m.Text(p.mOffset, nameParam));
        const float time = m.Evaluate(p.mOffset, timeParam, p.mContext);
        set.mDuration = time;
        if (!p.mTarget) {
            // At a point the graphic ends by its own duration.
            graphics->ShowEffect(set, p.mPoint, nullptr, nullptr);
            return;
        }
        if (p.mEffect->mGraphicalEffect)
            graphics->RemoveEffect(p.mEffect->mGraphicalEffect);
        p.mEffect->mGraphicalEffect = graphics->ShowEffect(set, p.mTarget, nullptr);
        p.mEffect->mTimeLeft = time;
    }
    static void LinkedGraphicalEffect(CEffectManager& m, const SPerformance& p)
    {
        CPhysical* from = LinkedPhysical(p.mSource.Get());
        if (!from) {
            // Two texts, as the game has always printed them: on a target without a line feed.
            fputs(p.mTarget ? "linked graphical effect with damaged source; aborting"
                            : "linked graphical effect with damaged source; printing and aborting\n",
                  stderr);
            if (p.mSource)
                p.mSource->PrintToStderr();
            return;
        }
        CGraphicalEffects* graphics = CGraphicalEffects::GetSingleton();
        SEffectParamSet set = graphics->Prepare(m.Text(p.mOffset, nameParam));
        set.mDuration = m.Evaluate(p.mOffset, timeParam, p.mContext);
        set.mSideOffset = m.Evaluate(p.mOffset, offsetXParam, p.mContext);
        set.mForwardOffset = m.Evaluate(p.mOffset, offsetYParam, p.mContext);
        if (!p.mTarget) {
            graphics->ShowEffect(set, p.mPoint, from, nullptr);
            return;
        }
        // The applied effect keeps the newest handle; an earlier beam runs out its own time.
        p.mEffect->mGraphicalEffect = graphics->ShowEffect(set, from, p.mTarget);
    }
    static void Retarget(CEffectManager& m, const SPerformance& p)
    {
        if (CTargetChooser* chooser = m.TargetChooser(p.mOffset))
            chooser->Perform(p.mTarget, p.mOffset + paramOffset(retarget, effectParam), p.mSource, p.mContext);
    }
    static void Ray(CEffectManager& m, const SPerformance& p)
    {
        m.PerformRay(p.mTarget, p.mOffset, p.mSource, p.mContext);
    }
    static void Damage(CEffectManager& m, const SPerformance& p)
    {
        if (auto* actor = dynamic_cast<CActor*>(p.mTarget))
            actor->DoDamage(Amount(m, p), static_cast<DamageTypes::EDamageType>(m.Value(p.mOffset, damageTypeParam)),
                            p.mSource);
        else if (CStats* stats = p.mTarget->GetStats())
            stats->DoDamage(Amount(m, p));
    }
    static void Heal(CEffectManager& m, const SPerformance& p)
    {
        auto* actor = dynamic_cast<CActor*>(p.mTarget);
        if (actor && m.Value(p.mOffset, showAmountParam))
            actor->DoHeal(Amount(m, p));
        else if (CStats* stats = p.mTarget->GetStats())
            stats->SetHP(stats->mHP + Amount(m, p));
    }
    static void Modify(CEffectManager& m, const SPerformance& p)
    {
        m.RecalculateModifier(p.mTarget, static_cast<EAspect>(m.Value(p.mOffset, aspectParam)));
    }
    // The applied effect only holds its place in the container for its duration.
    static void Nothing(CEffectManager&, const SPerformance&) {}
    static void RestoreMana(CEffectManager& m, const SPerformance& p)
    {
        if (CStats* stats = p.mTarget->GetStats())
            stats->RestoreMana(Amount(m, p));
    }
    static void DrainMana(CEffectManager& m, const SPerformance& p)
    {
        if (CStats* stats = p.mTarget->GetStats())
            stats->DrainMana(Amount(m, p));
    }
    static void Console(CEffectManager& m, const SPerformance& p)
    {
        std::map<std::wstring, std::wstring> variables{{L"$X", FormatFloat(p.mPoint.x)},
                                                       {L"$Y", FormatFloat(p.mPoint.y)}};
        if (p.mTarget)
            variables[L"$THIS"] = p.mTarget->GetUniqueId();
        m.RunConsole(p.mOffset, variables);
    }
    static void Bullet(CEffectManager& m, const SPerformance& p)
    {
        auto* emitter = dynamic_cast<CBulletEmitter*>(m.Deferred(p.mOffset, emitterParam));
        if (p.mTarget) {
            if (emitter)
                emitter->Shoot(p.mTarget, p.mContext, p.mSource);
            return;
        }
        // At a point the bullets fly the way the source's bullet or physical faces.
        int rotation = 0;
        const Memory::RefCntPtr<CEffectSource>& source = p.mSource;
        if (source && (source->mPrimary.mKind == CEffectSource::KIND_BULLET ||
                       source->mPrimary.mKind == CEffectSource::KIND_PHYSICAL))
            if (CPhysical* physical = source->mPrimary.GetPhysical())
                rotation = physical->GetRotation();
        if (emitter)
            emitter->Shoot(p.mPoint, rotation, 0.f, p.mContext, p.mSource);
    }
    static void Stun(CEffectManager&, const SPerformance& p)
    {
        if (auto* actor = dynamic_cast<CActor*>(p.mTarget))
            actor->Stun();
    }
    static void Knockback(CEffectManager& m, const SPerformance& p)
    {
        m.PerformKnockback(p.mTarget, p.mOffset, p.mSource, p.mContext);
    }
    static void Jump(CEffectManager& m, const SPerformance& p)
    {
        const int to = m.Value(p.mOffset, nameParam);
        if (to == SEffectNode::NO_TARGET)
            return;
        CJumpGuard guard(m, p.mOffset);
        if (guard.IsAllowed())
            Continue(m, p, to, p.mContext, Memory::RefCntPtr<CFocusObject>());
    }
    static void Summon(CEffectManager& m, const SPerformance& p)
    {
        if (auto* summoner = dynamic_cast<CSummoner*>(m.Deferred(p.mOffset, summonerParam)))
            summoner->Summon(p.mTarget, p.mContext);
    }
    static void Inject(CEffectManager& m, const SPerformance& p)
    {
        int to = 0;
        Memory::RefCntPtr<CExecutionContext> injected;
        // Only at a point is a tag missing from the table reported.
        if (!m.InjectTarget(p.mOffset, p.mContext, to, injected, !p.mTarget))
            return;
        CJumpGuard guard(m, p.mOffset);
        if (guard.IsAllowed())
            Continue(m, p, to, injected, p.mFocus);
    }
    static void Sound(CEffectManager& m, const SPerformance& p) { m.PlaySound(p.mOffset, p.mPoint); }
    static void TransferLife(CEffectManager& m, const SPerformance& p)
    {
        const float a = Amount(m, p);
        if (auto* actor = dynamic_cast<CActor*>(p.mTarget)) {
            actor->DoDamage(a, DamageTypes::dtVorpal, p.mSource);
            CPhysical* caster = p.mSource ? p.mSource->DeterminePhysicalSource() : nullptr;
            if (auto* gainer = dynamic_cast<CActor*>(caster))
                gainer->DoHeal(a);
        } else if (CStats* stats = p.mTarget->GetStats()) {
            stats->DoDamage(a);
        }
    }
    static void TransferMana(CEffectManager& m, const SPerformance& p)
    {
        const float a = Amount(m, p);
        CStats* stats = p.mTarget->GetStats();
        if (!stats)
            return;
        stats->DrainMana(a);
        if (dynamic_cast<CActor*>(p.mTarget)) {
            CPhysical* caster = p.mSource ? p.mSource->DeterminePhysicalSource() : nullptr;
            if (CStats* gainer = caster ? caster->GetStats() : nullptr)
                gainer->RestoreMana(a);
        }
    }
    static void Annihilate(CEffectManager&, const SPerformance& p) { p.mTarget->MarkForDelete(); }
    static void Healthcast(CEffectManager&, const SPerformance& p)
    {
        if (auto* actor = dynamic_cast<CActor*>(p.mTarget))
            actor->StartHealthcast();
    }
    static void IncreaseNextAbilityLevel(CEffectManager& m, const SPerformance& p)
    {
        if (auto* actor = dynamic_cast<CActor*>(p.mTarget)) {
            const float bonus = m.Evaluate(p.mOffset, amountParam, p.mContext);
            // A bonus that is not a sane level is none.
            actor->SetNextAbilityLevelBonus(std::isfinite(bonus) ? static_cast<int>(std::clamp(bonus, -1e6f, 1e6f))
                                                                 : 0);
        }
    }
    // Unlike "heal", always shown on an actor.
    static void HealTarget(CEffectManager& m, const SPerformance& p)
    {
        if (auto* actor = dynamic_cast<CActor*>(p.mTarget))
            actor->DoHeal(Amount(m, p));
        else if (CStats* stats = p.mTarget->GetStats())
            stats->SetHP(stats->mHP + Amount(m, p));
    }

    // The table of effect types, one row per type: a new type is one enumerator in EffectTypes.h with the next id,
    // one row at the end here and, unless it is a wrapper that only Apply resolves, its action above. Rows stand in
    // the order "--effect-syntax" prints them, which has always put "modify" after the mana types; the ids need not
    // follow that order, but every id from 0 up to the size of the table has one row, which the compiler checks.
    static constexpr SEffectTypeRow ROWS[] = {
        {.mType = noEffect, .mName = L"noEffect"},
        // Not one whose nested effect runs later: on a target without running effects it acts at once.
        {.mType = timed,
         .mName = L"timed",
         .mParams = {timeParam, effectParam},
         .mNeedsDuration = true,
         .mWrapper = true},
        {.mType = recastable,
         .mName = L"recastable",
         .mParams = {recastParam, timeParam, effectParam},
         .mNeedsDuration = true,
         .mWrapper = true,
         .mRunsLater = true},
        {.mType = area,
         .mName = L"area",
         .mParams = {areaParam, filterParam, effectParam},
         .mAct = Area,
         .mAtPoint = true,
         .mRunsLater = true},
        {.mType = chance,
         .mName = L"chance",
         .mParams = {chanceParam, effectParam},
         .mAct = Chance,
         .mAtPoint = true,
         .mWrapper = true},
        {.mType = graphicalEffect,
         .mName = L"graphical-effect",
         .mParams = {timeParam, nameParam},
         .mAct = GraphicalEffect,
         .mAtPoint = true,
         .mRecast = RECAST_NEVER,
         .mNeedsDuration = true},
        // Its "effect" stands for every nested effect, however many the element holds.
        {.mType = list, .mName = L"list", .mParams = {effectParam}, .mAct = List, .mAtPoint = true, .mWrapper = true},
        {.mType = delayed,
         .mName = L"delayed",
         .mParams = {timeParam, effectParam},
         .mNeedsDuration = true,
         .mWrapper = true,
         .mRunsLater = true},
        {.mType = retarget, .mName = L"retarget", .mParams = {targetChooserParam, effectParam}, .mAct = Retarget},
        {.mType = nonCumulative, .mName = L"non-cumulative", .mParams = {effectParam}, .mWrapper = true},
        {.mType = checkLevel, .mName = L"check-level", .mParams = {amountParam, effectParam}, .mWrapper = true},
        {.mType = ray,
         .mName = L"ray",
         .mParams = {areaParam, filterParam, offsetXParam, offsetYParam, effectParam},
         .mAct = Ray},
        {.mType = damage,
         .mName = L"damage",
         .mParams = {amountParam, damageTypeParam},
         .mAct = Damage,
         .mRecast = RECAST_EVERY_STEP},
        {.mType = heal,
         .mName = L"heal",
         .mParams = {amountParam, showAmountParam},
         .mAct = Heal,
         .mRecast = RECAST_EVERY_STEP},
        {.mType = restoreMana,
         .mName = L"restore-mana",
         .mParams = {amountParam},
         .mAct = RestoreMana,
         .mRecast = RECAST_EVERY_STEP},
        {.mType = drainMana,
         .mName = L"drain-mana",
         .mParams = {amountParam},
         .mAct = DrainMana,
         .mRecast = RECAST_EVERY_STEP},
        {.mType = modify,
         .mName = L"modify",
         .mParams = {aspectParam, amountParam},
         .mAct = Modify,
         .mRecast = RECAST_NEVER,
         .mNeedsDuration = true},
        // Left out of the syntax reference, as it always has been; so is "healthcast".
        {.mType = AIState,
         .mName = L"AIState",
         .mAct = Nothing,
         .mRecast = RECAST_NEVER,
         .mNeedsDuration = true,
         .mInSyntax = false},
        {.mType = console, .mName = L"console", .mParams = {textParam}, .mAct = Console, .mAtPoint = true},
        {.mType = bullet, .mName = L"bullet", .mParams = {emitterParam}, .mAct = Bullet, .mAtPoint = true},
        {.mType = stun, .mName = L"stun", .mAct = Stun, .mRecast = RECAST_NEVER, .mNeedsDuration = true},
        {.mType = knockback, .mName = L"knockback", .mParams = {amountParam}, .mAct = Knockback},
        {.mType = linkedGraphicalEffect,
         .mName = L"linked-graphical-effect",
         .mParams = {offsetXParam, offsetYParam, timeParam, nameParam},
         .mAct = LinkedGraphicalEffect,
         .mAtPoint = true},
        {.mType = jump, .mName = L"jump", .mParams = {nameParam}, .mAct = Jump, .mAtPoint = true},
        {.mType = summon, .mName = L"summon", .mParams = {summonerParam}, .mAct = Summon},
        {.mType = inject,
         .mName = L"inject",
         .mParams = {treeParam, codeParam, nameParam},
         .mAct = Inject,
         .mAtPoint = true},
        // Its "name" stands for every sound name the element holds, one of which is played.
        {.mType = sound,
         .mName = L"sound",
         .mParams = {nameParam},
         .mAct = Sound,
         .mAtPoint = true,
         .mRecast = RECAST_NEVER},
        {.mType = transferLife,
         .mName = L"transfer-life",
         .mParams = {amountParam},
         .mAct = TransferLife,
         .mRecast = RECAST_EVERY_STEP},
        {.mType = transferMana,
         .mName = L"transfer-mana",
         .mParams = {amountParam},
         .mAct = TransferMana,
         .mRecast = RECAST_EVERY_STEP},
        {.mType = annihilate, .mName = L"annihilate", .mAct = Annihilate},
        {.mType = healthcast, .mName = L"healthcast", .mAct = Healthcast, .mRecast = RECAST_NEVER, .mInSyntax = false},
        {.mType = increaseNextAbilityLevel,
         .mName = L"increase-next-ability-level",
         .mParams = {amountParam},
         .mAct = IncreaseNextAbilityLevel},
        {.mType = healTarget,
         .mName = L"heal-target",
         .mParams = {amountParam},
         .mAct = HealTarget,
         .mRecast = RECAST_EVERY_STEP},
    };
};

namespace {

constexpr size_t TYPE_COUNT = std::size(CEffectManager::SActions::ROWS);

// Where the row of each type id stands in the table; -1 for an id without a row.
constexpr std::array<int, TYPE_COUNT> ROW_OF_TYPE = [] {
    std::array<int, TYPE_COUNT> at{};
    at.fill(-1);
    for (size_t i = 0; i < TYPE_COUNT; ++i) {
        const int type = CEffectManager::SActions::ROWS[i].mType;
        if (type >= 0 && static_cast<size_t>(type) < TYPE_COUNT)
            at[static_cast<size_t>(type)] = static_cast<int>(i);
    }
    return at;
}();

// Each id from 0 below the size of the table has a row of its own: the enumeration and the table agree.
constexpr bool TableIsWhole()
{
    for (size_t type = 0; type < TYPE_COUNT; ++type) {
        const int i = ROW_OF_TYPE[type];
        if (i < 0 || CEffectManager::SActions::ROWS[i].mType != static_cast<int>(type))
            return false;
    }
    return true;
}
static_assert(TableIsWhole(), "one row per effect type id, from 0 up to the size of the table");

} // namespace

namespace EffectTypes {

const int effectTypeCount = static_cast<int>(TYPE_COUNT);

std::span<const SEffectTypeRow> typeRows()
{
    return CEffectManager::SActions::ROWS;
}

const SEffectTypeRow* typeRow(int type)
{
    return type >= 0 && static_cast<size_t>(type) < TYPE_COUNT ? &CEffectManager::SActions::ROWS[ROW_OF_TYPE[type]]
                                                               : nullptr;
}

} // namespace EffectTypes

void CEffectManager::Perform(CPhysical* target, Memory::RefCntPtr<CAppliedEffect> effect, float slice)
{
    if (!effect)
        return;
    const int offset = effect->mEffectOffset;
    if (offset < 0 || static_cast<size_t>(offset) >= mNodes.size())
        return;
    const int type = mNodes[offset].mValue;
    if (target && !std::isnan(effect->mTimeLeft) && !effect->mOwnSource && target->GetAppliedEffectContainer()) {
        fprintf(stderr, "ERROR: AppliedEffect is attached to actor, but it's meAsSource field is NULL\n");
        fprintf(stderr, "DEBUG data: actor: %p, ae: %p, offset: %d, et: %ls,reapply: %f\n", static_cast<void*>(target),
                static_cast<void*>(effect.Get()), offset,
                typeRow(type) ? effectName(static_cast<EffectType>(type)).c_str() : L"?",
                static_cast<double>(effect->mRecastPeriod));
        fprintf(stderr, "ABORTING EXECUTION (happily)\n");
        return;
    }
    // A kept effect acts for its own source; one acting once, or on a target that keeps nothing, for the source
    // it was applied with.
    const Memory::RefCntPtr<CEffectSource> source =
        !std::isnan(effect->mTimeLeft) && effect->mOwnSource ? effect->mOwnSource : effect->mSource;
    if (!target)
        return;

    if (IsWrapper(type)) {
        Apply(target, offset, NO_DURATION, source, effect->mContext, effect->mFocus);
        return;
    }
    CountActed(type);
    const SEffectTypeRow* row = typeRow(type);
    if (!row || !row->mAct) {
        fprintf(stderr, "WARNING: monster %ls - performing unknown effect \"%d\" at offset %d\n",
                target->GetUniqueId().c_str(), type, offset);
        return;
    }
    const SPerformance performance{offset, target, effect.Get(),     target->GetPosition(),
                                   slice,  source, effect->mContext, effect->mFocus};
    row->mAct(*this, performance);
}

void CEffectManager::PerformAt(const Vector2<float>& point, int offset, Memory::RefCntPtr<CEffectSource> source,
                               Memory::RefCntPtr<CExecutionContext> context, Memory::RefCntPtr<CFocusObject> focus)
{
    if (offset < 0 || static_cast<size_t>(offset) >= mNodes.size())
        return;
    const int type = mNodes[offset].mValue;
    const SEffectTypeRow* row = typeRow(type);
    if (!row || !row->mAtPoint)
        return;
    CountActed(type);
    const SPerformance performance{offset, nullptr, nullptr, point, 1.f, source, context, focus};
    row->mAct(*this, performance);
}
