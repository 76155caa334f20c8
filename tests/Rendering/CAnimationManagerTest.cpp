/*
 * Checks the animation manager from the text it reads to the states it plays. Most tests pass a
 * small animation text to Read, fetch the result by name from the shared manager, and then look at
 * its frames or step a state through them. Names begin with "t-" to keep them apart from those the
 * effects use. Messages are part of what is checked, so error output is captured around each call
 * that may print. The last two tests build the manager without the fixture, because its start-up
 * messages are what they examine.
 */
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/Animations/SAnimation.h"
#include "Rendering/Animations/SAnimationState.h"
#include "EngineTest.h"
#include "ResourceManager/ResourceTestSupport.h"
#include "TestSupport.h"
#include "Utils/FileUtils.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Gives each test the shared manager in a quiet state. Whatever the manager prints while it is
// fetched is captured and dropped, so it cannot mix with the output a test compares.
class Animations : public TestSupport::EngineTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs before the manager is first asked for.
        EngineTest::SetUp();
        testing::internal::CaptureStderr();
        manager = CAnimationManager::GetSingleton();
        testing::internal::GetCapturedStderr();
    }

    // Reads a file text and returns what the reader printed.
    std::string Read(const std::string& text)
    {
        // The text is added to what the manager already holds, so a name used by an earlier
        // reading in the same test counts as a duplicate.
        std::istringstream in(text);
        testing::internal::CaptureStderr();
        manager->ReadFromStream(in);
        return testing::internal::GetCapturedStderr();
    }

    CAnimationManager* manager = nullptr;
};

// The durations 0.25, 0.25 and 0.5 add up to end times of 0.25, 0.5 and 1, all exact in a float.
// The last frame starts with a tab and ends with a carriage return, so both kinds of blank are
// read too.
const char* const THREE_FRAMES = "t-three\n"
                                 "{\n"
                                 "  0.25 \"a.png\" 0 0 10 10 0 0 0 0 0\n"
                                 "  0.25 \"b.png\" 0 0 10 10 0 0 0 0 0\n"
                                 "\t0.5 \"c.png\" 0 0 10 10 0 0 0 0 0\r\n"
                                 "}\n";

} // namespace

TEST_F(Animations, FramesCoverTheTimesUpToTheirEnds)
{
    EXPECT_EQ(Read(THREE_FRAMES), "");
    SAnimation* anim = manager->GetAnimation("t-three");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->name, "t-three");
    ASSERT_EQ(anim->frames.size(), 3u);
    // A frame line gives a duration, but the frame keeps the running sum, its end time.
    EXPECT_FLOAT_EQ(anim->frames[0].endTime, 0.25f);
    EXPECT_FLOAT_EQ(anim->frames[1].endTime, 0.5f);
    EXPECT_FLOAT_EQ(anim->TotalLength(), 1.f);

    SAnimationState state(anim);
    // An end time still belongs to the frame it ends: 0.25 shows a.png and 0.3 already b.png. A
    // time past the whole length, such as 1.5, stays on the last frame.
    const struct
    {
        float time;
        const char* image;
    } cases[] = {{0.f, "a.png"}, {0.25f, "a.png"}, {0.3f, "b.png"}, {0.5f, "b.png"}, {0.75f, "c.png"}, {1.5f, "c.png"}};
    for (const auto& c : cases) {
        state.time = c.time;
        EXPECT_EQ(state.GetCurrentFrame()->imageName, c.image) << c.time;
    }
}

TEST_F(Animations, AddTimeWrapsLoopsAndHoldsTheEndOtherwise)
{
    Read(THREE_FRAMES);
    SAnimation* anim = manager->GetAnimation("t-three");
    // The animation is 1 long. Looping takes whole lengths off, so 0.75 + 0.5 becomes 0.25, but
    // 0.75 + 1.25 becomes 1 and not 0, as the end itself belongs to the animation. Speed
    // multiplies the step: 2 * 0.125 gives 0.25. A step back is not wrapped, so 0.5 - 2 stays
    // -1.5.
    const struct
    {
        bool loop;
        float speed, start, dt, expected;
    } cases[] = {
        {true, 1.f, 0.75f, 0.5f, 0.25f}, {true, 1.f, 0.75f, 1.25f, 1.f}, {false, 1.f, 0.75f, 5.f, 1.f},
        {true, 2.f, 0.f, 0.125f, 0.25f}, {true, 1.f, 0.f, 1e7f, -1.f},   {true, 1.f, 0.5f, -2.f, -1.5f},
    };
    for (const auto& c : cases) {
        SAnimationState state(anim);
        state.loop = c.loop;
        state.speed = c.speed;
        state.time = c.start;
        state.AddTime(c.dt);
        // An expected -1 with a forward step marks the huge step, for which only the range is
        // checked. The backward step also expects a negative time, so the sign of dt tells the two
        // apart.
        if (c.expected >= 0.f || c.dt < 0.f)
            EXPECT_FLOAT_EQ(state.time, c.expected) << c.start << " + " << c.dt;
        else // a huge step still lands within the animation
            EXPECT_TRUE(state.time > 0.f && state.time <= 1.f) << state.time;
    }

    SAnimationState state(anim);
    state.loop = false;
    // The argument is a fraction of the length, held between 0 and 1. With a length of 1 the
    // fraction and the resulting time are the same number.
    for (auto [fraction, time] : {std::pair{2.f, 1.f}, {-1.f, 0.f}, {0.5f, 0.5f}}) {
        state.RewindTo(fraction);
        EXPECT_FLOAT_EQ(state.time, time);
    }
}

