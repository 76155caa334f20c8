// The ability-tree widget on a headless game with a real root, the player's tree replaced by a small fake behind
// the screens' view of the world: the layout table (rows, clamped rows, a tree without rows), holder images, icons and
// draggability per state and class, the tooltip text per class and key binding, the purchase line, buying by
// click, the dependency lines and a widget count that stays flat over many rebuilds.

#include "FrameCapture.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CImageBox.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocale.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/IGameScreenWorld.h"
#include "GuiFixture.h"
#include "Input/CBindManager.h"
#include "Rendering/CHudSprite.h"
#include "ResourceManager/CImage.h"
#include "Utils/KeyStrings.h"

#include <SFML/Graphics/Text.hpp>
#include <cmath>
#include <map>

using namespace GUI;

namespace {

constexpr const char* EMPTY = "data/GUI/abilities_scroll_empty.png";
constexpr const char* BOUGHT = "data/GUI/abilities_scroll_bought.png";
constexpr const char* POTENTIAL = "data/GUI/abilities_scroll_potential.png";
constexpr const char* LINE = "data/GUI/abilities-dependency-line.png";

// The player's side: one tree, the levels owned per node and what the buying rules answer per node.
struct SFakePlayer
{
    bool mExists = true;
    SAbilityTreeView mTree;
    std::map<int, int> mOwned;
    std::map<int, int> mAnswer;
    std::wstring mMissing = L" (Spark [2])";
    int mBuys = 0;
};
SFakePlayer gPlayer;

int Answer(int node)
{
    auto it = gPlayer.mAnswer.find(node);
    return it == gPlayer.mAnswer.end() ? 1 : it->second;
}

// The player's side of gPlayer, with the answers of the player's buying rules.
class CFakeWorld final : public CNullGameScreenWorld
{
public:
    bool ReadAbilityTree(unsigned player, const std::string& code, SAbilityTreeView& tree) override
    {
        if (!gPlayer.mExists || player != 0 || code != "fire")
            return false;
        tree = gPlayer.mTree;
        return true;
    }
    int CanBuyAbilityLevel(unsigned, int tree, int node) override { return tree == 2 ? Answer(node) : -1; }
    int TryBuyAbilityLevel(unsigned, int, int node) override
    {
        ++gPlayer.mBuys;
        const int answer = Answer(node);
        if (answer == 0)
            ++gPlayer.mOwned[node];
        return answer;
    }
    std::wstring UnboughtPrerequisites(unsigned, int, int) override { return gPlayer.mMissing; }
    int OwnedNodeLevel(unsigned, int, int node) override
    {
        auto it = gPlayer.mOwned.find(node);
        return it == gPlayer.mOwned.end() ? -1 : it->second;
    }
};

void InstallFakeWorld()
{
    gPlayer = SFakePlayer();
    gPlayer.mTree.mIndex = 2;
    gPlayer.mTree.mBackground = L"data/GUI/skills-bkg-fire.jpg";
    static CFakeWorld world;
    IGameScreenWorld::Install(&world);
}

SAbilityNodeView Node(int row, int abilityClass = 2, std::vector<std::pair<int, int>> reqs = {})
{
    static int abilities[64];
    static int next = 0;
    SAbilityNodeView node;
    node.mAbility = reinterpret_cast<CAbility*>(&abilities[next++ % 64]);
    node.mRow = row;
    node.mReqs = std::move(reqs);
    node.mReqLevel = 7;
    node.mView.mName = L"Ability " + std::to_wstring(next);
    node.mView.mDescription = L"Burns 100% of %s foes.";
    node.mView.mTrigger = "ab";
    node.mView.mIcon = "data/player/icons/fireball.png";
    node.mView.mUnavailableIcon = "data/player/icons/fireball-unavailable.png";
    node.mView.mClass = abilityClass;
    return node;
}

std::wstring Text(const char* key)
{
    return CLocalizator::GetSingleton()->GetText(key);
}

std::wstring Wide(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

size_t CountWidgets(const CGUIObject* widget)
{
    size_t n = 1;
    for (const CGUIObject* child : widget->GetChildren())
        n += CountWidgets(child);
    return n;
}

class AbilityTreeTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        CLocalizator::GetSingleton()->LoadLanguage("en");
        InstallFakeWorld();
        // The tree sits two levels under a window, as in a tab of the abilities screen: 800 x 400 pixels.
        mWindow = mRoot->CreateWindow("abilities0");
        mWindow->SetPosition(0.f, 0.f, 800.f, 400.f, UNIT_PIXEL);
        CWindow* tab = mWindow->CreateWindow("abilities-fire");
        tab->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
        mTree = tab->CreateAbilityTreeDisplayer("abilities", 0, "fire");
        mTree->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
        mTree->SetHolderImage(EMPTY, 0.f);
        mTree->SetDependencyLineImage(LINE);
        mTree->mBoughtImage = BOUGHT;
        mTree->mPotentialImage = POTENTIAL;
        mTree->mLabelFont = CLocalizator::GetSingleton()->GetFont(FONT_MESSAGE);
    }

