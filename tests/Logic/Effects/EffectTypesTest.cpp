/*
 * Checks the lookup tables behind effect types: the offset of each parameter within a type, the
 * parsing of names with its warnings, the printed syntax reference, and the row that says how a
 * type is applied. The fixture fills the tables through BuildData before every test, since the
 * lookups read from them. Some expectations are small case tables written out by hand; others are
 * rules checked over the whole enum or over all rows. Warnings and the syntax reference go to
 * stderr, so those tests capture it and compare the text.
 */
#include "Logic/Effects/EffectTypes.h"
#include "Logic/Effects/CEffectManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

namespace {

using namespace EffectTypes;

class EffectTypesTest : public testing::Test
{
protected:
    void SetUp() override { BuildData(); }
};

TEST_F(EffectTypesTest, OffsetsAndCountsFollowTheParameterList)
{
    struct Case
    {
        EffectType type;
        ParamType param;
        int offset;
    } cases[] = {
        {ray, effectParam, 5},        {recastable, timeParam, 2},    {damage, effectParam, -1},
        {damage, damageTypeParam, 2}, {modify, aspectParam, 1},      {modify, amountParam, 2},
        {list, effectParam, 1},       {inject, nameParam, 3},        {noEffect, badParam, -1},
        {AIState, amountParam, -1},   {healthcast, effectParam, -1}, {healTarget, amountParam, 1},
    };
    // An offset of -1 means the type does not take the parameter, and hasParam must agree with
    // that: ray has effectParam at 5, so true; damage has no effectParam, so -1 and false.
    for (const Case& c : cases) {
        EXPECT_EQ(paramOffset(c.type, c.param), c.offset) << c.type << " " << c.param;
        EXPECT_EQ(hasParam(c.type, c.param), c.offset >= 0) << c.type << " " << c.param;
    }

    for (const EffectType type : {noEffect, AIState, stun, annihilate, healthcast})
        EXPECT_EQ(totalStaticOffset(type), 0) << type;
    // For ray the static total equals the offset of its nested effect, 5 in the table above.
    EXPECT_EQ(totalStaticOffset(ray), 5);
    EXPECT_EQ(totalStaticOffset(timed), 2);

    const std::vector<ParamType> linked{offsetXParam, offsetYParam, timeParam, nameParam};
    // Vector equality pins the order of the parameters as well as their presence.
    EXPECT_EQ(availableParams(linkedGraphicalEffect), linked);

    // A wrapper's nested effect starts where its "effect" parameter's node would be: always last.
    for (int type = 0; type < effectTypeCount; ++type) {
        const auto& params = availableParams(static_cast<EffectType>(type));
        const auto it = std::find(params.begin(), params.end(), effectParam);
        if (it != params.end()) {
            EXPECT_EQ(it + 1, params.end()) << type;
        }
        EXPECT_FALSE(hasParam(static_cast<EffectType>(type), badParam));
    }

    // Out-of-range ids are answered safely.
    EXPECT_EQ(paramOffset(static_cast<EffectType>(33), amountParam), -1);
    EXPECT_EQ(paramOffset(damage, static_cast<ParamType>(0)), -1);
    // The name lookups fall back to a fixed name for a bad id, so their result can still be
    // printed.
    EXPECT_EQ(effectName(static_cast<EffectType>(-4)), L"noEffect");
    EXPECT_STREQ(paramName(static_cast<ParamType>(-21)), "badparam");
    EXPECT_STREQ(paramName(showAmountParam), "show-amount");
}

TEST_F(EffectTypesTest, BuildingTwiceGivesTheSameTables)
{
    // SetUp has already built the tables, so this is the second build. If it appended to the lists
    // instead of replacing them, sound would show its single parameter twice.
    BuildData();
    EXPECT_EQ(availableParams(sound).size(), 1u);
    EXPECT_EQ(totalStaticOffset(ray), 5);
}

TEST_F(EffectTypesTest, ParseEffectIsExactAndWarnsAboutUnknownNames)
{
    // An empty name is quietly noEffect, even with a file given. Any other name must match in case
    // and spacing, so "Damage" and "damage " both warn, and the file is mentioned only when it is
    // not empty.
    struct Case
    {
        std::wstring name;
        std::string file;
        EffectType type;
        std::string warning;
    } cases[] = {
        {L"", "a.xml", noEffect, ""},
        {L"damage", "", damage, ""},
        {L"heal-target", "x", healTarget, ""},
        {L"Damage", "", noEffect, "WARNING: unknown effect type: Damage\n"},
        {L"List", "data/abilities/fire.xml", noEffect,
         "WARNING: unknown effect type: List, in file: data/abilities/fire.xml\n"},
        {L"damage ", "", noEffect, "WARNING: unknown effect type: damage \n"},
        // A format directive in data is printed, never interpreted.
        {L"%s%n", "%s", noEffect, "WARNING: unknown effect type: %s%n, in file: %s\n"},
    };
    for (Case& c : cases) {
        // Capturing anew for each case ties a warning to its own call, and an empty expectation
        // proves that nothing was printed.
        testing::internal::CaptureStderr();
        EXPECT_EQ(parseEffect(c.name, c.file), c.type);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
    }
}

TEST_F(EffectTypesTest, SyntaxReferenceListsEveryTypeButTwo)
{
    testing::internal::CaptureStderr();
    PrintOutSyntax();
    const std::string out = testing::internal::GetCapturedStderr();

    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(out.rfind("<effect type=\"list\">\n", 0), 0u);
    size_t elements = 0;
    // The leading tab tells the inner elements from the outer list element, which starts at the
    // margin.
    for (size_t at = out.find("\t<effect type="); at != std::string::npos; at = out.find("\t<effect type=", at + 1))
        ++elements;
    // Three types have no inner element: list, which is the outer one, and AIState and healthcast,
    // which are left out altogether.
    EXPECT_EQ(elements, 30u);
    size_t closings = 0;
    for (size_t at = out.find("\t</effect>\n"); at != std::string::npos; at = out.find("\t</effect>\n", at + 1))
        ++closings;
    EXPECT_EQ(closings, 30u);
    // The last inner closing line has 11 characters and the outer one 10, hence 21.
    EXPECT_EQ(out.substr(out.size() - 21), "\t</effect>\n</effect>\n");

    EXPECT_EQ(out.find("AIState"), std::string::npos);
    EXPECT_EQ(out.find("healthcast"), std::string::npos);
    // The outer opening tag is 20 characters long, so starting there skips its own type attribute
    // and finds only a second list.
    EXPECT_EQ(out.find("type=\"list\"", 20), std::string::npos);
    // One unbroken string also pins the order: delayed directly follows graphical-effect. Plain
    // parameters print a value attribute, nested elements only an open tag with dots.
    EXPECT_NE(out.find("\t<effect type=\"graphical-effect\">\n\t\t<time value=\"...\"/>\n\t\t<name value=\"...\"/>\n"
                       "\t</effect>\n\t<effect type=\"delayed\">\n\t\t<time value=\"...\"/>\n\t\t<effect ...>\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\t<effect type=\"noEffect\">\n\t</effect>\n"), std::string::npos);
    EXPECT_NE(out.find("\t<effect type=\"stun\">\n\t</effect>\n"), std::string::npos);
    EXPECT_NE(out.find("\t<effect type=\"bullet\">\n\t\t<emitter ...>\n\t</effect>\n"), std::string::npos);
    EXPECT_NE(out.find("\t<effect type=\"retarget\">\n\t\t<target-chooser ...>\n"), std::string::npos);
}

TEST_F(EffectTypesTest, EveryRowOfTheTypeTableIsFoundByItsName)
{
    // With one row per type in number, and each row found again by its own address below, no type
    // can be missing or appear twice.
    ASSERT_EQ(typeRows().size(), static_cast<size_t>(effectTypeCount));
    for (const SEffectTypeRow& row : typeRows()) {
        std::wstring name = row.mName;
        ASSERT_FALSE(name.empty()) << row.mType;
        EXPECT_EQ(parseEffect(name, "table"), row.mType) << row.mType;
        EXPECT_TRUE(isEffectName(name)) << row.mType;
        EXPECT_EQ(effectName(row.mType), name);
        // Comparing addresses shows that typeRow hands out the table's own row and not a copy.
        EXPECT_EQ(typeRow(row.mType), &row);
        // Perform and PerformAt need an action for every type that is not resolved by Apply alone.
        EXPECT_TRUE(row.mAct || row.mWrapper || row.mType == noEffect) << row.mType;
        // Reads as an implication: a type that works at a point must have an action.
        EXPECT_TRUE(row.mAct || !row.mAtPoint) << row.mType;
    }
    EXPECT_EQ(typeRow(-1), nullptr);
    EXPECT_EQ(typeRow(effectTypeCount), nullptr);
    EXPECT_FALSE(isEffectName(L"Damage"));
}

TEST_F(EffectTypesTest, TheTypeTableKeepsHowEachTypeIsApplied)
{
    // The sets are complete: the loop compares both ways, so a flag set on a type outside its set
    // fails too. chance and list are in both; ray takes a nested effect but is no wrapper.
    const std::set<int> wrappers{timed, recastable, chance, list, delayed, nonCumulative, checkLevel};
    const std::set<int> atPoint{area,   chance, graphicalEffect, list, console, bullet, linkedGraphicalEffect, jump,
                                inject, sound};
    for (const SEffectTypeRow& row : typeRows()) {
        EXPECT_EQ(row.mWrapper, wrappers.count(row.mType) == 1) << row.mType;
        EXPECT_EQ(row.mAtPoint, atPoint.count(row.mType) == 1) << row.mType;
    }

    // Infinity compares equal to itself, so a plain EXPECT_EQ works for it. It does not decide the
    // duration flag: stun needs a duration and sound does not, though both have this recast.
    const float never = std::numeric_limits<float>::infinity();
    struct Case
    {
        EffectType type;
        float recast;
        bool needsDuration;
    } cases[] = {
        {noEffect, 1.f, false},     {timed, 1.f, true},    {chance, 1.f, false}, {damage, 0.f, false},
        {healTarget, 0.f, false},   {modify, never, true}, {stun, never, true},  {sound, never, false},
        {healthcast, never, false}, {ray, 1.f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CEffectManager::DefaultRecast(c.type), c.recast) << c.type;
        EXPECT_EQ(CEffectManager::RequiresDuration(c.type), c.needsDuration) << c.type;
    }
}

} // namespace
