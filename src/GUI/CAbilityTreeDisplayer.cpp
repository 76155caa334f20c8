#include "GUI/CAbilityTreeDisplayer.h"

#include "GUI/CButton.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocale.h"
#include "GUI/Localization/CLocalizator.h"
#include "Input/CBindManager.h"
#include "Platform/SfmlConvert.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/StringUtils.h"

#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace GUI {

namespace {

constexpr float PERCENT = 100.f;
// Where the tooltip window opens, in fractions of the tree widget: a little right of its left edge, on its top.
constexpr float TOOLTIP_ANCHOR_X = 0.0375f;
constexpr float TOOLTIP_WIDTH = 400.f;
constexpr float TOOLTIP_MARGIN = 20.f;
constexpr float TOOLTIP_TEXT_WIDTH = 360.f;
constexpr float TOOLTIP_GAP = 10.f;
constexpr float TOOLTIP_BOTTOM = 30.f;
constexpr float TOOLTIP_FONT = 14.f;
// The level label beside a holder and the hover border around it, in percent of the tree widget.
constexpr float LABEL_OFFSET_X = 4.5f;
constexpr float LABEL_OFFSET_Y = 1.875f;
constexpr float LABEL_WIDTH = 4.5f;
constexpr float LABEL_HEIGHT = 3.75f;
constexpr float HALF_TURN = 3.1415f;
constexpr int TOOLTIP_LAYER = 10;

// The ability classes that are cast with keys; the others are passive.
constexpr int CLASS_MELEE = 1;
constexpr int CLASS_BULLET = 2;
constexpr int CLASS_SELF = 3;

bool IsCastable(int abilityClass)
{
    return abilityClass == CLASS_MELEE || abilityClass == CLASS_BULLET || abilityClass == CLASS_SELF;
}

// What the purchase line says for each answer of the buying rules; any other answer reads as buyable.
struct SPurchaseLine
{
    int mAnswer;
    const char* mKey;
    bool mAddReqLevel;
    bool mAddPrerequisites;
};
constexpr SPurchaseLine PURCHASE_LINES[] = {
    {0, "CLICK_TO_BUY", false, false},      {1, "NOT_ENOUGH_SP", false, false},
    {2, "REQ_LEVEL", true, false},          {3, "MAX_LEVEL_REACHED", false, false},
    {4, "TOO_LOW_PREQ_LEVEL", false, true}, {5, "ABILITY_NOT_FOR_SALE", false, false},
};

const SPurchaseLine& PurchaseLine(int answer)
{
    for (const SPurchaseLine& line : PURCHASE_LINES)
        if (line.mAnswer == answer)
            return line;
    return PURCHASE_LINES[0];
}

// The name of the key bound to the action in the key map; empty when it is not bound or there is no map.
std::string BoundKeyName(const System::Input::CBindManager* keys, const std::string& action)
{
    return keys ? keys->BoundKeyName(action) : std::string();
}

void DestroySprites(std::vector<CHudSprite*>& sprites)
{
    if (!sprites.empty())
        if (CDrawableManager* drawables = CDrawableManager::GetSingleton())
            for (CHudSprite* sprite : sprites)
                if (sprite)
                    drawables->DestroyDrawable(sprite);
    sprites.clear();
}

} // namespace

void CAbilityTreeDisplayer::CAbilityNodeMirror::GetAbilityAddress(int& tree, int& node) const
{
    tree = -1;
    node = -1;
    if (!mOwner || mOwner->mTreeIndex < 0)
        return;
    tree = mOwner->mTreeIndex;
    // The node is found by what it holds: a tree read again must still have this ability at this index.
    const std::vector<SAbilityNodeView>& nodes = mOwner->mTree.mNodes;
    if (mNodeIndex >= 0 && static_cast<size_t>(mNodeIndex) < nodes.size() &&
        nodes[static_cast<size_t>(mNodeIndex)].mAbility == mNode.mAbility)
        node = mNodeIndex;
}