    // Builds the tree as the abilities screen does when it opens, and lays it out.
    void Open()
    {
        mTree->mNeedsRebuild = true;
        Step();
    }

    const CAbilityTreeDisplayer::CAbilityNodeMirror& Record(size_t i) { return mTree->GetRecords().at(i); }
    Vector2<float> HolderPercent(size_t i) { return Record(i).mHolder->GetPosition(UNIT_PERCENT) * 100.f; }
    Vector2<float> HolderCentre(size_t i)
    {
        const CGUIObject* holder = Record(i).mHolder;
        return holder->GetGlobalPosition() + holder->GetGlobalSize() * 0.5f;
    }
    CTextArea* TooltipPart(size_t i, const char* name)
    {
        CGUIObject* tooltip = Record(i).mHolderButton->GetTooltip();
        return tooltip ? dynamic_cast<CTextArea*>(tooltip->FindObject(name)) : nullptr;
    }

    CWindow* mWindow = nullptr;
    CAbilityTreeDisplayer* mTree = nullptr;
};

TEST_F(AbilityTreeTest, HoldersLieInRowsSizedToHoldEveryNode)
{
    // Holder centres in percent of the widget: x = j * 100 / (K + 1), y = r * 100 / (R + 1).
    const struct
    {
        const char* mName;
        int mRowCount;
        std::vector<int> mRows;
        bool mRequested;
        std::vector<std::pair<float, float>> mCentres;
    } cases[] = {
        {"one in a row", 1, {0}, true, {{50.f, 50.f}}},
        {"three in a row", 1, {0, 0, 0}, true, {{25.f, 50.f}, {50.f, 50.f}, {75.f, 50.f}}},
        {"four rows", 4, {0, 1, 2, 3}, true, {{50.f, 20.f}, {50.f, 40.f}, {50.f, 60.f}, {50.f, 80.f}}},
        {"no rows given: row 0", 0, {-1, -1}, true, {{100.f / 3.f, 50.f}, {200.f / 3.f, 50.f}}},
        {"fewer rows than a node needs", 2, {0, 3}, true, {{50.f, 20.f}, {50.f, 80.f}}},
        {"rows above 4 join row 4", 5, {4, 9}, true, {{100.f / 3.f, 500.f / 6.f}, {200.f / 3.f, 500.f / 6.f}}},
        {"rows from 5 on stay empty", 7, {6}, true, {{50.f, 62.5f}}},
        {"first build without a request: five rows", 1, {0}, false, {{50.f, 100.f / 6.f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        gPlayer.mTree.mRowCount = c.mRowCount;
        gPlayer.mTree.mNodes.clear();
        for (int row : c.mRows)
            gPlayer.mTree.mNodes.push_back(Node(row));
        if (c.mRequested) {
            Open();
        } else {
            // A fresh widget: the first frame builds without a request.
            mTree->Remove();
            mTree =
                static_cast<CGUIObject*>(mWindow->GetChildren()[0])->CreateAbilityTreeDisplayer("abilities", 0, "fire");
            mTree->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
            Step();
        }
        ASSERT_EQ(mTree->GetRecords().size(), c.mCentres.size());
        // Square holders: 7.5 % of the width, as many pixels high.
        const float h = 7.5f * 800.f / 400.f;
        for (size_t i = 0; i < c.mCentres.size(); ++i) {
            const Vector2<float> p = HolderPercent(i);
            EXPECT_NEAR(p.x + 3.75f, c.mCentres[i].first, 1e-3f) << i;
            EXPECT_NEAR(p.y + h / 2.f, c.mCentres[i].second, 1e-3f) << i;
            EXPECT_NEAR(Record(i).mHolder->GetSize(UNIT_PERCENT).y * 100.f, h, 1e-3f);
            EXPECT_NEAR(Record(i).mHolder->GetGlobalSize().x, Record(i).mHolder->GetGlobalSize().y, 0.01f);
        }
    }
    // The window two levels up shows the tree's background.
    EXPECT_NE(mWindow->GetBackground(), nullptr);
}

TEST_F(AbilityTreeTest, HolderShowsStateIconDragAndLevel)
{
    const struct
    {
        const char* mName;
        int mClass;
        int mOwned; // -1: not owned
        int mAnswer;
        const char* mImage;
        bool mAvailableIcon;
        bool mDraggable;
        const wchar_t* mLabel; // null: hidden
    } cases[] = {
        {"bought bullet", 2, 2, 0, BOUGHT, true, true, L"[2]"},
        {"bought melee at max", 1, 3, 3, BOUGHT, true, true, L"[3]"},
        {"bought self", 3, 1, 1, BOUGHT, true, true, L"[1]"},
        {"bought passive", 4, 1, 0, BOUGHT, true, false, L"[1]"},
        {"bought export", 5, 1, 0, BOUGHT, true, false, L"[1]"},
        {"bought without class", 0, 1, 0, BOUGHT, true, false, L"[1]"},
        {"owned at level 0", 2, 0, 0, POTENTIAL, true, false, nullptr},
        {"can be bought", 2, -1, 0, POTENTIAL, true, false, nullptr},
        {"no skill points", 2, -1, 1, EMPTY, false, false, nullptr},
        {"prerequisites missing", 1, -1, 4, EMPTY, false, false, nullptr},
    };
    gPlayer.mTree.mRowCount = 1;
    for (size_t i = 0; i < std::size(cases); ++i) {
        gPlayer.mTree.mNodes.push_back(Node(0, cases[i].mClass));
        if (cases[i].mOwned >= 0)
            gPlayer.mOwned[static_cast<int>(i)] = cases[i].mOwned;
        gPlayer.mAnswer[static_cast<int>(i)] = cases[i].mAnswer;
    }
    Open();
    ASSERT_EQ(mTree->GetRecords().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.mName);
        const auto& record = Record(i);
        EXPECT_EQ(record.mHolder->GetSequence(), std::vector<std::string>{c.mImage});
        EXPECT_EQ(record.mHolderButton->IsDraggable(), c.mDraggable);
        const std::string& icon = c.mAvailableIcon ? record.mNode.mView.mIcon : record.mNode.mView.mUnavailableIcon;
        const auto* texture = record.mHolderButton->GetImageSprite(0)->GetSFSprite()->getTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture, &CGUIObject::GetImage(icon)->GetTexture());
        EXPECT_EQ(record.mLevelLabel->GetVisible(), c.mLabel != nullptr);
        if (c.mLabel) {
            EXPECT_EQ(record.mLevelLabel->GetText(), c.mLabel);
        }
    }
}

TEST_F(AbilityTreeTest, WithoutThePlayerNothingIsBuiltAndOldRecordsStay)
{
    gPlayer.mTree.mRowCount = 1;
    gPlayer.mTree.mNodes = {Node(0)};
    gPlayer.mExists = false;
    Open();
    EXPECT_TRUE(mTree->GetRecords().empty());
    gPlayer.mExists = true;
    Step();
    ASSERT_EQ(mTree->GetRecords().size(), 1u);
    // The player goes: the record stays, but it has no address and so no purchase line.
    gPlayer.mExists = false;
    mTree->mNeedsRebuild = true;
    Step();
    ASSERT_EQ(mTree->GetRecords().size(), 1u);
    int tree = 0, node = 0;
    Record(0).GetAbilityAddress(tree, node);
    EXPECT_EQ(tree, -1);
    EXPECT_EQ(node, -1);
}

TEST_F(AbilityTreeTest, TooltipNamesKeysOfTheCurrentKeyMap)
{
    using System::Input::CBindManager;
    CBindManager::AddBindManager(L"tree-keys", 0);
    CBindManager::SetActualBindManager(L"tree-keys", 0);
    CBindManager* keys = CBindManager::GetActualBindManager(0);
    ASSERT_NE(keys, nullptr);
    keys->Add("Abi-0", 'q', 0.f, false);
    keys->Add("AbiX-2", 'z', 0.f, false);
    const std::wstring q = Wide(KeyStrings::KeyToString('q')), z = Wide(KeyStrings::KeyToString('z'));
    const struct
    {
        const char* mName;
        int mClass;
        std::string mTrigger;
        std::wstring mSequence; // empty: no key-sequence part
        const char* mHint;
    } cases[] = {
        {"bound, fallback and unbound", 2, "acb", L" (" + q + L"," + z + L",b)", "DRAG_TO_USE"},
        {"letters outside a to d stand for themselves", 1, "ax", L" (" + q + L",x)", "DRAG_TO_USE"},
        {"self", 3, "a", L" (" + q + L")", "DRAG_TO_USE"},
        {"castable without trigger", 2, "", L"", "DRAG_TO_USE"},
        {"passive", 4, "ab", L"", "ABI_PASSIVE"},
        {"export", 5, "ab", L"", "ABI_PASSIVE"},
        {"no class", 0, "ab", L"", "ABI_PASSIVE"},
    };
    gPlayer.mTree.mRowCount = 1;
    for (const auto& c : cases) {
        gPlayer.mTree.mNodes.push_back(Node(0, c.mClass));
        gPlayer.mTree.mNodes.back().mView.mTrigger = c.mTrigger;
    }
    Open();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.mName);
        const SAbilityView& view = gPlayer.mTree.mNodes[i].mView;
        std::wstring expected = view.mName + L"\n\n";
        if (!c.mSequence.empty())
            expected += Text("KEY_SEQUENCE") + c.mSequence + L"\n\n";
        // The description is data: its percent signs stay as they are.
        expected += Text(c.mHint) + L"\n\n" + view.mDescription;
        CTextArea* desc = TooltipPart(i, "desc");
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->GetText(), expected);
    }
    // A key map that binds none of them: the letters stand for themselves; a rebuild follows the new map.
    CBindManager::AddBindManager(L"tree-keys-2", 0);
    CBindManager::SetActualBindManager(L"tree-keys-2", 0);
    Open();
    EXPECT_NE(TooltipPart(0, "desc")->GetText().find(L" (a,c,b)"), std::wstring::npos);
}

