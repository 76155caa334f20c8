#pragma once
// The world without the game: the world's managers (CWorld, made in SetUp and destroyed in TearDown), a map with
// its scene index, the effect engine, the AI schemes, stepped by hand in the loop's step order (EStepPriority) with no
// window, console, logic controller or game object. The fixture installs a loop without a window (CHeadlessLoop), so
// the managers that register themselves with the loop (drawables, animations, particles...) step in it too, at their
// places. A world test derives from it, makes what it needs and calls Step; TearDown checks that nothing of the game
// was made on the way, so a test of the world cannot lean on the game unseen. What the world prints for the player
// (through the engine's console output) is collected in place of the console's, and still echoed to standard error.

#include "Logic/CPhysicalManager.h"
#include "Map/CMapManager.h"
#include "Platform/CHeadlessLoop.h"
#include "Platform/IConsoleOutput.h"
#include "Utils/Vector2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class WorldFixture : public testing::Test
{
protected:
    static constexpr float STEP = 0.025f;

    void SetUp() override;
    void TearDown() override;

    // Opens the map at once, as a switch does at the end of a step; false when it does not load.
    bool LoadMap(const std::string& path);
    // Runs logic steps of STEP seconds: the story's managers, the physicals (moving, thinking, their effects
    // ticking, then the collision pass), the registry's deletions, the map's scene index (where what was made
    // since the last step is filed, and so found by the next collision pass), the AI schemes, and the engine's
    // listeners that registered.
    void Step(int steps = 1);

    template <typename T> T* Make(const std::wstring& id, int category, Vector2<float> at, float radius = 0.4f)
    {
        T* physical = mPhysicals->Create<T>(id);
        physical->SetCategory(category);
        physical->SetBoundingCircle(radius);
        physical->SetPosition(at, true);
        return physical;
    }
    // Whether the physical is still in the world.
    bool Alive(const CPhysical* physical) const;
    // What the world printed since the test began or since ClearPrinted, joined whole: the console splits and wraps
    // lines where they happen to fall, so line breaks are left out.
    std::string Printed() const;
    void ClearPrinted() { mPrinted.mTexts.clear(); }

    CPhysicalManager* mPhysicals = nullptr;
    Map::CMapManager* mMaps = nullptr;

private:
    struct SPhysicalsStep : IFrameListener
    {
        void FrameStarted(float dt) override;
    };
    struct SAIStep : IFrameListener
    {
        void FrameStarted(float dt) override;
    };

    // The engine's console output while the test runs.
    struct SPrinted : IConsoleOutput
    {
        void Print(const std::wstring& text) override;
        void Show(const std::wstring& text) override { Print(text); }
        bool GetVisible() const override { return false; }
        std::vector<std::wstring> mTexts;
    };

    SPhysicalsStep mPhysicalsStep;
    SAIStep mAIStep;
    SPrinted mPrinted;
    IConsoleOutput* mGameConsole = nullptr;
    CHeadlessLoop mLoop;
};
