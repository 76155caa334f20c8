// The effects console commands, run through the interpreter as a script line would run them.

#include "Commands/CCommands.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Effects/LinearEffects/CLightning.h"
#include "Rendering/Particles/Affectors/CPointMass.h"
#include "Rendering/Particles/CParticleManager.h"
#include "TestSupport.h"
#include "UnknownCommands.h"
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>

namespace {

// Runs the effects commands through the command interpreter and compares what they print with the
// state they leave in the effects list, the particle manager and the physicals. The fixture builds
// a headless game, registers the commands and then loads the effects; the order matters, since
// effects-init is unknown until add-effect-commands has run. Tests feed single lines to Run, which
// hands back the text written to standard error, and read the newest effect through Last. The text
// of both outputs and error messages is matched as it stands, so rewording a message in the
// commands breaks these tests.
class EffectsCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The output of both set-up lines is dropped, so a failed load shows only in the
        // expectations of the tests that follow.
        TestSupport::HeadlessGame();
        Run(L"add-effect-commands");
        Run(L"effects-init data/effects/effects.xml");
    }

    // Runs one line and returns what it printed.
    static std::string Run(const std::wstring& line)
    {
        // GoogleTest allows one standard error capture at a time, so Run must not be called while
        // a test holds a capture of its own.
        testing::internal::CaptureStderr();
        CCommands::GetSingleton()->ParseCommand(line);
        return testing::internal::GetCapturedStderr();
    }

    // Takes the back of the list as the newest effect and gives null when nothing is shown. The
    // pointer is borrowed from the list and is good only while that effect exists.
    static const SDisplayableEffect* Last()
    {
        const std::vector<SDisplayableEffect*>& effects = CGraphicalEffects::GetEffects();
        return effects.empty() ? nullptr : effects.back();
    }
};

// A plain TEST with its own HeadlessGame call, because the fixture would have registered the
// commands before the refusal could be seen.
TEST(EffectsCommandsTable, ExistsOnlyAfterAddEffectCommands)
{
    TestSupport::HeadlessGame();
    testing::internal::CaptureStderr();
    {
        // The inner block limits this object to the one refused line; the commands further down
        // run after it has been destroyed.
        const TestSupport::UnknownCommandsExpected refused;
        CCommands::GetSingleton()->ParseCommand(L"effects-init data/effects/effects.xml");
    }
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("Unrecognized command: effects-init"), std::string::npos) << out;
    // The refused line must not have created the effects singleton either.
    EXPECT_EQ(CGraphicalEffects::msSingleton, nullptr);

    testing::internal::CaptureStderr();
    CCommands::GetSingleton()->ParseCommand(L"add-effect-commands");
    CCommands::GetSingleton()->ParseCommand(L"effects-init data/effects/effects.xml");
    out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("Unrecognized command"), std::string::npos) << out;
    EXPECT_EQ(out.find("initialization failed"), std::string::npos) << out;
    // A quiet log alone would not prove that the file was read, so one track from it is looked up
    // as well.
    EXPECT_NE(CGraphicalEffects::FindTrack("shockwave"), nullptr);
}

TEST_F(EffectsCommands, EffectsInitUsageAndFailure)
{
    EXPECT_EQ(Run(L"effects-init"), "usage: effects-init <effects-config.xml>\n");
    struct Case
    {
        const char* file;
        std::string contents;
        std::string reason;
    };
    const std::string dir = TestSupport::MakeTempDir();
    // Empty contents mean that the file is not written, which makes none.xml the missing file. An
    // empty reason means that the message names two paths and is put together in the loop.
    const Case cases[] = {
        {"none.xml", "", " cannot be read as an XML file with a <root> element"},
        {"other.xml", "<root type=\"particles\" />", " is of type \"particles\", not \"effects-system\""},
        {"renderer.xml", "<root type=\"effects-system\"><prenderer config=\"" + dir + "/no.xml\" /></root>", ""},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.file;
        if (!c.contents.empty())
            TestSupport::WriteFile(path, c.contents);
        // The path is widened character by character, which holds for plain ASCII paths such as a
        // temporary directory normally has.
        const std::string out = Run(L"effects-init " + std::wstring(path.begin(), path.end()));
        const std::string reason = c.reason.empty() ? "the particle renderer configuration \"" + dir +
                                                          "/no.xml\" named by " + path + " cannot be loaded"
                                                    : path + c.reason;
        // The reason goes to the log (standard error), the console says where to look.
        EXPECT_NE(out.find("gGraphicalEffects: " + reason + "\n"), std::string::npos) << c.file << ": " << out;
        EXPECT_NE(out.find("gGraphicalEffects: initialization failed :( Check log file\n"), std::string::npos)
            << c.file << ": " << out;
    }
}

