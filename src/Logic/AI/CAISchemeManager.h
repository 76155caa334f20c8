#pragma once
// The AI schemes by name: one of the world's managers (CWorld). On the first request for a scheme (by the first
// enemy its template makes, a boss fight or a console command) it creates one instance of each of the game's ten
// schemes, lets composite schemes fetch their parts and joins the loop, to give every scheme one Update per logic
// step as a frame listener. Made empty with the world, it steps nothing from the main menu on: the schemes start
// stepping with the first enemy, and the flow fields the "quickchaser" scheme makes join the loop just before
// the manager, as they step before it. The manager owns the schemes; the name map that "set-ai-scheme" and the
// enemy templates search only refers to them. When the world goes, the manager and the flow fields leave the
// loop.
//
// The world layer cannot reach the game object: the manager and the shared flow fields join the main loop and leave
// it through the game's host (World::IGameHost). A world without the game (unit tests) joins nothing, and its tests
// step the schemes themselves.

#include "Logic/AI/CAIScheme.h"
#include "Logic/CWorld.h"
#include "Platform/IFrameListener.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CAISchemeManager : public IFrameListener
{
public:
    // The world's AI schemes (CWorld::AISchemes).
    static CAISchemeManager* GetSingleton() { return &CWorld::Get().AISchemes(); }

    // Joins the main loop at the AI's step, through the game's host.
    static void HookFrameListener(IFrameListener* listener);
    // Leaves the main loop through the game's host.
    static void UnhookFrameListener(IFrameListener* listener);

    CAISchemeManager() = default;
    ~CAISchemeManager() override;
    CAISchemeManager(const CAISchemeManager&) = delete;
    CAISchemeManager& operator=(const CAISchemeManager&) = delete;

    // Creates the schemes (and so the flow fields) and joins the loop, once; every request for a scheme does it
    // first. Tests and benchmarks that use the flow fields before any scheme call it themselves.
    void MakeSchemes();

    // Two registrations of one name are a broken invariant.
    void RegisterScheme(const std::wstring& name, CAIScheme* scheme);
    // Takes the name off the map; the scheme itself stays (the manager owns it, and controllers may still run it), but
    // no lookup finds it and it gets no Update. Nothing outside the code names a scheme to take off, so a name that is
    // not registered is a broken invariant.
    void UnregisterScheme(const std::wstring& name);
    // Null when no scheme has that name; never inserts.
    CAIScheme* GetScheme(const std::wstring& name);
    std::size_t GetSchemeCount();

    // Switches the debug lines of the "boid-chaser" scheme.
    void SetBoidDebug(bool on);

    void FrameStarted(float dt) override;
    bool FramesDuringPause(EPauseVariant variant) override { return variant == PV_INPUT_SUSPENDED; }

private:
    bool mMade = false;
    std::map<std::wstring, CAIScheme*> mSchemes;
    std::vector<std::unique_ptr<CAIScheme>> mOwned;
};
