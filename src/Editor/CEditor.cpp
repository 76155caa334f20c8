#include "Editor/CEditor.h"

#include "Console/CConsole.h"
#include "Editor/CDoodahResource.h"
#include "Editor/CPhysicalResource.h"
#include "Editor/CRegionResource.h"
#include "Editor/CTileResource.h"
#include "GUI/CGameScreens.h"
#include "GUI/CMenuScreens.h"
#include "GUI/Editor/CEditorResourceSet.h"
#include "GUI/Editor/CEditorScreens.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Map/PhysicalCategory.h"
#include "Map/CDoodahDescriptor.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CSceneNode.h"
#include "Platform/IEngineSettings.h"
#include "Platform/IGameControl.h"
#include "Platform/IGameLoop.h"
#include "Platform/KeyCodes.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/TileSize.h"
#include "Rendering/Primitives/CPrimitivesDrawer.h"
#include "Rendering/ZLayers.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/Delegate.h"
#include "Platform/StepOrder.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cmath>
#include <cstdio>

namespace {

enum EPage
{
    PAGE_TILES = 0,
    PAGE_DOODAHS = 1,
    PAGE_OBJECTS = 2,
};

const char* const MODE_NAMES[] = {
    "PLACEMENT_MODE", "DOODAHS_ERASING_MODE", "PHYSICALS_ERASING_MODE", "REGIONS_ERASING_MODE", "MODIFYING_MODE",
};

// The template kinds of the object page, in the order it lists them.
const char* const TEMPLATE_KINDS[] = {
    "CDoorTemplate", "CEnemyTemplate",    "CItemTemplate", "CLairTemplate",
    "CNPCTemplate",  "CObstacleTemplate", "CWallTemplate", "CHookTemplate",
};

constexpr int LEFT_BUTTON = 0;
constexpr int RIGHT_BUTTON = 1;
constexpr int KEY_LEFT = 291;
constexpr int KEY_RIGHT = 292;
// The erasing modes leave regions and players alone; regions have a mode of their own.
constexpr int ERASABLE_PHYSICALS = CEditor::ALL_CATEGORIES & ~(PHYSICAL_REGION | PHYSICAL_PLAYER);
// A tinted candidate: what a click would erase.
constexpr float CANDIDATE_TINT[4] = {1.f, 0.5f, 0.5f, 0.7f};

bool IsInvisibleWall(const CPhysical* physical)
{
    return physical && physical->mTemplate &&
           physical->mTemplate->mFileName.find(CEditor::INVISIBLE_WALL) != std::string::npos;
}

} // namespace

CEditor::CEditor()
{
    fprintf(stderr, "CEditor::CEditor()\n");
    IGameLoop& game = IGameLoop::Get();
    if (!StepOrder::ByRoot())
        game.AddFrameListener(this, EStepPriority::Interface);
    game.AddMouseListener(this);
    game.AddKeyListener(this);
    mPreview = CDrawableManager::GetSingleton()->CreateDisplayable(ZLayers::PHYSICALS);
    if (mPreview)
        mPreview->SetVisible(false);
    // What the editor points at must not outlive the scene it lies in.
    Map::CMapManager::GetSingleton()->mBeforeSceneCleared = MakeDelegate(this, &CEditor::ForgetCandidate);
}

CEditor::~CEditor()
{
    fprintf(stderr, "CEditor::~CEditor()\n");
    // The map manager was made with the editor, if not before it, and stays.
    Map::CMapManager::GetSingleton()->mBeforeSceneCleared = {};
}

void CEditor::StartEditing(GUI::CEditorScreens* screens)
{
    SetEditorScreens(screens);
    Init();
}

void CEditor::EnableFromCommandLine()
{
    IEngineSettings::Get();
    CLogic::GetSingleton()->GetMenuScreens()->SetFlag(GUI::CMenuScreens::FLAG_EDITOR, false);
}