TEST_F(AbilityTreeTest, TooltipWindowWrapsItsTextAndStaysOutOfHitTesting)
{
    gPlayer.mTree.mRowCount = 1;
    gPlayer.mTree.mNodes = {Node(0)};
    gPlayer.mTree.mNodes[0].mView.mDescription = std::wstring(40, L'w') + L" " + std::wstring(300, L'x');
    Open();
    CGUIObject* tooltip = Record(0).mHolderButton->GetTooltip();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->GetParent(), mRoot);
    EXPECT_EQ(tooltip->GetLayer(), 10u);
    EXPECT_FALSE(tooltip->GetVisible());
    CTextArea* desc = TooltipPart(0, "desc");
    CTextArea* info = TooltipPart(0, "info");
    EXPECT_GT(desc->GetLineCount(), 3u);
    EXPECT_FLOAT_EQ(info->GetPosition(UNIT_PIXEL).y, 30.f + desc->GetSize(UNIT_PIXEL).y);
    EXPECT_FLOAT_EQ(tooltip->GetSize(UNIT_PIXEL).x, 400.f);
    EXPECT_FLOAT_EQ(tooltip->GetSize(UNIT_PIXEL).y,
                    info->GetPosition(UNIT_PIXEL).y + info->GetSize(UNIT_PIXEL).y + 30.f);
    const auto& hits = mRoot->GetHitTestList();
    for (CGUIObject* w : {tooltip, static_cast<CGUIObject*>(desc), static_cast<CGUIObject*>(info)})
        EXPECT_EQ(std::find(hits.begin(), hits.end(), w), hits.end());
}

