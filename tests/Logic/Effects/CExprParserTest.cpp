/*
 * Evaluates CExprParser expressions against contexts made by hand. Names such as lvl and int read
 * the context's aspects, and other names read the abilities exported by its pinned batch. A parser
 * binds its variables to one batch and binds them again when a context brings another, which the
 * tests count through the static sRebindCount. What cannot be evaluated reads 0 and is reported
 * once, so stderr is captured around the calls that may write to it.
 */
#include "Logic/Effects/CPinnedAbilityBatch.h"
#include "Logic/Effects/CExprParser.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CExprParserTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mContext = new CExecutionContext;
        mContext->mAspects.Set(Aspects::level, 3.f);
        mContext->mAspects.Set(Aspects::intelligence, 20.f);
        mContext->mAspects.Set(Aspects::strength, 5.f);
        mContext->mAspects.Set(Aspects::willpower, 7.f);
    }

    // Makes a batch from pairs of export name and level. The caller owns it and has to keep it
    // while a context uses it, since SetPinnedBatch is given the bare pointer.
    static std::unique_ptr<CPinnedAbilityBatch> Batch(std::initializer_list<std::pair<const char*, double>> entries)
    {
        auto batch = std::make_unique<CPinnedAbilityBatch>(nullptr);
        for (const auto& [name, level] : entries) {
            CPinnedAbilityBatch::SExportedAbility exported;
            exported.mExportName = name;
            exported.mLevel = level;
            batch->mExportedAbilities.push_back(exported);
        }
        return batch;
    }

    Memory::RefCntPtr<CExecutionContext> mContext;
};

TEST_F(CExprParserTest, CasterValuesAndUnknownNames)
{
    CExprParser parser("lvl*100 + int*10 + str + wp/7 + nobody");
    EXPECT_TRUE(parser.IsValid());
    // With the values from SetUp: 3*100 + 20*10 + 5 + 7/7 = 506. The unknown name "nobody" adds 0
    // and does not make the expression invalid.
    EXPECT_FLOAT_EQ(parser.Evaluate(mContext), 300.f + 200.f + 5.f + 1.f);
    // Without a context the caster values read 0.
    EXPECT_FLOAT_EQ(parser.Evaluate(nullptr), 0.f);
    EXPECT_FLOAT_EQ(CExprParser("max(2, sqrt(16)) + _pi*0").Evaluate(nullptr), 4.f);
}

