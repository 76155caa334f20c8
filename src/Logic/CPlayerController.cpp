#include "Logic/CPlayerController.h"

#include "Audio/CAudioManager.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CTriggerEffects.h"
#include "Logic/CDetector.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/IGameHost.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Utils/Maths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The talk probe of StartTalk: a circle of 2 tiles that meets non-player characters (category 8) for one step.
constexpr float TALK_RADIUS = 2.f;
constexpr int TALK_CATEGORIES = 8;
constexpr int TALK_FRAMES = 1;

bool IsAbilityKey(int key)
{
    return key >= 0 && key < CAbilityKeyMap::KEY_COUNT;
}

} // namespace

void CAbilityKeyMap::Node::Add(std::string& trigger, int pos, int ability)
{
    for (size_t i = size_t(std::max(pos, 0)); i < trigger.size(); ++i)
        if (!IsAbilityKey(trigger[i] - 'a'))
            return;
    Node* node = this;
    for (size_t i = size_t(std::max(pos, 0)); i < trigger.size(); ++i) {
        Node*& child = node->mChildren[trigger[i] - 'a'];
        if (!child)
            child = new Node;
        node = child;
        if (i + 1 == trigger.size())
            node->mAbility = ability;
    }
}

int CAbilityKeyMap::Node::Find(std::vector<int>& keys, int pos)
{
    Node* node = this;
    for (size_t i = size_t(std::max(pos, 0)); i < keys.size(); ++i) {
        // A key map may give the mouse caster more than four keys; those lead nowhere.
        if (!IsAbilityKey(keys[i]) || !node->mChildren[keys[i]])
            return NOT_FOUND;
        node = node->mChildren[keys[i]];
    }
    return node->mAbility;
}

void CAbilityKeyMap::Node::Clear()
{
    for (Node*& child : mChildren) {
        delete child;
        child = nullptr;
    }
}

void CAbilityKeyMap::ClearRoots()
{
    for (Node*& root : mRoots) {
        delete root;
        root = nullptr;
    }
}

CPlayerController::CPlayerController(CPlayer* player)
    : CActorController(player), mKeyMap(new CAbilityKeyMap), mEffectSource(new CEffectSource)
{
    mEffectSource->mPrimary.mKind = CEffectSource::KIND_CASTING_ABILITY;
    fprintf(stderr, "CPlayerController::CPlayerController()\n");
}

CPlayerController::~CPlayerController()
{
    fprintf(stderr, "CPlayerController::~CPlayerController()\n");
    delete mKeyMap;
}

void CPlayerController::HaltForInput()
{
    mActor->SetVelocity(Vector2<float>(0.f, 0.f));
}

Vector2<float> CPlayerController::GetInputPosition() const
{
    return mActor->GetPosition();
}

void CPlayerController::SetWalking(bool forward, bool backward)
{
    mMoveFlags &= ~unsigned(MOVE_FORWARD | MOVE_BACKWARD);
    if (forward != backward)
        mMoveFlags |= forward ? MOVE_FORWARD : MOVE_BACKWARD;
}

void CPlayerController::SetStrafing(bool right, bool left)
{
    mMoveFlags &= ~unsigned(STRAFE_LEFT | STRAFE_RIGHT);
    if (right != left)
        mMoveFlags |= right ? STRAFE_RIGHT : STRAFE_LEFT;
}

void CPlayerController::SetTurning(bool right, bool left)
{
    if (right == left) {
        mTurnDirection = TURN_NONE;
        mTurnTime = 0.f;
    } else {
        // Going straight over to the other direction keeps the ramp where it is.
        mTurnDirection = right ? TURN_RIGHT : TURN_LEFT;
    }
}

void CPlayerController::SetWalkingAbsolute(bool up, bool right, bool down, bool left)
{
    mAbsoluteX = float(right ? 1 : 0) - float(left ? 1 : 0);
    mAbsoluteY = float(down ? 1 : 0) - float(up ? 1 : 0);
    mAbsolute = up || right || down || left;
}

void CPlayerController::AbiKeyPressed(KeyActionTypes::e kind, int index, bool held)
{
    if (mFocusAbility) {
        if (index == mLastKey) {
            if (held)
                mIdleTime = 0.f;
        } else {
            mActor->GetAbilityPerformer()->BreakFocus();
            mFocusAbility = nullptr;
        }
        return;
    }
    if (held && !mSequence.empty())
        return;
    if (kind == KeyActionTypes::Slot)
        mSequence.clear();
    mKeyType = kind;
    mSequence.push_back(index);
    mLastKey = index;
    mIdleTime = 0.f;
}

