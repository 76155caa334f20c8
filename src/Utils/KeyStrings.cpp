/*
 * Translates key codes to short names and back by scanning one table, and fetches localized texts
 * through an installed source. Both lookups walk keysArray from the front until the end entry, so
 * a new key has to stand before that entry. GetBindDesc builds a text key and hands it to
 * GetLocalText, which asks the source held in gTextSource; until Install has set one, both give
 * empty text.
 */
#include "Utils/KeyStrings.h"

namespace KeyStrings {

namespace {
// The code that ends keysArray; its empty name is never matched.
constexpr int END_OF_TABLE = -1;

// Borrowed, not owned: nothing here deletes the source, so it must stay alive until Install
// replaces it or clears it with null.
ITextSource* gTextSource = nullptr;
} // namespace

// Letters and digits use their character codes; the named keys follow the window library's order from 256.
const SKeyName keysArray[] = {
    {97, "A"},          {98, "B"},      {99, "C"},       {100, "D"},    {101, "E"},     {102, "F"},      {103, "G"},
    {104, "H"},         {105, "I"},     {106, "J"},      {107, "K"},    {108, "L"},     {109, "M"},      {110, "N"},
    {111, "O"},         {112, "P"},     {113, "Q"},      {114, "R"},    {115, "S"},     {116, "T"},      {117, "U"},
    {118, "V"},         {119, "W"},     {120, "X"},      {121, "Y"},    {122, "Z"},     {48, "0"},       {49, "1"},
    {50, "2"},          {51, "3"},      {52, "4"},       {53, "5"},     {54, "6"},      {55, "7"},       {56, "8"},
    {57, "9"},          {257, "LCtrl"}, {258, "LShift"}, {259, "LAlt"}, {261, "RCtrl"}, {262, "RShift"}, {263, "RAlt"},
    {266, "["},         {267, "]"},     {268, ";"},      {269, ","},    {270, "."},     {271, "'"},      {272, "/"},
    {273, "\\"},        {274, "~"},     {275, "="},      {276, "_"},    {277, "Space"}, {278, "Enter"},  {279, "Bkspc"},
    {280, "Tab"},       {281, "PgUp"},  {282, "PgDn"},   {283, "End"},  {284, "Home"},  {285, "Ins"},    {286, "Del"},
    {287, "Num+"},      {288, "Num-"},  {289, "Num*"},   {290, "Num/"}, {291, "Left"},  {292, "Right"},  {293, "Up"},
    {294, "Down"},      {295, "Num0"},  {296, "Num1"},   {297, "Num2"}, {298, "Num3"},  {299, "Num4"},   {300, "Num5"},
    {301, "Num6"},      {302, "Num7"},  {303, "Num8"},   {304, "Num9"}, {305, "F1"},    {306, "F2"},     {307, "F3"},
    {308, "F4"},        {309, "F5"},    {310, "F6"},     {311, "F7"},   {312, "F8"},    {313, "F9"},     {314, "F10"},
    {315, "F11"},       {316, "F12"},   {321, "LMB"},    {322, "RMB"},  {323, "MMB"},   {324, "XMB1"},   {325, "XMB2"},
    {END_OF_TABLE, ""},
};

std::string KeyToString(int code)
{
    // The end mark is tested before the codes are compared, so asking for -1 gives the empty
    // string too; 258 gives "LShift".
    for (const SKeyName* key = keysArray; key->code != END_OF_TABLE; ++key)
        if (key->code == code)
            return key->name;
    return std::string();
}

int StringToKey(const std::string& name)
{
    // Compares characters, not pointers, because name is a std::string: "F12" gives 316, "f12"
    // gives -1.
    for (const SKeyName* key = keysArray; key->code != END_OF_TABLE; ++key)
        if (name == key->name)
            return key->code;
    return END_OF_TABLE;
}

void ITextSource::Install(ITextSource* source)
{
    gTextSource = source;
}

std::wstring GetBindDesc(const std::string& action)
{
    std::string key = "CTRL_";
    // Only a to z are raised, whatever the C locale; other characters pass unchanged, so
    // "use_item2" becomes "CTRL_USE_ITEM2_DESC".
    for (char c : action)
        key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    key += "_DESC";
    return GetLocalText(key);
}

std::wstring GetLocalText(const std::string& key)
{
    return gTextSource ? gTextSource->LocalText(key) : std::wstring();
}

} // namespace KeyStrings