TEST_F(CExprParserTest, BadExpressionsReportAndReadZero)
{
    struct Case
    {
        const char* text;
        const char* reason; // part of the message
    } cases[] = {
        {"lvl*", "parsing of expresion lvl* failed: "},   {"(1", "parsing of expresion (1 failed: "},
        {"sin(", "parsing of expresion sin( failed: "},   {"", "parsing of expresion  failed: "},
        {"nobody = 5", "assignments are not allowed"},    {"lvl=2", "assignments are not allowed"},
        {"1 ? 2", "parsing of expresion 1 ? 2 failed: "},
    };
    // A message has to start with "error - " and contain the reason. Evaluating a broken
    // expression afterwards gives 0 without a second message, so it can be done repeatedly without
    // flooding the log.
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        CExprParser parser(c.text);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(parser.IsValid()) << c.text;
        EXPECT_EQ(message.rfind("error - ", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        testing::internal::CaptureStderr();
        EXPECT_EQ(parser.Evaluate(mContext), 0.f) << c.text;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "reported once, at load";
    }
    // Comparisons are not assignments.
    EXPECT_FLOAT_EQ(CExprParser("(lvl>=3) + (lvl<=3) + (lvl==3) + (lvl!=3)").Evaluate(mContext), 3.f);
    // Names without a value read this shared zero. Had "nobody = 5" been carried out, it could
    // have changed the value for other expressions too.
    EXPECT_EQ(CExprParser::sNull, 0.0);
}

TEST_F(CExprParserTest, ResultsThatAreNotFiniteReadZeroWithOneWarning)
{
    // The first three are infinite or not a number, and 1e300*1e300 overflows a double. 10^100
    // fits a double but not the float that Evaluate returns, whose largest value is about 3.4e38.
    for (const char* text : {"1/0", "sqrt(-1)", "ln(0)", "1e300*1e300", "10^100"}) {
        CExprParser parser(text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(parser.Evaluate(mContext), 0.f) << text;
        EXPECT_EQ(parser.Evaluate(mContext), 0.f) << text;
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_NE(warnings.find("not a finite number"), std::string::npos) << text;
        // The first and the last match being the same means that the text appears once, although
        // the expression was evaluated twice.
        EXPECT_EQ(warnings.find("not a finite number"), warnings.rfind("not a finite number")) << text;
    }
}

TEST_F(CExprParserTest, ExportNamesFollowTheContextsBatch)
{
    auto first = Batch({{"fireball", 2.0}, {"shield", 4.0}});
    auto second = Batch({{"fireball", 5.0}, {"", 9.0}});
    CExprParser parser("fireball*10 + shield");
    // The counter is static and shared by the parsers, so the test compares with its value at this
    // point and not with 0.
    const int rebinds = CExprParser::sRebindCount;

    mContext->SetPinnedBatch(first.get());
    // 2*10 + 4 = 24. Once the level is raised to 3 the result is 3*10 + 4 = 34.
    EXPECT_FLOAT_EQ(parser.Evaluate(mContext), 24.f);
    // The variables point into the batch: a raised level is read at once, without a rebind.
    first->mExportedAbilities[0].mLevel = 3.0;
    EXPECT_FLOAT_EQ(parser.Evaluate(mContext), 34.f);
    EXPECT_EQ(CExprParser::sRebindCount, rebinds + 1);

    // The second batch lacks "shield": it reads the shared zero, not the first batch's level.
    Memory::RefCntPtr<CExecutionContext> other = new CExecutionContext;
    other->SetPinnedBatch(second.get());
    // 5*10 + 0 = 50. From here the two contexts take turns, and each change of batch costs one
    // rebind: three more after the first, which makes four.
    EXPECT_FLOAT_EQ(parser.Evaluate(other), 50.f);
    EXPECT_FLOAT_EQ(parser.Evaluate(mContext), 34.f);
    EXPECT_FLOAT_EQ(parser.Evaluate(other), 50.f);
    EXPECT_EQ(CExprParser::sRebindCount, rebinds + 4);

    // A context without a batch reads every export name as 0.
    Memory::RefCntPtr<CExecutionContext> monster = new CExecutionContext;
    EXPECT_FLOAT_EQ(parser.Evaluate(monster), 0.f);
    EXPECT_FLOAT_EQ(parser.Evaluate(nullptr), 0.f);
}

TEST_F(CExprParserTest, NewBatchAtTheSameAddressIsRebound)
{
    // Both batches live in one place, one after the other, as a new player's batch may land where the old one was.
    alignas(CPinnedAbilityBatch) static unsigned char storage[sizeof(CPinnedAbilityBatch)];
    auto make = [](double level) {
        // Placement new in the static storage forces both batches to the same address. Nothing
        // frees such a batch, so the test calls the destructor itself, and has to do so before
        // making the next one.
        auto* batch = new (storage) CPinnedAbilityBatch(nullptr);
        batch->mExportedAbilities.resize(1);
        batch->mExportedAbilities[0].mExportName = "fireball";
        batch->mExportedAbilities[0].mLevel = level;
        return batch;
    };
    // Two parsers are needed: busy is evaluated while no batch exists, whereas idle is not
    // evaluated again until the new batch is in place and so still has its binding to the old one.
    CExprParser idle("fireball");
    CExprParser busy("fireball + 1");
    CPinnedAbilityBatch* batch = make(2.0);
    mContext->SetPinnedBatch(batch);
    EXPECT_FLOAT_EQ(idle.Evaluate(mContext), 2.f);
    EXPECT_FLOAT_EQ(busy.Evaluate(mContext), 3.f);

    // The batch goes: without a context the expression no longer reads its level (the entries are freed).
    batch->~CPinnedAbilityBatch();
    EXPECT_FLOAT_EQ(busy.Evaluate(nullptr), 1.f);

    // A new batch at the same address is rebound, not read through the old entries; a context made for the old
    // batch does not take the new one for it.
    CPinnedAbilityBatch* again = make(6.0);
    ASSERT_EQ(again, batch);
    // The context still refers to the old batch, so fireball reads 0 and the result is 0 + 1. The
    // new level, 6, shows up once SetPinnedBatch names the new batch.
    EXPECT_FLOAT_EQ(busy.Evaluate(mContext), 1.f);
    mContext->SetPinnedBatch(again);
    const int rebinds = CExprParser::sRebindCount;
    EXPECT_FLOAT_EQ(idle.Evaluate(mContext), 6.f);
    // The address is the same as at idle's last evaluation, so comparing addresses alone would
    // have missed the change. The one added rebind shows that it was noticed.
    EXPECT_EQ(CExprParser::sRebindCount, rebinds + 1);
    again->~CPinnedAbilityBatch();
}

TEST_F(CExprParserTest, UnusableExportNamesAreReportedOnceAndReadZero)
{
    auto batch = Batch({{"lvl", 8.0}, {"a b", 8.0}, {"2x", 8.0}, {"ok", 1.0}});
    mContext->SetPinnedBatch(batch.get());
    CExprParser parser("lvl + ok");
    testing::internal::CaptureStderr();
    // "lvl" keeps the caster's level, 3, instead of the exported 8, so the sum is 3 + 1 = 4. The
    // other two bad names contain a space or start with a digit.
    EXPECT_FLOAT_EQ(parser.Evaluate(mContext), 4.f);
    Memory::RefCntPtr<CExecutionContext> other = new CExecutionContext;
    // Going to a context without a batch and back makes the parser meet the bad names again. They
    // must not be reported a second time.
    parser.Evaluate(other);
    EXPECT_FLOAT_EQ(parser.Evaluate(mContext), 4.f);
    const std::string messages = testing::internal::GetCapturedStderr();
    for (const char* name : {"export name lvl ", "export name a b ", "export name 2x "}) {
        EXPECT_NE(messages.find(name), std::string::npos) << messages;
        EXPECT_EQ(messages.find(name), messages.rfind(name)) << messages;
    }
}

TEST_F(CExprParserTest, EveryTenThousandthRebindIsLogged)
{
    auto first = Batch({{"a", 1.0}});
    auto second = Batch({{"a", 2.0}});
    Memory::RefCntPtr<CExecutionContext> other = new CExecutionContext;
    mContext->SetPinnedBatch(first.get());
    other->SetPinnedBatch(second.get());
    CExprParser parser("a");
    testing::internal::CaptureStderr();
    // The three evaluations each change the batch, so the count goes to 9999, 10000 and 10001.
    // Only the second one logs.
    CExprParser::sRebindCount = 9998;
    parser.Evaluate(mContext);
    parser.Evaluate(other);
    parser.Evaluate(mContext);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "CExprParser::Rebind() performed total 10000 times\n");
}

} // namespace