bool CPlayerController::AllowKeyHold() const
{
    return (mSequence.empty() && mLastSequence.size() == 1) || mFocusAbility != nullptr;
}

void CPlayerController::RebuildAbilityData(const std::vector<SAbilityInstance>& abilities)
{
    mKeyMap->ClearRoots();
    for (size_t i = 0; i < abilities.size(); ++i) {
        const SAbilityInstance& instance = abilities[i];
        if (!instance.mTriggerEnabled || !instance.mAbility || instance.mAbility->GetTrigger().empty())
            continue;
        std::string trigger = instance.mAbility->GetTrigger();
        bool valid = true;
        for (char c : trigger)
            valid = valid && IsAbilityKey(c - 'a');
        if (!valid)
            continue;
        CAbilityKeyMap::Node*& root = mKeyMap->mRoots[trigger[0] - 'a'];
        if (!root)
            root = new CAbilityKeyMap::Node;
        root->Add(trigger, 1, int(i));
        // A one-key trigger (the special game mode gives them) is cast by that key alone; see ResolveSequence.
        if (trigger.size() == 1)
            root->mAbility = int(i);
    }
}

void CPlayerController::Update(float dt)
{
    if (!mActor->IsActive())
        return;
    CActorController::Update(dt);
    // A facing given from outside (a loaded game, the console) becomes the controller's own: left behind, the turn
    // below would put the body back to the old one.
    if (int(mTrueRot) != mActor->GetRotation())
        mTrueRot = float(mActor->GetRotation());
    Move(dt);

    CAbilityPerformer* performer = mActor->GetAbilityPerformer();
    if (mFocusAbility && mIdleTime > 0.f) {
        mFocusAbility = nullptr;
        performer->BreakFocus();
    }
    mAbilityPerformed = false;

    // Exactly 0 only when a key was taken since the last update, or the last update ended a sequence.
    if (mIdleTime == 0.f)
        ResolveSequence();

    mIdleTime += dt * msRealSecondsPerGameSecond;
    if (!mSequence.empty()) {
        mHoldTime += dt;
        if (mIdleTime > MaxSequenceIdleTime) {
            fprintf(stderr, "sequence time exceeded for sequence: %s\n", SequenceText(mSequence).c_str());
            performer->SetReadyingAnim(nullptr);
            mSequence.clear();
            mIdleTime = 0.f;
        }
    }
}

void CPlayerController::Move(float dt)
{
    const CAspectBatch& aspects = mActor->GetStats()->GetCurrAspects();
    const float speed = aspects[Aspects::speed];
    if (!mAbsolute) {
        SetStrafe((mMoveFlags & STRAFE_RIGHT) ? 1 : (mMoveFlags & STRAFE_LEFT) ? -1 : 0);
        SetMove((mMoveFlags & MOVE_FORWARD) ? 1 : (mMoveFlags & MOVE_BACKWARD) ? -1 : 0);
        SetSpeed(speed);

        float factor = mTurnDirection == TURN_LEFT ? 1.f : mTurnDirection == TURN_RIGHT ? -1.f : 0.f;
        if (mSwitchControls && (mMoveFlags & MOVE_BACKWARD))
            factor = -factor;
        if (mTurnTime < TurningTimeThreshold)
            factor *= mTurnTime / TurningTimeThreshold;
        // The ramp counts only while a turning key is down, so that every press starts from a standstill.
        if (mTurnDirection != TURN_NONE)
            mTurnTime += dt;
        if (!mMouseLook)
            TurnBy(aspects[Aspects::turnspeed] * dt * factor);
        return;
    }

    Vector2<float> direction(mAbsoluteX, mAbsoluteY);
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Keys that cancel out (up with down, left with right) give no direction: the hero stands and keeps its facing,
    // which the angle of no direction would turn west. The keys of this scheme wait for one another a moment after
    // a window opens or closes, all of them at once, and read that way.
    if (!(length > 0.f)) {
        mActor->SetVelocity(Vector2<float>(0.f, 0.f));
        return;
    }
    direction /= length;
    SetMove(1);
    SetSpeed(speed);
    mActor->SetVelocity(direction * speed);
    if (!mMouseLook)
        TurnBy(AngleBetween(direction, Maths::VectorUp()) - mTrueRot);
}