TEST_F(Animations, ManagerAdvancesLiveStatesThatAreNotStopped)
{
    Read(THREE_FRAMES);
    // Two states of one animation keep their own time and their own stop, so stopping one leaves
    // the other running.
    SAnimationState* running = manager->CreateAnimationState("t-three");
    SAnimationState* stopped = manager->CreateAnimationState("t-three");
    ASSERT_TRUE(running && stopped);
    EXPECT_EQ(running->speed, 1.f);
    EXPECT_TRUE(running->loop);
    stopped->Stop();
    manager->FrameStarted(0.1f);
    EXPECT_FLOAT_EQ(running->time, 0.1f);
    EXPECT_FLOAT_EQ(stopped->time, 0.f);
    EXPECT_FALSE(manager->FramesDuringPause(PV_INPUT_SUSPENDED));
    // States given back first, last and in between leave the others stepping, each given back once.
    SAnimationState* third = manager->CreateAnimationState("t-three");
    manager->DestroyAnimationState(running);
    // The third state was made after the first step, so it has 0.1 here and not 0.2. The first
    // state has been given back and its pointer must not be used again.
    manager->FrameStarted(0.1f);
    EXPECT_FLOAT_EQ(third->time, 0.1f);
    EXPECT_FLOAT_EQ(stopped->time, 0.f);
    EXPECT_EQ(manager->GetLiveStateCount(), 2u);
    manager->DestroyAnimationState(third);
    manager->DestroyAnimationState(stopped);
    EXPECT_EQ(manager->GetLiveStateCount(), 0u);

    // This state lives on the stack and was not made by the manager, which must report it and
    // leave it alone.
    SAnimationState foreign(nullptr);
    testing::internal::CaptureStderr();
    manager->DestroyAnimationState(nullptr);
    manager->DestroyAnimationState(&foreign);
    // The cast picks the overload that takes an animation, since a bare nullptr does not say which
    // one is meant.
    EXPECT_EQ(manager->CreateAnimationState(static_cast<SAnimation*>(nullptr)), nullptr);
    EXPECT_EQ(manager->CreateAnimationState(""), nullptr);
    EXPECT_EQ(manager->CreateAnimationState("t-none"), nullptr);
    // Five calls give three messages: a null animation and an empty name are answered with null in
    // silence, while a name that is not found is reported.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: CAnimationManager::DestroyAnimationState - animationState was NULL\n"
              "error: CAnimationManager::DestroyAnimationState - animationState was not found in set\n"
              "warning: CAnimationManager::CreateAnimationState - unable to find `t-none' animation in mAnimations "
              "map\n");
}

TEST_F(Animations, EmptyAnimationHasTheNullFrameAndStandsStill)
{
    // A block without frames is still stored and can be found by its name, though the animation's
    // own name field stays empty.
    Read("t-empty\n{\n}\n");
    SAnimation* anim = manager->GetAnimation("t-empty");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->name, "");
    EXPECT_EQ(anim->TotalLength(), 0.f);
    SAnimationState state(anim);
    // With a length of 0 there is nothing to wrap into, so the time stays at 0 instead of being
    // reduced by a zero length.
    state.AddTime(0.3f);
    EXPECT_EQ(state.time, 0.f);
    // The shared null frame is returned rather than a null pointer, so a caller can read the frame
    // without a test.
    EXPECT_EQ(state.GetCurrentFrame(), &gNullFrame);
    EXPECT_EQ(gNullFrame.imageName, "NULL_ANIMATION");
}

