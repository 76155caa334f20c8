#pragma once
// The one-time question whether to play full screen, asked on a start without the user's configuration: a
// small modal window of our own with the title, the message and the buttons "OK" and "Cancel". Called only by
// AskForFullscreen (CGameOptions), while the options load.
//
// The environment variable BRANNOC_FULLSCREEN_ANSWER set to "yes" or "no" answers it without a window, so
// that tests and unattended runs never wait for a click.

#include <string>

namespace Platform {

// 1 when the user chose "OK", 0 for "Cancel", a closed window or anything else. The message is a format
// with up to two integer conversions, filled with the width and then the height.
int AskFullscreenQuestion(const wchar_t* title, const wchar_t* message, int width, int height);

// Fills the conversions of a message with the width and then the height. The message comes from data files:
// a conversion that does not fit an integer, and any beyond the second, stays as plain text.
std::wstring FormatFullscreenMessage(const std::wstring& message, int width, int height);

} // namespace Platform
