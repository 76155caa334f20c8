#include "Editor/CEditor.h"

#include "Console/CConsole.h"
#include "Editor/CDoodahResource.h"
#include "Editor/CPhysicalResource.h"
#include "Editor/CRegionResource.h"
#include "Editor/CTileResource.h"
#include "GUI/CGameScreens.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CWindow.h"
#include "GUI/Editor/CEditorResourceSet.h"
#include "GUI/Editor/CEditorScreens.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Map/PhysicalCategory.h"
#include "Map/CDoodahDescriptor.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CMapObjectDescriptor.h"
#include "Map/MapFiles.h"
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
#include "Utils/StringUtils.h"
#include "Platform/StepOrder.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cmath>
#include <cstdio>
#include <limits>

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
    mRegionEntryOwned = std::make_unique<CRegionResource>(CPrimitivesDrawer::GetSingleton()->GetClass("region"));
    mRegionEntry = mRegionEntryOwned.get();
    // What the editor points at must not outlive the scene it lies in.
    Map::CMapManager::GetSingleton()->mBeforeSceneCleared = MakeDelegate(this, &CEditor::ForgetCandidate);
    // A map saved while an object is carried is written with it where it lay.
    Map::CMapManager::GetSingleton()->mBeforeSave = MakeDelegate(this, &CEditor::EndCarryBeforeSave);
}