void CAbilityTreeDisplayer::CAbilityNodeMirror::AddAbilityCallback()
{
    int tree = -1;
    int node = -1;
    GetAbilityAddress(tree, node);
    if (tree < 0 || node < 0)
        return;
    // Any refusal changes nothing: the tooltip already says why.
    if (IGameScreenWorld::Get().TryBuyAbilityLevel(static_cast<unsigned>(mOwner->mPlayer), tree, node) == 0)
        mOwner->mNeedsRebuild = true;
}

void CAbilityTreeDisplayer::CAbilityNodeMirror::Release()
{
    // The tooltip lives under the root: left there, every rebuild would add hidden windows for good.
    if (mHolderButton)
        if (CGUIObject* tooltip = mHolderButton->GetTooltip())
            tooltip->Remove();
    if (mHolder)
        mHolder->Remove();
    if (mLevelLabel)
        mLevelLabel->Remove();
    mHolder = nullptr;
    mHolderButton = nullptr;
    mLevelLabel = nullptr;
    DestroySprites(mLineSprites);
}

CAbilityTreeDisplayer::CAbilityTreeDisplayer(const std::string& name, CGUIObject* parent, unsigned layer, int player,
                                             const std::string& tree)
    : CGUIObject(name, GUI_ABILITY_TREE_DISPLAYER, parent, layer), mPlayer(player), mTreeCode(tree), mRows(5)
{
    mHoverBorder = CreateImageBox("hovered-ability-border");
    mHoverBorder->AddImageToSequence(HOVER_BORDER);
    mHoverBorder->SetSequenceState(0);
    mHoverBorder->SetVisible(false, true);
    // A picture around the hovered holder: under the pointer it must not take the hover from the holder.
    CRoot::GetSingleton()->UnregisterObject(mHoverBorder);
}

CAbilityTreeDisplayer::~CAbilityTreeDisplayer()
{
    // The children are gone already (a widget's descendants die first); only the sprites and the tooltips under
    // the root are left. A tooltip that went is forgotten by its weak pointer; while the root tears the whole tree
    // down the tooltips are no longer among its children, and it deletes them itself.
    for (CAbilityNodeMirror& record : mRecords)
        DestroySprites(record.mLineSprites);
    for (Memory::CSafePtr<CGUIObject>& tooltip : mTooltips) {
        CGUIObject* window = tooltip.Get();
        const CGUIObject* parent = window ? window->GetParent() : nullptr;
        if (!parent)
            continue;
        const std::vector<CGUIObject*>& children = parent->GetChildren();
        if (std::find(children.begin(), children.end(), window) != children.end())
            window->Remove();
    }
}

void CAbilityTreeDisplayer::SetHolderImage(const std::string& path, float padding)
{
    mHolderImage = path;
    mHolderPadding = padding;
}

void CAbilityTreeDisplayer::SetDependencyLineImage(const std::string& path)
{
    mLineImage = GetImage(path);
}

std::string CAbilityTreeDisplayer::KeySequenceText(const std::string& trigger, int player)
{
    using System::Input::CBindManager;
    const CBindManager* keys =
        player >= 0 && player < CBindManager::PLAYERS ? CBindManager::GetActualBindManager(player) : nullptr;
    std::string text = " (";
    for (size_t i = 0; i < trigger.size(); ++i) {
        if (i > 0)
            text += ",";
        const char letter = trigger[i];
        if (letter < 'a' || letter > 'd') {
            text += letter;
            continue;
        }
        const std::string n = std::to_string(letter - 'a');
        std::string key = BoundKeyName(keys, "Abi-" + n);
        if (key.empty())
            key = BoundKeyName(keys, "AbiX-" + n);
        text += key.empty() ? std::string(1, letter) : key;
    }
    return text + ")";
}

std::wstring CAbilityTreeDisplayer::TooltipText(const SAbilityView& ability, int player)
{
    CLocalizator* locale = CLocalizator::GetSingleton();
    const bool castable = IsCastable(ability.mClass);
    std::wstring text = ability.mName + L"\n\n";
    if (castable && !ability.mTrigger.empty())
        text += locale->GetText("KEY_SEQUENCE") + StringUtils::WidenBytes(KeySequenceText(ability.mTrigger, player)) +
                L"\n\n";
    text += locale->GetText(castable ? "DRAG_TO_USE" : "ABI_PASSIVE");
    text += L"\n\n" + ability.mDescription;
    return text;
}

