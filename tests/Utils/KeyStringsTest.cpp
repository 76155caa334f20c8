/*
 * Checks the two-way table between key codes and key names, and the lookup of descriptions for
 * bindable actions. The first two tests need no setup and go code to name, then name to code. The
 * last one loads the English texts into the shared localizer and installs it as the text source,
 * which has to happen before GetBindDesc is asked for anything.
 */
#include "TestSupport.h"

#include "GUI/Localization/CLocalizator.h"
#include "Utils/KeyStrings.h"

namespace {

TEST(KeyStringsTest, NamesOfKeyCodes)
{
    // Besides both ends of several named ranges, the list probes codes with no name, which give an
    // empty string. Letters sit at 97 to 122, so 65 has no name.
    struct Case
    {
        int code;
        const char* name;
    } cases[] = {
        {97, "A"},     {122, "Z"},    {48, "0"},      {57, "9"},      {257, "LCtrl"}, {263, "RAlt"},
        {273, "\\"},   {276, "_"},    {277, "Space"}, {279, "Bkspc"}, {287, "Num+"},  {290, "Num/"},
        {294, "Down"}, {295, "Num0"}, {304, "Num9"},  {305, "F1"},    {316, "F12"},   {321, "LMB"},
        {325, "XMB2"}, {256, ""},     {260, ""},      {264, ""},      {265, ""},      {317, ""},
        {320, ""},     {326, ""},     {599, ""},      {-1, ""},       {65, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyStrings::KeyToString(c.code), c.name) << c.code;
}

TEST(KeyStringsTest, CodesOfNames)
{
    // Lookup is case-sensitive. An unknown name gives -1, which is also the code that ends
    // keysArray, so -1 can't serve as a real key.
    EXPECT_EQ(KeyStrings::StringToKey("a"), -1);
    EXPECT_EQ(KeyStrings::StringToKey("A"), 97);
    EXPECT_EQ(KeyStrings::StringToKey("LMB"), 321);
    EXPECT_EQ(KeyStrings::StringToKey("Num-"), 288);
    EXPECT_EQ(KeyStrings::StringToKey(""), -1);
    EXPECT_EQ(KeyStrings::StringToKey("lctrl"), -1);

    // Every name leads back to its code, and the table holds 98 names.
    int names = 0;
    for (const KeyStrings::SKeyName* key = KeyStrings::keysArray; key->code != -1; ++key, ++names)
        EXPECT_EQ(KeyStrings::StringToKey(KeyStrings::KeyToString(key->code)), key->code) << key->name;
    EXPECT_EQ(names, 98);
}

TEST(KeyStringsTest, BindDescriptionsComeFromTheLocale)
{
    TestSupport::Cleaner();
    testing::internal::CaptureStderr();
    CLocalizator::GetSingleton()->LoadLanguage("en");
    testing::internal::GetCapturedStderr();
    KeyStrings::ITextSource::Install(CLocalizator::GetSingleton());
    // The key is the action name in capitals between CTRL_ and _DESC, so Abi-0 keeps its hyphen
    // and becomes CTRL_ABI-0_DESC.
    EXPECT_EQ(KeyStrings::GetBindDesc("MoveUp"), CLocalizator::GetSingleton()->GetText("CTRL_MOVEUP_DESC"));
    EXPECT_EQ(KeyStrings::GetBindDesc("SpecialAttack"),
              CLocalizator::GetSingleton()->GetText("CTRL_SPECIALATTACK_DESC"));
    EXPECT_EQ(KeyStrings::GetBindDesc("Abi-0"), CLocalizator::GetSingleton()->GetText("CTRL_ABI-0_DESC"));
    EXPECT_EQ(KeyStrings::GetBindDesc("NoSuchAction"), L"???");
    // Every bindable action has a description in the shipped data.
    for (const char* action :
         {"MoveUp",        "MoveDown",    "MoveLeft",     "MoveRight", "TurnLeft", "TurnRight", "MoveUpAbs",
          "MoveDownAbs",   "MoveLeftAbs", "MoveRightAbs", "Abi-0",     "Abi-1",    "Abi-2",     "Abi-3",
          "SpecialAttack", "QuickAttack", "AbiX-0",       "AbiX-1",    "AbiX-2",   "AbiX-3",    "Slot-0",
          "Slot-1",        "Slot-2",      "Help",         "Abilities"})
        EXPECT_NE(KeyStrings::GetBindDesc(action), L"???") << action;
}

} // namespace
