#include "GUI/Dialogs/CDialogDisplayer.h"

#include "GUI/CHud.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "Platform/IConsoleOutput.h"
#include "Platform/KeyCodes.h"
#include "Rendering/TileSize.h"
#include "Utils/DataFiles.h"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <cstdio>

namespace GUI {

namespace {

constexpr int BOX_LAYER = 22;
constexpr int CHOICE_LAYER = 21;
constexpr const char* BOX_BACKGROUND = DataFiles::TALK_BACKGROUND;
// The talk box and the choices open below the band of the HUD badges and of the message lines between them, so
// that neither covers the other while a player reads. That band lies a tile or two above the middle of a small
// screen, where one who talks to a player standing there is: while the talking player stands in the upper half of
// the screen, the boxes open low instead, their bottom above the compass.
constexpr float BOX_TOP = CHud::TALK_BAR_TOP;
constexpr float BOX_BOTTOM_CLEARANCE = 100.f;
constexpr float CHOICES_HEIGHT = 35.f;
constexpr float BOX_PADDING = 20.f;

const std::string& DialogFont()
{
    return CLocalizator::GetSingleton()->GetFont(FONT_DIALOG);
}

} // namespace

CDialogDisplayer::CDialogDisplayer()
{
    IGameScreenWorld::Get().AddListeners(this, this);
    CRoot* root = CRoot::GetSingleton();
    mStatement = root->CreateTextArea("dialog-statement", true, BOX_LAYER);
    mStatement->SetPosition(5.f, 0.f, 90.f, 0.f, UNIT_PERCENT);
    mStatement->SetPosition(0.f, BOX_TOP, 0.f, 0.f, UNIT_PIXEL);
    mStatement->SetPadding(BOX_PADDING, BOX_PADDING, BOX_PADDING, BOX_PADDING, UNIT_PIXEL);
    mStatement->SetAutoHeight(true);
    mStatement->SetFont(DialogFont(), 12.f, UNIT_PIXEL);
    mStatement->SetColor(sf::Color::White);
    mStatement->SetBackgroundImage(BOX_BACKGROUND);
    mStatement->SetVisible(false);
    mOptions = root->CreateWindow("dialog-options", true, BOX_LAYER);
    mOptions->SetPosition(5.f, 0.f, 90.f, CHOICES_HEIGHT, UNIT_PERCENT);
    mOptions->SetPosition(0.f, BOX_TOP, 0.f, 0.f, UNIT_PIXEL);
    mOptions->SetPadding(BOX_PADDING, BOX_PADDING, BOX_PADDING, BOX_PADDING, UNIT_PIXEL);
    mOptions->SetBackgroundImage(BOX_BACKGROUND);
    mOptions->SetVisible(false);
}

CDialogDisplayer::~CDialogDisplayer()
{
    // At shutdown the widget tree may be gone already: only the dialog itself is let go.
    if (mHasDialog)
        IGameScreenWorld::Get().DialogClosed(mDialog.mSource);
}

void CDialogDisplayer::DisplayDialog(const SDialogView* dialog)
{
    ExitDialog();
    if (!dialog)
        return;
    mDialog = *dialog;
    mHasDialog = true;
    mState = CHOOSE_NEXT;
    mSilentPasses = 0;
    SetCurrentNode(mDialog.mNodes.empty() ? nullptr : &mDialog.mNodes[0]);
    IGameScreenWorld::Get().SetInputSuspended(true);
}

void CDialogDisplayer::SetCurrentNode(const SDialogNodeView* node)
{
    if (node == mCurrent)
        return;
    mCurrent = node;
    if (!node)
        return;
    if (!node->mUniqueId.empty())
        IGameScreenWorld::Get().StatementShown(node->mUniqueId);
    if (node->mItemId.empty())
        return;
    if (node->mType == "npc")
        IGameScreenWorld::Get().GiveItem(node->mItemId, node->mItemName);
    else
        IGameScreenWorld::Get().TakeItem(node->mItemId);
}

bool CDialogDisplayer::IsNodeAvailable(const SDialogNodeView* node) const
{
    IGameScreenWorld& world = IGameScreenWorld::Get();
    auto defined = [&world](const std::wstring& flag) { return world.FlagDefined(flag); };
    if (!node->mRequiredFlag.empty() && !defined(node->mRequiredFlag))
        return false;
    if (!node->mForbiddenFlag.empty() && defined(node->mForbiddenFlag))
        return false;
    if (node->mType == "npc" || node->mItemId.empty())
        return true;
    return world.HasItem(node->mItemId);
}

void CDialogDisplayer::FrameStarted(float)
{
    if (mState != CHOOSE_NEXT)
        return;
    if (!mCurrent || mCurrent->mChildren.empty()) {
        ExitDialog();
        return;
    }
    std::vector<const SDialogNodeView*> choices;
    const SDialogNodeView* line = nullptr;
    const SDialogNodeView* silent = nullptr;
    for (unsigned index : mCurrent->mChildren) {
        if (index >= mDialog.mNodes.size())
            continue;
        const SDialogNodeView* child = &mDialog.mNodes[index];
        if (!IsNodeAvailable(child))
            continue;
        if (child->mType == "option")
            choices.push_back(child);
        else if (child->mType == "player" || child->mType == "npc")
            line = child;
        else
            silent = child;
    }
    if (!choices.empty())
        DisplayOptions(choices);
    else if (line)
        DisplayStatement(line);
    else if (silent && ++mSilentPasses > MAX_SILENT_PASSES) {
        fprintf(stderr, "WARNING: a dialog passed %u silent nodes in a row without a line to show; it ends\n",
                MAX_SILENT_PASSES);
        ExitDialog();
    } else if (silent)
        SetCurrentNode(silent);
    else
        ExitDialog();
}

void CDialogDisplayer::DisplayStatement(const SDialogNodeView* node)
{
    mState = LINE_SHOWN;
    mSilentPasses = 0;
    mStatement->SetText(ParametrizeText(node->mText, node->mParameters));
    // Wrapped now, so that the box is placed by its height before it is first drawn.
    mStatement->UpdateText();
    PlaceBox(mStatement, mStatement->GetSize(UNIT_PIXEL).y);
    mStatement->SetVisible(true);
    SetCurrentNode(node);
}

bool CDialogDisplayer::OpensLow() const
{
    // The camera's centre is the middle of the screen, whatever the zoom.
    IGameScreenWorld& world = IGameScreenWorld::Get();
    Vector2<float> player;
    return world.ReadPlayer0Position(player) && player.y * TILE_SIZE <= world.ReadCamera().y;
}

void CDialogDisplayer::PlaceBox(CGUIObject* box, float height)
{
    const float screenHeight = CRoot::GetConfiguredResolution().y;
    const float top = OpensLow() ? screenHeight - BOX_BOTTOM_CLEARANCE - height : BOX_TOP;
    box->SetPosition(box->GetPosition(UNIT_PIXEL).x, std::max(top, BOX_TOP), box->GetSize(UNIT_PIXEL).x,
                     box->GetSize(UNIT_PIXEL).y, UNIT_PIXEL);
}

void CDialogDisplayer::HideStatement()
{
    mState = CHOOSE_NEXT;
    mStatement->SetVisible(false);
}

void CDialogDisplayer::DisplayOptions(const std::vector<const SDialogNodeView*>& choices)
{
    CGUIObject* parent = mOptions;
    for (const SDialogNodeView* choice : choices) {
        CTextArea* area = parent->CreateTextArea("dialog_option", true, CHOICE_LAYER);
        area->SetPosition(0.f, parent == mOptions ? 0.f : 100.f, 100.f, 0.f, UNIT_PERCENT);
        // Percent widths are of the parent's whole width: the first choice keeps inside the box's padding.
        if (parent == mOptions)
            area->SetPosition(0.f, 0.f, -2.f * BOX_PADDING, 0.f, UNIT_PIXEL);
        area->SetAutoHeight(true);
        area->SetText(choice->mText);
        area->SetFont(DialogFont(), 14.f, UNIT_PIXEL);
        area->SetColor(sf::Color::White);
        mChoiceWidgets.push_back(area);
        mChoices.push_back(choice);
        parent = area;
    }
    mState = CHOICES_SHOWN;
    mSelected = 0;
    mSilentPasses = 0;
    PlaceBox(mOptions, CRoot::GetConfiguredResolution().y * CHOICES_HEIGHT / 100.f);
    mOptions->SetVisible(true);
    if (!mChoiceWidgets.empty())
        mChoiceWidgets[0]->SetColor(sf::Color::Green);
}

void CDialogDisplayer::SelectOption(unsigned index)
{
    if (mChoiceWidgets.empty())
        return;
    mChoiceWidgets[mSelected]->SetColor(sf::Color::White);
    mSelected = index % mChoiceWidgets.size();
    mChoiceWidgets[mSelected]->SetColor(sf::Color::Green);
}

void CDialogDisplayer::ChooseSelectedOption()
{
    if (mChoices.empty())
        return;
    const SDialogNodeView* chosen = mChoices[mSelected];
    DisplayStatement(chosen);
    mOptions->SetVisible(false);
    RemoveChoices();
}

void CDialogDisplayer::RemoveChoices()
{
    // The choices hang one inside the other: removing the first removes them all.
    if (!mChoiceWidgets.empty())
        mChoiceWidgets[0]->Remove();
    mChoiceWidgets.clear();
    mChoices.clear();
}

void CDialogDisplayer::KeyPressed(const Platform::KeyEvent& key)
{
    // Keys typed at the shown console are its text: a space or an arrow there never moves the talk on.
    if (IConsoleOutput::Get().GetVisible())
        return;
    if (mState == LINE_SHOWN) {
        if (key.Code == KeyCodes::SPACE)
            HideStatement();
    } else if (mState == CHOICES_SHOWN && !mChoiceWidgets.empty()) {
        const unsigned count = static_cast<unsigned>(mChoiceWidgets.size());
        if (key.Code == KeyCodes::UP)
            SelectOption(mSelected == 0 ? count - 1 : mSelected - 1);
        else if (key.Code == KeyCodes::DOWN)
            SelectOption(mSelected + 1);
        else if (key.Code == KeyCodes::SPACE || key.Code == KeyCodes::RETURN)
            ChooseSelectedOption();
    }
}

void CDialogDisplayer::ExitDialog()
{
    const bool wasOpen = mState != NO_DIALOG || mHasDialog;
    if (mHasDialog) {
        mCurrent = nullptr;
        IGameScreenWorld::Get().DialogClosed(mDialog.mSource);
        mDialog = SDialogView();
        mHasDialog = false;
    }
    RemoveChoices();
    mOptions->SetVisible(false);
    mStatement->SetVisible(false);
    mState = NO_DIALOG;
    // Another screen (a cutscene) may hold the input: only a dialog that was open gives it back.
    if (wasOpen)
        IGameScreenWorld::Get().SetInputSuspended(false);
}

std::wstring CDialogDisplayer::ParametrizeText(const std::wstring& text, const std::vector<std::string>& parameters)
{
    static const std::string BIND[2] = {"PLAYER0_BIND_", "PLAYER1_BIND_"};
    std::vector<std::wstring> values;
    for (const std::string& parameter : parameters) {
        int player = -1;
        for (int p = 0; p < 2; ++p)
            if (parameter.compare(0, BIND[p].size(), BIND[p]) == 0)
                player = p;
        if (player < 0) {
            fprintf(stderr, "ERROR: invalid cutscene text parameter: %s\n", parameter.c_str());
            continue;
        }
        const std::string action = parameter.substr(BIND[player].size());
        std::wstring key;
        if (CHud::FindActionKey(static_cast<unsigned>(player), action, key))
            values.push_back(key);
        else
            fprintf(stderr, "ERROR: invalid bind name: %s\n", action.c_str());
    }
    if (values.size() > MAX_PARAMETERS)
        fprintf(stderr, "WARNING: too many cutscene text parameters (max 9, found %d), replacing only first 9...\n",
                static_cast<int>(parameters.size()));
    // Our own code puts the values in: the text is never a format.
    std::wstring out = text;
    for (std::size_t k = 1; k <= values.size() && k <= MAX_PARAMETERS; ++k) {
        const std::wstring mark = L"%" + std::to_wstring(k);
        for (std::size_t at = out.find(mark); at != std::wstring::npos;
             at = out.find(mark, at + values[k - 1].size())) {
            out.replace(at, mark.size(), values[k - 1]);
        }
    }
    return out;
}

} // namespace GUI
