#include "Logic/Effects/CEffectManager.h"

#include "Logic/Abilities/CBulletEmitter.h"
#include "Logic/Abilities/CSummoner.h"
#include "Logic/Abilities/CTargetChooser.h"
#include "Logic/CPhysical.h"
#include "Logic/Effects/CComputedValueFactory.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Stats/CStats.h"
#include "Logic/Stats/DamageTypes.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <cstdio>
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

// Wrappers whose nested effect runs in a later step, never at once: a loop through one of them only repeats.
// "timed" is not one of them: on a target without running effects its nested effect acts at once.
bool RunsLater(int type)
{
    return type == delayed || type == recastable || type == area;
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
        mDeferredElements.push_back(child);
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
    const int at = paramOffset(static_cast<EffectType>(mNodes[offset].mValue), param);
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

void CEffectManager::RecalculateModifier(CPhysical* owner, EAspect aspect)
{
    CStats* stats = owner ? owner->GetStats() : nullptr;
    if (!stats || !owner->GetAppliedEffectContainer())
        return;
    const float product = 1.f;
    stats->SetCurrAspect(aspect, product * stats->mBase[aspect]);
}
