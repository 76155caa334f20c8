#pragma once
// The in-game map editor: on the current map the developer paints tiles, places decorations and objects of every
// template kind, erases them, turns and scales what is placed, drags the view and shows the walls that have no
// picture, with the mouse and a few keys; maps are loaded, made and saved with the console ("load-map",
// "save-empty-map", "save-map"; "editor-help" lists them). Trigger regions come with the maps' files: the editor
// outlines them but neither places nor erases them ("delete-region" does).
//
// A singleton the composition root builds and hands to the logic controller as its map editor (Logic/IMapEditor.h):
// the main menu's editor button starts it there (CLogic::StartEditor), handing it the side window. It listens to
// frames, keys and the mouse for the rest of the run but does nothing while inactive. It builds its three palettes
// once, from the pictures and templates under data/, sorted by name, and owns them; the side window
// (GUI::CEditorScreens) shows them and keeps its mode list in step with the editor. The side window's button (like
// the console's "exit-to-main-menu", "start-new-game" and "quit") leaves for the main menu, asking first when a
// map has changes that were not saved, naming those maps; leaving drops those changes, so the next game reads the
// map's file again. The question keeps the work unless "leave" is chosen: Return and Escape both answer "stay".
// Every other way out asks the same question first: a menu shown over the editor from its console (its buttons that
// start or load a game, or quit), and a console line or a script that would start play over the editor. While a
// menu lies over the editor, no click or key reaches the map and Escape steps back through the menus to the
// editor; otherwise Escape opens and closes the console.
//
// Modify mode picks an object, an item or a decoration up: it leaves the map and its palette entry comes back under
// the cursor, turned and scaled as it lay, to be placed again; a placed object keeps its name and parameters. What
// no palette entry can put back is not picked up, and the erasing modes touch only what the editor shows (the
// invisible walls only while I shows them): a click removes what is highlighted, nothing else.
//
// Keys: I shows the invisible walls, M modify mode (the side window's list chooses the others), Z puts decorations
// in front, Left and Right turn, Up and Down scale. Left button: place, paint or erase (a drag paints every cell it
// crosses); right button: drag the view.

#include "GUI/Editor/IEditorControl.h"
#include "Logic/IMapEditor.h"
#include "Platform/EPauseVariant.h"
#include "Platform/IFrameListener.h"
#include "Platform/IKeyListener.h"
#include "Platform/IMouseListener.h"
#include "Utils/CSingleton.h"
#include "Utils/DataFiles.h"
#include "Utils/Memory/CSafePtr.h"
#include "Utils/Rect.h"
#include "Utils/Vector2.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDisplayable;
class CEditorResourceSet;
class CPhysical;
class CSceneNode;
class IEditorResource;

namespace GUI {
class CEditorScreens;
class CMenuScreens;
} // namespace GUI