void CPlayerController::ResolveSequence()
{
    CAbilityPerformer* performer = mActor->GetAbilityPerformer();
    const size_t n = mSequence.size();
    if (n == 1 && mSequence[0] >= 0 && mSequence[0] < QuickSlotCount) {
        // A single separate key waits for a second one; any other single key 0 to 2 is a quick slot.
        if (mKeyType == KeyActionTypes::SeparateAbility)
            return;
        // A filled quick slot takes its key at once, sequence key or slot key alike: a sequence that begins with
        // that key is entered with the separate keys.
        int ability = mSlotAbilities[mSequence[0]];
        // An empty quick slot leaves the key to an ability whose trigger is that key alone, which would
        // otherwise never be cast.
        if (ability < 0 && mKeyMap->mRoots[mSequence[0]] && mKeyMap->mRoots[mSequence[0]]->mAbility >= 0)
            ability = mKeyMap->mRoots[mSequence[0]]->mAbility;
        if (ability >= 0)
            Perform(ability);
        return;
    }
    if (mKeyType == KeyActionTypes::Slot)
        return;

    int ability = mKeyMap->mEmptySequenceAbility;
    if (n > 0) {
        CAbilityKeyMap::Node* root = IsAbilityKey(mSequence[0]) ? mKeyMap->mRoots[mSequence[0]] : nullptr;
        ability = root ? root->Find(mSequence, 1) : CAbilityKeyMap::NOT_FOUND;
    }

    if (ability == CAbilityKeyMap::NOT_FOUND) {
        performer->SetReadyingAnim(nullptr);
        fprintf(stderr, "Sequence not found: %s\n", SequenceText(mSequence).c_str());
        mSequence.clear();
        return;
    }
    if (n >= 1 && mTriggerEffects) {
        if (CTriggerEffects::STriggerEffect* entry = mTriggerEffects->Find(mSequence)) {
            if (entry->mSound)
                Audio::CAudioManager::GetSingleton()->GetSoundPlayer().Play(entry->mSound, Vector2<float>(0.f, 0.f));
            if (entry->mEffect) {
                mActor->GetAppliedEffectContainer()->RemoveEffects(mEffectSource);
                entry->mEffect->Apply(mActor, mEffectSource, Memory::RefCntPtr<CExecutionContext>());
            }
            performer->SetReadyingAnim(entry->mAnimation);
        }
    }
    if (ability >= 0)
        Perform(ability);
    // Any other negative index (a known prefix) leaves the sequence pending.
}

void CPlayerController::Perform(int ability)
{
    CAbilityPerformer* performer = mActor->GetAbilityPerformer();
    performer->SetReadyingAnim(nullptr);
    if (mSequence.size() == 1)
        mHoldTime = 0.f;
    const int result = performer->PerformAbility(ability, mHoldTime);

    const std::vector<SAbilityInstance>& abilities = mActor->GetAbilities();
    if (size_t(ability) < abilities.size() && abilities[size_t(ability)].mAbility &&
        abilities[size_t(ability)].mAbility->IsChanneled())
        mFocusAbility = abilities[size_t(ability)].mAbility;
    mHoldTime = 0.f;

    // The HUDs belong to the game; a world without it has none to refresh.
    World::IGameHost::Get().AbilityKeysTried();

    if (result == CAbilityPerformer::RESULT_PERFORMED) {
        mAbilityPerformed = true;
        mLastSequence = mSequence;
    }
    mSequence.clear();
    mIdleTime = 0.f;
    mLastResult = result;
}

void CPlayerController::StartTalk()
{
    CDetector* detector = CPhysicalManager::GetSingleton()->CreateDetector(L"");
    detector->SetPosition(mActor->GetPosition(), true);
    detector->SetBoundingCircle(TALK_RADIUS);
    detector->SetCollidingPhysicals(TALK_CATEGORIES);
    detector->SetBehaviour(CDetector::BEHAVIOUR_TALK);
    detector->SetFramesToDeath(TALK_FRAMES);
}

std::string CPlayerController::SequenceText(const std::vector<int>& keys)
{
    std::string text;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i)
            text += '-';
        text += std::to_string(keys[i]);
    }
    return text;
}
