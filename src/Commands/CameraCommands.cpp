/*
 * Turns five console lines into tasks for the camera singleton. The handlers read their words,
 * print a usage line when too few came, and otherwise make one call on CCamera. They are local to
 * this file and reached through the table at its end. The count includes the command's own word,
 * so the first argument is word 1.
 */
#include "Commands/CameraCommands.h"

#include "Console/CConsole.h"
#include "Logic/CPhysicalManager.h"
#include "Rendering/CCamera.h"
#include "Utils/StringUtils.h"

namespace {

// Passes time 0 for a bare name, -1 for "sway" without a number, and the number itself otherwise:
// "trail-physical rat sway 2.5" passes 2.5. A third word other than "sway" gets the usage line.
void CommandTrailPhysical(size_t argc, const std::vector<std::wstring>& argv)
{
    float time = 0.f;
    if (argc == 2) {
        time = 0.f;
    } else if (argc >= 3 && argv[2] == L"sway") {
        time = argc > 3 ? StringUtils::Parse<float>(argv[3], -1.f) : -1.f;
    } else {
        CConsole::GetSingleton()->Printf(L"usage: %ls name [sway [t]]", argv[0].c_str());
        return;
    }
    CCamera::GetSingleton()->TrailPhysical(CPhysicalManager::GetSingleton()->GetPhysicalById(argv[1]), time);
}

void CommandTrailStop(size_t, const std::vector<std::wstring>&)
{
    CCamera::GetSingleton()->StopCamera();
}

// Same GoTo call as CommandCameraSway, but with the time fixed at 0.
void CommandSetCameraPosition(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 3) {
        CConsole::GetSingleton()->Printf(L"usage: %ls <x> <y>", argv[0].c_str());
        return;
    }
    CCamera::GetSingleton()->GoTo(StringUtils::Parse<float>(argv[1], 0.f), StringUtils::Parse<float>(argv[2], 0.f),
                                  0.f);
}

void CommandTrailPlayers(size_t, const std::vector<std::wstring>&)
{
    CCamera::GetSingleton()->TrailPlayers(0.f);
}

void CommandCameraSway(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 3) {
        CConsole::GetSingleton()->Printf(L"usage: %ls <x> <y> [time]", argv[0].c_str());
        return;
    }
    // Without a fourth word the time is -1, not 0, which keeps the call distinct from
    // "set-camera-position": "camera-sway-to 10 20" calls GoTo(10, 20, -1).
    const float time = argc > 3 ? StringUtils::Parse<float>(argv[3], -1.f) : -1.f;
    CCamera::GetSingleton()->GoTo(StringUtils::Parse<float>(argv[1], 0.f), StringUtils::Parse<float>(argv[2], 0.f),
                                  time);
}

} // namespace

// The header's extern declaration gives this const array external linkage; without that include it
// would be private to this file. The null entry must stay last, as it marks the end.
const CCommands::SCommandPair CameraCommands[] = {
    {L"trail-physical", "$MAN_TRAIL_PHYSICAL", CommandTrailPhysical, CCommands::PLACE_DATA},
    {L"trail-stop", "$MAN_TRAIL_STOP", CommandTrailStop, CCommands::PLACE_DATA},
    {L"set-camera-position", "$MAN_SET_CAMERA_POSITION", CommandSetCameraPosition, CCommands::PLACE_DATA},
    {L"trail-players", "$MAN_TRAIL_PLAYERS", CommandTrailPlayers, CCommands::PLACE_DATA},
    {L"camera-sway-to", "$MAN_CAMERA_SWAY_TO", CommandCameraSway, CCommands::PLACE_DATA},
    {nullptr, nullptr, nullptr},
};