void CAbilityTreeDisplayer::LoadAbilityNode(const SAbilityNodeView& node, int index)
{
    CAbilityNodeMirror& record = mRecords.emplace_back();
    record.mOwner = this;
    record.mNodeIndex = index;
    record.mNode = node;
    const std::string& name = GetName();
    const std::string& dialogFont = CLocalizator::GetSingleton()->GetFont(FONT_DIALOG);

    record.mLevelLabel = CreateTextArea(name + "_" + std::to_string(GetChildren().size()));
    record.mLevelLabel->SetColor(sf::Color::White);
    if (!mLabelFont.empty())
        record.mLevelLabel->SetFont(mLabelFont, mLabelFontSize, UNIT_PIXEL);
    record.mLevelLabel->SetVisible(false, true);

    record.mHolder = CreateImageBox(name + "_" + std::to_string(GetChildren().size()));
    record.mHolder->SetPadding(mHolderPadding, mHolderPadding, mHolderPadding, mHolderPadding, UNIT_PERCENT);
    record.mHolder->AddImageToSequence(mHolderImage);
    record.mHolderButton = record.mHolder->CreateButton(name + "_" + std::to_string(GetChildren().size()));
    record.mHolderButton->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    // Bound to the widget with the record's index: records move when their list grows.
    record.mHolderButton->mClickCallbackArg = MakeDelegate(this, &CAbilityTreeDisplayer::OnHolderClick);
    record.mHolderButton->mClickArgument = std::to_wstring(mRecords.size() - 1);
    record.mHolderButton->SetImage(node.mView.mIcon, "", "");

    // The tooltip: a window under the root above the screens, with the text and the purchase line.
    CRoot* root = CRoot::GetSingleton();
    CWindow* tooltip =
        root->CreateWindow(name + "_tooltip" + std::to_string(GetChildren().size()), true, TOOLTIP_LAYER);
    tooltip->SetBackgroundImage(TOOLTIP_BACKGROUND);
    tooltip->SetVisible(false, true);
    tooltip->SetScrollOffset(ConvertToGlobalPosition({TOOLTIP_ANCHOR_X, 0.f}));

    CTextArea* desc = tooltip->CreateTextArea("desc");
    desc->SetVisible(false, true);
    desc->SetAutoHeight(true);
    desc->SetFont(dialogFont, TOOLTIP_FONT, UNIT_PIXEL);
    desc->SetText(TooltipText(node.mView, mPlayer));
    desc->SetPosition(TOOLTIP_MARGIN, TOOLTIP_MARGIN, TOOLTIP_TEXT_WIDTH, 0.f, UNIT_PIXEL);

    CTextArea* info = tooltip->CreateTextArea("info");
    info->SetVisible(false, true);
    info->SetAutoHeight(true);
    info->SetFont(dialogFont, TOOLTIP_FONT, UNIT_PIXEL);

    // Lay the window out once at its width so the texts wrap now and give their heights.
    tooltip->SetPosition(0.f, 0.f, TOOLTIP_WIDTH, 0.f, UNIT_PIXEL);
    const Vector2<float> corner = tooltip->GetGlobalPosition();
    tooltip->PlaceNow(corner, {TOOLTIP_WIDTH, 0.f}, Rect<float>(corner.x, corner.y, corner.x + TOOLTIP_WIDTH, corner.y),
                      tooltip->GetClipRect());
    tooltip->UpdateChilds(0.f);
    desc->UpdateText();
    const float infoTop = TOOLTIP_MARGIN + TOOLTIP_GAP + desc->GetSize(UNIT_PIXEL).y;
    info->SetPosition(TOOLTIP_MARGIN, infoTop, TOOLTIP_TEXT_WIDTH, 0.f, UNIT_PIXEL);
    tooltip->UpdateChilds(0.f);
    info->UpdateText();
    tooltip->SetPosition(0.f, 0.f, TOOLTIP_WIDTH, infoTop + info->GetSize(UNIT_PIXEL).y + TOOLTIP_BOTTOM, UNIT_PIXEL);

    root->UnregisterObject(tooltip);
    root->UnregisterObject(desc);
    root->UnregisterObject(info);
    if (CGUIObject* old = record.mHolderButton->GetTooltip())
        old->Remove();
    record.mHolderButton->SetTooltip(tooltip);
    mTooltips.emplace_back(tooltip);

    for (size_t k = 0; k < node.mReqs.size(); ++k) {
        // A requirement that names no node of the tree gets no line: its place in the list stays empty.
        const int required = node.mReqs[k].first;
        if (required < 0 || static_cast<size_t>(required) >= mTree.mNodes.size()) {
            fprintf(stderr, "warning: ability tree '%s': node %d requires node %d, which is not in the tree\n",
                    mTreeCode.c_str(), index, required);
            record.mLineSprites.push_back(nullptr);
            continue;
        }
        CHudSprite* line = CreateSprite(static_cast<int>(mLayer) + 1);
        if (line && mLineImage)
            line->GetSFSprite()->setTexture(mLineImage->GetTexture(), true);
        record.mLineSprites.push_back(line);
    }
    record.mLevel = 0;
}

