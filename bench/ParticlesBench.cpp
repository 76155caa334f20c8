// Speed of the particles in a busy scene: 50 systems of 500 living particles each, stepped once per game step and
// drawn once per frame, each system as one vertex array; and the same scene in the game's own loop (a step, the
// drawable manager's frame, display). For comparison, the same particles drawn with one sprite draw call each.
// Each benchmark takes the window and shows the particles only while it runs, so the drawing benchmarks in the
// same program neither see them nor change these figures. Drawing needs a display: run under xvfb-run.

#include "Repository.h"

#include "CGame.h"
#include "Platform/Platform.h"
#include "Rendering/Particles/CParticle.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CParticleSystem.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Rendering/Particles/Emitters/CEmiter.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/StringUtils.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/OpenGL.hpp>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int SYSTEMS = 50;
constexpr unsigned PARTICLES = 500;
constexpr float STEP = 0.025f;

sf::RenderWindow* gWindow = nullptr;

// The game's data lies beside this file's folder.
void GoToRepository()
{
    Repository::Enter(__FILE__);
}

// 50 systems, all 500 slots in use and alive for far longer than any run, spread over the 800 x 600 view.
void Setup()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    GoToRepository();
    new CSingletonCleaner;
    Platform::TuneAllocator(); // as the game does at start
    CGame::dontLoadWindowHack = true;
    CGame* game = CGame::GetSingleton();
    gWindow = new sf::RenderWindow(sf::VideoMode(800, 600), "particles");
    gWindow->setView(sf::View(sf::FloatRect(0.f, 0.f, 800.f, 600.f)));
    game->SetRenderWindow(gWindow);
    part::renderer::CSpriteRenderer::GetSingleton()->LoadConfiguration("data/effects/particles/renderer.xml");

    // Long-lived particles filling 500 slots at about twenty a step, spread over 1.5 tiles around each emitter.
    const char* file = "/tmp/brannoc-particles-bench.xml";
    FILE* out = fopen(file, "w");
    if (!out)
        return;
    fputs("<root type=\"particles\">\n"
          "  <emiter name=\"dense\">\n"
          "    <speed value=\"0.000000000000001\"/>\n"
          "    <life min=\"1\" max=\"1\"/>\n"
          "    <textures start=\"0\" end=\"12\"/>\n"
          "    <rotation min=\"0\" max=\"360\"/>\n"
          "    <size min=\"0.5\" max=\"1\"/>\n"
          "    <circle ang-min=\"0\" ang-max=\"6.283\" radius-min=\"0\" radius-max=\"1.5\"/>\n"
          "    <mods>\n"
          "      <life min=\"0.0001\" max=\"0.0001\"/>\n"
          "      <rotation min=\"-90\" max=\"90\"/>\n"
          "      <force x-min=\"-5\" x-max=\"5\" y-min=\"-5\" y-max=\"5\"/>\n"
          "    </mods>\n"
          "  </emiter>\n"
          "  <affector type=\"incremental\" name=\"drift\">\n"
          "    <gravity x=\"0\" y=\"1\"/>\n"
          "  </affector>\n"
          "  <particlesystem name=\"dense\" affector=\"drift\" emiter=\"dense\" count=\"500\" blendmode=\"add\"/>\n"
          "</root>\n",
          out);
    fclose(out);

    part::CParticleManager* manager = part::CParticleManager::GetSingleton();
    manager->LoadConfiguration(file);
    remove(file);
    for (int i = 0; i < SYSTEMS; ++i) {
        manager->QuickAddParticleSystem(StringUtils::GetStringHash("dense"), 1e9f);
        static_cast<part::emiter::CEmiter*>(manager->GetLastSystem()->GetEmiter())
            ->SetPosition(Vector2<float>(1.5f + (i % 10) * 1.1f, 1.5f + (i / 10) * 1.6f));
    }
    for (int step = 0; step < 100; ++step)
        manager->Update(STEP);
    FILE* quiet = freopen("/dev/null", "w", stderr);
    (void)quiet;
}

// The particles shown in the benchmark's own window for one benchmark's run, hidden again after it.
class CParticleScene
{
public:
    CParticleScene()
    {
        Setup();
        CGame::GetSingleton()->SetRenderWindow(gWindow);
        gWindow->setActive(true);
        part::CParticleManager::GetSingleton()->SetVisible(true);
    }
    ~CParticleScene() { part::CParticleManager::GetSingleton()->SetVisible(false); }
};