TEST_F(AbilityTreeTest, HoverShowsBorderAndPurchaseLine)
{
    gPlayer.mTree.mRowCount = 1;
    gPlayer.mTree.mNodes = {Node(0)};
    Open();
    CImageBox* border = dynamic_cast<CImageBox*>(mTree->FindObject("hovered-ability-border"));
    ASSERT_NE(border, nullptr);
    EXPECT_FALSE(border->GetVisible());
    const Vector2<float> centre = HolderCentre(0);
    const struct
    {
        int mAnswer;
        std::wstring mText;
        bool mGreen;
    } cases[] = {
        {0, Text("CLICK_TO_BUY"), true},
        {1, Text("NOT_ENOUGH_SP"), false},
        {2, Text("REQ_LEVEL") + L"7", false},
        {3, Text("MAX_LEVEL_REACHED"), false},
        {4, Text("TOO_LOW_PREQ_LEVEL") + L" (Spark [2])", false},
        {5, Text("ABILITY_NOT_FOR_SALE"), false},
        {9, Text("CLICK_TO_BUY"), true},
    };
    Send(centre.x, centre.y, MOUSE_MOVE);
    ASSERT_TRUE(Record(0).mHolderButton->IsHovered());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mAnswer);
        gPlayer.mAnswer[0] = c.mAnswer;
        Step();
        CTextArea* info = TooltipPart(0, "info");
        EXPECT_EQ(info->GetText(), c.mText);
        EXPECT_EQ(info->GetSFString()->getFillColor(), c.mGreen ? sf::Color::Green : sf::Color::Red);
    }
    // An ability the player has reads the same purchase line, red whenever the next level cannot be bought.
    gPlayer.mOwned[0] = 2;
    for (const int answer : {1, 3}) {
        SCOPED_TRACE(answer);
        gPlayer.mAnswer[0] = answer;
        Step();
        CTextArea* info = TooltipPart(0, "info");
        EXPECT_EQ(info->GetText(), Text(answer == 1 ? "NOT_ENOUGH_SP" : "MAX_LEVEL_REACHED"));
        EXPECT_EQ(info->GetSFString()->getFillColor(), sf::Color::Red);
    }
    gPlayer.mOwned.erase(0);
    // The border: twice the holder, centred on it.
    EXPECT_TRUE(border->GetVisible());
    const Vector2<float> holder = HolderPercent(0);
    const float h = Record(0).mHolder->GetSize(UNIT_PERCENT).y * 100.f;
    EXPECT_NEAR(border->GetPosition(UNIT_PERCENT).x * 100.f, holder.x - 3.75f, 1e-3f);
    EXPECT_NEAR(border->GetPosition(UNIT_PERCENT).y * 100.f, holder.y - h / 2.f, 1e-3f);
    EXPECT_NEAR(border->GetSize(UNIT_PERCENT).x * 100.f, 15.f, 1e-3f);
    EXPECT_NEAR(border->GetSize(UNIT_PERCENT).y * 100.f, 2.f * h, 1e-3f);
    // The tooltip opened; a long line grows the window so that it shows whole.
    CGUIObject* tooltip = Record(0).mHolderButton->GetTooltip();
    EXPECT_TRUE(tooltip->GetVisible());
    const float before = tooltip->GetSize(UNIT_PIXEL).y;
    gPlayer.mAnswer[0] = 4;
    gPlayer.mMissing = L" (" + std::wstring(200, L'y') + L")";
    Step();
    CTextArea* info = TooltipPart(0, "info");
    EXPECT_GT(tooltip->GetSize(UNIT_PIXEL).y, before);
    EXPECT_FLOAT_EQ(tooltip->GetSize(UNIT_PIXEL).y,
                    info->GetPosition(UNIT_PIXEL).y + info->GetSize(UNIT_PIXEL).y + 30.f);
    // Leaving hides the border in the next frame.
    Send(790.f, 390.f, MOUSE_MOVE);
    Step();
    EXPECT_FALSE(border->GetVisible());
    EXPECT_FALSE(tooltip->GetVisible());
}