void CAbilityTreeDisplayer::OnHolderClick(const std::wstring& index)
{
    const size_t i = static_cast<size_t>(std::wcstoul(index.c_str(), nullptr, 10));
    if (i < mRecords.size())
        mRecords[i].AddAbilityCallback();
}

float CAbilityTreeDisplayer::HolderHeight() const
{
    return GetGlobalSize().y > 0.f ? HOLDER_SIZE * (GetGlobalSize().x / GetGlobalSize().y) : 0.f;
}

void CAbilityTreeDisplayer::UpdateSprites(float)
{
    if (!mVisible) {
        for (CAbilityNodeMirror& record : mRecords)
            for (CHudSprite* line : record.mLineSprites)
                if (line)
                    line->SetVisible(false);
        return;
    }

    // The player's tree is read (a copy of every node's texts) only when a build is due: a purchase, an opening of
    // the window and a new key map ask for one, and nothing else changes what the records show.
    if ((!mBuilt && mRecords.empty()) || mNeedsRebuild) {
        mTreeIndex = -1;
        mTree.mNodes.clear();
        if (mPlayer >= 0 && IGameScreenWorld::Get().ReadAbilityTree(static_cast<unsigned>(mPlayer), mTreeCode, mTree))
            mTreeIndex = mTree.mIndex;
        if (mTreeIndex >= 0)
            Rebuild();
    }

    for (CAbilityNodeMirror& record : mRecords)
        for (CHudSprite* line : record.mLineSprites)
            if (line)
                line->SetVisible(true);
    UpdateHover();

    for (CAbilityNodeMirror& record : mRecords) {
        if (!record.mHolder)
            continue;
        const std::string& image = record.mLevel > 0    ? mBoughtImage
                                   : record.mAffordable ? mPotentialImage
                                                        : mHolderImage;
        // Only a change touches the sequence: setting the same picture again would reload it every frame.
        const std::vector<std::string>& sequence = record.mHolder->GetSequence();
        const bool same = image.empty() ? sequence.empty() : sequence.size() == 1 && sequence[0] == image;
        if (!same) {
            record.mHolder->ReleaseImages();
            record.mHolder->AddImageToSequence(image);
        }
    }
}

void CAbilityTreeDisplayer::Rebuild()
{
    if (mNeedsRebuild) {
        mRows.assign(static_cast<size_t>(std::max(mTree.mRowCount, 0)), {});
        for (CAbilityNodeMirror& record : mRecords)
            record.Release();
        mRecords.clear();
        mNeedsRebuild = false;
    }
    // Windows of tooltips already removed by their records drop out of the list.
    mTooltips.erase(std::remove_if(mTooltips.begin(), mTooltips.end(),
                                   [](const Memory::CSafePtr<CGUIObject>& tooltip) { return !tooltip.Get(); }),
                    mTooltips.end());
    mBuilt = true;

    if (mParent)
        if (auto* window = dynamic_cast<CWindow*>(mParent->GetParent())) {
            window->SetBackgroundImage(StringUtils::NarrowBytes(mTree.mBackground));
        }

    for (size_t i = 0; i < mTree.mNodes.size(); ++i)
        LoadAbilityNode(mTree.mNodes[i], static_cast<int>(i));

    // Every node gets a row, even when the tree counts fewer rows than its nodes ask for.
    for (std::vector<int>& row : mRows)
        row.clear();
    for (size_t i = 0; i < mRecords.size(); ++i) {
        const size_t row = static_cast<size_t>(std::clamp(mRecords[i].mNode.mRow, 0, MAX_ROW));
        if (row >= mRows.size())
            mRows.resize(row + 1);
        mRows[row].push_back(static_cast<int>(i));
    }
    Layout();
    PlaceLines();
}

