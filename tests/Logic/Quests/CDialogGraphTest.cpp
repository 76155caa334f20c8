// Dialog graphs: several files merged into one id space, holes and repeated ids, loading again, and a walk
// through the hermit's dialog of our first map as its flags and the ford key change what he says.

#include "Logic/Quests/CDialogGraph.h"
#include "Logic/Quests/CEquipment.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestEvent.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class DialogGraphTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mDir = TestSupport::MakeTempDir();
    }

    std::string File(const std::string& name, const std::string& text)
    {
        TestSupport::WriteFile(mDir + "/" + name, text);
        return mDir + "/" + name;
    }

    std::string mDir;
};

TEST_F(DialogGraphTest, FilesShareOneIdSpace)
{
    CDialogGraph graph;
    graph.mDialogFiles = {
        File("a.xml", "<root type=\"dialog\"><startNode>0</startNode><node><id>0</id><type>npc</type><string>A</string>"
                      "<child>2</child></node><node><id>2</id><type>player</type><param>Use</param></node>"
                      "<node><id>2</id><type>option</type></node></root>"),
        File("quest.xml", "<root type=\"quest\"><startNode>0</startNode><node><id>0</id></node></root>"),
        File("b.xml", "<root type=\"dialog\"><startNode>0</startNode><startNode>70000</startNode>"
                      "<node><id>0</id><uniqueId>b0</uniqueId><child>1</child><child>-5</child></node>"
                      "<node><id>1</id></node><node><type>npc</type></node></root>"),
    };
    for (int pass = 0; pass < 2; ++pass) {
        graph.LoadDialogs();
        EXPECT_EQ(graph.GetStartType(), L"start");
        ASSERT_EQ(graph.GetNodeCount(), 5u);
        EXPECT_EQ(graph.GetStart().children, (std::vector<unsigned>{0, 3}));
        EXPECT_EQ(graph.GetNode(0)->text, L"A");
        EXPECT_EQ(graph.GetNode(1)->type, "");
        EXPECT_EQ(graph.GetNode(2)->type, "option");
        EXPECT_TRUE(graph.GetNode(2)->params.empty());
        EXPECT_EQ(graph.GetNode(3)->uniqueId, L"b0");
        EXPECT_EQ(graph.GetNode(3)->children, std::vector<unsigned>{4});
        EXPECT_EQ(graph.GetNode(5), nullptr);
    }
    graph.UnloadDialogs();
    EXPECT_EQ(graph.GetNodeCount(), 0u);
    EXPECT_TRUE(graph.GetStart().children.empty());
    EXPECT_EQ(graph.mDialogFiles.size(), 3u);
}

TEST_F(DialogGraphTest, TheHermitSpeaksAsTheStoryGoes)
{
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    quests->mRunLines.Clear();
    CEquipment* items = CEquipment::GetSingleton();
    CDialogGraph graph;
    graph.mDialogFiles = {"data/dialogs/hermit.xml"};
    graph.LoadDialogs();

    // Before the wolf dies: the greeting, then two options.
    CDialogGraph::SNext next = graph.Next(graph.GetStart());
    ASSERT_GE(next.line, 0);
    EXPECT_EQ(graph.GetNode(static_cast<unsigned>(next.line))->forbiddenFlag, L"greyfang-slain");
    next = graph.Next(*graph.GetNode(static_cast<unsigned>(next.line)));
    EXPECT_EQ(next.options.size(), 2u);

    // The wolf dead: the reward, which hands over the key and raises the statement the quest waits for.
    quests->DefineFlag(L"greyfang-slain");
    next = graph.Next(graph.GetStart());
    ASSERT_GE(next.line, 0);
    const SDialogNode& reward = *graph.GetNode(static_cast<unsigned>(next.line));
    EXPECT_EQ(reward.uniqueId, L"hermit-reward");
    CDialogGraph::Enter(reward);
    EXPECT_TRUE(items->ContainsItem(L"ford-key"));

    // The gate open: giving the key back is offered only while the key is held, and takes it.
    quests->DefineFlag(L"ford-open");
    next = graph.Next(graph.GetStart());
    ASSERT_GE(next.line, 0);
    const SDialogNode& gate = *graph.GetNode(static_cast<unsigned>(next.line));
    next = graph.Next(gate);
    ASSERT_EQ(next.options.size(), 2u);
    CDialogGraph::Enter(*graph.GetNode(next.options[0]));
    EXPECT_FALSE(items->ContainsItem(L"ford-key"));
    EXPECT_EQ(graph.Next(gate).options.size(), 1u);
    // The end of a line with no children.
    EXPECT_TRUE(graph.Next(*graph.GetNode(next.options[1])).End());
    quests->ResetStory();
}

} // namespace
