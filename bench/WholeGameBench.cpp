// The whole game measured through its own main loop over its own data, under xvfb-run from the repository root:
// - one logic step (every frame listener of the loop, as a pass of the loop runs them) on a 128 x 128 meadow with
//   5 % of its tiles walled, N monsters from the game's templates (three in four within 20 tiles of the players),
//   two players and 20 particle systems of the game's effects riding on monsters near them; goal 2.5 ms on one
//   core, a tenth of the step, for N = 500; N runs from 50 to 4000 and the step should grow with N, not with its
//   square (the counter step_per_monster_us shows it); the same step again with the ground the crowd stands on grown
//   with N, as dense as 500 monsters are on the first (the first's crowd is denser the larger it is); each N is
//   timed over the same steps of its seeded fight, so that N compare the same stretch of it and a repetition
//   repeats the same work;
// - one pass of the loop (a logic step, the frame drawn and shown) in the 1024 x 768 window with the meadow's
//   tiles and 200 animated monsters in view; goal 120 frames a second under llvmpipe;
// - the frame the game draws at the entry of each campaign map, at 1024 x 768 and 1280 x 1024, against a plain
//   SFML loop that draws the same tiles, sprites and texts (the same pixels) batched into one vertex array per
//   texture, in the same run; goal a ratio (game frames a second over plain ones) of 0.9 or more;
// - one pass of the loop on a generated meadow of 64 x 64 tiles and on one of 1024 x 1024 tiles, half of each
//   blocked (bushes on the blocked ground, invisible walls along its edges), in the same run: what lies out of
//   view costs nothing a frame, so the large map's frame should take at most 1.3 times the small one's;
// - the start-up of the game program to the first frame of the main menu shown; goal 1 s, and at most 1.3 times
//   what a bare program of the window library (bench/bare) takes to open the same window with an audio device and
//   show one frame, measured in the same run.
// The maps are written to a temporary directory; the user directory is a temporary one with the default options
// (vertical sync off), so no user file is touched. The players are immortal so that the fight goes on.
// The start-up runs this very program again in a child process, which starts the game and reports the moment its
// first frame was shown; run the benchmarks of this file by themselves (--benchmark_filter=WholeGame), since the
// game is made once per process.

#include "ChildRun.h"
#include "FragmentCount.h"
#include "Repository.h"

#include "CGame.h"
#include "Commands/CCommands.h"
#include "GUI/CRoot.h"
#include "Platform/IFrameListener.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/CWorld.h"
#include "Logic/Collisions.h"
#include "Map/CMapManager.h"
#include "Map/CRandomMapGenerator.h"
#include "Map/CTileDrawer.h"
#include "Platform/IWorldView.h"
#include "Platform/Platform.h"
#include "CGameOptions.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "Rendering/SClipping.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/ZLayers.h"
#include "ResourceManager/OpaqueBounds.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/StringUtils.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int MAP_SIDE = 128;
constexpr int CENTRE = MAP_SIDE / 2;
const char* const STARTUP_FD_VARIABLE = "BRANNOC_BENCH_STARTUP_FD";
const char* const MONSTERS[] = {"gb", "wf", "sp", "sl"};
const char* const PARTICLE_SYSTEMS[] = {"flames", "smoke", "stars", "green-cloud", "trail"};

double Now(clockid_t clock = CLOCK_MONOTONIC)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game's data lies beside this file's folder.
void GoToRepository()
{
    Repository::Enter(__FILE__);
}

// A temporary directory holding the user directory (the default options with vertical sync off) and the maps.
const std::string& WorkDir()
{
    static std::string dir;
    if (!dir.empty())
        return dir;
    char pattern[] = "/tmp/brannoc-whole-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        perror("mkdtemp");
        std::exit(1);
    }
    dir = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(WorkDir(), ignored);
    });
    const std::string user = dir + "/BrannocGame";
    mkdir(user.c_str(), 0700);
    std::ifstream in("data/config.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    const std::string vsync = "vsync=\"1\"";
    if (const size_t at = config.find(vsync); at != std::string::npos)
        config.replace(at, vsync.size(), "vsync=\"0\"");
    std::ofstream(user + "/config.xml") << config;
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    setenv("BRANNOC_FULLSCREEN_ANSWER", "no", 1);
    return dir;
}

// A meadow of side x side tiles walled round, with 5 % of the inner tiles walled at random (the middle left
// free), the entry in the middle and the monsters on free tiles: a share of them within reach of the middle.
std::string WriteMap(const std::string& name, int monsters, float nearShare, float nearReach)
{
    const std::string path = WorkDir() + "/" + name + ".xml";
    std::mt19937 random(11);
    std::vector<char> wall(MAP_SIDE * MAP_SIDE, 0);
    for (int i = 0; i < MAP_SIDE; ++i) {
        wall[size_t(i)] = wall[size_t((MAP_SIDE - 1) * MAP_SIDE + i)] = 1;
        wall[size_t(i * MAP_SIDE)] = wall[size_t(i * MAP_SIDE + MAP_SIDE - 1)] = 1;
    }
    std::uniform_int_distribution<int> tile(1, MAP_SIDE - 2);
    for (int i = 0; i < MAP_SIDE * MAP_SIDE / 20; ++i) {
        const int x = tile(random), y = tile(random);
        if (std::abs(x - CENTRE) > 3 || std::abs(y - CENTRE) > 3)
            wall[size_t(y * MAP_SIDE + x)] = 1;
    }
    std::ofstream out(path);
    out << "<map><version>3</version><width>" << MAP_SIDE << "</width><height>" << MAP_SIDE << "</height>\n";
    for (const char* kind : {"grass", "dirt"})
        for (int k = 1; k <= 4; ++k)
            out << "<tiletype code=\"" << kind[0] << k << "\" image=\"data/maps/themes/meadow/" << kind << k
                << ".png\" index=\"-1\"/>\n";
    out << "<tiles>";
    std::uniform_int_distribution<int> variant(1, 4);
    for (int i = 0; i < MAP_SIDE * MAP_SIDE; ++i)
        out << (random() % 6 == 0 ? 'd' : 'g') << variant(random) << (i % MAP_SIDE == MAP_SIDE - 1 ? '\n' : ' ');
    out << "</tiles>\n<objtype code=\"sw\" file=\"data/physicals/walls/stone-wall.xml\"/>\n"
        << "<objtype code=\"gb\" file=\"data/physicals/monsters/goblin.xml\"/>\n"
        << "<objtype code=\"wf\" file=\"data/physicals/monsters/wolf.xml\"/>\n"
        << "<objtype code=\"sp\" file=\"data/physicals/monsters/spider.xml\"/>\n"
        << "<objtype code=\"sl\" file=\"data/physicals/monsters/slime.xml\"/>\n";
    for (int i = 0; i < MAP_SIDE * MAP_SIDE; ++i)
        if (wall[size_t(i)])
            out << "<obj code=\"sw\" x=\"" << i % MAP_SIDE + 0.5f << "\" y=\"" << i / MAP_SIDE + 0.5f << "\"/>\n";
    std::uniform_real_distribution<float> nearby(-nearReach, nearReach);
    std::uniform_real_distribution<float> anywhere(1.f, MAP_SIDE - 1.f);
    std::uniform_real_distribution<float> share(0.f, 1.f);
    for (int placed = 0; placed < monsters;) {
        const bool close = share(random) < nearShare;
        const float x = close ? CENTRE + nearby(random) : anywhere(random);
        const float y = close ? CENTRE + nearby(random) * 0.75f : anywhere(random);
        const int cell = int(y) * MAP_SIDE + int(x);
        if (wall[size_t(cell)] || (std::fabs(x - CENTRE) < 1.5f && std::fabs(y - CENTRE) < 1.5f))
            continue;
        out << "<obj code=\"" << MONSTERS[placed % 4] << "\" x=\"" << x << "\" y=\"" << y << "\"/>\n";
        ++placed;
    }
    out << "<region name=\"entry\" x=\"" << CENTRE << "\" y=\"" << CENTRE << "\"/>\n</map>\n";
    return path;
}

