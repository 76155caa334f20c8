// Drawing speed of a busy scene: 2,000 world displayables spread over 10 z-layers, a third of them playing frame
// animations, drawn through the camera into a real window (run under Xvfb: llvmpipe renders on the CPU, so the
// figures are a floor). One iteration is one whole frame: clear, every layer, display.

#include "CGame.h"
#include "CGameOptions.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Utils/CSingletonCleaner.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr unsigned WIDTH = 1024;
constexpr unsigned HEIGHT = 768;
constexpr int LAYERS = 10;
constexpr int FIRST_LAYER = 40;

sf::RenderWindow* Setup()
{
    static sf::RenderWindow* window = nullptr;
    if (window)
        return window;
    new CSingletonCleaner;
    CGame::dontLoadWindowHack = true;
    CGame* game = CGame::GetSingleton();
    FILE* quiet = freopen("/dev/null", "w", stderr);
    (void)quiet;
    CGameOptions::GetSingleton()->mWidth = WIDTH;
    CGameOptions::GetSingleton()->mHeight = HEIGHT;
    window = new sf::RenderWindow(sf::VideoMode(WIDTH, HEIGHT), "bench", sf::Style::None);
    window->setVerticalSyncEnabled(false);
    game->SetRenderWindow(window);
    CCamera::GetSingleton()->SetZoom(1.f);
    return window;
}

void BM_DrawFrameOf2000Displayables(benchmark::State& state)
{
    sf::RenderWindow* window = Setup();
    const int count = static_cast<int>(state.range(0));
    CDrawableManager* manager = CDrawableManager::GetSingleton();
    std::vector<CDisplayable*> displayables;
    srand(7);
    const char* sheets[] = {"data/effects/anims/explosion-fire-1.png", "data/effects/anims/explosion-green-2.png",
                            "data/effects/anims/explosion-blue-3.png", "data/effects/anims/meditation.png"};
    for (int i = 0; i < count; ++i) {
        CDisplayable* d = manager->CreateDisplayable(FIRST_LAYER + i % LAYERS);
        if (i % 3 == 0) {
            d->SetAnimation("core/anim/effects/test-explosions/" + std::to_string(1 + i % 16));
        } else {
            d->SetStaticImage(sheets[i % 4]);
            d->SetSubRect(64 * (i % 8), 0, 64 * (i % 8) + 64, 64);
        }
        d->SetPosition(static_cast<float>(rand() % 1600) / 100.f, static_cast<float>(rand() % 1200) / 100.f);
        d->SetRotation(static_cast<float>(rand() % 360));
        d->SetScale(0.5f + static_cast<float>(rand() % 100) / 100.f);
        displayables.push_back(d);
    }
    for (auto _ : state) {
        CAnimationManager::GetSingleton()->FrameStarted(CGame::STEP);
        window->clear();
        manager->DrawFrame(nullptr);
        window->display();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    for (CDisplayable* d : displayables)
        manager->DestroyDrawable(d);
}
BENCHMARK(BM_DrawFrameOf2000Displayables)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bookkeeping alone: registering and unregistering drawables in the layers, no drawing.
void BM_RegisterAndUnregister(benchmark::State& state)
{
    Setup();
    CDrawableManager* manager = CDrawableManager::GetSingleton();
    std::vector<CDisplayable*> displayables;
    for (int i = 0; i < 2000; ++i)
        displayables.push_back(manager->CreateDisplayable(FIRST_LAYER + i % LAYERS));
    int i = 0;
    for (auto _ : state) {
        CDisplayable* d = displayables[i++ % displayables.size()];
        manager->RegisterDrawable(d, FIRST_LAYER + (i * 7) % LAYERS);
    }
    for (CDisplayable* d : displayables)
        manager->DestroyDrawable(d);
}
BENCHMARK(BM_RegisterAndUnregister);

} // namespace