CEditor::~CEditor()
{
    fprintf(stderr, "CEditor::~CEditor()\n");
    // The map manager was made with the editor, if not before it, and stays.
    Map::CMapManager::GetSingleton()->mBeforeSceneCleared = {};
    Map::CMapManager::GetSingleton()->mBeforeSave = {};
    CMessageSystem::AgeWhileEditing(false);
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
        // Hidden entries are no art: the temporary files of a write under way or cut short among them.
        if (it->path().filename().string().rfind('.', 0) == 0) {
            it.disable_recursion_pending();
            continue;
        }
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
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    std::vector<std::pair<std::string, CPhysicalTemplate*>> templates;
    std::vector<std::string> files = ListFiles(TEMPLATES_DIR, ".xml");
    const std::vector<std::string> items = ListFiles(ITEMS_DIR, ".xml");
    files.insert(files.end(), items.begin(), items.end());
    for (const std::string& file : files) {
        CPhysicalTemplate* templ = resources->GetPhysicalTemplate(file);
        // The drop lists beside the items are no templates, and the registry passes over them without a word.
        if (!templ && file.rfind(ITEMS_DIR, 0) == 0)
            continue;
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
    CMessageSystem::AgeWhileEditing(true);
    if (mScreens)
        mScreens->SetControl(this);
    CCamera::GetSingleton()->SetViewArea(mWorkspace.Left * 100.f, mWorkspace.Top * 100.f, mWorkspace.Right * 100.f,
                                         mWorkspace.Bottom * 100.f);
}

void CEditor::Stop()
{
    EndCarry(true);
    mPendingLeave = nullptr;
    if (mScreens)
        mScreens->ShowLeaveQuestion(false);
    SetSelectedToErase(nullptr);
    SetSelected(nullptr);
    if (mPreview)
        mPreview->SetVisible(false);
    mActive = false;
    mLeftHeld = mRightHeld = false;
    IGameControl::Get().SetInputSuspended(false);
    CMessageSystem::AgeWhileEditing(false);
    CCamera::GetSingleton()->SetViewArea(0.f, 0.f, 100.f, 100.f);
}

void CEditor::RequestLeave()
{
    if (!mActive)
        return;
    if (AskBeforeLeaving([] { CLogic::GetSingleton()->ExitToMainMenu(); }))
        Leave();
}

bool CEditor::AskBeforeLeaving(std::function<void()> leave)
{
    if (!mActive || !Map::CMapManager::GetSingleton()->HasUnsavedMaps() || !mScreens)
        return true;
    // The question ends a carry as leaving would: the object lies where it lay, whichever the answer.
    EndCarry(true);
    mPendingLeave = std::move(leave);
    const std::wstring maps = UnsavedMapNames();
    mScreens->AskToLeave(maps);
    // Typed at the console, the line is answered under it.
    CConsole::GetSingleton()->Print(CLocalizator::GetSingleton()->GetTextf("EDITOR_ASKS_BEFORE_LEAVING", maps));
    return false;
}

std::wstring CEditor::UnsavedMapNames()
{
    const Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    std::vector<const Map::CMap*> unsaved;
    if (const Map::CMap* current = maps->GetCurrentMap(); current && current->HasUnsavedChanges())
        unsaved.push_back(current);
    for (const Map::CMap* visited : maps->GetVisitedMaps())
        if (visited->HasUnsavedChanges() && std::find(unsaved.begin(), unsaved.end(), visited) == unsaved.end())
            unsaved.push_back(visited);
    std::wstring names;
    for (const Map::CMap* map : unsaved) {
        // Named as "load-map" takes it: a map of data/maps by its bare name, one of the working directory by "./".
        names += (names.empty() ? L"" : L", ") + StringUtils::WidenBytes(Map::MapFiles::LoadWordOf(map->GetFilename()));
    }
    return names;
}

void CEditor::Leave()
{
    // Back to the main menu, or what the console line that asked does; either stops the editor (StopAndDiscard,
    // through the game flow).
    std::function<void()> leave = std::move(mPendingLeave);
    mPendingLeave = nullptr;
    if (!mActive)
        return;
    if (mScreens)
        mScreens->ShowLeaveQuestion(false);
    if (leave)
        leave();
    else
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

bool CEditor::EscapePressed()
{
    if (!mActive)
        return false;
    if (QuestionShown()) {
        Stay();
        return true;
    }
    // A menu shown over the editor from its console: Escape goes back through the menus, as it does in them
    // elsewhere, and at the last one back to the editor.
    if (MenuOver()) {
        Menus()->ShowPrevious();
        return true;
    }
    return false;
}

void CEditor::Stay()
{
    mPendingLeave = nullptr;
    if (mScreens)
        mScreens->ShowLeaveQuestion(false);
}

bool CEditor::QuestionShown() const
{
    return mScreens && mScreens->IsLeaveQuestionShown();
}

GUI::CMenuScreens* CEditor::Menus()
{
    CLogic* logic = CLogic::msSingleton;
    return logic ? logic->GetMenuScreens() : nullptr;
}

bool CEditor::MenuOver()
{
    const GUI::CMenuScreens* menus = Menus();
    return menus && !menus->GetScreenStack().empty();
}

bool CEditor::MenuShown()
{
    if (MenuOver())
        return true;
    const GUI::CMenuScreens* menus = Menus();
    const GUI::CWindow* loading = menus ? menus->GetScreenWindow(L"loading") : nullptr;
    return loading && loading->GetVisible();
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

void CEditor::LockMousePos()
{
    mLockedPos = GetMousePosInWorld();
    mLockedValid = true;
}

Vector2<float> CEditor::GetLockedMousePos()
{
    if (!mLockedValid)
        return GetMousePosInWorld();
    mLockedValid = false;
    return mLockedPos;
}

std::vector<Vector2<int>> CEditor::CellsAlong(Vector2<float> from, Vector2<float> to)
{
    // A walk over the grid from cell to cell, always into the cell whose border the stroke meets first.
    Vector2<int> cell(static_cast<int>(std::floor(from.x)), static_cast<int>(std::floor(from.y)));
    const Vector2<int> last(static_cast<int>(std::floor(to.x)), static_cast<int>(std::floor(to.y)));
    std::vector<Vector2<int>> cells{cell};
    const float dx = to.x - from.x, dy = to.y - from.y;
    const int stepX = dx > 0.f ? 1 : -1, stepY = dy > 0.f ? 1 : -1;
    constexpr float NEVER = std::numeric_limits<float>::infinity();
    const float deltaX = dx != 0.f ? 1.f / std::fabs(dx) : NEVER;
    const float deltaY = dy != 0.f ? 1.f / std::fabs(dy) : NEVER;
    float nextX = dx != 0.f ? (stepX > 0 ? cell.x + 1.f - from.x : from.x - cell.x) * deltaX : NEVER;
    float nextY = dy != 0.f ? (stepY > 0 ? cell.y + 1.f - from.y : from.y - cell.y) * deltaY : NEVER;
    const int steps = std::abs(last.x - cell.x) + std::abs(last.y - cell.y);
    for (int i = 0; i < steps; ++i) {
        if (cell.x != last.x && (nextX < nextY || cell.y == last.y)) {
            cell.x += stepX;
            nextX += deltaX;
        } else {
            cell.y += stepY;
            nextY += deltaY;
        }
        cells.push_back(cell);
    }
    return cells;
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
    if (mode != PLACEMENT_MODE)
        EndCarry(true);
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
    // Another entry chosen (or the carried one's own button) abandons the carry: never a lost object.
    PutBackCarried();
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
    // The map is being left: what is carried goes back into its descriptors, to be made with them on a return.
    EndCarry(false);
    SetSelectedToErase(nullptr);
    // The next scene's invisible walls are shown anew while I shows them.
    mWallsShownOn = nullptr;
    // The outlines of the regions going would otherwise stay on the next map while the console is open: shapes
    // age only while the editor runs.
    if (mActive)
        CPrimitivesDrawer::GetSingleton()->Clear();
}

bool CEditor::Shows(const CSceneNode* node) const
{
    const CPhysical* physical = node ? node->mPhysical : nullptr;
    if (!physical)
        return node != nullptr;
    if (dynamic_cast<const CDynamicRegion*>(physical))
        return true;
    if (IsInvisibleWall(physical))
        return mInvisibleWallsShown;
    return physical->GetDisplayable() != nullptr;
}

IEditorResource* CEditor::FindEntry(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    for (const auto& palette : mPalettes)
        for (size_t i = 0; palette && i < palette->GetCount(); ++i)
            if (palette->Get(i)->GetName() == name)
                return palette->Get(i);
    return nullptr;
}

IEditorResource* CEditor::EntryFor(const CSceneNode* node) const
{
    if (!node)
        return nullptr;
    if (const CPhysical* physical = node->mPhysical)
        return physical->mTemplate ? FindEntry(physical->mTemplate->mFileName) : nullptr;
    if (const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap())
        for (const Map::CDoodahDescriptor* doodah : map->mDoodahs)
            if (doodah->mId == node->mDoodahId)
                return FindEntry(doodah->mFile);
    return nullptr;
}

CSceneNode* CEditor::PickCandidate()
{
    CQuadTreeSceneManager* scene = Map::CMapManager::GetSingleton()->GetSceneManager();
    const Vector2<float> mouse = GetMousePosInWorld();
    switch (mMode) {
    case DOODAHS_ERASING_MODE:
        return scene->GetDisplayableAt(mouse);
    case PHYSICALS_ERASING_MODE:
        // What is not shown is not erased: a hidden invisible wall under a boulder's edge stays.
        return scene->GetPhysicalAt(mouse, ERASABLE_PHYSICALS, [this](const CSceneNode* node) { return Shows(node); });
    case REGIONS_ERASING_MODE:
        // Picks as the objects' erasing does, and a click there erases nothing.
        return scene->GetPhysicalAt(mouse, ERASABLE_PHYSICALS, [this](const CSceneNode* node) { return Shows(node); });
    case MODIFYING_MODE: {
        // Only what the editor shows and a palette entry can put back is picked up.
        std::vector<CPhysical*> near;
        scene->GetPhysicalsInRadius(mouse, MODIFY_RADIUS, ERASABLE_PHYSICALS, near);
        CSceneNode* pick = nullptr;
        for (CPhysical* physical : near)
            if (Shows(physical->GetSceneNode()) && EntryFor(physical->GetSceneNode()))
                pick = physical->GetSceneNode();
        if (pick)
            return pick;
        CSceneNode* doodah = scene->GetDisplayableAt(mouse);
        return EntryFor(doodah) ? doodah : nullptr;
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
        const bool inside = MouseInWorkspace() && !QuestionShown() && !MenuShown();
        if (mPreview)
            mPreview->SetVisible(inside && mSelected && mSelected != mRegionEntry);
        if (mSelected && inside)
            mSelected->UpdateDisplayable(mPreview, GetMousePosInWorld(), mRotation, mScale, mForeground);
    } else {
        // Under a menu the map is out of reach: nothing is highlighted for a click that cannot come.
        SetSelectedToErase(MenuShown() ? nullptr : PickCandidate());
    }
    KeepInvisibleWallsShown();
    if (mScreens) {
        mScreens->SetCovered(MenuOver());
        mScreens->Update();
    }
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
    // Nothing is taken that cannot be put back.
    IEditorResource* entry = EntryFor(mCandidate);
    if (!entry) {
        fprintf(stderr, "CEditor: no palette entry puts this back; it is left where it lies\n");
        return;
    }
    // How the candidate lay, before it goes.
    float rotation = 0.f;
    float scale = 1.f;
    bool foreground = false;
    const int objectId = mCandidate->mMapObjectId;
    Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    SCarried carried;
    carried.mEntry = entry;
    carried.mMap = map;
    if (CPhysical* physical = mCandidate->mPhysical) {
        rotation = static_cast<float>(physical->GetRotation());
        if (map)
            for (const Map::CMapObjectDescriptor* object : map->mMapObjects)
                if (object->mId == objectId) {
                    carried.mObjectId = objectId;
                    carried.mX = object->mX;
                    carried.mY = object->mY;
                    carried.mRotation = static_cast<float>(object->mRot);
                }
    } else if (map) {
        for (const Map::CDoodahDescriptor* doodah : map->mDoodahs)
            if (doodah->mId == mCandidate->mDoodahId) {
                rotation = doodah->mRot;
                scale = doodah->mScale;
                foreground = doodah->mLayer == Map::CMap::FOREGROUND;
                carried.mX = doodah->mX;
                carried.mY = doodah->mY;
                carried.mRotation = doodah->mRot;
                carried.mDoodahFile = doodah->mFile;
                carried.mDoodahAnim = doodah->mAnimName;
                carried.mDoodahScale = doodah->mScale;
                carried.mDoodahLayer = doodah->mLayer;
            }
    }
    EraseCandidate();
    // The same entry goes back to the cursor, turned and scaled as it was, to be placed again; a placed object
    // keeps its name and parameters (the map keeps it aside until then).
    SetSelected(entry);
    mRotation = rotation;
    mScale = std::clamp(scale, MIN_SCALE, MAX_SCALE);
    mForeground = foreground;
    // Only what lay on the map is carried: an object of no placed descriptor is simply gone, as by erasing.
    if (carried.mObjectId >= 0 || !carried.mDoodahFile.empty())
        mCarried = carried;
    SetMode(PLACEMENT_MODE, mBackToModify);
}

bool CEditor::PlaceSelected(Vector2<float> at)
{
    if (!mSelected)
        return false;
    Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    if (Carrying() && (mSelected != mCarried.mEntry || map != mCarried.mMap))
        mCarried = SCarried();
    if (Carrying() && mCarried.mObjectId >= 0) {
        if (!map || !map->Contains(at))
            return false;
        const auto* object = dynamic_cast<const CPhysicalResource*>(mSelected);
        const float rotation = object && object->IsInvisibleWall() ? 0.f : mRotation;
        const bool restored = map->RestoreMapObject(mCarried.mObjectId, at.x, at.y, rotation, true) != nullptr;
        // Put down, or its descriptor is gone: from now on the entry places anew.
        mCarried = SCarried();
        if (restored)
            return true;
    }
    const bool placed = mSelected->Place(at, mRotation, mScale, mForeground);
    // A carried decoration is down once placed anew.
    if (placed)
        mCarried = SCarried();
    return placed;
}

void CEditor::EndCarryBeforeSave()
{
    EndCarry(true);
}

void CEditor::EndCarry(bool spawn)
{
    if (!Carrying())
        return;
    PutBackCarried(spawn);
    // The entry stays chosen no longer: a click would place it again as a new, nameless copy.
    SetSelected(nullptr);
}

void CEditor::PutBackCarried(bool spawn)
{
    if (!Carrying())
        return;
    const SCarried carried = mCarried;
    mCarried = SCarried();
    Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    if (!map || map != carried.mMap) {
        fprintf(stderr, "warning: CEditor: the map of the object carried is no longer current; it stays there\n");
        return;
    }
    if (carried.mObjectId >= 0) {
        if (!map->RestoreMapObject(carried.mObjectId, carried.mX, carried.mY, carried.mRotation, spawn))
            fprintf(stderr, "warning: CEditor: the object carried is no longer kept by its map\n");
    } else if (Map::CDoodahDescriptor* doodah =
                   map->AddDoodah(carried.mDoodahFile, carried.mX, carried.mY, carried.mDoodahLayer, carried.mRotation,
                                  carried.mDoodahScale, false)) {
        doodah->mAnimName = carried.mDoodahAnim;
        if (spawn)
            doodah->Create();
    }
    // A wall put back while they are shown is shown too.
    if (spawn && mInvisibleWallsShown)
        mWallsShownOn = nullptr;
}

void CEditor::KeepInvisibleWallsShown()
{
    Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    if (!mInvisibleWallsShown || !map) {
        mWallsShownOn = nullptr;
        return;
    }
    if (mWallsShownOn == map)
        return;
    mWallsShownOn = map;
    map->ShowInvisibleWalls(true);
}

void CEditor::MousePressed(const Platform::MouseButtonEvent& e)
{
    if (!mActive)
        return;
    mMousePixel = Vector2<float>(static_cast<float>(e.X), static_cast<float>(e.Y));
    // A click on the question or on a menu over the editor is theirs alone.
    if (!MouseInWorkspace() || QuestionShown() || MenuShown())
        return;
    if (e.Button == LEFT_BUTTON) {
        if (mMode == PLACEMENT_MODE && mSelected) {
            mLeftHeld = true;
            const Vector2<float> at = GetLockedMousePos();
            // The region entry is never placed by a click.
            const bool placed = mSelected != mRegionEntry && PlaceSelected(at);
            mStrokeValid = true;
            mStrokeEnd = at;
            // A wall placed while they are shown is shown too.
            if (placed && mInvisibleWallsShown)
                mWallsShownOn = nullptr;
            if (mBackToModify)
                SetMode(MODIFYING_MODE, false);
        } else if (mMode != PLACEMENT_MODE && mMode != REGIONS_ERASING_MODE && mCandidate) {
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
    if (e.Button == LEFT_BUTTON) {
        mLeftHeld = false;
        mStrokeValid = false;
    } else if (e.Button == RIGHT_BUTTON)
        mRightHeld = false;
}

void CEditor::MouseMoved(const Platform::MouseMoveEvent& e)
{
    if (!mActive)
        return;
    mMousePixel = Vector2<float>(static_cast<float>(e.X), static_cast<float>(e.Y));
    // While the question is open the map takes no paint, even from a button held since before it opened. A drag
    // paints every cell between the last event's and this one's, however fast the mouse went; one that left the
    // workspace starts a new stroke where it comes back.
    if (MouseInWorkspace() && !QuestionShown() && !MenuShown() && mMode == PLACEMENT_MODE && mLeftHeld && mSelected &&
        mSelected->ContinuousPlacement()) {
        const Vector2<float> at = GetMousePosInWorld();
        const std::vector<Vector2<int>> cells = mStrokeValid ? CellsAlong(mStrokeEnd, at) : std::vector<Vector2<int>>{};
        if (!mStrokeValid)
            mSelected->Place(at, mRotation, mScale, mForeground);
        // The first cell was painted by the last event.
        for (size_t i = 1; i < cells.size(); ++i)
            mSelected->Place(Vector2<float>(cells[i].x + 0.5f, cells[i].y + 0.5f), mRotation, mScale, mForeground);
        mStrokeValid = true;
        mStrokeEnd = at;
    } else {
        mStrokeValid = false;
    }
    if (mRightHeld && !MenuShown()) {
        // The point grabbed stays under the pointer: the pointer's way is measured in tiles through the view, at
        // whatever size the window has and the zoom draws a tile.
        CCamera* camera = CCamera::GetSingleton();
        const Vector2<float> moved = camera->WindowToTiles(mMousePixel) - camera->WindowToTiles(mDragStart);
        camera->GoTo(mCameraStart - moved, 0.f);
    }
}

void CEditor::KeyPressed(const Platform::KeyEvent& e)
{
    // Keys typed into the console are the console's.
    if (!mActive || CConsole::GetSingleton()->GetVisible())
        return;
    if (QuestionShown()) {
        // Return takes the highlighted answer, the one that keeps the work.
        if (e.Code == KeyCodes::RETURN)
            Stay();
        return;
    }
    // The keys of a menu lying over the editor are the menu's.
    if (MenuShown())
        return;
    switch (e.Code) {
    case 'i':
        mInvisibleWallsShown = !mInvisibleWallsShown;
        mWallsShownOn = nullptr;
        if (Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap()) {
            map->ShowInvisibleWalls(mInvisibleWallsShown);
            mWallsShownOn = mInvisibleWallsShown ? map : nullptr;
        }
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