TEST_F(Animations, StructuralFaultsAreReportedWithLineNumbers)
{
    const std::string err = Read("}\n"                                   // 1
                                 "t-dup\n"                               // 2
                                 "{\n"                                   // 3
                                 "0.1 \"first.png\" 0 0 1 1 0 0 0 0 0\n" // 4
                                 "{\n"                                   // 5
                                 "0.1 \"still-first.png\" 0 0 1 1 0 0 0 0 0\n"
                                 "}\n"
                                 "t-dup\n"
                                 "{\n"
                                 "0.1 \"second.png\" 0 0 1 1 0 0 0 0 0\n"
                                 "}\n"
                                 "{\n" // no name line between: the earlier name again
                                 "0.1 \"third.png\" 0 0 1 1 0 0 0 0 0\n"
                                 "}\n"
                                 "   # indented comment\n"
                                 "// another\n"
                                 "t-nameless-frame\n"
                                 "{\n"
                                 "0.1 no-quote 0 0 1 1 0 0 0 0 0\n"
                                 "0.2 \"unterminated.png 1 2 3 4 0 0 0 0 0\n"
                                 "}\n"
                                 "t-open\n"
                                 "{\n"
                                 "0.1 \"open.png\" 0 0 1 1 0 0 0 0 0\n");
    EXPECT_EQ(err, "warning: CAnimationManager::ReadFromFile found closing } outside block at line 1\n"
                   "warning: CAnimationManager::ReadFromFile found double { at line 5\n"
                   "warning: CAnimationManager::ReadFromFile - tried to assign existing SAnimation of name t-dup, "
                   "discarding\n"
                   "warning: CAnimationManager::ReadFromFile - tried to assign existing SAnimation of name t-dup, "
                   "discarding\n"
                   "warning: CAnimationManager::ReadFromFile - frame without image name at line 19, skipping\n");
    // The first animation of a name wins; later ones do not replace it or add frames to it.
    SAnimation* dup = manager->GetAnimation("t-dup");
    ASSERT_NE(dup, nullptr);
    ASSERT_EQ(dup->frames.size(), 2u);
    EXPECT_EQ(dup->frames[1].frame.imageName, "still-first.png");
    SAnimation* nameless = manager->GetAnimation("t-nameless-frame");
    ASSERT_NE(nameless, nullptr);
    // Only the frame without an opening quote is dropped, and the rest of its block is kept.
    ASSERT_EQ(nameless->frames.size(), 1u);
    // Without a closing quote the name runs to the end of the line; the numbers after it still scan.
    EXPECT_EQ(nameless->frames[0].frame.imageName, "unterminated.png 1 2 3 4 0 0 0 0 0");
    // The text ends inside this block. An animation is stored when its block closes, so this one
    // is lost, and the reader printed nothing about it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager->GetAnimation("t-open"), nullptr);
    testing::internal::GetCapturedStderr();
}

// Every frame line and every animation costs memory, however short its line: a reading stops at the bounds with a
// warning, keeping what it read whole before them.
TEST_F(Animations, AReadingStopsAtItsBoundsOfFramesAndAnimations)
{
    std::string frames = "t-before\n{\n0.1 \"a.png\" 0 0 1 1 0 0 0 0 0\n}\nt-runaway\n{\n";
    for (unsigned i = 0; i < CAnimationManager::MAX_FRAMES; ++i)
        frames += "0 \"a\"\n";
    std::string err = Read(frames + "}\nt-after\n{\n}\n");
    EXPECT_NE(err.find("more than 65536 frames, the rest from line 65542 are left out"), std::string::npos) << err;
    EXPECT_NE(manager->GetAnimation("t-before"), nullptr);
    testing::internal::CaptureStderr();
    // The animation being read when the bound is met is dropped whole, not stored with the frames
    // it had, and nothing after it is read.
    EXPECT_EQ(manager->GetAnimation("t-runaway"), nullptr);
    EXPECT_EQ(manager->GetAnimation("t-after"), nullptr);
    testing::internal::GetCapturedStderr();

    // The text holds exactly MAX_ANIMATIONS blocks, but t-before is already in the manager, so
    // there is no room left for the last of them.
    std::string names;
    for (unsigned i = 0; i < CAnimationManager::MAX_ANIMATIONS; ++i)
        names += "t-many-" + std::to_string(i) + "\n{\n}\n";
    err = Read(names);
    EXPECT_NE(err.find("more than 16384 animations"), std::string::npos) << err;
    EXPECT_NE(manager->GetAnimation("t-many-0"), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager->GetAnimation("t-many-" + std::to_string(CAnimationManager::MAX_ANIMATIONS - 1)), nullptr);
    testing::internal::GetCapturedStderr();
}

