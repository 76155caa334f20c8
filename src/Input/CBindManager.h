#pragma once
// Key maps of the players: turn key, mouse and joystick events into per-action key states.

namespace System::Input {

class CBindManager
{
public:
    // Releases every held key of every key map (focus loss, state changes).
    static void ReleaseKeys();
};

} // namespace System::Input