// The game as its entry point makes it, started and past its first frame; null (with the reason) when another
// benchmark of this program made a game of its own first.
CGame* Game(benchmark::State& state)
{
    static CGame* game = nullptr;
    if (game)
        return game;
    if (CGame::msSingleton) {
        state.SkipWithError("another benchmark made the game first: run with --benchmark_filter=WholeGame");
        return nullptr;
    }
    GoToRepository();
    WorkDir();
    Platform::InitLocale();
    Platform::TuneAllocator();
    new CSingletonCleaner;
    game = CGame::GetSingleton();
    game->Start();
    game->MainLoopStep(CGame::STEP * 1.2f);
    return game;
}

// A new game on the map with two immortal players at its entry; the given number of monsters near them carry
// particle systems.
bool Play(CGame* game, const std::string& map, int particleSystems)
{
    // The game seeds its random draws from the clock; a fixed seed makes every run play the same fight, so that
    // runs and builds compare the same work.
    CWorld::Get().Random().Seed(7);
    CCommands* commands = CCommands::GetSingleton();
    commands->ParseCommand(L"start-new-game startup-no-map");
    if (!Map::CMapManager::GetSingleton()->SetMap(map, true, "entry"))
        return false;
    commands->ParseCommand(L"new-player 1");
    commands->ParseCommand(L"god-mode on");
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    if (!player || !CPlayerManager::GetSingleton()->GetPlayerByNumber(1))
        return false;
    part::CParticleManager* particles = part::CParticleManager::GetSingleton();
    int added = 0;
    int near = 0;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals()) {
        if (added == particleSystems)
            break;
        const Vector2<float> d = physical->GetPosition() - player->GetPosition();
        if (!dynamic_cast<CEnemy*>(physical) || d.x * d.x + d.y * d.y > 64.f)
            continue;
        ++near;
        const char* name = PARTICLE_SYSTEMS[added % 5];
        added += particles->AddParticleSystem(StringUtils::GetStringHash(name), physical, 1e9f) ? 1 : 0;
    }
    // Goblins and spiders sleep until a player comes near; the benchmark times the whole crowd fighting, as though
    // every monster had seen the players.
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (auto* enemy = dynamic_cast<CEnemy*>(physical))
            if (CActorAI* ai = enemy->GetAI())
                ai->mData.mAwake = true;
    // A second of play: the flow fields are built.
    for (int i = 0; i < 40; ++i)
        game->MainLoopStep(CGame::STEP);
    // A small crowd may have fewer monsters near the players than systems wanted: each of them carries one.
    return added == particleSystems || added == near;
}

void CountWorld(benchmark::State& state)
{
    int monsters = 0;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        monsters += dynamic_cast<CEnemy*>(physical) && !physical->IsMarkedForDelete() ? 1 : 0;
    state.counters["monsters"] = monsters;
    state.counters["particle_systems"] = double(part::CParticleManager::GetSingleton()->GetSystems().size());
}

// One logic step with N monsters, three in four of them within nearReach tiles of the players (three quarters of
// that along y).
void LogicStep(benchmark::State& state, const std::string& name, float nearReach)
{
    CGame* game = Game(state);
    if (!game)
        return;
    const int monsters = static_cast<int>(state.range(0));
    if (!Play(game, WriteMap(name + "-" + std::to_string(monsters), monsters, 0.75f, nearReach), 20)) {
        state.SkipWithError("the game did not start on the benchmark's map");
        return;
    }
    // The step of the main loop: every frame listener, unpaused.
    const double cpu0 = Now(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state)
        game->StepAllListeners();
    state.counters["step_per_monster_us"] =
        (Now(CLOCK_THREAD_CPUTIME_ID) - cpu0) * 1e6 / static_cast<double>(state.iterations()) / monsters;
    // How many pairs one step's collision pass resolves: the work no broad phase can spare. The crowd's own
    // pairs (two monsters' bodies) with how deep they overlap tell whether it grows with the crowd's density.
    struct SPairs final : Collisions::IPairObserver
    {
        void PairMet(CPhysical* a, CPhysical* b) override
        {
            ++all;
            if (!dynamic_cast<CEnemy*>(a) || !dynamic_cast<CEnemy*>(b))
                return;
            const Vector2<float> d = a->GetPosition() - b->GetPosition();
            const double gap = a->GetCircleRadius() + b->GetCircleRadius() - std::sqrt(d.x * d.x + d.y * d.y);
            ++bodies;
            depth += std::max(0., gap);
        }
        long all = 0;
        long bodies = 0;
        double depth = 0.;
    } pairs;
    Collisions::SetPairObserver(&pairs);
    game->StepAllListeners();
    Collisions::SetPairObserver(nullptr);
    state.counters["pairs_per_step"] = static_cast<double>(pairs.all);
    state.counters["body_pairs_per_monster"] = static_cast<double>(pairs.bodies) / monsters;
    state.counters["body_overlap"] = pairs.bodies ? pairs.depth / static_cast<double>(pairs.bodies) : 0.;
    CountWorld(state);
    // The share of the ground the bodies cover: over the box three in four were placed in, and within 4 tiles of
    // the first player, where the chase gathers them. Over 1, they cannot all stand without overlapping.
    const Vector2<float> player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0)->GetPosition();
    double boxArea = 0., nearArea = 0.;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals()) {
        if (!dynamic_cast<CEnemy*>(physical) || physical->IsMarkedForDelete())
            continue;
        const double area = 3.14159265 * physical->GetCircleRadius() * physical->GetCircleRadius();
        const Vector2<float> p = physical->GetPosition(), d = p - player;
        if (std::fabs(p.x - CENTRE) < nearReach && std::fabs(p.y - CENTRE) < 0.75f * nearReach)
            boxArea += area;
        if (d.x * d.x + d.y * d.y < 16.f)
            nearArea += area;
    }
    state.counters["box_cover"] = boxArea / (4. * 0.75 * nearReach * nearReach);
    state.counters["player_cover"] = nearArea / (3.14159265 * 16.);
}

