/*
 * Handlers that build up and change one picture step by step through the shared pointer
 * gTextDisplayable. The spawn command has to run first; the later handlers return early on a null
 * pointer or on missing words where they take any, then convert their words and call the
 * displayable or its animation state. The interpreter copies the table at the end into its command
 * list and calls the handlers with the command word at argv[0], so a command with two arguments
 * needs a count of 3.
 */
#include "Commands/AnimCommands.h"

#include "Rendering/Animations/SAnimationState.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/ZLayers.h"
#include "Utils/StringUtils.h"

// The handlers borrow this pointer: they test it for null and never delete it. A second spawn
// redirects all later commands to the new displayable.
CDisplayable* gTextDisplayable = nullptr;

namespace {

// The layer of ordinary physicals, where spawned displayables go.
constexpr int SPAWNED_DISPLAYABLE_Z = ZLayers::PHYSICALS;

// The current displayable's animation state, or null when there is none to act on.
SAnimationState* CurrentAnimation()
{
    // One null result covers both a missing displayable and a null animation state, so the
    // playback handlers need a single test.
    return gTextDisplayable ? gTextDisplayable->GetAnimationState() : nullptr;
}

void CommandSpawnDisplayable(size_t, const std::vector<std::wstring>&)
{
    gTextDisplayable = CDrawableManager::GetSingleton()->CreateDisplayable(SPAWNED_DISPLAYABLE_Z);
}

void CommandSetDisplayableImage(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2 || !gTextDisplayable)
        return;
    // Only argv[1] is read, so a name with spaces must be quoted: set-displayable-image "a b"
    // arrives as two words, while without the quotes just a would be taken.
    gTextDisplayable->SetStaticImage(StringUtils::ConvertToString(argv[1]), -1, 0.f);
}

void CommandSetDisplayablePosition(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 3 || !gTextDisplayable)
        return;
    gTextDisplayable->SetPosition(StringUtils::Parse<float>(argv[1]), StringUtils::Parse<float>(argv[2]));
}

void CommandSetDisplayableCenter(size_t argc, const std::vector<std::wstring>& argv)
{
    // Reads its numbers and sets nothing: a displayable's centre follows its picture.
    if (argc < 3 || !gTextDisplayable)
        return;
    StringUtils::Parse<float>(argv[1]);
    StringUtils::Parse<float>(argv[2]);
}

void CommandSetDisplayableScale(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 3 || !gTextDisplayable)
        return;
    gTextDisplayable->SetScale(StringUtils::Parse<float>(argv[1]), StringUtils::Parse<float>(argv[2]));
}

void CommandSetDisplayableRect(size_t argc, const std::vector<std::wstring>& argv)
{
    // Four numbers plus the command word: set-displayable-rect 0 0 32 16 has a count of 5. With
    // one number fewer the count is 4 and the old rectangle stays.
    if (argc < 5 || !gTextDisplayable)
        return;
    gTextDisplayable->SetSubRect(StringUtils::Parse<int>(argv[1]), StringUtils::Parse<int>(argv[2]),
                                 StringUtils::Parse<int>(argv[3]), StringUtils::Parse<int>(argv[4]));
}

void CommandSetDisplayableAnimation(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2 || !gTextDisplayable)
        return;
    gTextDisplayable->SetAnimation(StringUtils::ConvertToString(argv[1]));
}

void CommandSetDisplayableAnimationPlay(size_t, const std::vector<std::wstring>&)
{
    if (SAnimationState* state = CurrentAnimation())
        state->Play();
}

void CommandSetDisplayableAnimationStop(size_t, const std::vector<std::wstring>&)
{
    if (SAnimationState* state = CurrentAnimation())
        state->Stop();
}

void CommandSetDisplayableAnimationLoop(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
        return;
    // Any nonzero integer turns looping on: 1 and -1 both set the flag, 0 clears it.
    if (SAnimationState* state = CurrentAnimation())
        state->loop = StringUtils::Parse<int>(argv[1]) != 0;
}

void CommandSetDisplayableAnimationRewindTo(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
        return;
    if (SAnimationState* state = CurrentAnimation())
        state->RewindTo(StringUtils::Parse<float>(argv[1]));
}

} // namespace

// PLACE_DATA is the only place bit in these rows, so a data file's lines may run them, while a
// saved game's or the bestiary file's own lines are refused. Registration stops at the null name,
// so new rows go above it.
const CCommands::SCommandPair AnimCommands[] = {
    {L"spawn-displayable", "$MAN_SPAWN_DISPLAYABLE", CommandSpawnDisplayable, CCommands::PLACE_DATA},
    {L"set-displayable-image", "$MAN_SET_DISPLAYABLE_IMAGE", CommandSetDisplayableImage, CCommands::PLACE_DATA},
    {L"set-displayable-position", "$MAN_SET_DISPLAYABLE_POSITION", CommandSetDisplayablePosition,
     CCommands::PLACE_DATA},
    {L"set-displayable-center", "$MAN_SET_DISPLAYABLE_CENTER", CommandSetDisplayableCenter, CCommands::PLACE_DATA},
    {L"set-displayable-scale", "$MAN_SET_DISPLAYABLE_SCALE", CommandSetDisplayableScale, CCommands::PLACE_DATA},
    {L"set-displayable-rect", "$MAN_SET_DISPLAYABLE_RECT", CommandSetDisplayableRect, CCommands::PLACE_DATA},
    {L"set-displayable-animation", "$MAN_SET_DISPLAYABLE_ANIMATION", CommandSetDisplayableAnimation,
     CCommands::PLACE_DATA},
    {L"set-displayable-animation-play", "$MAN_SET_DISPLAYABLE_ANIMATION_PLAY", CommandSetDisplayableAnimationPlay,
     CCommands::PLACE_DATA},
    {L"set-displayable-animation-stop", "$MAN_SET_DISPLAYABLE_ANIMATION_STOP", CommandSetDisplayableAnimationStop,
     CCommands::PLACE_DATA},
    {L"set-displayable-animation-loop", "$MAN_SET_DISPLAYABLE_ANIMATION_LOOP", CommandSetDisplayableAnimationLoop,
     CCommands::PLACE_DATA},
    {L"set-displayable-animation-rewind-to", "$MAN_SET_DISPLAYABLE_ANIMATION_REWIND_TO",
     CommandSetDisplayableAnimationRewindTo, CCommands::PLACE_DATA},
    {nullptr, nullptr, nullptr},
};
