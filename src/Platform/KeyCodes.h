#pragma once
// The game's key codes that code tests by name: letters and digits are their own characters, the named keys
// run from Escape (256) to Pause (320) in the window library's order (Platform/EventTranslation). Key bindings
// store the numbers themselves; this header only names the ones the interface and the console look at.

namespace KeyCodes {

constexpr int ESCAPE = 256;
constexpr int LBRACKET = 266;
constexpr int RBRACKET = 267;
constexpr int SEMICOLON = 268;
constexpr int COMMA = 269;
constexpr int PERIOD = 270;
constexpr int QUOTE = 271;
constexpr int SLASH = 272;
constexpr int BACKSLASH = 273;
constexpr int TILDE = 274;
constexpr int EQUAL = 275;
constexpr int DASH = 276;
constexpr int SPACE = 277;
constexpr int RETURN = 278;
constexpr int BACK = 279;
constexpr int TAB = 280;
constexpr int PAGE_UP = 281;
constexpr int ADD = 287;
constexpr int SUBTRACT = 288;
constexpr int MULTIPLY = 289;
constexpr int DIVIDE = 290;
constexpr int UP = 293;
constexpr int DOWN = 294;
constexpr int F1 = 305;
constexpr int F5 = 309;
constexpr int F8 = 312;
constexpr int F10 = 314;
constexpr int F11 = 315;

} // namespace KeyCodes
