// Quests: files read into graphs (good and broken), events walking a quest to its end with its console lines and
// notes, counts, global nodes and flags, and the story state reset and written for a saved game.

#include "Logic/Quests/CEquipment.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestEvent.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace {

class QuestTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mManager = Quests::CQuestManager::GetSingleton();
        mManager->mRunLines = MakeDelegate(this, &QuestTest::RunLines);
        mManager->mAddNote = MakeDelegate(this, &QuestTest::AddNote);
        mDir = TestSupport::MakeTempDir();
    }

    void RunLines(const std::vector<std::wstring>& lines)
    {
        for (const std::wstring& line : lines) {
            mLog.push_back(L"run " + line);
            if (mOnLine)
                mOnLine(line);
        }
    }
    void AddNote(const std::wstring& page, const std::wstring& text) { mLog.push_back(L"note " + page + L": " + text); }

    Quests::CQuest* Load(const std::string& body)
    {
        const std::string path = mDir + "/quest" + std::to_string(mCount++) + ".xml";
        TestSupport::WriteFile(path, "<root type=\"quest\">" + body + "</root>");
        mManager->LoadQuest(path);
        return mManager->mQuests.back().get();
    }

    template <typename Event> void Raise(const std::wstring& text)
    {
        Event event(text);
        mManager->HandleEvent(&event);
    }

    static std::string Node(int id, const std::string& inside)
    {
        return "<node><id>" + std::to_string(id) + "</id>" + inside + "</node>";
    }
    static std::string Req(const std::string& type, const std::string& param, const std::string& count = "")
    {
        return "<req><type>" + type + "</type><param>" + param + "</param>" +
               (count.empty() ? "" : "<param>" + count + "</param>") + "</req>";
    }

    Quests::CQuestManager* mManager = nullptr;
    std::vector<std::wstring> mLog;
    // What a line does besides being logged, as the interpreter would do it.
    std::function<void(const std::wstring&)> mOnLine;
    std::string mDir;
    int mCount = 0;
};

TEST_F(QuestTest, TheStoryQuestIsLoadedFirst)
{
    ASSERT_FALSE(mManager->mQuestFiles.empty());
    EXPECT_EQ(mManager->mQuestFiles[0], Quests::CQuestManager::STORY_QUEST);
    // The story opens on Greyfang's death or, for a player who leaves him be, on the goblin chief's; or on Odo's
    // warning, heard before either, after which the same two follow.
    EXPECT_EQ(mManager->mQuests[0]->GetRoot().children, (std::vector<unsigned>{0, 2, 7}));
    EXPECT_EQ(mManager->mQuests[0]->GetNodes()[7].children, (std::vector<unsigned>{0, 2}));
}

// The doors keep the order of the chapter's three great kills (the goblin chief, the broodmother, the troll); the
// talks and Greyfang may be left out, and the chapter must still end on the troll's death, once.
TEST_F(QuestTest, TheStoryEndsOnTheTrollsDeathWhateverTalksAndSideKillsWereLeftOut)
{
    const std::vector<std::vector<std::wstring>> paths = {
        {L"kill wolf-greyfang", L"say hermit-reward", L"kill goblin-chief", L"kill brood-mother",
         L"say forester-reward", L"kill troll-mossjaw"},
        {L"kill goblin-chief", L"kill brood-mother", L"kill troll-mossjaw"},
        {L"kill wolf-greyfang", L"kill goblin-chief", L"kill brood-mother", L"kill troll-mossjaw"},
        {L"kill wolf-greyfang", L"say hermit-reward", L"kill goblin-chief", L"kill brood-mother",
         L"kill troll-mossjaw"},
        {L"say hermit-greeting", L"kill wolf-greyfang", L"say hermit-reward", L"kill goblin-chief",
         L"kill brood-mother", L"say forester-reward", L"kill troll-mossjaw"},
        {L"say hermit-greeting", L"kill goblin-chief", L"kill brood-mother", L"kill troll-mossjaw"},
    };
    const std::wstring closing = L"run define-quest-flag chapter-one-done";
    for (const auto& path : paths) {
        mManager->ResetStory();
        mLog.clear();
        for (size_t i = 0; i < path.size(); ++i) {
            const std::wstring what = path[i].substr(path[i].find(L' ') + 1);
            if (path[i].rfind(L"kill", 0) == 0)
                Raise<Quests::CPhysicalDeathById>(what);
            else
                Raise<Quests::CStatementDisplay>(what);
            const long closings = std::count(mLog.begin(), mLog.end(), closing);
            EXPECT_EQ(closings, i + 1 == path.size() ? 1 : 0)
                << "path of " << path.size() << " steps, step " << i << ": "
                << StringUtils::ConvertToString(mLog.empty() ? L"" : mLog.back());
        }
    }
}