TEST_F(AbilityTreeTest, ClickBuysAndRebuildsOrChangesNothing)
{
    gPlayer.mTree.mRowCount = 1;
    gPlayer.mTree.mNodes = {Node(0, 2), Node(0, 2)};
    gPlayer.mAnswer = {{0, 0}, {1, 1}};
    Open();
    // A click that cannot buy: the same records, no rebuild asked.
    const CButton* refused = Record(1).mHolderButton;
    Click(HolderCentre(1).x, HolderCentre(1).y);
    EXPECT_EQ(gPlayer.mBuys, 1);
    EXPECT_FALSE(mTree->mNeedsRebuild);
    Step();
    EXPECT_EQ(Record(1).mHolderButton, refused);
    EXPECT_EQ(Record(1).mLevel, 0);

    // Not a double click: the press must reach the button.
    mRoot->mPrevEvent = MOUSE_MOVE;
    // A click that buys: the next frame rebuilds, the label shows the level, the holder is bought and draggable.
    Click(HolderCentre(0).x, HolderCentre(0).y);
    EXPECT_EQ(gPlayer.mBuys, 2);
    EXPECT_TRUE(mTree->mNeedsRebuild);
    Step();
    EXPECT_FALSE(mTree->mNeedsRebuild);
    EXPECT_EQ(Record(0).mLevel, 1);
    EXPECT_EQ(Record(0).mLevelLabel->GetText(), L"[1]");
    EXPECT_TRUE(Record(0).mLevelLabel->GetVisible());
    EXPECT_EQ(Record(0).mHolder->GetSequence(), std::vector<std::string>{BOUGHT});
    EXPECT_TRUE(Record(0).mHolderButton->IsDraggable());

    // A click on the draggable holder is a drag dropped where it began, and still buys the next level.
    mRoot->mPrevEvent = MOUSE_MOVE;
    Click(HolderCentre(0).x, HolderCentre(0).y);
    EXPECT_EQ(gPlayer.mBuys, 3);
    Step();
    EXPECT_EQ(Record(0).mLevelLabel->GetText(), L"[2]");
    EXPECT_EQ(mRoot->GetDragSource(), nullptr);
}

