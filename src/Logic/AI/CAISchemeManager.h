#pragma once
// The AI schemes by name: a singleton created on first use (by the first enemy its template makes, or a console
// command) that creates one instance of each of the game's ten schemes, lets composite schemes fetch their parts
// and gives every scheme one Update per logic step as a frame listener. The manager owns the schemes (they go
// with it at shutdown); the name map that "set-ai-scheme" and the enemy templates search only refers to them.
//
// The world layer cannot reach the game object: whoever owns the main loop sets msAddFrameListener, through
// which the manager and the shared flow fields join it. Without it (unit tests) nothing is hooked and tests step
// the schemes themselves.

#include "Logic/AI/CAIScheme.h"
#include "Platform/IFrameListener.h"
#include "Utils/CSingleton.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CAISchemeManager : public CSingleton<CAISchemeManager>, public IFrameListener
{
public:
    using AddFrameListenerHook = void (*)(IFrameListener*);
    static AddFrameListenerHook msAddFrameListener;
    // Joins the main loop through the hook, when one is set.
    static void HookFrameListener(IFrameListener* listener);

    CAISchemeManager();
    ~CAISchemeManager() override;

    // Two registrations of one name are a broken invariant.
    void RegisterScheme(const std::wstring& name, CAIScheme* scheme);
    void UnregisterScheme(const std::wstring& name);
    // Null when no scheme has that name; never inserts.
    CAIScheme* GetScheme(const std::wstring& name) const;
    std::size_t GetSchemeCount() const { return mSchemes.size(); }

    // Switches the debug lines of the "boid-chaser" scheme.
    void SetBoidDebug(bool on);

    void FrameStarted(float dt) override;
    bool FramesDuringPause(EPauseVariant variant) override { return variant == PV_INPUT_SUSPENDED; }

private:
    std::map<std::wstring, CAIScheme*> mSchemes;
    std::vector<std::unique_ptr<CAIScheme>> mOwned;
};