TEST_F(QuestTest, EventsWalkTheQuestToItsEndWithItsLinesAndNotes)
{
    Quests::CQuest* quest = Load(
        "<startNode>0</startNode>" +
        Node(0,
             Req("PhysicalDeathById", "greyfang") +
                 "<action>define-quest-flag wolf-dead</action>"
                 "<note><page>Ford</page><content>The wolf is dead.</content></note><child>1</child><child>2</child>") +
        Node(1, Req("PhysicalDeathByGenre", "slime", "3") + "<action>echo slimes</action><child>3</child>") +
        Node(2, Req("PhysicalDeathByGenre", "slime", "4") + "<action>echo never</action>") +
        Node(3, "<action>echo chained</action><child>4</child>") +
        Node(4, Req("FlagDefined", "door-open") + "<action>echo end</action>"));
    Raise<Quests::CPhysicalDeathById>(L"Greyfang");
    EXPECT_EQ(quest->GetCurrentNode(), Quests::CQuest::ROOT);
    Raise<Quests::CPhysicalDeathById>(L"greyfang");
    EXPECT_EQ(quest->GetCurrentNode(), 0);
    // Node 1 comes first and wants three slimes, node 2 four: the third slime fires node 1 and, in the same
    // event, the node 3 without requirements after it; node 2 is left behind.
    Raise<Quests::CPhysicalDeathByGenre>(L"slime");
    Raise<Quests::CPhysicalDeathByGenre>(L"slime");
    EXPECT_EQ(quest->GetCurrentNode(), 0);
    Raise<Quests::CPhysicalDeathByGenre>(L"slime");
    EXPECT_EQ(quest->GetCurrentNode(), 3);
    // Defining the flag alone does not advance: the next event of any kind does.
    mManager->DefineFlag(L"door-open");
    EXPECT_EQ(quest->GetCurrentNode(), 3);
    Raise<Quests::CItemGiven>(L"anything");
    EXPECT_EQ(quest->GetCurrentNode(), 4);
    EXPECT_EQ(mLog, (std::vector<std::wstring>{L"run define-quest-flag wolf-dead", L"note Ford: The wolf is dead.",
                                               L"run echo slimes", L"run echo chained", L"run echo end"}));
    mManager->UndefFlag(L"door-open");
}

// A quest's note past the notepad's bounds is refused with a message and never reaches the notepad; the quest
// goes on all the same.
TEST_F(QuestTest, ANoteTooLongForTheNotepadIsRefusedAndTheQuestGoesOn)
{
    const std::string tooLong(Quests::CQuestManager::MAX_NOTE_CHARACTERS + 1, 'z');
    Quests::CQuest* quest = Load("<startNode>0</startNode>" +
                                 Node(0, Req("PhysicalDeathById", "greyfang") + "<action>echo on</action>" +
                                             "<note><page>Ford</page><content>" + tooLong + "</content></note>"));
    Raise<Quests::CPhysicalDeathById>(L"greyfang");
    EXPECT_EQ(quest->GetCurrentNode(), 0);
    EXPECT_EQ(mLog, std::vector<std::wstring>{L"run echo on"});
    EXPECT_NE(Printed().find("note refused: a page name holds at most 200 characters and a note 2000 (4 and 2001 "
                             "given)"),
              std::string::npos)
        << Printed();
}

