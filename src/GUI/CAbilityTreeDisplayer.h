#pragma once
// The widget that shows one ability tree of one player in the abilities window: a holder per node laid out in
// rows, lines from each node to the nodes it needs, level labels and tooltips with the purchase line. A click
// on a holder buys a level; a holder of an owned ability that can be cast is a drag source for the ability bar.
// Owned by its tab window; the game screens build it. It reads the player's tree through the screens' view of the world
// (IGameScreenWorld) and rebuilds its records when mNeedsRebuild is set (a purchase, an opening of the window, a new
// key map).

#include "GUI/CGUIObject.h"
#include "GUI/IGameScreenWorld.h"
#include "Utils/DataFiles.h"
#include "Utils/Memory/CSafePtr.h"

#include <string>
#include <vector>

class CHudSprite;
namespace System::Resource {
class CImage;
}

namespace GUI {

class CButton;
class CImageBox;
class CTextArea;

class CAbilityTreeDisplayer : public CGUIObject
{
public:
    // One node's record: its widgets and what the last rebuild found.
    class CAbilityNodeMirror
    {
    public:
        virtual ~CAbilityNodeMirror() = default;

        // The record's tree index in the player's bound trees and its node index; -1 each when not found.
        void GetAbilityAddress(int& tree, int& node) const;
        // The holder button's click: buys a level when the player can.
        void AddAbilityCallback();
        // Removes the record's holder (with its button), its label and its line sprites.
        void Release();

        // The tree widget the record belongs to.
        CAbilityTreeDisplayer* mOwner = nullptr;
        // The node's index in the tree and what it showed at the rebuild.
        int mNodeIndex = -1;
        SAbilityNodeView mNode;
        CTextArea* mLevelLabel = nullptr;
        CImageBox* mHolder = nullptr;
        CButton* mHolderButton = nullptr;
        std::vector<CHudSprite*> mLineSprites;
        int mLevel = 0;
        bool mAffordable = false;
    };

    // Reached through CGUIObject::CreateAbilityTreeDisplayer.
    CAbilityTreeDisplayer(const std::string& name, CGUIObject* parent, unsigned layer, int player,
                          const std::string& tree);
    ~CAbilityTreeDisplayer() override;

    // Holder image and padding (percent) for holders built afterwards.
    void SetHolderImage(const std::string& path, float padding);
    void SetDependencyLineImage(const std::string& path);
    // Appends the record of one node with its widgets.
    void LoadAbilityNode(const SAbilityNodeView& node, int index);
    void UpdateSprites(float dt) override;

    const std::string& GetTreeCode() const { return mTreeCode; }
    // The records of the last build, in node order.
    const std::vector<CAbilityNodeMirror>& GetRecords() const { return mRecords; }

    std::string mBoughtImage;
    std::string mPotentialImage;
    std::string mLabelFont;
    float mLabelFontSize = 10.f;
    bool mNeedsRebuild = false;

    // Holder width in percent of the widget's width, and the thickness of a dependency line in pixels.
    static constexpr float HOLDER_SIZE = 7.5f;
    static constexpr float DEPLINE_WIDTH = 5.f;
    // Nodes whose row is missing, negative or larger go to the nearest of these rows.
    static constexpr int MAX_ROW = 4;
    static constexpr const char* HOVER_BORDER = "data/GUI/abilities-hover-border.png";
    static constexpr const char* TOOLTIP_BACKGROUND = DataFiles::TOOLTIP_BACKGROUND;

private:
    // The tooltip text of a node for a player: name, key sequence of a castable ability, usage hint, description.
    static std::wstring TooltipText(const SAbilityView& ability, int player);
    // " (" + the key of each letter of the trigger, separated by "," + ")".
    static std::string KeySequenceText(const std::string& trigger, int player);
    void Rebuild();
    void Layout();
    void PlaceLines();
    void UpdateHover();
    // The holder buttons' click, with the record's index as its argument.
    void OnHolderClick(const std::wstring& index);
    // The holder height in percent that makes it square.
    float HolderHeight() const;

    int mPlayer = 0;
    std::string mTreeCode;
    std::vector<CAbilityNodeMirror> mRecords;
    // The player's tree as read at the last build that was due; mTreeIndex is -1 without the player or the tree.
    SAbilityTreeView mTree;
    int mTreeIndex = -1;
    bool mBuilt = false;
    System::Resource::CImage* mLineImage = nullptr;
    std::string mHolderImage;
    float mHolderPadding = 0.f;
    // Record indexes by row.
    std::vector<std::vector<int>> mRows;
    CImageBox* mHoverBorder = nullptr;
    // The tooltip windows the records made under the root.
    std::vector<Memory::CSafePtr<CGUIObject>> mTooltips;
};

} // namespace GUI