// The steps timed, after the first second of the fight: five seconds of it. Timed for as long as the benchmark
// library would, a small crowd ran for half a minute of its fight and a large one for its first two seconds, each
// with its crowd gathered differently round the players.
constexpr benchmark::IterationCount LOGIC_STEPS = 200;

// The crowd gathers in the same 40 x 30 tiles whatever its size: over 2000 monsters their bodies cover more than
// that ground (counter box_cover), so the pairs each one meets grow with N besides the monsters.
void BM_WholeGameLogicStep(benchmark::State& state)
{
    LogicStep(state, "logic", 20.f);
}
BENCHMARK(BM_WholeGameLogicStep)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Iterations(LOGIC_STEPS)
    ->Unit(benchmark::kMicrosecond);

// The same step with the ground the crowd is placed on grown with it, so that it is as dense as 500 monsters are
// in the step above (20 tiles of reach): what the step costs for the monsters alone, their density aside.
void BM_WholeGameSpreadLogicStep(benchmark::State& state)
{
    LogicStep(state, "spread", std::min(20.f * std::sqrt(static_cast<float>(state.range(0)) / 500.f), CENTRE - 6.f));
}
BENCHMARK(BM_WholeGameSpreadLogicStep)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(4000)
    ->Iterations(LOGIC_STEPS)
    ->Unit(benchmark::kMicrosecond);