TEST_F(QuestTest, GlobalNodesFireWithoutMovingOn)
{
    Quests::CQuest* quest =
        Load("<globalNode>0</globalNode>" + Node(0, Req("ItemTaken", "coin", "2") + "<action>echo coins</action>"));
    Raise<Quests::CItemTaken>(L"coin");
    EXPECT_TRUE(mLog.empty());
    Raise<Quests::CItemTaken>(L"coin");
    // Met once, it fires at every later event of any kind.
    Raise<Quests::CStatementDisplay>(L"hello");
    EXPECT_EQ(mLog, (std::vector<std::wstring>{L"run echo coins", L"run echo coins"}));
    EXPECT_EQ(quest->GetCurrentNode(), Quests::CQuest::ROOT);
}

TEST_F(QuestTest, BrokenFilesGiveEmptyOrTrimmedQuests)
{
    const struct
    {
        const char* mText;
        size_t mNodes;
        size_t mStarts;
    } cases[] = {
        {"<root type=\"quest\"><startNode>0</startNode><node><id>0</id></node", 0, 0},
        {"<root type=\"dialog\"><startNode>0</startNode><node><id>0</id></node></root>", 0, 0},
        {"", 0, 0},
        // Ids out of range and ids naming no node are dropped, not grown into huge tables; a number too large
        // for the reader reads as 0, which names the empty node 0.
        {"<root type=\"quest\"><startNode>4000000000</startNode><startNode>-1</startNode><startNode>7</startNode>"
         "<startNode>1</startNode><globalNode>99999</globalNode><node><id>70000</id></node>"
         "<node><id>1</id><child>5</child></node></root>",
         2, 2},
        // Node 3 alone leaves empty nodes 0 to 2 behind; a node defined twice keeps the second definition.
        {"<root type=\"quest\"><node><id>3</id></node><node><id>0</id><action>a</action></node>"
         "<node><id>0</id><action>b</action></node></root>",
         4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mText);
        const std::string path = mDir + "/broken" + std::to_string(mCount++) + ".xml";
        TestSupport::WriteFile(path, c.mText);
        Quests::CQuest quest;
        quest.Load(path);
        EXPECT_EQ(quest.GetNodes().size(), c.mNodes);
        EXPECT_EQ(quest.GetRoot().children.size(), c.mStarts);
        EXPECT_TRUE(quest.GetGlobalNodes().empty());
        for (const Quests::SQuestNode& node : quest.GetNodes())
            for (unsigned child : node.children)
                EXPECT_LT(child, quest.GetNodes().size());
        Quests::CPhysicalDeathById event(L"x");
        quest.Update(&event);
    }
    Quests::CQuest twice;
    twice.Load(mDir + "/broken" + std::to_string(mCount - 1) + ".xml");
    EXPECT_EQ(twice.GetNodes()[0].actions, std::vector<std::wstring>{L"b"});
}

TEST_F(QuestTest, ACycleOfNodesWithoutRequirementsEnds)
{
    Quests::CQuest* quest =
        Load("<startNode>0</startNode>" + Node(0, "<child>1</child>") + Node(1, "<child>0</child>"));
    Raise<Quests::CItemGiven>(L"x");
    EXPECT_GE(quest->GetCurrentNode(), 0);
}