std::vector<std::string> CEditor::ListFiles(const std::string& directory, const std::string& extension)
{
    namespace fs = boost::filesystem;
    std::vector<std::string> files;
    boost::system::error_code error;
    fs::recursive_directory_iterator it(directory, error), end;
    if (error) {
        fprintf(stderr, "warning: CEditor: cannot list %s\n", directory.c_str());
        return files;
    }
    for (; it != end; it.increment(error)) {
        if (error)
            break;
        if (fs::is_regular_file(it->path(), error) && it->path().extension() == extension)
            files.push_back(directory + "/" + fs::relative(it->path(), directory, error).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void CEditor::BuildPalettes()
{
    for (auto& palette : mPalettes)
        palette = std::make_unique<CEditorResourceSet>();
    LoadTiles();
    LoadDoodahs();
    LoadPhysicals();
    mPalettesBuilt = true;
}

void CEditor::LoadTiles()
{
    std::vector<std::string> files = ListFiles(TILES_DIR, ".png");
    fprintf(stderr, "found %d tiles\n", static_cast<int>(files.size()));
    for (const std::string& file : files)
        mPalettes[PAGE_TILES]->Add(std::make_unique<CTileResource>(file));
}

void CEditor::LoadDoodahs()
{
    std::vector<std::string> files = ListFiles(DOODAHS_DIR, ".png");
    fprintf(stderr, "found %d doodahs\n", static_cast<int>(files.size()));
    for (const std::string& file : files)
        mPalettes[PAGE_DOODAHS]->Add(std::make_unique<CDoodahResource>(file));
}

void CEditor::LoadPhysicals()
{
    auto region = std::make_unique<CRegionResource>(CPrimitivesDrawer::GetSingleton()->GetClass("region"));
    mRegionEntry = region.get();
    mPalettes[PAGE_OBJECTS]->Add(std::move(region));

    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    std::vector<std::pair<std::string, CPhysicalTemplate*>> templates;
    for (const std::string& file : ListFiles(TEMPLATES_DIR, ".xml")) {
        CPhysicalTemplate* templ = resources->GetPhysicalTemplate(file);
        if (!templ) {
            fprintf(stderr, "error: CEditor: template %s cannot be loaded and is left out of the palette\n",
                    file.c_str());
            continue;
        }
        templates.emplace_back(file, templ);
    }
    int count = 0;
    for (const char* kind : TEMPLATE_KINDS) {
        for (const auto& [file, templ] : templates) {
            if (templ->GetType() != kind)
                continue;
            mPalettes[PAGE_OBJECTS]->Add(std::make_unique<CPhysicalResource>(file, templ));
            ++count;
        }
    }
    fprintf(stderr, "found %d physicals\n", count);
}

void CEditor::Init()
{
    if (!mPalettesBuilt)
        BuildPalettes();
    mActive = true;
    mMode = PLACEMENT_MODE;
    mBackToModify = false;
    mLeftHeld = mRightHeld = false;
    mRotationSpeed = mScaleSpeed = 0.f;
    mInvisibleWallsShown = false;
    SetSelected(nullptr);
    // The menus leave the game paused; the editor runs with input suspended, so that the map manager culls and
    // the camera moves.
    IGameControl::Get().SetPaused(false);
    IGameControl::Get().SetInputSuspended(true);
    if (mScreens)
        mScreens->SetControl(this);
    CCamera::GetSingleton()->SetViewArea(mWorkspace.Left * 100.f, mWorkspace.Top * 100.f, mWorkspace.Right * 100.f,
                                         mWorkspace.Bottom * 100.f);
}

void CEditor::Stop()
{
    SetSelectedToErase(nullptr);
    SetSelected(nullptr);
    if (mPreview)
        mPreview->SetVisible(false);
    mActive = false;
    mLeftHeld = mRightHeld = false;
    IGameControl::Get().SetInputSuspended(false);
    CCamera::GetSingleton()->SetViewArea(0.f, 0.f, 100.f, 100.f);
}

void CEditor::RequestLeave()
{
    if (!mActive)
        return;
    if (Map::CMapManager::GetSingleton()->HasUnsavedMaps() && mScreens) {
        mScreens->ShowLeaveQuestion(true);
        return;
    }
    Leave();
}

void CEditor::Leave()
{
    // The way back to the main menu stops the editor (StopAndDiscard, through the game flow's hook).
    if (mActive)
        CLogic::GetSingleton()->ExitToMainMenu();
}

void CEditor::StopAndDiscard()
{
    if (!mActive)
        return;
    Stop();
    const int dropped = Map::CMapManager::GetSingleton()->DiscardUnsavedMaps();
    if (dropped > 0)
        fprintf(stderr, "CEditor: left without saving; %d edited map(s) will be read again from their files\n",
                dropped);
}

void CEditor::EscapePressed()
{
    if (!mActive)
        return;
    if (QuestionShown())
        mScreens->ShowLeaveQuestion(false);
    else
        RequestLeave();
}

bool CEditor::QuestionShown() const
{
    return mScreens && mScreens->IsLeaveQuestionShown();
}

bool CEditor::HasMap() const
{
    return Map::CMapManager::GetSingleton()->GetCurrentMap() != nullptr;
}

CEditorResourceSet* CEditor::GetPalette(int page)
{
    return page >= 0 && page < PAGE_COUNT ? mPalettes[page].get() : nullptr;
}

void CEditor::SetEditorWorkspace(float left, float top, float right, float bottom)
{
    mWorkspace = Rect<float>(left / 100.f, top / 100.f, right / 100.f, bottom / 100.f);
    CCamera::GetSingleton()->SetViewArea(left, top, right, bottom);
}

Vector2<float> CEditor::GetMousePosInWorld() const
{
    return CCamera::GetSingleton()->WindowToTiles(mMousePixel);
}

bool CEditor::MouseInWorkspace() const
{
    const Vector2<float> window = CCamera::GetSingleton()->GetWindowSize();
    if (window.x <= 0.f || window.y <= 0.f)
        return false;
    const float x = mMousePixel.x / window.x;
    const float y = mMousePixel.y / window.y;
    return mWorkspace.Left <= x && x <= mWorkspace.Right && mWorkspace.Top <= y && y <= mWorkspace.Bottom;
}

void CEditor::SetMode(int mode, bool backToModify)
{
    if (mode < PLACEMENT_MODE || mode > MODIFYING_MODE)
        return;
    if (mode != mMode)
        fprintf(stderr, "Editor mode set to %s\n", MODE_NAMES[mode]);
    mMode = static_cast<editorMode>(mode);
    mBackToModify = backToModify;
    if (mPreview && mSelected && mSelected != mRegionEntry)
        mPreview->SetVisible(mMode == PLACEMENT_MODE);
    SetSelectedToErase(mMode == PLACEMENT_MODE ? nullptr : mCandidate);
}

void CEditor::SetSelected(IEditorResource* entry)
{
    mRotation = 0.f;
    mScale = 1.f;
    mForeground = false;
    mSelected = entry;
    if (!mPreview)
        return;
    mPreview->SetColor(1.f, 1.f, 1.f, 1.f);
    mPreview->SetRotation(0.f);
    // The region entry draws its own outline; nothing selected shows nothing.
    mPreview->SetVisible(entry && entry != mRegionEntry && mMode == PLACEMENT_MODE);
    if (entry)
        entry->PrepareDisplayable(mPreview);
}

void CEditor::SetSelectedToErase(CSceneNode* node)
{
    // A physical destroyed since took its entry along: there is nothing left to restore.
    if (mCandidate && mCandidate->mPhysical && !mCandidatePhysical.Get())
        mCandidate = nullptr;
    if (node == mCandidate)
        return;
    if (mCandidate) {
        if (auto* region = dynamic_cast<CDynamicRegion*>(mCandidate->mPhysical))
            region->mEditorHighlight = false;
        else
            mCandidate->SetPreviousColor();
    }
    if (node) {
        // A region has no picture to tint: it shows itself by an outline in the highlight's colour.
        if (auto* region = dynamic_cast<CDynamicRegion*>(node->mPhysical))
            region->mEditorHighlight = true;
        else
            node->SetColor(CANDIDATE_TINT[0], CANDIDATE_TINT[1], CANDIDATE_TINT[2], CANDIDATE_TINT[3]);
    }
    mCandidate = node;
    mCandidatePhysical = node ? node->mPhysical : nullptr;
}

void CEditor::ForgetCandidate()
{
    SetSelectedToErase(nullptr);
}

CSceneNode* CEditor::PickCandidate()
{
    CQuadTreeSceneManager* scene = Map::CMapManager::GetSingleton()->GetSceneManager();
    const Vector2<float> mouse = GetMousePosInWorld();
    switch (mMode) {
    case DOODAHS_ERASING_MODE:
        return scene->GetDisplayableAt(mouse);
    case PHYSICALS_ERASING_MODE:
        return scene->GetPhysicalAt(mouse, ERASABLE_PHYSICALS);
    case REGIONS_ERASING_MODE:
        return scene->GetPhysicalAt(mouse, PHYSICAL_REGION);
    case MODIFYING_MODE: {
        std::vector<CPhysical*> near;
        scene->GetPhysicalsInRadius(mouse, MODIFY_RADIUS, ERASABLE_PHYSICALS, near);
        CSceneNode* pick = nullptr;
        for (CPhysical* physical : near)
            if (mInvisibleWallsShown || !IsInvisibleWall(physical))
                pick = physical->GetSceneNode();
        return pick ? pick : scene->GetDisplayableAt(mouse);
    }
    default:
        return nullptr;
    }
}

void CEditor::FrameStarted(float dt)
{
    if (!mActive)
        return;
    mScale = std::clamp(mScale + dt * mScaleSpeed, MIN_SCALE, MAX_SCALE);
    mRotation = static_cast<float>(std::fmod(static_cast<double>(mRotation) + dt * mRotationSpeed, 360.0));
    if (mMode == PLACEMENT_MODE) {
        // Over the side window the cursor places nothing, so it previews nothing.
        const bool inside = MouseInWorkspace() && !QuestionShown();
        if (mPreview)
            mPreview->SetVisible(inside && mSelected && mSelected != mRegionEntry);
        if (mSelected && inside)
            mSelected->UpdateDisplayable(mPreview, GetMousePosInWorld(), mRotation, mScale, mForeground);
    } else {
        SetSelectedToErase(PickCandidate());
    }
    if (mScreens)
        mScreens->Update();
}

void CEditor::EraseCandidate()
{
    if (!mCandidate)
        return;
    CSceneNode* node = mCandidate;
    SetSelectedToErase(nullptr);
    Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    if (auto* region = dynamic_cast<CDynamicRegion*>(node->mPhysical)) {
        // The map destroys the region with its descriptor.
        if (map && map->EraseRegion(region->mDescriptorId))
            return;
    } else if (map) {
        map->EraseDoodah(node->mDoodahId);
        map->EraseMapObject(node->mMapObjectId);
    }
    Map::CMapManager::GetSingleton()->GetSceneManager()->RemoveSceneNode(node, true);
}

void CEditor::PickUpCandidate()
{
    // What the candidate was made from, and how it lay, before it goes.
    std::string name;
    float rotation = 0.f;
    float scale = 1.f;
    Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    if (CPhysical* physical = mCandidate->mPhysical) {
        name = physical->mTemplate ? physical->mTemplate->mFileName : std::string();
        rotation = static_cast<float>(physical->GetRotation());
    } else if (map) {
        for (const Map::CDoodahDescriptor* doodah : map->mDoodahs)
            if (doodah->mId == mCandidate->mDoodahId) {
                name = doodah->mFile;
                rotation = doodah->mRot;
                scale = doodah->mScale;
            }
    }
    EraseCandidate();
    // The same entry goes back to the cursor, turned and scaled as it was, to be placed again.
    for (const auto& palette : mPalettes)
        for (size_t i = 0; palette && i < palette->GetCount() && !name.empty(); ++i)
            if (palette->Get(i)->GetName() == name) {
                SetSelected(palette->Get(i));
                mRotation = rotation;
                mScale = std::clamp(scale, MIN_SCALE, MAX_SCALE);
                name.clear();
            }
    SetMode(PLACEMENT_MODE, mBackToModify);
}

void CEditor::MousePressed(const Platform::MouseButtonEvent& e)
{
    if (!mActive)
        return;
    mMousePixel = Vector2<float>(static_cast<float>(e.X), static_cast<float>(e.Y));
    if (!MouseInWorkspace() || QuestionShown())
        return;
    if (e.Button == LEFT_BUTTON) {
        if (mMode == PLACEMENT_MODE && mSelected) {
            mLeftHeld = true;
            mSelected->Place(GetMousePosInWorld(), mRotation, mScale, mForeground);
            if (mBackToModify)
                SetMode(MODIFYING_MODE, false);
        } else if (mMode != PLACEMENT_MODE && mCandidate) {
            if (mMode == MODIFYING_MODE) {
                PickUpCandidate();
            } else {
                EraseCandidate();
            }
        }
    } else if (e.Button == RIGHT_BUTTON) {
        mRightHeld = true;
        mDragStart = mMousePixel;
        mCameraStart = CCamera::GetSingleton()->GetPositionInGame();
    }
}

void CEditor::MouseReleased(const Platform::MouseButtonEvent& e)
{
    if (e.Button == LEFT_BUTTON)
        mLeftHeld = false;
    else if (e.Button == RIGHT_BUTTON)
        mRightHeld = false;
}

void CEditor::MouseMoved(const Platform::MouseMoveEvent& e)
{
    if (!mActive)
        return;
    mMousePixel = Vector2<float>(static_cast<float>(e.X), static_cast<float>(e.Y));
    // While the question is open the map takes no paint, even from a button held since before it opened.
    if (MouseInWorkspace() && !QuestionShown() && mMode == PLACEMENT_MODE && mLeftHeld && mSelected &&
        mSelected->ContinuousPlacement())
        mSelected->Place(GetMousePosInWorld(), mRotation, mScale, mForeground);
    if (mRightHeld) {
        const Vector2<float> moved = (mMousePixel - mDragStart) / TILE_SIZE;
        CCamera::GetSingleton()->GoTo(mCameraStart - moved, 0.f);
    }
}

void CEditor::KeyPressed(const Platform::KeyEvent& e)
{
    // Keys typed into the console are the console's.
    if (!mActive || CConsole::GetSingleton()->GetVisible())
        return;
    if (QuestionShown()) {
        if (e.Code == KeyCodes::RETURN)
            Leave();
        return;
    }
    switch (e.Code) {
    case 'i':
        mInvisibleWallsShown = !mInvisibleWallsShown;
        if (Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap())
            map->ShowInvisibleWalls(mInvisibleWallsShown);
        break;
    case 'm':
        SetMode(MODIFYING_MODE, false);
        break;
    case 'z':
        mForeground = !mForeground;
        break;
    case KEY_LEFT:
        mRotationSpeed = ROTATION_SPEED;
        break;
    case KEY_RIGHT:
        mRotationSpeed = -ROTATION_SPEED;
        break;
    case KeyCodes::UP:
        mScaleSpeed = SCALE_SPEED;
        break;
    case KeyCodes::DOWN:
        mScaleSpeed = -SCALE_SPEED;
        break;
    default:
        if (e.Code >= '1' && e.Code < '1' + MODE_COUNT)
            SetMode(e.Code - '1', false);
        break;
    }
}

void CEditor::KeyReleased(const Platform::KeyEvent& e)
{
    if (e.Code == KEY_LEFT || e.Code == KEY_RIGHT)
        mRotationSpeed = 0.f;
    else if (e.Code == KeyCodes::UP || e.Code == KeyCodes::DOWN)
        mScaleSpeed = 0.f;
}
