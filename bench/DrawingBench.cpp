// Drawing speed of busy scenes through the drawable manager, into a real 1024 x 768 window (run under Xvfb:
// llvmpipe renders on the CPU, so the figures are a floor). One iteration is one whole frame: clear, every layer,
// display. The map scene (192 tiles and 200 animated 64-pixel sprites) is also drawn by a plain SFML loop that
// batches it into one vertex array per texture, in the same run, frame for frame: the ceiling the manager is
// measured against. Each benchmark makes its own drawables and warms up first, so none depends on another.

#include "CGame.h"
#include "CGameOptions.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Platform/Platform.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/CSingletonCleaner.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/OpenGL.hpp>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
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
    if (window) {
        // Another benchmark of the program may have taken the game's window.
        CGame::GetSingleton()->SetRenderWindow(window);
        window->setActive(true);
        return window;
    }
    new CSingletonCleaner;
    Platform::TuneAllocator(); // as the game does at start
    CGame::dontLoadWindowHack = true;
    CGame* game = CGame::GetSingleton();
    FILE* quiet = freopen("/dev/null", "w", stderr);
    (void)quiet;
    CGameOptions::GetSingleton()->SetScreenSize(WIDTH, HEIGHT);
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
    CRandomGenerator scatter(7);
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
        d->SetPosition(static_cast<float>(scatter.Below(1600)) / 100.f,
                       static_cast<float>(scatter.Below(1200)) / 100.f);
        d->SetRotation(static_cast<float>(scatter.Below(360)));
        d->SetScale(0.5f + static_cast<float>(scatter.Below(100)) / 100.f);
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

constexpr int TILE_LAYER = 90;
constexpr int SPRITE_LAYER = 50;
constexpr int WARM_UP_FRAMES = 30;

// The plain program: every quad of the scene, sorted into one vertex array per texture, drawn with no game code.
void DrawPlain(sf::RenderWindow* window, const std::vector<CDisplayable*>& scene,
               std::map<const sf::Texture*, std::vector<sf::Vertex>>& arrays)
{
    for (auto& [texture, vertices] : arrays)
        vertices.clear();
    sf::Vertex quad[4];
    for (CDisplayable* d : scene) {
        d->GetSFSprite()->GetWorldQuad(quad, sf::Vector2f());
        std::vector<sf::Vertex>& vertices = arrays[d->GetSFSprite()->getTexture()];
        for (int i : {0, 1, 2, 1, 2, 3})
            vertices.push_back(quad[i]);
    }
    window->clear();
    for (auto& [texture, vertices] : arrays) {
        sf::RenderStates states(sf::BlendAlpha);
        states.texture = texture;
        window->draw(vertices.data(), vertices.size(), sf::Triangles, states);
    }
    glFinish();
    window->display();
}

void DrawGame(sf::RenderWindow* window)
{
    CAnimationManager::GetSingleton()->FrameStarted(CGame::STEP);
    window->clear();
    CDrawableManager::GetSingleton()->DrawFrame(nullptr);
    glFinish();
    window->display();
}

// 192 tiles (16 x 12 tiles of 64 pixels, from the game's pictures) under 200 animated sprites, each frame drawn
// once through the drawable manager and once by the plain program, timed apart.
void BM_MapSceneManagerAgainstPlainSfml(benchmark::State& state)
{
    sf::RenderWindow* window = Setup();
    CDrawableManager* manager = CDrawableManager::GetSingleton();
    const char* tiles[] = {"data/effects/blood/blood1.png",       "data/effects/blood/blood2.png",
                           "data/effects/magic/magiccircle1.png", "data/effects/magic/magiccircle2.png",
                           "data/effects/firecircle.png",         "data/effects/frost-wave.png"};
    std::vector<CDisplayable*> scene;
    CRandomGenerator scatter(11);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            CDisplayable* d = manager->CreateDisplayable(TILE_LAYER);
            d->SetStaticImage(tiles[(x * 7 + y * 3) % 6]);
            d->SetPosition(x + 0.5f, y + 0.5f);
            scene.push_back(d);
        }
    for (int i = 0; i < 200; ++i) {
        CDisplayable* d = manager->CreateDisplayable(SPRITE_LAYER);
        d->SetAnimation("core/anim/effects/test-explosions/" + std::to_string(1 + i % 16));
        d->SetPosition(static_cast<float>(scatter.Below(1600)) / 100.f,
                       static_cast<float>(scatter.Below(1200)) / 100.f);
        scene.push_back(d);
    }
    std::map<const sf::Texture*, std::vector<sf::Vertex>> arrays;
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        DrawGame(window);
        DrawPlain(window, scene, arrays);
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration game{}, plain{};
    const size_t callsBefore = manager->GetBatch().GetDrawCalls();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        DrawGame(window);
        const Clock::time_point middle = Clock::now();
        DrawPlain(window, scene, arrays);
        game += middle - start;
        plain += Clock::now() - middle;
    }
    const double frames = static_cast<double>(state.iterations());
    const double gameFps = frames / std::chrono::duration<double>(game).count();
    const double plainFps = frames / std::chrono::duration<double>(plain).count();
    state.counters["game_fps"] = gameFps;
    state.counters["plain_fps"] = plainFps;
    state.counters["ratio"] = gameFps / plainFps;
    state.counters["game_calls"] = static_cast<double>(manager->GetBatch().GetDrawCalls() - callsBefore) / frames;
    state.counters["plain_calls"] = static_cast<double>(arrays.size());
    for (CDisplayable* d : scene)
        manager->DestroyDrawable(d);
}
BENCHMARK(BM_MapSceneManagerAgainstPlainSfml)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