TEST_F(EffectsCommands, ShowGraphicalEffectPlacesTheEffectByItsWords)
{
    EXPECT_EQ(Run(L"show-graphical-effect"), "usage: show-graphical-effect effect-name [<params>]\n"
                                             "for example:\n"
                                             "usage: show-graphical-effect effect-name physical-from.id\n"
                                             "usage: show-graphical-effect effect-name x y\n"
                                             "usage: show-graphical-effect effect-name x y physical-from.id "
                                             "physical-to.id\n");
    // The bare command stops at the usage text and shows no effect.
    EXPECT_TRUE(CGraphicalEffects::GetEffects().empty());

    CPhysical* carrier = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"carrier");
    carrier->SetPosition(Vector2<float>(7.f, 8.f));
    CPhysical* target = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"target");
    target->SetPosition(Vector2<float>(9.f, 8.f));

    struct Case
    {
        const wchar_t* line;
        Vector2<float> pixels;
        bool carried;
    };
    // Positions are given in tiles and compared in pixels at 64 per tile: 2.5 3 becomes 160, 192,
    // and the carrier at 7, 8 becomes 448, 512. A physical wins over coordinates on the same line,
    // an unknown name leaves the effect at the origin, and a word that is no number counts as 0.
    const Case cases[] = {
        {L"show-graphical-effect entangle", {0.f, 0.f}, false},
        {L"show-graphical-effect entangle nobody", {0.f, 0.f}, false},
        {L"show-graphical-effect entangle carrier", {448.f, 512.f}, true},
        {L"show-graphical-effect entangle 2.5 3", {160.f, 192.f}, false},
        {L"show-graphical-effect entangle 2.5 3 carrier", {448.f, 512.f}, true},
        {L"show-graphical-effect entangle x 3", {0.f, 192.f}, false},
    };
    for (const Case& c : cases) {
        // Unknown names and unreadable numbers are accepted silently, so even those lines print
        // nothing.
        EXPECT_EQ(Run(c.line), "");
        const SDisplayableEffect* effect = Last();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->mDisplayable->GetPosition(), c.pixels) << StringUtils::ConvertToString(c.line);
        EXPECT_EQ(effect->mPhysical, c.carried ? carrier : nullptr);
    }

    Run(L"show-graphical-effect lightning 0 0 carrier target");
    auto* bolt = dynamic_cast<const CLightning*>(Last()->mLinearEffect);
    ASSERT_NE(bolt, nullptr);
    // The bolt starts at the first named physical, 7 * 64 and 8 * 64, and not at the 0 0 written
    // before the names.
    EXPECT_EQ(bolt->GetMainBolt().front().mStart, Vector2<float>(448.f, 512.f));

    // Coordinates alone do not give lightning a start, so this line is answered with a complaint.
    const std::string out = Run(L"show-graphical-effect lightning 1 1");
    EXPECT_NE(out.find("tried to spawn lighting without valid `from'"), std::string::npos);

    Run(L"show-graphical-effect smoke 3 4");
    // Smoke is a particle effect, so it is counted among the particle systems.
    EXPECT_EQ(part::CParticleManager::GetSingleton()->GetSystems().size(), 1u);
}

TEST_F(EffectsCommands, AddToPointMassChecksNameThenPhysical)
{
    CPhysical* magnet = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"magnet");
    struct Case
    {
        const wchar_t* line;
        const char* output;
    };
    // The name of the mass is checked before the number of words: no-such-mass alone is reported
    // as not found, while attractor alone gets the usage line. The misspelt words are part of the
    // expected output.
    const Case cases[] = {
        {L"add-to-pm", "add-to-pm <point mass name> <physical>\n"},
        {L"add-to-pm no-such-mass", "couldn't find point masss by that name\n"},
        {L"add-to-pm jitter magnet", "couldn't find point masss by that name\n"},
        {L"add-to-pm attractor", "add-to-pm <point mass name> <physical>\n"},
        {L"add-to-pm attractor nobody", "coldn't find physical\n"},
        {L"add-to-pm attractor magnet", "Operation successfully\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.line), c.output) << StringUtils::ConvertToString(c.line);

    auto* attractor = dynamic_cast<part::affector::CPointMass*>(
        part::CParticleManager::GetSingleton()->FindAffector(StringUtils::GetStringHash("attractor")));
    ASSERT_NE(attractor, nullptr);
    // Only the last line of the table may have added something; the refused ones leave the list as
    // it was.
    ASSERT_EQ(attractor->mPhysicals.size(), 1u);
    EXPECT_EQ(attractor->mPhysicals.front(), magnet);
    EXPECT_EQ(part::CParticleManager::GetSingleton()->FindAffector(StringUtils::GetStringHash("no-such-mass")), nullptr)
        << "the lookup adds nothing";
    // The list holds plain pointers, so destroying the physical has to take it out, or the next
    // step would read freed memory.
    CPhysicalManager::GetSingleton()->DestroyPhysical(magnet);
    EXPECT_TRUE(attractor->mPhysicals.empty());
}

} // namespace