// CPU time in milliseconds of the given clock: the process's (this thread and the rasteriser's threads) or this
// thread's alone.
double CpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void CountAlive(benchmark::State& state)
{
    unsigned alive = 0;
    for (part::CParticleSystem* system : part::CParticleManager::GetSingleton()->GetSystems())
        for (unsigned i = 0; i < system->TotalParticles(); ++i)
            alive += system->GetParticles()[i].mLife > 0.f ? 1 : 0;
    state.counters["particles"] = alive;
}

} // namespace

static void BM_Particles50x500Update(benchmark::State& state)
{
    CParticleScene scene;
    part::CParticleManager* manager = part::CParticleManager::GetSingleton();
    for (auto _ : state)
        manager->Update(STEP);
    CountAlive(state);
}
BENCHMARK(BM_Particles50x500Update)->Unit(benchmark::kMicrosecond);

static void BM_Particles50x500Draw(benchmark::State& state)
{
    CParticleScene scene;
    part::CParticleManager* manager = part::CParticleManager::GetSingleton();
    for (auto _ : state) {
        gWindow->clear();
        manager->Draw(gWindow);
        glFinish();
    }
    CountAlive(state);
}
BENCHMARK(BM_Particles50x500Draw)->Unit(benchmark::kMicrosecond);

static void BM_Particles50x500BuildVerticesOnly(benchmark::State& state)
{
    CParticleScene scene;
    part::renderer::CSpriteRenderer* renderer = part::renderer::CSpriteRenderer::GetSingleton();
    const std::list<part::CParticleSystem*>& systems = part::CParticleManager::GetSingleton()->GetSystems();
    for (auto _ : state)
        for (part::CParticleSystem* system : systems)
            benchmark::DoNotOptimize(renderer->BuildVertices(system->GetParticles(), system->TotalParticles()).data());
}
BENCHMARK(BM_Particles50x500BuildVerticesOnly)->Unit(benchmark::kMicrosecond);

// The same particles, one sprite and one draw call each: what the vertex arrays are measured against.
static void BM_Particles50x500DrawSpritePerParticle(benchmark::State& state)
{
    CParticleScene scene;
    part::renderer::CSpriteRenderer* renderer = part::renderer::CSpriteRenderer::GetSingleton();
    const std::list<part::CParticleSystem*>& systems = part::CParticleManager::GetSingleton()->GetSystems();
    sf::Sprite sprite;
    if (renderer->GetTexture())
        sprite.setTexture(*renderer->GetTexture());
    for (auto _ : state) {
        gWindow->clear();
        for (part::CParticleSystem* system : systems) {
            const part::CParticle* p = system->GetParticles();
            for (unsigned i = 0; i < system->TotalParticles(); ++i) {
                if (p[i].mLife <= 0.f)
                    continue;
                const Rect<int>& r = renderer->GetRects()[p[i].mTexture];
                sprite.setTextureRect(sf::IntRect(r.Left, r.Top, r.GetWidth(), r.GetHeight()));
                sprite.setOrigin(r.GetWidth() / 2.f, r.GetHeight() / 2.f);
                sprite.setScale(p[i].mSize, p[i].mSize);
                sprite.setRotation(-p[i].mRotation);
                sprite.setColor(p[i].mColor);
                sprite.setPosition(p[i].mPosition.x, p[i].mPosition.y);
                gWindow->draw(sprite, sf::BlendAdd);
            }
        }
        glFinish();
    }
}
BENCHMARK(BM_Particles50x500DrawSpritePerParticle)->Unit(benchmark::kMicrosecond);

// The game's own loop over the scene: each pass steps the particles as the frame time asks and draws the frame
// through the drawable manager, then displays it. The figure to hold against 60 frames a second.
static void BM_Particles50x500RealLoop(benchmark::State& state)
{
    CParticleScene scene;
    CGame* game = CGame::GetSingleton();
    for (int i = 0; i < 10; ++i)
        game->MainLoopStep(STEP);
    const double process0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID), thread0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state) {
        game->MainLoopStep(STEP);
        glFinish();
    }
    // The frame rate depends on how busy the machine is, the CPU time a frame costs much less: this thread's (the
    // step, the vertices and the driver's set-up of the triangles) and the other threads' (almost all of it the
    // software rasteriser filling pixels). On an idle machine a frame takes about the first plus the second shared
    // out over the rasteriser's threads.
    const double frames = static_cast<double>(state.iterations());
    const double loopMs = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - thread0) / frames;
    state.counters["loop_cpu_ms"] = loopMs;
    state.counters["raster_cpu_ms"] = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - process0) / frames - loopMs;
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    CountAlive(state);
}
BENCHMARK(BM_Particles50x500RealLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