void CAbilityTreeDisplayer::Layout()
{
    const float h = HolderHeight();
    const float rowCount = static_cast<float>(mRows.size());
    for (size_t r = 0; r < mRows.size(); ++r) {
        const float y = static_cast<float>(r + 1) * PERCENT / (rowCount + 1.f);
        const std::vector<int>& row = mRows[r];
        for (size_t j = 0; j < row.size(); ++j) {
            CAbilityNodeMirror& record = mRecords[static_cast<size_t>(row[j])];
            const float x = static_cast<float>(j + 1) * PERCENT / static_cast<float>(row.size() + 1);
            const float left = x - HOLDER_SIZE / 2.f;
            const float top = y - h / 2.f;
            if (record.mHolder)
                record.mHolder->SetPosition(left, top, HOLDER_SIZE, h, UNIT_PERCENT);
            if (record.mLevelLabel)
                record.mLevelLabel->SetPosition(left - LABEL_OFFSET_X, top + LABEL_OFFSET_Y, LABEL_WIDTH, LABEL_HEIGHT,
                                                UNIT_PERCENT);
        }
    }

    const unsigned player = static_cast<unsigned>(std::max(mPlayer, 0));
    IGameScreenWorld& world = IGameScreenWorld::Get();
    for (CAbilityNodeMirror& record : mRecords) {
        int tree = -1;
        int node = -1;
        record.GetAbilityAddress(tree, node);
        const bool valid = tree >= 0 && node >= 0;
        const int owned = valid ? world.OwnedNodeLevel(player, tree, node) : -1;
        if (valid) {
            record.mAffordable = world.CanBuyAbilityLevel(player, tree, node) == 0;
            const SAbilityView& view = record.mNode.mView;
            if (record.mHolderButton) {
                const bool usable = owned >= 0 || record.mAffordable;
                record.mHolderButton->SetImage(usable ? view.mIcon : view.mUnavailableIcon, "", "");
                record.mHolderButton->SetDraggable(usable && IsCastable(view.mClass) && owned > 0);
            }
        }
        record.mLevel = std::max(owned, 0);
        if (record.mLevelLabel) {
            record.mLevelLabel->SetVisible(record.mLevel >= 1, true);
            if (record.mLevel >= 1)
                record.mLevelLabel->SetText(L"[" + std::to_wstring(record.mLevel) + L"]");
        }
    }
}

void CAbilityTreeDisplayer::PlaceLines()
{
    auto centre = [this](const CAbilityNodeMirror& record) {
        const CGUIObject* holder = record.mHolder;
        const Vector2<float> p = holder->GetPosition(UNIT_PERCENT);
        const Vector2<float> s = holder->GetSize(UNIT_PERCENT);
        return ConvertToGlobalPosition({p.x + s.x / 2.f, p.y + s.y / 2.f});
    };
    for (CAbilityNodeMirror& record : mRecords) {
        if (!record.mHolder)
            continue;
        const Vector2<float> to = centre(record);
        const std::vector<std::pair<int, int>>& reqs = record.mNode.mReqs;
        for (size_t k = 0; k < reqs.size() && k < record.mLineSprites.size(); ++k) {
            CHudSprite* line = record.mLineSprites[k];
            const int required = reqs[k].first;
            if (!line || required < 0 || static_cast<size_t>(required) >= mRecords.size() ||
                !mRecords[static_cast<size_t>(required)].mHolder)
                continue;
            const Vector2<float> from = centre(mRecords[static_cast<size_t>(required)]);
            const float dx = to.x - from.x;
            const float dy = to.y - from.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            sf::Sprite* sprite = line->GetSFSprite();
            const sf::IntRect rect = sprite->getTextureRect();
            sprite->setOrigin(0.f, 0.f);
            sprite->setPosition(from.x, from.y);
            if (rect.width > 0 && rect.height > 0)
                sprite->setScale(length / static_cast<float>(rect.width),
                                 DEPLINE_WIDTH / static_cast<float>(rect.height));
            const float angle = length > 0.f ? std::acos(std::clamp(dx / length, -1.f, 1.f)) * 180.f / HALF_TURN : 0.f;
            // The line turns up towards a node that lies above its prerequisite on screen.
            sprite->setRotation(Platform::ToSfRotation(dy < 0.f ? angle : -angle));
            line->SetClipRect(GetClipRect());
        }
    }
}