TEST_F(Animations, FrameFieldsAndCentreConversion)
{
    Read("t-centres\n{\n"
         "0.1 \"i.png\" 4 8 36 40 10 20 0 32 64\n"
         "0.1 \"i.png\" 4 8 36 40 10 20 1 0 0\n"
         "0.1 \"i.png\" 4 8 36 40 10 0 0 0 0\n"
         "0.1 \"i.png\" 4 x\n"
         "}\n");
    SAnimation* anim = manager->GetAnimation("t-centres");
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->frames.size(), 4u);
    // The file gives the centre in image pixels, and the frame keeps it relative to its rectangle:
    // (10 - 4, 20 - 8) is (6, 12). The size is a field of its own, so 64 stands although the
    // rectangle is 32 high.
    const SAnimationFrame& plain = anim->frames[0].frame;
    EXPECT_EQ(plain.rect, Rect<int>(4, 8, 36, 40));
    EXPECT_EQ(plain.centre, Vector2<float>(6.f, 12.f));
    EXPECT_EQ(plain.size, Vector2<int>(32, 64));
    EXPECT_FALSE(plain.mirror);
    EXPECT_TRUE(anim->frames[1].frame.mirror);
    // A mirrored frame measures x from the right edge instead, 36 - 10 = 26, while y is converted
    // as before.
    EXPECT_EQ(anim->frames[1].frame.centre, Vector2<float>(26.f, 12.f));
    // With a y of 0 the centre is not converted at all: x stays 10 instead of becoming 6.
    EXPECT_EQ(anim->frames[2].frame.centre, Vector2<float>(10.f, 0.f));
    // Fields that do not scan are 0.
    EXPECT_EQ(anim->frames[3].frame.rect, Rect<int>(4, 0, 0, 0));
}

TEST_F(Animations, FrameFieldsReadAsTheFormattedScanOfTheCLibrary)
{
    // Blanks of any kind and number, signs, exponents, numbers glued to text, a name that runs on, and lines that
    // end early: each field must come out as the C library's scanner reads it.
    const char* const lines[] = {
        "0.25 \"a.png\" 1 2 3 4 5.5 6.5 1 7 8",
        "\t1e-1\t\"a.png\"\t-1   +2 3\t4 -5e1 .5 0 -7 8",
        "0.1 \"a b.png\" 1 2 3 4 0 0 0 0 0",
        "0.1 \"a.png\"1 2 3 4",
        "0.1 \"a.png\" 1 2 3.9 4 5 6 7 8 9",
        "0.1 \"a.png\" 12x 3 4",
        "0.1 \"a.png\" 99999999999 -99999999999 0x10 4",
        "0.1 \"a.png\" 1 2 3 4 5 6 7 8 9 10 11",
        "0.1 \"a.png\"",
        "x \"a.png\" 1 2 3 4",
        "- \"a.png\" 1 2 3 4",
        "\"a.png\" 1 2 3 4",
    };
    std::string text;
    for (size_t i = 0; i < std::size(lines); ++i)
        text += "t-scan-" + std::to_string(i) + "\n{\n" + lines[i] + "\n}\n";
    // Even a line without a readable duration counts as a frame and gives no warning, as long as
    // it has a quoted name.
    EXPECT_EQ(Read(text), "");
    for (size_t i = 0; i < std::size(lines); ++i) {
        // The scanner leaves a variable untouched when it stops early, so these zeros are the
        // expected value of each field it does not reach.
        float duration = 0.f, cx = 0.f, cy = 0.f;
        int left = 0, top = 0, right = 0, bottom = 0, mirror = 0, width = 0, height = 0;
        // The name is skipped as one word up to the next blank. With "a b.png" the scan then meets
        // b.png" where a number should be, and every later field stays 0. With "a.png"1 the digit
        // goes with the name, so left is 2. For 3.9 the scan takes 3 as right and stops at the
        // point.
        sscanf(lines[i], "%f %*s %d %d %d %d %f %f %d %d %d", &duration, &left, &top, &right, &bottom, &cx, &cy,
               &mirror, &width, &height);
        const std::string line = lines[i];
        // The name is cut out by its quotes, because the scan above would end it at a blank.
        const size_t quote = line.find('"');
        const size_t close = line.find('"', quote + 1);
        // The raw centre goes through the frame's constructor, so the expected frame gets the same
        // centre conversion as the one read.
        const SAnimationFrame expected(line.substr(quote + 1, close == std::string::npos ? close : close - quote - 1),
                                       Rect<int>(left, top, right, bottom), Vector2<float>(cx, cy), mirror != 0,
                                       Vector2<int>(width, height));
        SAnimation* anim = manager->GetAnimation("t-scan-" + std::to_string(i));
        ASSERT_TRUE(anim && anim->frames.size() == 1u) << lines[i];
        const SAnimationFrame& frame = anim->frames[0].frame;
        // Each animation has a single frame, so its end time is its duration and can be compared
        // exactly.
        EXPECT_EQ(anim->frames[0].endTime, duration) << lines[i];
        EXPECT_EQ(frame.imageName, expected.imageName) << lines[i];
        EXPECT_EQ(frame.rect, expected.rect) << lines[i];
        EXPECT_EQ(frame.centre, expected.centre) << lines[i];
        EXPECT_EQ(frame.size, expected.size) << lines[i];
        EXPECT_EQ(frame.mirror, expected.mirror) << lines[i];
    }
}