// Nodes whose requirements each wait for what the other's lines set fire round and round within one event, and a
// node whose line raises the very event it waits for fires within itself: both are cut off, with a warning, and
// the quest goes on answering later events.
TEST_F(QuestTest, AQuestWhoseConditionsFormACycleEndsWithAWarning)
{
    mOnLine = [this](const std::wstring& line) {
        const std::wstring define = L"define-quest-flag ";
        if (line.rfind(define, 0) == 0)
            mManager->DefineFlag(line.substr(define.size()));
        if (line == L"give coin")
            Raise<Quests::CItemGiven>(L"coin");
    };
    Quests::CQuest* quest =
        Load("<startNode>1</startNode>" + Node(0, "") +
             Node(1, Req("FlagDefined", "a") + "<action>define-quest-flag b</action><child>2</child>") +
             Node(2, Req("FlagDefined", "b") + "<action>define-quest-flag a</action><child>1</child>"));
    mManager->DefineFlag(L"a");
    testing::internal::CaptureStderr();
    Raise<Quests::CItemTaken>(L"anything");
    std::string warned = testing::internal::GetCapturedStderr();
    EXPECT_NE(warned.find("nodes fire in a cycle"), std::string::npos) << warned;
    EXPECT_EQ(static_cast<int>(mLog.size()), Quests::CQuest::MAX_STEPS_PER_EVENT);
    mLog.clear();
    Raise<Quests::CItemTaken>(L"later");
    EXPECT_EQ(static_cast<int>(mLog.size()), Quests::CQuest::MAX_STEPS_PER_EVENT);
    EXPECT_GE(quest->GetCurrentNode(), 1);

    mManager->UndefFlag(L"a");
    mManager->UndefFlag(L"b");
    mLog.clear();
    Load("<globalNode>0</globalNode>" + Node(0, Req("ItemGiven", "coin") + "<action>give coin</action>"));
    testing::internal::CaptureStderr();
    Raise<Quests::CItemGiven>(L"coin");
    warned = testing::internal::GetCapturedStderr();
    EXPECT_NE(warned.find("quest events nest too deep"), std::string::npos) << warned;
    EXPECT_LE(mLog.size(), static_cast<size_t>(Quests::CQuest::MAX_NESTING) + 1);
    mLog.clear();
    mOnLine = nullptr;
    Raise<Quests::CItemGiven>(L"coin");
    EXPECT_FALSE(mLog.empty()) << "the global node still answers the next event";
}

