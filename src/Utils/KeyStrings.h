#pragma once
// Short player-facing names of key codes ("A", "LCtrl", "Num+", "F12", "LMB") and back, and the localized
// description of a bindable action. The key codes are the numbers stored in config.xml and used as key-map
// slots; the bind manager, the key-binding screens, the HUD and the help screens call these functions.

#include <string>

namespace KeyStrings {

// One named key: a key code (keyboard 0..320, mouse 321..325) and its short name.
struct SKeyName
{
    int code;
    const char* name;
};

// Every named key in display order, ended by the entry (-1, "").
extern const SKeyName keysArray[];

// The name of the key code, or the empty string for a key without a name (Escape, system keys, joysticks).
std::string KeyToString(int code);

// The key code of an exact (case-sensitive) name, or -1.
int StringToKey(const std::string& name);

// Where the localized texts come from. The base knows nothing of the game's locale: the localizer answers, once
// the composition root has installed it. Until then there is no source and every description is empty.
class ITextSource
{
public:
    virtual std::wstring LocalText(const std::string& key) = 0;

    // Null takes the source away.
    static void Install(ITextSource* source);

protected:
    ~ITextSource() = default;
};

// The localized text of a key of the locale files; empty without a source.
std::wstring GetLocalText(const std::string& key);

// The localized description of an action: the text of "CTRL_" + the action in upper case + "_DESC".
std::wstring GetBindDesc(const std::string& action);

} // namespace KeyStrings