TEST_F(AbilityTreeTest, LinesRunFromEachPrerequisite)
{
    // Node 0 on top, node 1 below right, node 2 below both: node 1 needs 0, node 2 needs 0 and 1, and node 0
    // names a node that is not there.
    gPlayer.mTree.mRowCount = 3;
    gPlayer.mTree.mNodes = {Node(0, 2, {{7, 1}}), Node(1, 2, {{0, 1}}), Node(2, 2, {{0, 1}, {1, 2}}),
                            Node(0, 2, {{2, 1}})};
    Open();
    auto lines = [&](size_t i) {
        size_t n = 0;
        for (CHudSprite* line : Record(i).mLineSprites)
            n += line != nullptr;
        return n;
    };
    EXPECT_EQ(lines(0), 0u);
    EXPECT_EQ(Record(0).mLineSprites.size(), 1u);
    EXPECT_EQ(lines(1), 1u);
    EXPECT_EQ(lines(2), 2u);
    EXPECT_EQ(lines(3), 1u);
    const struct
    {
        size_t mNode, mLine, mFrom;
    } cases[] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 1}, {3, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mNode * 10 + c.mLine);
        const sf::Sprite* s = Record(c.mNode).mLineSprites[c.mLine]->GetSFSprite();
        const Vector2<float> from = HolderCentre(c.mFrom), to = HolderCentre(c.mNode);
        EXPECT_NEAR(s->getPosition().x, from.x, 0.01f);
        EXPECT_NEAR(s->getPosition().y, from.y, 0.01f);
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        EXPECT_NEAR(s->getScale().x * 64.f, length, 0.05f);
        EXPECT_NEAR(s->getScale().y * 8.f, 5.f, 1e-3f);
        // Counter-clockwise on screen by the angle towards the node: the library's rotation turns the other way.
        const float ccw = std::atan2(-(to.y - from.y), to.x - from.x) * 180.f / 3.1415f;
        float sfml = s->getRotation();
        if (sfml > 180.f)
            sfml -= 360.f;
        EXPECT_NEAR(sfml, -ccw, 0.05f);
        EXPECT_TRUE(Record(c.mNode).mLineSprites[c.mLine]->GetVisible());
    }
    // Node 3 lies above its prerequisite: its line turns up (counter-clockwise), the others down.
    EXPECT_GT(Record(3).mLineSprites[0]->GetSFSprite()->getRotation(), 180.f);
    EXPECT_LT(Record(1).mLineSprites[0]->GetSFSprite()->getRotation(), 180.f);
    // Hidden with the widget.
    mWindow->SetVisible(false, true);
    Step();
    EXPECT_FALSE(Record(2).mLineSprites[1]->GetVisible());
}

