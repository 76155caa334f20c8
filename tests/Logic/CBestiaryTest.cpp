// The bestiary list and its file: kinds enter once and are written in byte order through a temporary file; the
// file is a script whose own lines may only enter kinds; kinds whose template is missing today stay in the file.

#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "Logic/CBestiary.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Factory/CActorTemplate.h"
#include "ResourceManager/CResourceManager.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

namespace {

const char* const WOLF = "data/physicals/monsters/wolf.xml";
const char* const GOBLIN = "data/physicals/monsters/goblin.xml";
const char* const SPIDER = "data/physicals/monsters/spider.xml";

// Over the game: the bestiary file is a script of console lines, run even when it is not there yet.
template <typename Base> class BestiaryFixture : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        mBestiary = CBestiary::GetSingleton();
        mDir = TestSupport::MakeTempDir();
        mFile = mDir + "/bestiary.save";
    }

    void TearDown() override
    {
        boost::filesystem::remove_all(mDir);
        Base::TearDown();
    }

    // A monster of that template, as a kill would hand it over.
    CEnemy* Monster(const char* path)
    {
        CEnemy* enemy = CPhysicalManager::GetSingleton()->CreateEnemy(L"");
        enemy->mTemplate = System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(path);
        EXPECT_NE(dynamic_cast<CActorTemplate*>(enemy->mTemplate), nullptr) << path;
        return enemy;
    }

    CBestiary* mBestiary = nullptr;
    std::string mDir;
    std::string mFile;
};

// The file's lines and the command run in the game's command interpreter, with the console and the logic
// controller whose score a refused line must leave alone.
class GameWithConsole : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        CConsole::GetSingleton();
        RegisterLogicCommands();
        CLogic::GetSingleton();
    }
};
using BestiaryCommandsTest = BestiaryFixture<GameWithConsole>;

TEST_F(BestiaryCommandsTest, KindsEnterOnceAndTheFileKeepsThemInByteOrder)
{
    mBestiary->Load(mFile);
    EXPECT_FALSE(boost::filesystem::exists(mFile)) << "the first run has no file yet";
    EXPECT_TRUE(mBestiary->EnableMonster(Monster(WOLF)));
    EXPECT_FALSE(mBestiary->EnableMonster(Monster(WOLF)));
    EXPECT_TRUE(mBestiary->EnableMonster(Monster(GOBLIN)));
    EXPECT_EQ(TestSupport::ReadFile(mFile), std::string("bestiary-add ") + GOBLIN + "\nbestiary-add " + WOLF + "\n");
    EXPECT_EQ(mBestiary->GetMonsters().size(), 2u);
}

TEST_F(BestiaryCommandsTest, LoadingTakesEveryLineKeepsUnknownKindsAndRefusesOtherCommands)
{
    const std::string missing = "data/physicals/monsters/from-a-mod.xml";
    TestSupport::WriteFile(mFile, std::string("bestiary-add ") + GOBLIN + "\nbestiary-add " + missing +
                                      "\nset-score 9\nbestiary-add " + WOLF + "\n");
    CConsole::GetSingleton()->CleanScreen();
    mBestiary->Load(mFile);
    const std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    EXPECT_NE(printed.find(L"\"set-score\" may not run in the bestiary file"), std::wstring::npos) << printed;
    EXPECT_EQ(CLogic::GetSingleton()->GetScore(), 0u);
    EXPECT_TRUE(mBestiary->IsMonsterEnabled(GOBLIN));
    EXPECT_TRUE(mBestiary->IsMonsterEnabled(WOLF));
    EXPECT_FALSE(mBestiary->IsMonsterEnabled(missing)) << "not shown";
    // Written again in byte order, the refused line gone and the unknown kind kept.
    const std::string kept = "bestiary-add " + missing + "\nbestiary-add " + GOBLIN + "\n";
    EXPECT_EQ(TestSupport::ReadFile(mFile), kept + "bestiary-add " + WOLF + "\n");

    // A later kind is written with every line there was.
    EXPECT_TRUE(mBestiary->EnableMonster(Monster(SPIDER)));
    EXPECT_EQ(TestSupport::ReadFile(mFile), kept + "bestiary-add " + SPIDER + "\nbestiary-add " + WOLF + "\n");
}

TEST_F(BestiaryCommandsTest, CommandEntersOnlyActorTemplates)
{
    // The first run: the file is run all the same, and the runner says it is not there.
    CConsole::GetSingleton()->CleanScreen();
    mBestiary->Load(mFile);
    const std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    EXPECT_NE(printed.find(L"File not found. (" + StringUtils::WidenBytes(mFile) + L")"), std::wstring::npos)
        << printed;
    EXPECT_FALSE(boost::filesystem::exists(mFile));
    EXPECT_EQ(TestSupport::RunLine(L"bestiary-add"), L"usage: bestiary-add template-path");
    testing::internal::CaptureStderr();
    TestSupport::RunLine(L"bestiary-add data/physicals/walls/stone-wall.xml");
    TestSupport::RunLine(L"bestiary-add data/physicals/monsters/nobody.xml");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Cannot enable monster in bestiary, its template is NULL\n"), std::string::npos);
    EXPECT_TRUE(mBestiary->GetMonsters().empty());
    EXPECT_FALSE(boost::filesystem::exists(mFile));
    TestSupport::RunLine(std::wstring(L"bestiary-add ") + StringUtils::WidenBytes(WOLF));
    EXPECT_TRUE(mBestiary->IsMonsterEnabled(WOLF));
    EXPECT_TRUE(boost::filesystem::exists(mFile));
}

} // namespace