// A requirement's count is read as an unsigned number: a count of 0 is met from the start, one beyond what an int
// holds is kept as the largest one, which no game reaches, and never read as 0, which would be met at once.
TEST_F(QuestTest, CountsAreReadAsUnsignedNumbers)
{
    const struct
    {
        const char* count;
        int remaining;
        bool firesAtOnce;
    } cases[] = {{"0", 0, true}, {"3", 3, false}, {"3000000000", INT_MAX, false}, {"99999999999", INT_MAX, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        mLog.clear();
        Quests::CQuest* quest = Load("<startNode>0</startNode>" +
                                     Node(0, Req("PhysicalDeathById", "wolf", c.count) + "<action>done</action>"));
        ASSERT_EQ(quest->GetCounts(), std::vector<int>{c.remaining});
        Raise<Quests::CPhysicalDeathById>(L"sheep");
        EXPECT_EQ(mLog, c.firesAtOnce ? std::vector<std::wstring>{L"run done"} : std::vector<std::wstring>{});
    }
}

TEST_F(QuestTest, EventsMatchOnlyTheirKindAndExactText)
{
    const struct
    {
        Quests::CQuestEvent mPattern;
        Quests::CQuestEvent mRaised;
        bool mEqual;
    } cases[] = {
        {Quests::CPhysicalDeathById(L"a"), Quests::CPhysicalDeathById(L"a"), true},
        {Quests::CPhysicalDeathById(L"a"), Quests::CPhysicalDeathByGenre(L"a"), false},
        {Quests::CStatementDisplay(L"Hi"), Quests::CStatementDisplay(L"hi"), false},
        {Quests::CItemGiven(L"key"), Quests::CItemGiven(L"key"), true},
        {Quests::CItemTaken(L"key"), Quests::CItemGiven(L"key"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mPattern.Equal(&c.mRaised), c.mEqual);
    // No game flow: a difficulty pattern matches nothing.
    Quests::CDifficultySet difficulty(L"1.5");
    EXPECT_FALSE(difficulty.Equal(&difficulty));
}

TEST_F(QuestTest, FlagsAreSingleTokens)
{
    EXPECT_TRUE(mManager->DefineFlag(L"gate-open"));
    EXPECT_TRUE(mManager->DefineFlag(L"gate-open"));
    EXPECT_TRUE(mManager->FlagDefined(L"gate-open"));
    for (const wchar_t* bad : {L"", L"two words", L"quo\"te", L"[x]", L"tab\there"})
        EXPECT_FALSE(mManager->DefineFlag(bad)) << bad;
    mManager->UndefFlag(L"never-defined");
    mManager->UndefFlag(L"gate-open");
    EXPECT_FALSE(mManager->FlagDefined(L"gate-open"));
}

TEST_F(QuestTest, StoryStateIsWrittenForASaveAndResetForANewGame)
{
    Quests::CQuest* quest =
        Load("<startNode>0</startNode>" + Node(0, Req("PhysicalDeathByGenre", "rat", "3") + "<child>1</child>") +
             Node(1, Req("PhysicalDeathByGenre", "rat", "2")));
    Raise<Quests::CPhysicalDeathByGenre>(L"rat");
    mManager->DefineFlag(L"z\u0142oto");
    CEquipment::GetSingleton()->AddItem(L"key", L"Old \"iron\" key");
    const std::string story = mManager->SerializeStory();
    const std::string progress = "set-quest-progress \"" + quest->GetPath() + "\" -1 2 2\n";
    EXPECT_NE(story.find("define-quest-flag z\xc5\x82oto\n"), std::string::npos) << story;
    EXPECT_NE(story.find(progress), std::string::npos) << story;
    EXPECT_NE(story.find("add-quest-item \"key\" \"Old 'iron' key\"\n"), std::string::npos) << story;

    mManager->ResetStory();
    EXPECT_TRUE(mManager->GetFlags().empty());
    EXPECT_TRUE(CEquipment::GetSingleton()->GetItems().empty());
    EXPECT_EQ(quest->GetCounts(), (std::vector<int>{3, 2}));

    // Restoring: counts must fit what the file gives.
    EXPECT_FALSE(quest->SetProgress(0, {5, 2}));
    EXPECT_FALSE(quest->SetProgress(9, {3, 2}));
    EXPECT_FALSE(quest->SetProgress(0, {3, 2, 1}));
    EXPECT_EQ(quest->GetCounts(), (std::vector<int>{3, 2}));
    // A game saved before the file gained its last node: that node's requirement starts afresh.
    ASSERT_TRUE(quest->SetProgress(0, {1}));
    EXPECT_EQ(quest->GetCounts(), (std::vector<int>{1, 2}));
    ASSERT_TRUE(quest->SetProgress(0, {0, 1}));
    Raise<Quests::CPhysicalDeathByGenre>(L"rat");
    EXPECT_EQ(quest->GetCurrentNode(), 1);
}

TEST(EquipmentTest, ItemsAreKeptByExactId)
{
    TestSupport::Cleaner();
    CEquipment* items = CEquipment::GetSingleton();
    items->AddItem(L"key", L"a");
    items->AddItem(L"key", L"b");
    items->RemoveItem(L"key");
    EXPECT_TRUE(items->ContainsItem(L"key"));
    EXPECT_EQ(items->GetItems()[0].name, L"b");
    EXPECT_FALSE(items->ContainsItem(L"Key"));
    items->RemoveItem(L"coin");
    EXPECT_EQ(items->GetItems().size(), 1u);
}

} // namespace