TEST_F(Animations, GameFileHoldsEveryAnimationTheEffectsAskFor)
{
    // The names are built by rule: one, plus 16 large and 14 small explosions for each of three
    // colours or kinds, 91 in all. Nothing is read here, so they must come from the file the
    // manager loads itself.
    std::vector<std::string> names = {"core/anim/effects/meditation"};
    for (const char* base : {"test-explosions", "green-explosions", "blue-explosions"}) {
        for (int i = 1; i <= 16; ++i)
            names.push_back(std::string("core/anim/effects/") + base + "/" + std::to_string(i));
        for (int i = 1; i <= 14; ++i)
            names.push_back(std::string("core/anim/effects/") + base + "/mini/" + std::to_string(i));
    }
    for (const std::string& name : names) {
        SAnimation* anim = manager->GetAnimation(name);
        ASSERT_NE(anim, nullptr) << name;
        EXPECT_FALSE(anim->frames.empty()) << name;
        // An image that is missing would not show in the manager's own data, so each frame's file
        // is looked for on disk.
        for (const STimedAnimationFrame& f : anim->frames)
            EXPECT_TRUE(FileUtils::IsFileExists(f.frame.imageName)) << f.frame.imageName;
    }
    // A length is a sum of rounded float durations, hence the small tolerance.
    EXPECT_NEAR(manager->GetAnimation("core/anim/effects/meditation")->TotalLength(), 5.8f, 1e-4);
    EXPECT_NEAR(manager->GetAnimation("core/anim/effects/test-explosions/1")->TotalLength(), 0.8f, 1e-4);
}

// Without its file the manager says so in its own words, and the game runs with no animations.
TEST(AnimationsFile, AMissingFileIsReportedInTheManagersWords)
{
    ResourceTestSupport::CWorkDir dir;
    testing::internal::CaptureStderr();
    // The manager tries to open its file while it is being made, so the capture has to be running
    // before this first call.
    CAnimationManager* manager = CAnimationManager::GetSingleton();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("error: CAnimationManager::CAnimationManager() - unable to open animations file\n"),
              std::string::npos)
        << err;
    // That wording is kept for something that is there but cannot be read; a file that is simply
    // absent must not bring it up.
    EXPECT_EQ(err.find("is not read"), std::string::npos) << err;
    EXPECT_EQ(manager->GetAnimation(""), nullptr);
}

// Something in the file's place that cannot be read is named first, then the same words follow.
TEST(AnimationsFile, AFolderInTheFilesPlaceIsNamedFirst)
{
    ResourceTestSupport::CWorkDir dir;
    // A folder with the file's own name makes the path exist while it cannot be read as a file.
    boost::filesystem::create_directories(CAnimationManager::ANIMATIONS_FILE);
    testing::internal::CaptureStderr();
    CAnimationManager::GetSingleton();
    const std::string err = testing::internal::GetCapturedStderr();
    // The search text stops where the reason begins, so the test does not depend on how the reason
    // is worded.
    const size_t named = err.find("WARNING: file data/physicals/all.anims is not read (it ");
    ASSERT_NE(named, std::string::npos) << err;
    const size_t missing = err.find("error: CAnimationManager::CAnimationManager() - unable to open animations file\n");
    ASSERT_NE(missing, std::string::npos) << err;
    // Positions in the captured text stand for the order of printing: the specific cause comes
    // before the general message.
    EXPECT_GT(missing, named);
}