TEST_F(AbilityTreeTest, RebuildsLeaveTheWidgetCountFlat)
{
    gPlayer.mTree.mRowCount = 2;
    gPlayer.mTree.mNodes = {Node(0), Node(1, 2, {{0, 1}}), Node(1, 4, {{0, 1}})};
    Open();
    const size_t widgets = CountWidgets(mRoot);
    const size_t hits = mRoot->GetHitTestList().size();
    const size_t rootChildren = mRoot->GetChildren().size();
    for (int i = 0; i < 100; ++i)
        Open();
    EXPECT_EQ(CountWidgets(mRoot), widgets);
    EXPECT_EQ(mRoot->GetHitTestList().size(), hits);
    EXPECT_EQ(mRoot->GetChildren().size(), rootChildren);
    // Removing the screen takes the tooltips under the root with it.
    mWindow->Remove();
    EXPECT_EQ(mRoot->GetChildren().size(), rootChildren - 1 - 3);
}

} // namespace

#include "Rendering/CDrawableManager.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace {

// The tree drawn on a real window under Xvfb at 800 x 600; the shot is kept in the test temporary directory
// ("brannoc-ability-tree.png").
class AbilityTreeShotTest : public AbilityTreeTest
{
protected:
    void SetUp() override
    {
        AbilityTreeTest::SetUp();
        mLoop->mWindow = new sf::RenderWindow(sf::VideoMode(800, 600), "tree", sf::Style::None);
        mRoot->ShowCursor(false);
    }

    sf::Image Shot(const char* name) { return TestSupport::DrawAndCapture(nullptr, name); }
};

TEST_F(AbilityTreeShotTest, DrawsHoldersLinesBorderAndTooltip)
{
    gPlayer.mTree.mRowCount = 2;
    gPlayer.mTree.mNodes = {Node(0), Node(1, 2, {{0, 1}}), Node(1, 4, {{0, 1}})};
    gPlayer.mOwned[0] = 2;
    gPlayer.mAnswer = {{0, 0}, {1, 0}, {2, 1}};
    Open();
    const Vector2<float> hovered = HolderCentre(1);
    Send(hovered.x, hovered.y, MOUSE_MOVE);
    Step();
    Step();
    const sf::Image shot = Shot("ability-tree");
    const CGUIObject* tooltip = Record(1).mHolderButton->GetTooltip();
    ASSERT_TRUE(tooltip->GetVisible());
    mTree->SetVisible(false, true);
    Step();
    const sf::Image bare = Shot("ability-tree-bare");
    // Whether anything was drawn within 3 pixels of the point: lines are 5 pixels thick on one side of their axis.
    auto changed = [&](Vector2<float> p) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const auto x = static_cast<unsigned>(p.x + static_cast<float>(dx));
                const auto y = static_cast<unsigned>(p.y + static_cast<float>(dy));
                if (shot.getPixel(x, y) != bare.getPixel(x, y))
                    return true;
            }
        return false;
    };
    // Each holder, the middle of each line and the border left of the hovered holder are drawn over the sheet.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(changed(HolderCentre(i))) << i;
    for (size_t i = 1; i < 3; ++i)
        EXPECT_TRUE(changed((HolderCentre(0) + HolderCentre(i)) * 0.5f)) << i;
    const CGUIObject* holder = Record(1).mHolder;
    EXPECT_TRUE(changed({holder->GetGlobalPosition().x - 4.f, hovered.y}));
    // The tooltip opened beside the holder, drawn darker than the sheet under it.
    EXPECT_TRUE(changed(tooltip->GetGlobalPosition() + tooltip->GetGlobalSize() * 0.5f));
}

} // namespace