class CEditor : public CSingleton<CEditor>,
                public IFrameListener,
                public IMouseListener,
                public IKeyListener,
                public GUI::IEditorControl,
                public IMapEditor
{
public:
    enum editorMode
    {
        PLACEMENT_MODE = 0,
        DOODAHS_ERASING_MODE = 1,
        PHYSICALS_ERASING_MODE = 2,
        REGIONS_ERASING_MODE = 3,
        MODIFYING_MODE = 4,
    };
    static constexpr float MIN_SCALE = 0.1f;
    static constexpr float MAX_SCALE = 10.f;
    // Degrees and scale per second while a key is held.
    static constexpr float ROTATION_SPEED = 90.f;
    static constexpr float SCALE_SPEED = 0.5f;
    // How near the cursor an object is picked in modify mode, in tiles.
    static constexpr float MODIFY_RADIUS = 0.02f;
    static constexpr int ALL_CATEGORIES = 8191;
    static constexpr const char* INVISIBLE_WALL = "invisible-wall";
    // Where the palettes come from.
    static constexpr const char* TILES_DIR = "data/maps/themes";
    static constexpr const char* DOODAHS_DIR = "data/maps/doodahs";
    static constexpr const char* TEMPLATES_DIR = DataFiles::PHYSICALS_FOLDER;
    // The items placed on maps (the tutorial's satchel, the draughts) have their templates here.
    static constexpr const char* ITEMS_DIR = "data/items";

    CEditor();
    ~CEditor() override;

    // What the "--editor" switch does: the options and the game flow are made at once, and the main menu offers
    // the editor.
    static void EnableFromCommandLine();

    // Builds the palettes on the first start, then activates the editor: input suspended, the view kept inside
    // the workspace, the side window handed the editor.
    void Init();
    // Deactivates the editor and gives the game back its input and its whole window.
    void Stop();
    // Stops the editor and drops the maps whose changes were not saved, so that the next use reads their files:
    // what leaving does, by the editor's own ways or by a console line ("exit-to-main-menu", "start-new-game").
    void StopAndDiscard();
    bool IsActive() const { return mActive; }

    // --- What the side window asks (GUI::IEditorControl) ---
    int GetMode() const override { return mMode; }
    void SetMode(int mode, bool backToModify) override;
    CEditorResourceSet* GetPalette(int page) override;
    void SetSelected(IEditorResource* entry) override;
    void SetEditorWorkspace(float left, float top, float right, float bottom) override;
    bool HasMap() const override;
    void RequestLeave() override;
    void Leave() override;

    // --- What the logic controller asks (IMapEditor) ---
    // Init on the side window.
    void StartEditing(GUI::CEditorScreens* screens) override;
    // Escape with the console closed: answers the open question with "stay", or goes back one menu of those shown
    // over the editor; false when there is neither, and the key opens the console.
    bool EscapePressed() override;
    void StopEditing() override { StopAndDiscard(); }
    // True when leaving loses nothing (no map has unsaved changes); otherwise shows the question, which runs leave
    // on "leave", and answers false.
    bool AskBeforeLeaving(std::function<void()> leave) override;
    void SetSelectedToErase(CSceneNode* node);
    void SetEditorScreens(GUI::CEditorScreens* screens) { mScreens = screens; }

    Vector2<float> GetMousePosInWorld() const;
    bool MouseInWorkspace() const;
    // Keeps the mouse position in tiles for the next GetLockedMousePos.
    void LockMousePos();
    // The kept position, once (the mark is cleared); without one, the live position.
    Vector2<float> GetLockedMousePos();

    IEditorResource* GetSelected() const override { return mSelected; }
    IEditorResource* GetRegionEntry() const { return mRegionEntry; }
    // What a click in an erasing mode or modify mode takes now (highlighted); null when nothing.
    CSceneNode* GetCandidate() const { return mCandidate; }
    float GetRotation() const { return mRotation; }
    float GetScale() const { return mScale; }
    const Rect<float>& GetWorkspace() const { return mWorkspace; }

    // The files of a palette: every file under the directory (and its sub-directories) with the extension,
    // sorted by name, so that every machine lists them alike.
    static std::vector<std::string> ListFiles(const std::string& directory, const std::string& extension);
    // The cells a straight stroke from one point to another crosses (in tiles), from the first point's cell to the
    // last one's, each once: what a drag paints between two mouse events however fast it goes.
    static std::vector<Vector2<int>> CellsAlong(Vector2<float> from, Vector2<float> to);
    // The palette entry known by the name (a template's or a picture's file); null when no palette has it.
    IEditorResource* FindEntry(const std::string& name) const;
    // The id of the placed object the last pick-up carries, until it is put down or put back; -1.
    int GetCarriedObjectId() const { return mCarried.mObjectId; }

    void FrameStarted(float dt) override;
    bool FramesDuringPause(EPauseVariant) override { return true; }
    void MousePressed(const Platform::MouseButtonEvent& e) override;
    void MouseReleased(const Platform::MouseButtonEvent& e) override;
    void MouseMoved(const Platform::MouseMoveEvent& e) override;
    void KeyPressed(const Platform::KeyEvent& e) override;
    void KeyReleased(const Platform::KeyEvent& e) override;

private:
    void BuildPalettes();
    void LoadTiles();
    void LoadDoodahs();
    void LoadPhysicals();
    void EraseCandidate();
    // Modify mode's click: erases the candidate and puts its palette entry back under the cursor as it lay.
    void PickUpCandidate();
    // The physical or decoration the mode picks under the cursor.
    CSceneNode* PickCandidate();
    // Forgets the erase candidate without touching it (its scene is going).
    void ForgetCandidate();
    bool QuestionShown() const;
    // The menu screens of the game flow; null while there is none (a test without it).
    static GUI::CMenuScreens* Menus();
    // Whether a menu shown from the editor's console lies over the editor.
    static bool MenuOver();
    // Whether a menu screen (one shown over the editor, or the loading window) lies over the map: it takes the clicks
    // and keys, and the map none.
    static bool MenuShown();
    // The files of the maps whose changes were not saved, as "load-map" names them, joined for the question.
    static std::wstring UnsavedMapNames();
    // The question's "stay": nothing is left, and nothing happens.
    void Stay();
    // Whether the editor shows the physical's node, so that a mode may pick it: regions by their outline, the
    // invisible walls only while shown, everything else by its picture.
    bool Shows(const CSceneNode* node) const;
    // The palette entry that puts the node back (its template's or its decoration's); null when none does.
    IEditorResource* EntryFor(const CSceneNode* node) const;
    // Places the selection at a point, the object carried by the last pick-up as it was; whether anything was put.
    bool PlaceSelected(Vector2<float> at);
    // The invisible walls follow the I key on a map loaded or added to since it was pressed.
    void KeepInvisibleWallsShown();
    // Puts what the last pick-up carries back where it lay, made again when spawn is set; nothing when nothing is
    // carried.
    void PutBackCarried(bool spawn = true);
    bool Carrying() const { return mCarried.mEntry != nullptr; }
    // Ends a carry other than by putting it down: what every way does (a save, another map, another mode, the
    // leave question, leaving). The object goes back where it lay, made again when spawn is set (its map's scene
    // stays), and nothing stays chosen under the cursor that a click would place again as a new, nameless copy.
    // Nothing when nothing is carried.
    void EndCarry(bool spawn);
    // A save ends a carry, so that the file holds the object where it lay.
    void EndCarryBeforeSave();

    bool mActive = false;
    editorMode mMode = PLACEMENT_MODE;
    bool mLeftHeld = false;
    bool mRightHeld = false;
    Vector2<float> mDragStart;
    Vector2<float> mCameraStart;
    Vector2<float> mMousePixel;
    std::unique_ptr<CEditorResourceSet> mPalettes[PAGE_COUNT];
    bool mPalettesBuilt = false;
    // No palette lists it, and a click never places it: regions come with the maps' files.
    std::unique_ptr<IEditorResource> mRegionEntryOwned;
    IEditorResource* mRegionEntry = nullptr;
    IEditorResource* mSelected = nullptr;
    CSceneNode* mCandidate = nullptr;
    // The candidate's physical, when it is one: a physical destroyed elsewhere takes its entry along.
    Memory::CSafePtr<CPhysical> mCandidatePhysical;
    // The drawable manager's; shows the selection under the cursor.
    CDisplayable* mPreview = nullptr;
    float mRotation = 0.f;
    float mRotationSpeed = 0.f;
    float mScale = 1.f;
    float mScaleSpeed = 0.f;
    bool mForeground = false;
    bool mInvisibleWallsShown = false;
    bool mBackToModify = false;
    bool mLockedValid = false;
    Vector2<float> mLockedPos;
    // Where the last paint stroke of a drag ended, in tiles, while it is valid (the button held in the workspace).
    bool mStrokeValid = false;
    Vector2<float> mStrokeEnd;
    // What the last pick-up carries until it is put down, and where it lay: a placed object of the map (its id,
    // kept aside by the map) or a decoration (its file, layer, scale and animation). A carry abandoned in any way
    // (another entry chosen, or EndCarry) puts it back where it lay.
    struct SCarried
    {
        const IEditorResource* mEntry = nullptr;
        const void* mMap = nullptr;
        int mObjectId = -1;
        float mX = 0.f;
        float mY = 0.f;
        float mRotation = 0.f;
        // A decoration's: it is made anew where it lay.
        std::string mDoodahFile;
        std::string mDoodahAnim;
        float mDoodahScale = 1.f;
        int mDoodahLayer = 0;
    };
    SCarried mCarried;
    // The map the invisible walls were last shown on.
    const void* mWallsShownOn = nullptr;
    // What the question's "leave" does: back to the main menu, or the console line that asked.
    std::function<void()> mPendingLeave;
    // Fractions of the window: left, top, right, bottom.
    Rect<float> mWorkspace{0.f, 0.f, 1.f, 1.f};
    GUI::CEditorScreens* mScreens = nullptr;
};