void BM_WholeGameFrame(benchmark::State& state)
{
    CGame* game = Game(state);
    if (!game)
        return;
    // 200 monsters inside the 16 x 12 tiles of the view.
    if (!Play(game, WriteMap("frame", 200, 1.f, 7.5f), 0)) {
        state.SkipWithError("the game did not start on the benchmark's map");
        return;
    }
    const double process0 = Now(CLOCK_PROCESS_CPUTIME_ID), thread0 = Now(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state) {
        game->MainLoopStep(CGame::STEP);
        glFinish();
    }
    const double frames = static_cast<double>(state.iterations());
    const double loopMs = (Now(CLOCK_THREAD_CPUTIME_ID) - thread0) * 1e3 / frames;
    state.counters["loop_cpu_ms"] = loopMs;
    state.counters["raster_cpu_ms"] = (Now(CLOCK_PROCESS_CPUTIME_ID) - process0) * 1e3 / frames - loopMs;
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    CountWorld(state);
}
BENCHMARK(BM_WholeGameFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* const CAMPAIGN_MAPS[] = {"tutorial", "meadow-a", "meadow-b", "forest-path", "caves"};

// What a plain program would draw of the game's frame, the same pixels (the counters *_fragments show it): the
// map's tiles the game shows (those under the view, a texture's tiles in the order the map draws them; where tiles
// of two textures overlap, the plain picture may layer them the other way), every visible sprite of the world
// that lies in the camera's view, every interface picture the game draws in screen pixels (by its coloured cells,
// cut to its clip plane and rectangle), each group as one vertex array per texture, and the interface's texts,
// each drawn by the window (under a scissor where the interface cuts it), with no game code in between.
// Left out (counted in mLeftOut): the particle systems (one drawable, the particle manager; the plain loop does
// not copy its particles, and none is drawn at the campaign maps' entry: the pixel counts agree) and any drawable
// of another kind (line effects, primitives, a text cut by a plane), which the maps do not show at entry.
struct SPlainFrame
{
    std::map<const sf::Texture*, std::vector<sf::Vertex>> mTiles, mWorld, mScreen;
    // A text, and the window's rectangle (from its bottom-left corner) it is cut to when it is.
    struct SText
    {
        const sf::Text* text;
        bool cut;
        sf::IntRect scissor;
    };
    std::vector<SText> mTexts;
    size_t mLeftOut = 0;

    void Collect(const sf::View& camera, const sf::Vector2f& windowSize)
    {
        const sf::FloatRect seen(camera.getCenter() - camera.getSize() / 2.f, camera.getSize());
        const sf::FloatRect screen(sf::Vector2f(), windowSize);
        for (auto* arrays : {&mTiles, &mWorld, &mScreen})
            for (auto& [texture, vertices] : *arrays)
                vertices.clear();
        mTexts.clear();
        mLeftOut = 0;
        CDrawableManager* drawables = CDrawableManager::GetSingleton();
        sf::Vertex quad[4];
        for (int z = ZLayers::Z_MAX; z >= 0; --z)
            for (IDrawable* drawable : drawables->GetLayer(z)) {
                if (!drawable->GetVisible())
                    continue;
                if (auto* displayable = dynamic_cast<CDisplayable*>(drawable)) {
                    if (!displayable->GetCanDraw())
                        continue;
                    displayable->GetSFSprite()->GetWorldQuad(quad, sf::Vector2f());
                    sf::FloatRect bounds(quad[0].position, sf::Vector2f());
                    for (const sf::Vertex& corner : quad) {
                        const float left = std::min(bounds.left, corner.position.x);
                        const float top = std::min(bounds.top, corner.position.y);
                        bounds.width = std::max(bounds.left + bounds.width, corner.position.x) - left;
                        bounds.height = std::max(bounds.top + bounds.height, corner.position.y) - top;
                        bounds.left = left;
                        bounds.top = top;
                    }
                    if (bounds.intersects(seen))
                        AddClipped(mWorld[displayable->GetSFSprite()->getTexture()], quad, displayable->GetClipping(),
                                   seen, windowSize);
                } else if (auto* tiles = dynamic_cast<Map::CTileDrawer*>(drawable)) {
                    for (size_t i = 0; i < tiles->GetShownCount(); ++i) {
                        const CDisplayable* tile = tiles->GetShown(i);
                        if (!tile->GetVisible() || !tile->GetCanDraw())
                            continue;
                        tile->GetSFSprite()->GetWorldQuad(quad, sf::Vector2f());
                        Add(mTiles[tile->GetSFSprite()->getTexture()], quad);
                    }
                } else if (auto* hud = dynamic_cast<CHudSprite*>(drawable)) {
                    // The interface keeps fully transparent sprites for its cross-fades and draws none of them.
                    const sf::Sprite& sprite = *hud->GetSFSprite();
                    if (!sprite.getTexture() || sprite.getColor().a == 0)
                        continue;
                    AddPicture(mScreen[sprite.getTexture()], sprite, hud->GetClipping(), screen, windowSize);
                } else if (auto* text = dynamic_cast<CHudStaticText*>(drawable)) {
                    const SClipping& clipping = text->GetClipping();
                    if (clipping.planeEnabled)
                        ++mLeftOut;
                    else
                        mTexts.push_back(
                            {text->GetSFString(), clipping.scissorEnabled,
                             sf::IntRect(clipping.scissor[0], clipping.scissor[1], std::max(clipping.scissor[2], 0),
                                         std::max(clipping.scissor[3], 0))});
                } else {
                    ++mLeftOut;
                }
            }
    }

    static void Add(std::vector<sf::Vertex>& vertices, const sf::Vertex (&quad)[4])
    {
        for (int i : {0, 1, 2, 1, 2, 3})
            vertices.push_back(quad[i]);
    }

    // An interface picture as the game draws it, which is what a plain program with the pictures' coloured parts
    // measured (as a sprite packer trims them) would draw: the cells of the picture that hold colour, a row's
    // cells joined into one quad where the picture is upright at its own size on whole pixels, kept apart where
    // it is turned or scaled; the whole picture where it has no measure, where its colour fills 3/4 of its
    // coloured rectangle (that rectangle, or the whole picture when turned), where its colour reaches its edge
    // or its cells are too many to be worth it while turned (less its clear middle, if it has one).
    static void AddPicture(std::vector<sf::Vertex>& vertices, const sf::Sprite& sprite, const SClipping& clipping,
                           const sf::FloatRect& screen, const sf::Vector2f& windowSize)
    {
        const sf::IntRect rect = sprite.getTextureRect();
        static std::vector<sf::IntRect> pieces;
        pieces.assign(1, rect);
        if (const OpaqueBounds::SColouredPart* coloured = OpaqueBounds::Find(sprite.getTexture());
            coloured && rect.width > 0 && rect.height > 0) {
            if (coloured->mBounds.width <= 0)
                return;
            const sf::Vector2f topLeft = sprite.getPosition() - sprite.getOrigin();
            const bool upright = sprite.getRotation() == 0.f && sprite.getScale() == sf::Vector2f(1.f, 1.f) &&
                                 topLeft.x == std::floor(topLeft.x) && topLeft.y == std::floor(topLeft.y);
            const int area = OpaqueBounds::CellPieces(*coloured, rect, upright, pieces);
            if (pieces.empty())
                return;
            const sf::IntRect padded = OpaqueBounds::FilterReach(*coloured);
            sf::IntRect trimmed;
            if (padded.intersects(rect, trimmed) && area * 4 > trimmed.width * trimmed.height * 3) {
                pieces.assign(1, upright ? trimmed : rect);
            } else if (!upright && (pieces.size() > 256 || padded.left < rect.left || padded.top < rect.top ||
                                    padded.left + padded.width > rect.left + rect.width ||
                                    padded.top + padded.height > rect.top + rect.height)) {
                pieces.assign(1, rect);
                static std::vector<sf::Vector2f> corners;
                if (OpaqueBounds::AroundHole(*coloured, rect, corners)) {
                    const sf::Transform& transform = sprite.getTransform();
                    const sf::Vector2f origin(static_cast<float>(rect.left), static_cast<float>(rect.top));
                    for (size_t i = 0; i < corners.size(); i += 3) {
                        sf::Vertex triangle[3];
                        for (size_t k = 0; k < 3; ++k)
                            triangle[k] = sf::Vertex(transform.transformPoint(corners[i + k] - origin),
                                                     sprite.getColor(), corners[i + k]);
                        AddClipped(vertices, triangle, clipping, screen, windowSize);
                    }
                    return;
                }
            }
        }
        const sf::Transform& transform = sprite.getTransform();
        const sf::Vector2f origin(static_cast<float>(rect.left), static_cast<float>(rect.top));
        sf::Vertex quad[4];
        for (const sf::IntRect& piece : pieces) {
            const float left = static_cast<float>(piece.left), top = static_cast<float>(piece.top);
            const float right = static_cast<float>(piece.left + piece.width);
            const float bottom = static_cast<float>(piece.top + piece.height);
            const sf::Vector2f corners[] = {{left, top}, {left, bottom}, {right, top}, {right, bottom}};
            for (int i = 0; i < 4; ++i)
                quad[i] = sf::Vertex(transform.transformPoint(corners[i] - origin), sprite.getColor(), corners[i]);
            AddClipped(vertices, quad, clipping, screen, windowSize);
        }
    }

    // The part of the quad inside its drawable's clip plane and scissor rectangle, cut on the processor so that
    // it joins its texture's vertex array: the interface clips its bars to their fill and its badges to their
    // corners. The view shows the rectangle seen (view pixels) in a window of the given size.
    static void AddClipped(std::vector<sf::Vertex>& vertices, const sf::Vertex (&quad)[4], const SClipping& clipping,
                           const sf::FloatRect& seen, const sf::Vector2f& windowSize)
    {
        if (!clipping.planeEnabled && !clipping.scissorEnabled) {
            Add(vertices, quad);
            return;
        }
        static std::vector<sf::Vertex> polygon;
        polygon.assign({quad[0], quad[1], quad[3], quad[2]});
        AddClipped(vertices, polygon, clipping, seen, windowSize);
    }

    static void AddClipped(std::vector<sf::Vertex>& vertices, const sf::Vertex (&triangle)[3],
                           const SClipping& clipping, const sf::FloatRect& seen, const sf::Vector2f& windowSize)
    {
        static std::vector<sf::Vertex> polygon;
        polygon.assign(std::begin(triangle), std::end(triangle));
        AddClipped(vertices, polygon, clipping, seen, windowSize);
    }

    // A convex polygon (its corners in turn), cut.
    static void AddClipped(std::vector<sf::Vertex>& vertices, std::vector<sf::Vertex>& polygon,
                           const SClipping& clipping, const sf::FloatRect& seen, const sf::Vector2f& windowSize)
    {
        if (clipping.planeEnabled)
            Cut(polygon, clipping.plane[0], clipping.plane[1], clipping.plane[3]);
        if (clipping.scissorEnabled) {
            // The scissor is in window pixels from the bottom-left corner.
            const double sx = seen.width / windowSize.x, sy = seen.height / windowSize.y;
            const double left = seen.left + clipping.scissor[0] * sx;
            const double right = left + std::max(clipping.scissor[2], 0) * sx;
            const double bottom = seen.top + (windowSize.y - clipping.scissor[1]) * sy;
            const double top = bottom - std::max(clipping.scissor[3], 0) * sy;
            Cut(polygon, 1., 0., -left);
            Cut(polygon, -1., 0., right);
            Cut(polygon, 0., 1., -top);
            Cut(polygon, 0., -1., bottom);
        }
        for (size_t i = 2; i < polygon.size(); ++i)
            for (size_t corner : {size_t{0}, i - 1, i})
                vertices.push_back(polygon[corner]);
    }

    // Keeps the part of a convex polygon where a x + b y + d >= 0, a new corner where an edge crosses the line.
    static void Cut(std::vector<sf::Vertex>& polygon, double a, double b, double d)
    {
        static std::vector<sf::Vertex> kept;
        kept.clear();
        auto side = [&](const sf::Vertex& v) { return a * v.position.x + b * v.position.y + d; };
        for (size_t i = 0; i < polygon.size(); ++i) {
            const sf::Vertex& from = polygon[i];
            const sf::Vertex& to = polygon[(i + 1) % polygon.size()];
            const double sideFrom = side(from), sideTo = side(to);
            if (sideFrom >= 0.)
                kept.push_back(from);
            if ((sideFrom >= 0.) != (sideTo >= 0.)) {
                const float t = static_cast<float>(sideFrom / (sideFrom - sideTo));
                kept.emplace_back(from.position + (to.position - from.position) * t, from.color,
                                  from.texCoords + (to.texCoords - from.texCoords) * t);
            }
        }
        polygon.swap(kept);
    }

    void Draw(sf::RenderWindow& window, const sf::View& camera, const sf::View& screen)
    {
        window.clear();
        for (auto [arrays, view] :
             {std::pair{&mTiles, &camera}, std::pair{&mWorld, &camera}, std::pair{&mScreen, &screen}}) {
            window.setView(*view);
            for (auto& [texture, vertices] : *arrays) {
                sf::RenderStates states(sf::BlendAlpha);
                states.texture = texture;
                window.draw(vertices.data(), vertices.size(), sf::Triangles, states);
            }
        }
        for (const SText& text : mTexts) {
            if (text.cut) {
                glScissor(text.scissor.left, text.scissor.top, text.scissor.width, text.scissor.height);
                glEnable(GL_SCISSOR_TEST);
            }
            window.draw(*text.text);
            glDisable(GL_SCISSOR_TEST);
        }
        glFinish();
        window.display();
    }

    size_t Calls() const { return mTiles.size() + mWorld.size() + mScreen.size() + mTexts.size(); }
};

// The frame the game draws at a campaign map's entry (a pass of its loop that takes no step), and the same tiles,
// sprites and texts drawn by the plain program, frame for frame, timed apart; and the pixels each draws in one frame
// (game_fragments, plain_fragments). Arguments: the window's width (1024 for 1024 x 768, 1280 for 1280 x 1024;
// all maps at one size first, so the window is made anew only once) and the map's index in CAMPAIGN_MAPS.
void BM_WholeGameCampaignMapFrame(benchmark::State& state)
{
    CGame* game = Game(state);
    if (!game)
        return;
    const unsigned width = static_cast<unsigned>(state.range(0));
    const std::string name = CAMPAIGN_MAPS[state.range(1)];
    const unsigned height = width == 1024 ? 768 : 1024;
    CGameOptions* options = CGameOptions::GetSingleton();
    if (options->GetScreenWidth() != width || options->GetScreenHeight() != height) {
        options->SetScreenSize(width, height);
        options->UpdateWindow();
    }
    if (!Play(game, "data/maps/" + name + ".xml", 0)) {
        state.SkipWithError(("the game did not start on " + name).c_str());
        return;
    }
    // The camera settles on the players and the map's effects start.
    for (int i = 0; i < 40; ++i)
        game->MainLoopStep(CGame::STEP);
    sf::RenderWindow& window = *game->GetRenderWindow();
    SPlainFrame plain;
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    const sf::View screen(sf::FloatRect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height)));
    const sf::View camera = CCamera::GetSingleton()->GetView();
    for (int i = 0; i < 10; ++i) {
        game->MainLoopStep(0.f);
        plain.Collect(camera, screen.getSize());
        plain.Draw(window, camera, screen);
    }
    state.counters["game_fragments"] = CountFragments([game] { game->MainLoopStep(0.f); });
    state.counters["plain_fragments"] = CountFragments([&] {
        plain.Collect(camera, screen.getSize());
        plain.Draw(window, camera, screen);
    });
    using Clock = std::chrono::steady_clock;
    Clock::duration gameTime{}, plainTime{};
    const size_t callsBefore = drawables->GetBatch().GetDrawCalls();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        game->MainLoopStep(0.f);
        glFinish();
        const Clock::time_point middle = Clock::now();
        plain.Collect(camera, screen.getSize());
        plain.Draw(window, camera, screen);
        gameTime += middle - start;
        plainTime += Clock::now() - middle;
    }
    const double frames = static_cast<double>(state.iterations());
    const double gameFps = frames / std::chrono::duration<double>(gameTime).count();
    const double plainFps = frames / std::chrono::duration<double>(plainTime).count();
    state.counters["game_fps"] = gameFps;
    state.counters["plain_fps"] = plainFps;
    state.counters["ratio"] = gameFps / plainFps;
    state.counters["game_calls"] = static_cast<double>(drawables->GetBatch().GetDrawCalls() - callsBefore) / frames;
    state.counters["plain_calls"] = static_cast<double>(plain.Calls());
    state.counters["left_out"] = static_cast<double>(plain.mLeftOut);
    state.SetLabel(name + " " + std::to_string(width) + "x" + std::to_string(height));
}
BENCHMARK(BM_WholeGameCampaignMapFrame)
    ->ArgsProduct({{1024, 1280}, {0, 1, 2, 3, 4}})
    ->ArgNames({"width", "map"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// A meadow of side x side tiles as "generate-random-map" makes it, half of it blocked, with its entry and exit
// (no monster, lair or item: the frame is that of the ground, its decorations and its walls); seeded, so every
// run plays the same map. Empty when the generator failed.
std::string GenerateMeadow(int side)
{
    const std::string path = WorkDir() + "/meadow-" + std::to_string(side) + ".xml";
    if (std::filesystem::exists(path))
        return path;
    Map::CRandomMapGenerator generator;
    generator.LoadPartSets("data/generator.xml");
    generator.SetTilesDirectory(WorkDir() + "/tiles");
    Map::SRandomMapDesc request;
    request.mPartSet = "meadow";
    request.mWidth = request.mHeight = static_cast<unsigned>(side);
    request.mObstaclesPercent = 50.f;
    request.mMapLevel = 1;
    request.mPlaceObjects = true;
    CRandomGenerator::Shared().Seed(5);
    return generator.GenerateRandomMap(path, request) ? path : std::string();
}

// One pass of the loop (a logic step, the frame drawn and shown, in the 1024 x 768 window) on a generated meadow of
// the argument's side, the players at its entry. The instances run from the smallest side up; each larger one
// reports its frame against the 64 x 64 one's of the same run (counter ratio_to_64; goal 1.3 at most), and the same
// for the processor time of the whole process (cpu_ratio_to_64) and for the best run of 8 frames
// (best_ratio_to_64), which a busy machine sways least.
void BM_WholeGameBigMapFrame(benchmark::State& state)
{
    CGame* game = Game(state);
    if (!game)
        return;
    const int side = static_cast<int>(state.range(0));
    CGameOptions* options = CGameOptions::GetSingleton();
    if (options->GetScreenWidth() != 1024 || options->GetScreenHeight() != 768) {
        options->SetScreenSize(1024, 768);
        options->UpdateWindow();
    }
    const std::string map = GenerateMeadow(side);
    if (map.empty() || !Play(game, map, 0)) {
        state.SkipWithError(("the game did not start on a generated map of side " + std::to_string(side)).c_str());
        return;
    }
    for (int i = 0; i < 40; ++i)
        game->MainLoopStep(CGame::STEP);
    // Beside the mean, the best of the runs of BATCH frames: what a moment of another program's load cannot slow.
    constexpr int BATCH = 8;
    double batchStart = Now(), bestBatchMs = 1e9;
    int inBatch = 0;
    const double wall0 = Now(), cpu0 = Now(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        game->MainLoopStep(CGame::STEP);
        glFinish();
        if (++inBatch == BATCH) {
            const double now = Now();
            bestBatchMs = std::min(bestBatchMs, (now - batchStart) * 1e3 / BATCH);
            batchStart = now;
            inBatch = 0;
        }
    }
    const double frames = static_cast<double>(state.iterations());
    const double frameMs = (Now() - wall0) * 1e3 / frames;
    const double cpuMs = (Now(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1e3 / frames;
    // The library's first, short run of a few frames may fill no batch.
    if (bestBatchMs >= 1e9)
        bestBatchMs = frameMs;
    static double smallFrameMs = 0., smallCpuMs = 0., smallBestMs = 0.;
    if (side == 64) {
        smallFrameMs = frameMs;
        smallCpuMs = cpuMs;
        smallBestMs = bestBatchMs;
    }
    state.counters["frame_ms"] = frameMs;
    state.counters["cpu_ms"] = cpuMs;
    state.counters["best_frame_ms"] = bestBatchMs;
    if (smallFrameMs > 0.) {
        state.counters["ratio_to_64"] = frameMs / smallFrameMs;
        state.counters["cpu_ratio_to_64"] = cpuMs / smallCpuMs;
        state.counters["best_ratio_to_64"] = bestBatchMs / smallBestMs;
    }
    int visible = 0, total = 0;
    Map::CMapManager::GetSingleton()->GetSceneManager()->SceneStats(visible, total);
    state.counters["scene_entries"] = total;
    printf("generated map %d x %d: frame %.2f ms (best %.2f ms), processor time %.2f ms", side, side, frameMs,
           bestBatchMs, cpuMs);
    if (side != 64 && smallFrameMs > 0.)
        printf("; against 64 x 64: %.2f (best %.2f), processor time %.2f (goal 1.3 at most)", frameMs / smallFrameMs,
               bestBatchMs / smallBestMs, cpuMs / smallCpuMs);
    printf("\n");
}
BENCHMARK(BM_WholeGameBigMapFrame)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The map scene of the drawing benchmark (bench/DrawingBench.cpp: 16 x 12 tiles of 64 pixels from the game's
// pictures under 200 animated 64-pixel sprites), made by console lines in a new game with no map: the tiles, then
// the sprites, on the layer the console's drawables take; the player is moved out of sight (ShowMapScene sets the
// camera on the scene's middle). Gives the scene's drawables in the order they were made; false when the lines did not
// make all 392.
bool MakeMapScene(CGame* game, std::vector<CDisplayable*>& scene)
{
    CCommands* commands = CCommands::GetSingleton();
    auto line = [commands](const std::wstring& text) { commands->ParseCommand(text); };
    line(L"start-new-game startup-no-map");
    for (int i = 0; i < 40; ++i)
        game->MainLoopStep(CGame::STEP);
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    const size_t before = drawables->GetLayer(ZLayers::PHYSICALS).size();
    const wchar_t* tiles[] = {L"data/effects/blood/blood1.png",       L"data/effects/blood/blood2.png",
                              L"data/effects/magic/magiccircle1.png", L"data/effects/magic/magiccircle2.png",
                              L"data/effects/firecircle.png",         L"data/effects/frost-wave.png"};
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            line(L"spawn-displayable");
            line(std::wstring(L"set-displayable-image ") + tiles[(x * 7 + y * 3) % 6]);
            line(L"set-displayable-position " + std::to_wstring(x + 0.5f) + L" " + std::to_wstring(y + 0.5f));
        }
    CRandomGenerator scatter(11);
    for (int i = 0; i < 200; ++i) {
        line(L"spawn-displayable");
        line(L"set-displayable-animation core/anim/effects/test-explosions/" + std::to_wstring(1 + i % 16));
        line(L"set-displayable-position " + std::to_wstring(static_cast<float>(scatter.Below(1600)) / 100.f) + L" " +
             std::to_wstring(static_cast<float>(scatter.Below(1200)) / 100.f));
    }
    line(L"set-physical-position player0 -20 -20");
    line(L"trail-stop");
    const std::vector<IDrawable*>& layer = drawables->GetLayer(ZLayers::PHYSICALS);
    for (size_t i = before; i < layer.size(); ++i)
        if (auto* displayable = dynamic_cast<CDisplayable*>(layer[i]))
            scene.push_back(displayable);
    for (int i = 0; i < 10; ++i)
        game->MainLoopStep(CGame::STEP);
    return scene.size() == 392;
}

// Puts the camera on the map scene's 16 x 12 tiles and hides the compass, whatever the benchmarks before left. With no
// map the camera keeps the view it had (set-camera-position moves it only inside a map): after a campaign map it would
// still look at that map's players, and the scene would lie mostly out of sight. The scene's tiles stand in for
// the map's bounds while the camera is put on their middle.
void ShowMapScene()
{
    // The world's own view, but for the bounds of the scene's tiles.
    class CSceneView final : public IWorldView
    {
    public:
        explicit CSceneView(IWorldView& world) : mWorld(world) {}
        size_t PlayerCount() const override { return mWorld.PlayerCount(); }
        IPlayerInput* PlayerInput(int number) const override { return mWorld.PlayerInput(number); }
        void AddPlayerPositions(int maxPlayers, Vector2<float>& sum, int& count) const override
        {
            mWorld.AddPlayerPositions(maxPlayers, sum, count);
        }
        bool MapBounds(Rect<float>& bounds) const override
        {
            bounds = Rect<float>(0.f, 0.f, 16.f, 12.f);
            return true;
        }
        void RelabelAbilityKeys(unsigned player) override { mWorld.RelabelAbilityKeys(player); }

    private:
        IWorldView& mWorld;
    };
    CCamera* camera = CCamera::GetSingleton();
    IWorldView& world = IWorldView::Get();
    CSceneView scene(world);
    IWorldView::Install(&scene);
    camera->StopCamera();
    camera->SetPosition(Vector2<float>(8.f, 6.f));
    IWorldView::Install(&world);
    // The compass stays up from a map with an exit into a game with no map, pointing nowhere; a game that never
    // had a map shows none.
    if (GUI::CGUIObject* compass = GUI::CRoot::GetSingleton()->FindObject("compass"))
        compass->SetVisible(false);
}

// The map scene played by the real game: a pass of the game's loop a frame (a logic step, the frame drawn and
// shown, in the 1024 x 768 window). Beside it, in the same run, the plain program draws the scene's quads batched
// into one vertex array per texture (as the drawing benchmark's), and a second plain program draws every sprite
// the game shows (the scene and the interface's pictures) the same way. The three take turns at going first.
// Goal: the game at 0.9 of the plain scene or more (counter ratio; ratio_frame is against the second). The
// *_fragments counters give the pixels each draws in one frame, the same in every run whatever the load.
void BM_WholeGameMapScene(benchmark::State& state)
{
    CGame* game = Game(state);
    if (!game)
        return;
    CGameOptions* options = CGameOptions::GetSingleton();
    if (options->GetScreenWidth() != 1024 || options->GetScreenHeight() != 768) {
        options->SetScreenSize(1024, 768);
        options->UpdateWindow();
    }
    // Made once: the benchmark library calls this function more than once.
    static std::vector<CDisplayable*> scene;
    static bool made = MakeMapScene(game, scene);
    if (!made) {
        state.SkipWithError(("the console lines made " + std::to_string(scene.size()) + " drawables, not 392").c_str());
        return;
    }
    ShowMapScene();
    sf::RenderWindow& window = *game->GetRenderWindow();
    const sf::View screen(sf::FloatRect(0.f, 0.f, 1024.f, 768.f));
    const sf::View camera = CCamera::GetSingleton()->GetView();
    SPlainFrame plainScene, plainFrame;
    auto drawScene = [&] {
        for (auto& [texture, vertices] : plainScene.mWorld)
            vertices.clear();
        sf::Vertex quad[4];
        for (CDisplayable* d : scene) {
            d->GetSFSprite()->GetWorldQuad(quad, sf::Vector2f());
            SPlainFrame::Add(plainScene.mWorld[d->GetSFSprite()->getTexture()], quad);
        }
        plainScene.Draw(window, camera, screen);
    };
    auto drawFrame = [&] {
        plainFrame.Collect(camera, screen.getSize());
        plainFrame.Draw(window, camera, screen);
    };
    auto drawGame = [game] {
        game->MainLoopStep(CGame::STEP);
        glFinish();
    };
    for (int i = 0; i < 20; ++i) {
        drawGame();
        drawScene();
        drawFrame();
    }
    state.counters["game_fragments"] = CountFragments(drawGame);
    state.counters["plain_scene_fragments"] = CountFragments(drawScene);
    state.counters["plain_frame_fragments"] = CountFragments(drawFrame);
    using Clock = std::chrono::steady_clock;
    Clock::duration times[3] = {};
    // The processor time of the whole process (the renderer's threads with it): less swayed by other programs.
    double cpu[3] = {};
    double mainCpu[3] = {};
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    const size_t callsBefore = drawables->GetBatch().GetDrawCalls();
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            const int which = (turn + k) % 3;
            const Clock::time_point start = Clock::now();
            const double cpu0 = Now(CLOCK_PROCESS_CPUTIME_ID);
            const double main0 = Now(CLOCK_THREAD_CPUTIME_ID);
            if (which == 0)
                drawGame();
            else if (which == 1)
                drawScene();
            else
                drawFrame();
            times[which] += Clock::now() - start;
            cpu[which] += Now(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
            mainCpu[which] += Now(CLOCK_THREAD_CPUTIME_ID) - main0;
        }
        ++turn;
    }
    const double frames = static_cast<double>(state.iterations());
    auto fps = [frames](Clock::duration time) { return frames / std::chrono::duration<double>(time).count(); };
    const double gameFps = fps(times[0]), sceneFps = fps(times[1]), frameFps = fps(times[2]);
    state.counters["game_fps"] = gameFps;
    state.counters["plain_scene_fps"] = sceneFps;
    state.counters["plain_frame_fps"] = frameFps;
    state.counters["ratio"] = gameFps / sceneFps;
    state.counters["ratio_frame"] = gameFps / frameFps;
    state.counters["game_cpu_ms"] = cpu[0] * 1e3 / frames;
    state.counters["plain_scene_cpu_ms"] = cpu[1] * 1e3 / frames;
    state.counters["plain_frame_cpu_ms"] = cpu[2] * 1e3 / frames;
    state.counters["cpu_ratio"] = cpu[1] / cpu[0];
    state.counters["game_main_cpu_ms"] = mainCpu[0] * 1e3 / frames;
    state.counters["plain_scene_main_cpu_ms"] = mainCpu[1] * 1e3 / frames;
    state.counters["plain_frame_main_cpu_ms"] = mainCpu[2] * 1e3 / frames;
    state.counters["game_calls"] = static_cast<double>(drawables->GetBatch().GetDrawCalls() - callsBefore) / frames;
    state.counters["plain_scene_calls"] = static_cast<double>(plainScene.Calls());
    state.counters["plain_frame_calls"] = static_cast<double>(plainFrame.Calls());
    state.counters["left_out"] = static_cast<double>(plainFrame.mLeftOut);
    printf("map scene: game %.1f fps, plain scene %.1f fps, plain frame %.1f fps; ratio %.2f (goal 0.9 or more), "
           "against the plain frame %.2f; processor time a frame: game %.2f ms, plain scene %.2f ms, plain frame "
           "%.2f ms (ratio %.2f)\n",
           gameFps, sceneFps, frameFps, gameFps / sceneFps, gameFps / frameFps, cpu[0] * 1e3 / frames,
           cpu[1] * 1e3 / frames, cpu[2] * 1e3 / frames, cpu[1] / cpu[0]);
}
BENCHMARK(BM_WholeGameMapScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The child's part of the start-up: what the game's entry point does, up to the first frame shown. It writes the
// moments it began, had its options and window, had run the start-up script, and ended to the descriptor it was
// given and ends the process at once.
void WholeGameStartupChild(benchmark::State& state)
{
    const double begun = Now();
    Platform::InitLocale();
    Platform::TuneAllocator();
    new CSingletonCleaner;
    CGame* game = CGame::GetSingleton();
    const double windowed = Now();
    game->Start();
    const double started = Now();
    // The first pass that steps the menu's widgets (and so lays them out) draws it.
    game->MainLoopStep(CGame::STEP * 1.2f);
    glFinish();
    const double times[] = {begun, windowed, started, Now()};
    ChildRun::Report(STARTUP_FD_VARIABLE, times, 4);
    for (auto _ : state) {
    }
}
[[maybe_unused]] const bool gStartupChild =
    getenv(STARTUP_FD_VARIABLE) && benchmark::RegisterBenchmark("WholeGameStartupChild", WholeGameStartupChild);

// The yardstick beside this program: a window, an audio device and one frame on the window library alone.
std::string BareStartupProgram()
{
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    const std::string self = length > 0 ? std::string(exe, size_t(length)) : std::string("./brannoc_bench");
    return self.substr(0, self.rfind('/') + 1) + "brannoc_bare_startup";
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.;
}

// From the moment the program is started to its first frame shown, the main menu's; the in-process share leaves
// out loading the program and its libraries. Each iteration also starts the bare program of the window library
// with the same window size, so both are measured under the same load, the two taking turns at going first. The
// counters give the minimum and median of each and their ratios (game over bare), which the goal puts at 1.3 at
// most; and, as the machine's load sways wall time far more, the processor time each child took (user and system,
// all its threads) with the same figures.
void BM_WholeGameStartup(benchmark::State& state)
{
    GoToRepository();
    WorkDir();
    const std::string bare = BareStartupProgram();
    double inProcess = 0., options = 0., script = 0., frame = 0.;
    std::vector<double> game, yardstick, gameCpu, yardstickCpu;
    for (auto _ : state) {
        const bool gameFirst = game.size() % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            double times[4] = {0., 0., 0., 0.};
            double start = 0., cpu = 0.;
            if ((turn == 0) == gameFirst) {
                if (!ChildRun::Run(STARTUP_FD_VARIABLE, "WholeGameStartupChild", times, 4, &start, &cpu)) {
                    state.SkipWithError("the game did not start");
                    return;
                }
                game.push_back(times[3] - start);
                gameCpu.push_back(cpu);
                inProcess += times[3] - times[0];
                options += times[1] - times[0];
                script += times[2] - times[1];
                frame += times[3] - times[2];
            } else {
                std::string name = "brannoc_bare_startup", width = "1024", height = "768";
                char* const argv[] = {name.data(), width.data(), height.data(), nullptr};
                if (!ChildRun::RunProgram(STARTUP_FD_VARIABLE, bare.c_str(), argv, times, 2, &start, &cpu)) {
                    state.SkipWithError(("the bare program did not start: " + bare).c_str());
                    return;
                }
                yardstick.push_back(times[1] - start);
                yardstickCpu.push_back(cpu);
            }
        }
        state.SetIterationTime(game.back());
    }
    const double gameMin = *std::min_element(game.begin(), game.end());
    const double bareMin = *std::min_element(yardstick.begin(), yardstick.end());
    const double gameMedian = Median(game), bareMedian = Median(yardstick);
    const double gameCpuMin = *std::min_element(gameCpu.begin(), gameCpu.end());
    const double bareCpuMin = *std::min_element(yardstickCpu.begin(), yardstickCpu.end());
    const double gameCpuMedian = Median(gameCpu), bareCpuMedian = Median(yardstickCpu);
    const double perRun = 1e3 / static_cast<double>(state.iterations());
    state.counters["in_process_ms"] = inProcess * perRun;
    // Its parts: the options, texts and window; the singletons and the start-up script; the first frame.
    state.counters["options_window_ms"] = options * perRun;
    state.counters["script_ms"] = script * perRun;
    state.counters["first_frame_ms"] = frame * perRun;
    state.counters["game_min_ms"] = gameMin * 1e3;
    state.counters["game_median_ms"] = gameMedian * 1e3;
    state.counters["bare_min_ms"] = bareMin * 1e3;
    state.counters["bare_median_ms"] = bareMedian * 1e3;
    state.counters["ratio_min"] = gameMin / bareMin;
    state.counters["ratio_median"] = gameMedian / bareMedian;
    state.counters["game_cpu_median_ms"] = gameCpuMedian * 1e3;
    state.counters["bare_cpu_median_ms"] = bareCpuMedian * 1e3;
    state.counters["cpu_ratio_min"] = gameCpuMin / bareCpuMin;
    state.counters["cpu_ratio_median"] = gameCpuMedian / bareCpuMedian;
    printf("start-up to the first frame: game min %.0f ms, median %.0f ms; bare window library min %.0f ms, median "
           "%.0f ms; ratio min %.2f, median %.2f (goal 1.3 at most); processor time: game min %.0f ms, median %.0f "
           "ms, bare min %.0f ms, median %.0f ms, ratio min %.2f, median %.2f\n",
           gameMin * 1e3, gameMedian * 1e3, bareMin * 1e3, bareMedian * 1e3, gameMin / bareMin, gameMedian / bareMedian,
           gameCpuMin * 1e3, gameCpuMedian * 1e3, bareCpuMin * 1e3, bareCpuMedian * 1e3, gameCpuMin / bareCpuMin,
           gameCpuMedian / bareCpuMedian);
}
BENCHMARK(BM_WholeGameStartup)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

} // namespace