void CAbilityTreeDisplayer::UpdateHover()
{
    const float h = HolderHeight();
    const CAbilityNodeMirror* hovered = nullptr;
    for (const CAbilityNodeMirror& record : mRecords)
        if (record.mHolderButton && record.mHolderButton->IsHovered())
            hovered = &record;
    if (mHoverBorder) {
        if (hovered) {
            const Vector2<float> p = hovered->mHolder->GetPosition(UNIT_PERCENT) * PERCENT;
            mHoverBorder->SetSequenceState(0);
            mHoverBorder->SetPosition(p.x - HOLDER_SIZE / 2.f, p.y - h / 2.f, HOLDER_SIZE * 2.f, h * 2.f, UNIT_PERCENT);
        }
        mHoverBorder->SetVisible(hovered != nullptr, true);
    }
    if (!hovered)
        return;

    int tree = -1;
    int node = -1;
    hovered->GetAbilityAddress(tree, node);
    CGUIObject* tooltip = hovered->mHolderButton->GetTooltip();
    auto* info = tooltip ? dynamic_cast<CTextArea*>(tooltip->FindObject("info")) : nullptr;
    if (!info || tree < 0 || node < 0)
        return;
    const unsigned player = static_cast<unsigned>(std::max(mPlayer, 0));
    IGameScreenWorld& world = IGameScreenWorld::Get();
    const int answer = world.CanBuyAbilityLevel(player, tree, node);
    const SPurchaseLine& line = PurchaseLine(answer);
    CLocalizator* locale = CLocalizator::GetSingleton();
    // The texts are our own: numbers and names are appended, never put into a localized text as a format.
    std::wstring text = locale->GetText(line.mKey);
    if (line.mAddReqLevel)
        text += std::to_wstring(hovered->mNode.mReqLevel);
    if (line.mAddPrerequisites)
        text += world.UnboughtPrerequisites(player, tree, node);
    info->SetColor(line.mAnswer == 0 ? sf::Color::Green : sf::Color::Red);
    // Re-wrapped only when it changed; the window grows or shrinks with the line so that it always shows whole.
    if (info->GetText() == text)
        return;
    info->SetText(text);
    info->UpdateText();
    const float height = info->GetPosition(UNIT_PIXEL).y + info->GetSize(UNIT_PIXEL).y + TOOLTIP_BOTTOM;
    tooltip->SetPosition(tooltip->GetPosition(UNIT_PIXEL).x, tooltip->GetPosition(UNIT_PIXEL).y, TOOLTIP_WIDTH, height,
                         UNIT_PIXEL);
    // Kept on screen as the framework placed it when the pointer came in, now with the new height.
    const float screenHeight = CRoot::GetSingleton()->GetGlobalSize().y;
    if (screenHeight > 0.f) {
        const float bottom = (screenHeight - height - tooltip->GetScrollOffset().y) / screenHeight;
        const Vector2<float> p = tooltip->GetPosition(UNIT_PERCENT);
        tooltip->SetPosition(p.x * PERCENT, std::min(p.y, bottom) * PERCENT, 0.f, 0.f, UNIT_PERCENT);
    }
}

} // namespace GUI
