/*
 * Turns a request for a random map into an XML map file. Part sets, object types and tile masks
 * are read first, and a request is checked against them before any work starts. Tunnels are then
 * carved into a grid of cells, 0 for blocked and anything else for free, and the later steps read
 * that grid to append tiles, walls, decorations, objects and regions to one text stream. The
 * carving has to come first, and a step that fails records its reason and ends the generation. The
 * text reaches the disk in a single write after the last step.
 */
#include "Map/CRandomMapGenerator.h"

#include "Map/MapFiles.h"
#include "Map/WorldPrint.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CAtomicFile.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/DataPaths.h"
#include "Utils/LoadProgress.h"
#include "Utils/CXml.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <tuple>

namespace Map {

namespace {

// u(r): a drawn value as a fraction in [0, 1), never 1, which would put an object on the border of the next cell.
float Fraction(int r)
{
    return CRandomGenerator::FractionOf(r);
}

// A position inside the middle half of its cell.
float InCell(int cell, int r)
{
    // The offset runs from 0.25 up to just under 0.75: in cell 3 a fraction of 0 gives 3.25 and a
    // fraction of 0.5 gives 3.5. What is placed here therefore keeps at least a quarter of a cell
    // away from each border.
    return static_cast<float>(cell) + (0.5f + Fraction(r)) * 0.5f;
}

// r mod n for a drawn value, never negative.
unsigned Mod(int r, size_t n)
{
    // The cast to unsigned comes before the remainder, because a negative int would leave a
    // negative one. n must not be 0, so callers make sure that the list or the side they draw from
    // is not empty.
    return static_cast<unsigned>(static_cast<unsigned>(r) % n);
}

// Prints how long a step took when it ends, however it ends.
class CStepTimer
{
public:
    // The label is kept as a pointer, not copied, so it has to outlive the timer; the string
    // literals passed in this code do.
    explicit CStepTimer(const char* label) : mLabel(label), mStart(std::chrono::steady_clock::now()) {}
    ~CStepTimer()
    {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - mStart;
        fprintf(stderr, "%s %fs\n", mLabel, elapsed.count());
    }
    // A copy would print the same step a second time when it is destroyed.
    CStepTimer(const CStepTimer&) = delete;
    CStepTimer& operator=(const CStepTimer&) = delete;

private:
    const char* mLabel;
    std::chrono::steady_clock::time_point mStart;
};

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

// A colour channel times a weight as the blend counts it: truncated, kept modulo 256.
std::uint8_t Scale(std::uint8_t channel, float weight)
{
    // The blend passes weights from 0 to 1, so the product stays within a byte and the mask
    // changes nothing. Truncation loses a little: 255 at a weight of 0.25 is 63.75 and becomes 63,
    // so four such corners add up to 252, not 255.
    return static_cast<std::uint8_t>(static_cast<unsigned>(static_cast<int>(static_cast<float>(channel) * weight)) &
                                     0xFFu);
}

// The source's own alpha is dropped and 255 put in its place. Plus caps the sum of the alphas at
// 255, so a blended tile comes out opaque whatever the weights are.
Platform::SPixel Times(Platform::SPixel c, float weight)
{
    return {Scale(c.r, weight), Scale(c.g, weight), Scale(c.b, weight), 255};
}

// Channel-wise sum capped at 255, alpha included.
Platform::SPixel Plus(Platform::SPixel a, Platform::SPixel b)
{
    auto add = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>(std::min(255, int(x) + int(y))); };
    return {add(a.r, b.r), add(a.g, b.g), add(a.b, b.b), add(a.a, b.a)};
}

float Clamp01(float v)
{
    return std::clamp(v, 0.f, 1.f);
}

// Each side of the grid holds at most MAX_SIDE cells, so a free-cell draw that keeps missing gives up its luck
// after this many tries and walks on from where it stopped.
constexpr unsigned long long MIN_FREE_CELL_DRAWS = 4096;
// A tunnel repeats its pair's cells exactly, so once every ordered pair of nodes has been carved nothing more can
// be freed; the draws are bounded on top of that in case the random source never offers the last pairs.
constexpr unsigned long long MAX_TUNNEL_DRAWS = 4000000;
// What a placed item and a placed lair leave in their cell; either still counts as free.
constexpr int ITEM_CELL = 8;
// Both marks must differ from 0, the value of a blocked cell; a mark of 0 would wall up the cell
// for every later step that looks for free ones.
constexpr int LAIR_CELL = 4;
// Random-walk steps per cell of the grid before the walk gives up.
constexpr unsigned long long WALK_STEPS_PER_CELL = 64;

// The limits of a request's numbers, by the console command's names of its words.
struct SLimit
{
    const char* mField;
    double mLow;
    double mHigh;
    bool mWhole;
};
// The rows stand in the same order as the values array in CheckRequest, which pairs the two by
// position. The assertion there compares only the lengths, so a row that is moved here has to be
// moved there too.
constexpr SLimit LIMITS[] = {
    {"sizeX", 1, CRandomMapGenerator::MAX_SIDE, true},
    {"sizeY", 1, CRandomMapGenerator::MAX_SIDE, true},
    {"mapLevel", 0, CRandomMapGenerator::MAX_LEVEL, true},
    {"monstersCount", 0, CRandomMapGenerator::MAX_PLACED, true},
    {"lairsCount", 0, CRandomMapGenerator::MAX_PLACED, true},
    {"itemsCount", 0, CRandomMapGenerator::MAX_PLACED, true},
    {"maxMonsters", 0, CRandomMapGenerator::MAX_MONSTER_LIMIT, true},
    {"maxLivingMonsters", 0, CRandomMapGenerator::MAX_MONSTER_LIMIT, true},
};

std::string Number(double value)
{
    // %g prints whole limits without a decimal part, 4 as "4", but keeps six significant digits:
    // 1048576 would read 1.04858e+06.
    char text[32];
    snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

// The random source and the template check are stored as callables, so the generator reaches the
// shared random generator and the resource manager only when one of them is called, not while it
// is being built.
CRandomMapGenerator::CRandomMapGenerator()
    : mRandom([] { return CRandomGenerator::Shared().Draw(); }), mTemplateCheck([](const std::string& file) {
          return System::Resource::CResourceManager::GetSingleton()->LoadPhysicalTemplate(file, 0) != 0;
      })
{
    // The classic locale writes a point as the decimal sign and no thousands separators. With a
    // user's locale a coordinate could come out as "3,5" in the map's XML.
    mText.imbue(std::locale::classic());
}

CRandomMapGenerator::~CRandomMapGenerator() = default;

// The generator is built on the first call and its part sets are read once, then kept for the life
// of the program. The result of the reading is not passed on: with no set loaded the generator
// still exists, and CheckRequest turns its requests down with the list of known sets, "none".
CRandomMapGenerator* CRandomMapGenerator::Get()
{
    static std::unique_ptr<CRandomMapGenerator> generator;
    if (!generator) {
        generator = std::make_unique<CRandomMapGenerator>();
        generator->LoadPartSets(PART_SETS_FILE);
    }
    return generator.get();
}

// May be called for several files: sets, object types and masks add up, and the first good set of
// a name wins. A file without a root or of another type returns false before anything has been
// changed. One bad set does not fail the call; it is left out and its reason kept for
// CheckRequest.
bool CRandomMapGenerator::LoadPartSets(const std::string& path)
{
    CXml xml(path, "root");
    CXml::Node* root = xml.GetRootNode();
    if (!root)
        return false;
    const std::string type = xml.GetString(root, "type");
    if (type != "map-gen") {
        fprintf(stderr, "CRandomMapGenerator::LoadPartSets: invalid XML type \"%s\", \"map-gen\" expected",
                type.c_str());
        return false;
    }
    for (CXml::Node* node = xml.GetChild(root, "set"); node; node = xml.GetSibl(node, "set")) {
        const std::string name = xml.GetString(node, "name");
        if (mPartSets.count(name)) {
            fprintf(stderr, "CRandomMapGenerator::LoadPartSets: set %s already loaded, omitting...\n", name.c_str());
            continue;
        }
        SPartSet set;
        set.mPlaylist = xml.GetString(node, "playlist");
        if (CXml::Node* tiles = xml.GetChild(node, "tiles"))
            for (CXml::Node* tile = xml.GetChild(tiles, "tile"); tile; tile = xml.GetSibl(tile, "tile"))
                set.mTiles.push_back(xml.GetString(tile, "image"));
        if (set.mTiles.empty()) {
            fprintf(stderr, "CRandomMapGenerator::LoadPartSets: set %s doesn't contain any tiles, omitting...\n",
                    name.c_str());
            // emplace keeps a reason that is already stored for this name, whereas RefuseSet
            // overwrites it.
            mRefusedSets.emplace(name, "it has no tiles");
            continue;
        }
        if (CXml::Node* doodahs = xml.GetChild(node, "doodahs"))
            for (CXml::Node* d = xml.GetChild(doodahs, "doodah"); d; d = xml.GetSibl(d, "doodah"))
                set.mDoodahs.push_back({xml.GetString(d, "file"), xml.GetString(d, "z") == "foreground"});
        if (set.mDoodahs.empty()) {
            fprintf(stderr, "CRandomMapGenerator::LoadPartSets: set %s doesn't contain any doodahs, omitting...\n",
                    name.c_str());
            mRefusedSets.emplace(name, "it has no decorations");
            continue;
        }
        // A map of the set must load: every picture it names is read now, not when a map is made of it.
        const std::string broken = CheckSet(set);
        if (!broken.empty()) {
            RefuseSet(name, broken);
            continue;
        }
        // An earlier file may have had a refused set of this name. Dropping that entry keeps a
        // name from being both loaded and refused, which matters because CheckRequest looks among
        // the refused ones first.
        mRefusedSets.erase(name);
        mPartSets.emplace(name, std::move(set));
    }
    struct SList
    {
        const char* mGroup;
        const char* mEntry;
        std::vector<SPhysical>* mTypes;
    };
    // The three kinds of object differ only in their element names and in the list they fill, so
    // one loop reads them all.
    const SList lists[] = {
        {"lairs", "lair", &mLairTypes}, {"monsters", "monster", &mMonsterTypes}, {"items", "item", &mItemTypes}};
    for (const SList& list : lists) {
        for (CXml::Node* group = xml.GetChild(root, list.mGroup); group; group = xml.GetSibl(group, list.mGroup)) {
            for (CXml::Node* e = xml.GetChild(group, list.mEntry); e; e = xml.GetSibl(e, list.mEntry)) {
                const std::string file = xml.GetString(e, "file");
                // A type whose template does not load would make every map it is placed on fail to load.
                if (mObjectTypesError.empty() && (file.empty() || (mTemplateCheck && !mTemplateCheck(file)))) {
                    mObjectTypesError = std::string("the ") + list.mEntry + " type \"" + file + "\" of " + path +
                                        " cannot be loaded as an object template";
                    fprintf(stderr, "CRandomMapGenerator::LoadPartSets: %s\n", mObjectTypesError.c_str());
                }
                list.mTypes->push_back({file, static_cast<unsigned>(xml.GetInt(e, "level", 0))});
            }
        }
        // PlaceItems, PlaceLairs and PlaceMonsters count on ascending levels. The whole list is
        // sorted again after each file, because the new types were appended behind those already
        // there, and the stable sort leaves types of equal level in the order they were read.
        std::stable_sort(list.mTypes->begin(), list.mTypes->end(), &CRandomMapGenerator::VectorCompareFunc);
    }
    for (CXml::Node* group = xml.GetChild(root, "tile-masks"); group; group = xml.GetSibl(group, "tile-masks")) {
        for (CXml::Node* m = xml.GetChild(group, "tile-mask"); m; m = xml.GetSibl(m, "tile-mask")) {
            const std::string file = xml.GetString(m, "file");
            // A mask that cannot serve stays in the list (the masks are drawn by their number) and its tiles get the
            // plain blend; each generation judges the masks and names such a one once, where the user asked for
            // the map (JudgeMasks).
            mTileMasks.push_back(file);
        }
    }
    return true;
}

// Returns the reason the set cannot serve, or an empty string when it can. The pictures it loads
// stay in the cache of Picture, so blending tiles later does not read them again. Generated tiles
// are turned down here because GenerateIntermediateTile refuses them as corners.
std::string CRandomMapGenerator::CheckSet(const SPartSet& set)
{
    for (const std::string& tile : set.mTiles) {
        if (IsGenerated(tile))
            return "its tile " + tile + " lies among the generated tiles";
        if (!Picture(tile))
            return "its tile picture \"" + tile + "\" cannot be loaded";
    }
    for (const SPartSet::SDoodah& doodah : set.mDoodahs)
        if (!Picture(doodah.mFile))
            return "its decoration picture \"" + doodah.mFile + "\" cannot be loaded";
    return std::string();
}

void CRandomMapGenerator::RefuseSet(const std::string& name, const std::string& reason)
{
    fprintf(stderr, "CRandomMapGenerator::LoadPartSets: set %s refused: %s\n", name.c_str(), reason.c_str());
    mRefusedSets[name] = reason;
}

// Maps a tile's name as the map file writes it to the place where its file is written. With
// mTilesDirectory "a/gen" and mTilesOnDisk "user/a/gen", "a/gen/5_0.png" becomes
// "user/a/gen/5_0.png". A name outside the tiles directory comes back unchanged, and so does any
// name while the two folders are equal or the second is not yet known.
std::string CRandomMapGenerator::TileOnDisk(const std::string& name) const
{
    if (mTilesOnDisk.empty() || mTilesOnDisk == mTilesDirectory ||
        name.compare(0, mTilesDirectory.size(), mTilesDirectory) != 0)
        return name;
    return mTilesOnDisk + name.substr(mTilesDirectory.size());
}

// Resets the whole state before a generation, the last error included. ReleaseWork leaves mError
// alone, so the reason for a failure can still be read after GenerateRandomMap has cleaned up.
void CRandomMapGenerator::ReleaseCurrent()
{
    ReleaseWork();
    mError.clear();
    mAvailableCells = 0;
}

void CRandomMapGenerator::ReleaseWork()
{
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<int>().swap(mCells);
    // A stream emptied in place keeps its buffer: a fresh one gives the text's room back.
    std::ostringstream fresh;
    // The locale travels with the swap, so the fresh stream needs the same one the constructor
    // set, or the next map's numbers would follow the global locale.
    fresh.imbue(std::locale::classic());
    mText.swap(fresh);
}

// Keeps a copy of the request, which GenerateMap may then clamp without touching the caller's.
// Every cell starts blocked, and mAvailableCells starts at width times height for the placements
// to count down from. The product relies on sides that CheckRequest has already limited.
void CRandomMapGenerator::Begin(const SRandomMapDesc& request)
{
    ReleaseCurrent();
    mRequest = request;
    mAvailableCells = request.mWidth * request.mHeight;
    mCells.assign(size_t(request.mWidth) * request.mHeight, 0);
}

// Always returns false, so that a step can store its reason, print it and leave in one statement:
// return Fail(...).
bool CRandomMapGenerator::Fail(const std::string& reason)
{
    mError = reason;
    fprintf(stderr, "%s\n", reason.c_str());
    return false;
}

// Words the refusal of one number. A field found in LIMITS gets its range spelled out; any other
// name falls through to the message that the text is not a number.
std::string CRandomMapGenerator::OutOfLimits(const std::string& field, const std::string& given)
{
    for (const SLimit& limit : LIMITS)
        if (field == limit.mField)
            return field + " must be " + (limit.mWhole ? "a whole number" : "a number") + " from " +
                   Number(limit.mLow) + " to " + Number(limit.mHigh) + ", not \"" + given + "\"";
    return field + " is not a number: \"" + given + "\"";
}

// Returns why the request cannot be met, or an empty string. The numbers are judged first, then
// the part set, then the object types; the last count only when objects are wanted.
std::string CRandomMapGenerator::CheckRequest(const SRandomMapDesc& request) const
{
    // The share of obstacles has no limit to refuse: the tunnels clamp it.
    const double values[] = {double(request.mWidth),       double(request.mHeight),
                             double(request.mMapLevel),    double(request.mMonsters),
                             double(request.mLairs),       double(request.mItems),
                             double(request.mMaxMonsters), double(request.mMaxLivingMonsters)};
    static_assert(std::size(values) == std::size(LIMITS));
    // The condition asks whether the value lies within its limits and negates that, so a value
    // that compares false with everything would be refused too.
    for (size_t i = 0; i < std::size(LIMITS); ++i)
        if (!(values[i] >= LIMITS[i].mLow && values[i] <= LIMITS[i].mHigh))
            return OutOfLimits(LIMITS[i].mField, Number(values[i]));
    const std::string& name = request.mPartSet;
    // Looked up before the known sets, so that a set which was read but turned down is reported
    // with its reason and not as unknown.
    const auto refused = mRefusedSets.find(name);
    if (refused != mRefusedSets.end())
        return "the part set \"" + name + "\" was refused when it was read: " + refused->second;
    if (!mPartSets.count(name)) {
        std::string known;
        for (const auto& set : mPartSets)
            known += (known.empty() ? "" : ", ") + set.first;
        return "unknown part set \"" + name + "\"; the sets are: " + (known.empty() ? "none" : known);
    }
    if (request.mPlaceObjects && !mObjectTypesError.empty())
        return "no objects can be placed: " + mObjectTypesError;
    return std::string();
}

// Returns true only once the file has been written. On any failure it returns false with the
// reason in mError, and since the file is written only at the end, a failed step leaves the target
// as it was.
bool CRandomMapGenerator::GenerateRandomMap(const std::string& file, const SRandomMapDesc& request)
{
    CStepTimer whole("Whole map: ");
    // A large map takes seconds: the window keeps answering and the loading screen is drawn meanwhile.
    const LoadProgress::CScope loading;
    ReleaseCurrent();
    // The grid and the text go once the map is written or has failed: the game would otherwise hold a large map's
    // text (64 MB for 1024 x 1024) beside the map that is loaded from it.
    struct SReleaseWork
    {
        CRandomMapGenerator* mGenerator;
        // Runs on every way out of the function, the early returns of failed steps included.
        ~SReleaseWork() { mGenerator->ReleaseWork(); }
    } const releaseWork{this};
    // This only prints. The refusal itself comes from CheckRequest, whose limits for both sides
    // are 1 to MAX_SIDE.
    if (request.mWidth == 0 || request.mHeight == 0 || request.mWidth > MAX_SIDE || request.mHeight > MAX_SIDE)
        fprintf(stderr, "CRandomMapGenerator::GenerateRandomMap: invalid width and/or height: w=%u h=%u\n",
                request.mWidth, request.mHeight);
    std::string refused = CheckRequest(request);
    // Asked before any work is done, so that a target which cannot be written costs no generation.
    // An empty answer counts as no objection.
    const std::string target = MapFiles::RefusedTarget(file);
    if (refused.empty() && !target.empty())
        refused = "cannot write the map to \"" + file + "\": " + target;
    if (!refused.empty()) {
        fprintf(stderr, "CRandomMapGenerator::GenerateRandomMap: %s\n", refused.c_str());
        mError = refused;
        return false;
    }
    Begin(request);
    mText << "<map>\n\t<version>" << 3 << "</version>\n\t<width>" << mRequest.mWidth << "</width>\n\t<height>"
          << mRequest.mHeight << "</height>\n";
    const auto set = mPartSets.find(mRequest.mPartSet);
    if (set != mPartSets.end() && !set->second.mPlaylist.empty())
        mText << "\t<playlist>" << StringUtils::EscapeXml(set->second.mPlaylist) << "</playlist>\n";

    using Step = bool (CRandomMapGenerator::*)();
    // GenerateMap must stay first: walls and decorations depend on which cells it freed, and with
    // nothing carved the placements below would find no free cell.
    const Step steps[] = {&CRandomMapGenerator::GenerateMap, &CRandomMapGenerator::PlaceTiles,
                          &CRandomMapGenerator::PlaceWalls, &CRandomMapGenerator::PlaceDoodahs};
    // Items and lairs lower mAvailableCells, so their order decides who gets the cells when they
    // run short, and PlaceRegions comes last to check what is left.
    const Step placements[] = {&CRandomMapGenerator::PlaceItems, &CRandomMapGenerator::PlaceLairs,
                               &CRandomMapGenerator::PlaceMonsters, &CRandomMapGenerator::PlaceRegions};
    // The loading screen counts the steps, and writing the file as the last.
    const unsigned stages = unsigned(std::size(steps) + (mRequest.mPlaceObjects ? std::size(placements) : 0) + 1);
    unsigned stage = 0;
    LoadProgress::SetWork("LOADING_GENERATING");
    for (Step step : steps) {
        LoadProgress::Stage(stage++, stages);
        if (!(this->*step)())
            return false;
    }
    if (mRequest.mPlaceObjects) {
        for (Step step : placements) {
            LoadProgress::Stage(stage++, stages);
            if (!(this->*step)())
                return false;
        }
    }
    // stage has gone past all the steps by now and equals stages - 1, the stage of the writing.
    LoadProgress::Stage(stage, stages);
    LoadProgress::Tick();
    mText << "</map>";
    std::string error;
    // The text is moved out of the stream, not copied: a large map's is tens of megabytes.
    if (!CAtomicFile::WriteWholeFile(file, std::move(mText).str(), &error)) {
        fprintf(stderr, "CRandomMapGenerator::GenerateRandomMap: couldn't open file \"%s\" for writing!\n",
                file.c_str());
        mError = "couldn't write \"" + file + "\": " + error;
        return false;
    }
    return true;
}

bool CRandomMapGenerator::GenerateMap()
{
    CStepTimer timer("- map (tunnels): ");
    // Any share is taken: one that is not at least 0 (NaN too) frees every cell, one above 100 none.
    float& percent = mRequest.mObstaclesPercent;
    if (!(percent >= 0.f))
        percent = 0.f;
    else if (percent > MAX_OBSTACLES)
        percent = MAX_OBSTACLES;
    return GenerateTunnelsGraph();
}

// The number of cells to free. With 25 % obstacles on 8 x 8 cells it is 0.75 * 64 = 48; fractions
// are cut off. The minimum keeps float rounding from asking for more cells than the grid has,
// which no carving could reach.
unsigned CRandomMapGenerator::Target() const
{
    const float cells = static_cast<float>(mRequest.mWidth) * static_cast<float>(mRequest.mHeight);
    const float target = (100.f - mRequest.mObstaclesPercent) / 100.f * cells;
    return target > 0.f ? static_cast<unsigned>(std::min(target, cells)) : 0u;
}

// Walks from a to b in steps of at most half a cell and frees a block of 2 x 2 cells at each,
// returning how many were blocked before. From (0,0) to (2,0) there are n = 4 steps with x = 0, 1,
// 1, 2, so columns 0 to 3 of two rows are freed, 8 cells on an untouched grid. Cells already free
// are not counted again, which keeps the caller's total exact.
unsigned CRandomMapGenerator::CarveTunnel(const Vector2<int>& a, const Vector2<int>& b)
{
    const int dx = b.x - a.x;
    const int dy = b.y - a.y;
    const int n = 2 * std::max(std::abs(dx), std::abs(dy));
    // Both ends are the same cell: there is no direction to walk in, and the divisions below would
    // be by 0.
    if (n == 0)
        return 0;
    const float stepX = static_cast<float>(dx) / static_cast<float>(n);
    const float stepY = static_cast<float>(dy) / static_cast<float>(n);
    float px = static_cast<float>(a.x);
    float py = static_cast<float>(a.y);
    unsigned freed = 0;
    for (int k = 1; k <= n; ++k) {
        LoadProgress::Tick();
        px += stepX;
        py += stepY;
        // The cast cuts off the fraction, so rounding may leave the position one cell short of b.
        // The block reaches one cell further right and down and still covers it.
        const int x = std::max(static_cast<int>(px), 0);
        const int y = std::max(static_cast<int>(py), 0);
        if (unsigned(x) >= mRequest.mWidth || unsigned(y) >= mRequest.mHeight)
            break;
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                // On the last column or row half of the block lies off the grid and is skipped.
                if (!Inside(x + i, y + j))
                    continue;
                int& cell = mCells[Index(x + i, y + j)];
                if (cell == 0) {
                    cell = 1;
                    ++freed;
                }
            }
        }
    }
    return freed;
}

// Joins a handful of random nodes by tunnels until enough cells are free. When every ordered pair
// has been carved, or the draws run out, BranchOut goes on from the nodes in use. Only if that
// falls short too does the step fail, with a share of obstacles that would have worked.
bool CRandomMapGenerator::GenerateTunnelsGraph()
{
    Vector2<int> nodes[NODES];
    for (Vector2<int>& node : nodes) {
        // Both numbers are drawn into variables first because the order in which function
        // arguments are evaluated is unspecified; the same random sequence could otherwise give
        // other nodes. The first draw is the row, the second the column.
        const int r1 = Draw();
        const int r2 = Draw();
        node = Vector2<int>(int(Mod(r2, mRequest.mWidth)), int(Mod(r1, mRequest.mHeight)));
    }
    const unsigned target = Target();
    if (target == 0)
        return true;
    bool used[NODES] = {};
    // Pairs are ordered because the two directions free different cells: (0,0) to (2,0) covers
    // columns 0 to 3, the way back only 0 to 2. A node paired with itself frees nothing but still
    // counts as one of the NODES * NODES pairs.
    std::vector<bool> carved(NODES * NODES, false);
    int carvedPairs = 0;
    unsigned freed = 0;
    for (unsigned long long draws = 0; freed < target; ++draws) {
        if (carvedPairs == NODES * NODES || draws >= MAX_TUNNEL_DRAWS) {
            std::vector<Vector2<int>> reached;
            for (int i = 0; i < NODES; ++i)
                if (used[i])
                    reached.push_back(nodes[i]);
            if (BranchOut(reached, freed, target))
                return true;
            // What this map's tunnels reached, as the share of obstacles that would have been enough.
            const double cells = double(mRequest.mWidth) * double(mRequest.mHeight);
            // Rounded up, so that the advised share asks for no more than was freed: 655 of 1000
            // cells free means 34.5 % obstacles, and the advice is 35.
            const double enough = std::ceil(100.0 - 100.0 * double(freed) / cells);
            char reason[320];
            snprintf(reason, sizeof reason,
                     "CRandomMapGenerator::GenerateTunnelsGraph: the tunnels free only %u of the %u cells wanted "
                     "(obstacles %g%% of %ux%u); ask for at least %g%% obstacles",
                     freed, target, static_cast<double>(mRequest.mObstaclesPercent), mRequest.mWidth, mRequest.mHeight,
                     enough);
            return Fail(reason);
        }
        int a = int(Mod(Draw(), NODES));
        // Once something is free, the start is redrawn until it is a node that an earlier draw has
        // used. The loop ends because the draw that freed the first cell marked its nodes as used.
        // The other end may be any node, so new ones keep joining.
        if (freed != 0)
            while (!used[a])
                a = int(Mod(Draw(), NODES));
        const int b = int(Mod(Draw(), NODES));
        used[a] = used[b] = true;
        // Repeating a pair would free nothing, so it is skipped; draws still goes up, which is
        // what bounds the loop.
        if (carved[size_t(a * NODES + b)])
            continue;
        carved[size_t(a * NODES + b)] = true;
        ++carvedPairs;
        freed += CarveTunnel(nodes[a], nodes[b]);
    }
    return true;
}

// Takes over the count of freed cells and the nodes in use, and adds to both. Returns whether the
// target was reached. With no node to start from it does nothing.
bool CRandomMapGenerator::BranchOut(std::vector<Vector2<int>>& used, unsigned& freed, unsigned target)
{
    // The tunnels between a few nodes cross the middle of a large map again and again and leave its edges blocked.
    // Tunnels from a node of the network to blocked cells drawn anywhere on the map free the rest: each frees at
    // least the cell it goes to, which becomes a node, so the network stays one and reaches any share, every cell
    // at 0 %. The draws are bounded all the same, by the cells there are to free.
    std::vector<std::uint32_t> blocked;
    for (std::size_t i = 0; i < mCells.size(); ++i)
        if (mCells[i] == 0)
            blocked.push_back(static_cast<std::uint32_t>(i));
    // A listed cell is drawn at most twice: once to carve a tunnel to it, and once more to find it
    // free and drop it. That gives the factor of 2.
    const unsigned long long limit = 2ull * mCells.size() + NODES;
    for (unsigned long long n = 0; freed < target && n < limit && !blocked.empty() && !used.empty(); ++n) {
        const std::size_t pick = Mod(Draw(), blocked.size());
        const std::uint32_t cell = blocked[pick];
        // Freed since it was listed: off the list, and the draw goes again.
        if (mCells[cell] != 0) {
            // The last entry fills the gap, so removal takes constant time. The order of the list
            // does not matter, as it is only drawn from at random.
            blocked[pick] = blocked.back();
            blocked.pop_back();
            continue;
        }
        const Vector2<int> from = used[Mod(Draw(), used.size())];
        // The index counts along the rows: with a width of 10, cell 23 is x = 3, y = 2.
        const Vector2<int> to(int(cell % mRequest.mWidth), int(cell / mRequest.mWidth));
        freed += CarveTunnel(from, to);
        used.push_back(to);
    }
    return freed >= target;
}

// Frees cells by a random walk: each step goes to one of the four neighbours, and a step off the
// grid sends the walk back to its centre. The centre itself is freed only when a step lands on it.
bool CRandomMapGenerator::GenerateTunnelsFromRandomCenter()
{
    const Vector2<int> centre(int(Mod(Draw(), mRequest.mWidth)), int(Mod(Draw(), mRequest.mHeight)));
    const unsigned target = Target();
    if (target == 0)
        return true;
    // Steps onto free cells and steps off the grid count as well, hence the generous bound: 10 x
    // 10 cells allow 64 * 100 + 4096 = 10496 steps.
    const unsigned long long limit = WALK_STEPS_PER_CELL * mCells.size() + MIN_FREE_CELL_DRAWS;
    Vector2<int> p = centre;
    unsigned freed = 0;
    for (unsigned long long steps = 0; freed < target; ++steps) {
        if (steps >= limit) {
            char reason[256];
            snprintf(reason, sizeof reason,
                     "CRandomMapGenerator::GenerateTunnelsFromRandomCenter: the walk freed only %u of the %u cells "
                     "wanted in %llu steps",
                     freed, target, limit);
            return Fail(reason);
        }
        Vector2<int> next = p;
        switch (Mod(Draw(), 4)) {
        case 0:
            --next.y;
            break;
        case 1:
            ++next.x;
            break;
        case 2:
            ++next.y;
            break;
        default:
            --next.x;
            break;
        }
        if (!Inside(next.x, next.y)) {
            p = centre;
            continue;
        }
        p = next;
        int& cell = mCells[Index(p.x, p.y)];
        if (cell == 0) {
            cell = 1;
            ++freed;
        }
    }
    return true;
}

// The step's name serves only the error message. When null comes back, Fail has already stored the
// reason, so the caller just returns false.
const CRandomMapGenerator::SPartSet* CRandomMapGenerator::FindPartSet(const char* step)
{
    const auto found = mPartSets.find(mRequest.mPartSet);
    if (found != mPartSets.end())
        return &found->second;
    char reason[512];
    snprintf(reason, sizeof reason, "CRandomMapGenerator::%s: map set \"%s\" does not exist!", step,
             mRequest.mPartSet.c_str());
    Fail(reason);
    return nullptr;
}

// Writes the index in base 25 with the letters a to y, lowest digit first: 0 is "a", 24 is "y", 25
// is "ab" and 26 is "bb". A code of several letters never ends in "a", so no two indices share
// one. The loop runs at least once, or index 0 would have an empty code.
std::string CRandomMapGenerator::TileCode(unsigned index)
{
    std::string code;
    do {
        code += static_cast<char>('a' + index % 25);
        index /= 25;
    } while (index != 0);
    return code;
}

// The same four corners in the same places with the same mask always give the same name, which
// lets a tile be reused within a map and by later generations. The mask goes in by its number in
// mTileMasks, so the order of that list is part of the names.
std::string CRandomMapGenerator::BlendedTileName(const std::string& topLeft, const std::string& topRight,
                                                 const std::string& bottomLeft, const std::string& bottomRight,
                                                 unsigned mask) const
{
    const std::uint64_t hash = StringUtils::GetStringHash(topLeft + topRight + bottomLeft + bottomRight);
    return mTilesDirectory + "/" + std::to_string(hash) + "_" + std::to_string(mask) + ".png";
}

bool CRandomMapGenerator::IsGenerated(const std::string& name) const
{
    return name.find(GENERATED_TILES) != std::string::npos ||
           (!mTilesDirectory.empty() && name.find(mTilesDirectory) != std::string::npos);
}

// Draws a plain tile for each cell with even x and y and fills the cells between with blends of
// their neighbours. On 3 x 3 cells the four corners are plain, (1,0) blends left and right, (0,1)
// blends up and down, and (1,1) blends all four. The text is built aside and reaches mText only
// when every tile exists.
bool CRandomMapGenerator::PlaceTiles()
{
    CStepTimer timer("- tiles: ");
    const SPartSet* set = FindPartSet("PlaceTiles");
    if (!set)
        return false;
    JudgeMasks();
    // The masks are drawn for every blended cell; a map of one tile has none.
    if (mRequest.mWidth > 1 || mRequest.mHeight > 1)
        SayUnusableMasks();
    const int width = int(mRequest.mWidth);
    const int height = int(mRequest.mHeight);
    // Holds for each cell a position in tiles. That list starts as a copy of the set's own, so the
    // plain tiles keep their numbers and the generated ones follow behind them.
    std::vector<int> index(mCells.size(), -1);
    std::vector<std::string> tiles = set->mTiles;
    std::map<std::string, int> generated;
    auto at = [&](int x, int y) -> int& { return index[Index(x, y)]; };

    // All plain tiles are drawn before any blending, because a cell needs its neighbours to the
    // right and below as well.
    for (int y = 0; y < height; y += 2)
        for (int x = 0; x < width; x += 2)
            at(x, y) = int(Mod(Draw(), set->mTiles.size()));

    bool folderReady = false;
    for (int y = 0; y < height; ++y) {
        // The step's progress counts 2 * height rows: blending fills the first half, writing the
        // codes the second.
        LoadProgress::Part(size_t(y), size_t(2 * height));
        for (int x = 0; x < width; ++x) {
            LoadProgress::Tick();
            const bool oddX = x % 2 == 1;
            const bool oddY = y % 2 == 1;
            if (!oddX && !oddY)
                continue;
            // The last odd column or row of an even-sized map blends towards the base tile on its other side.
            const int xn = x + 1 < width ? x + 1 : x - 1;
            const int yn = y + 1 < height ? y + 1 : y - 1;
            // Only asked for cells with even coordinates, so it names a plain tile of the set. The
            // pointers taken from it hold only until tiles grows at the end of the round, and each
            // round takes them anew.
            auto image = [&](int a, int b) -> const std::string& { return tiles[size_t(at(a, b))]; };
            const std::string *tl, *tr, *bl, *br;
            if (oddX && !oddY) {
                tl = bl = &image(x - 1, y);
                tr = br = &image(xn, y);
            } else if (!oddX && oddY) {
                tl = tr = &image(x, y - 1);
                bl = br = &image(x, yn);
            } else {
                tl = &image(x - 1, y - 1);
                tr = &image(xn, y - 1);
                bl = &image(x - 1, yn);
                br = &image(xn, yn);
            }
            // Drawn for each blended cell, even where the four corners turn out equal. NO_MASK
            // stands in for an empty list, where there is nothing to draw from.
            const unsigned mask = mTileMasks.empty() ? NO_MASK : Mod(Draw(), mTileMasks.size());
            // The folder is prepared at the first blended cell, so a map of one cell creates none.
            // It must happen before GenerateIntermediateTile, which takes the place to write to
            // from mTilesOnDisk.
            if (!folderReady) {
                // A read-only data directory (an installed game) leaves the tiles to the user directory.
                mTilesOnDisk = MapFiles::WriteFolder(mTilesDirectory);
                std::error_code ec;
                std::filesystem::create_directories(mTilesOnDisk, ec);
                if (ec)
                    return Fail("CRandomMapGenerator::PlaceTiles: cannot create the folder \"" + mTilesOnDisk +
                                "\": " + ec.message());
                // Half-written tiles of a generation that was killed (their writers gone) would lie there for
                // ever: each generation clears them first.
                if (const int stale = Platform::RemoveStaleImageTemporaries(mTilesOnDisk))
                    fprintf(stderr,
                            "CRandomMapGenerator::PlaceTiles: removed %d unfinished tile files of an earlier "
                            "generation from %s\n",
                            stale, mTilesOnDisk.c_str());
                folderReady = true;
            }
            const std::string name = BlendedTileName(*tl, *tr, *bl, *br, mask);
            const auto known = generated.find(name);
            // A blend already used on this map keeps its number, so it is declared once and not
            // looked up on disk again.
            if (known != generated.end()) {
                at(x, y) = known->second;
                continue;
            }
            if (!GenerateIntermediateTile(name, *tl, *tr, *bl, *br, mask)) {
                fprintf(stderr, "Error: generating intermediate tile from files:\n- %s\n- %s\n- %s\n- %s\nfailed!\n",
                        tl->c_str(), tr->c_str(), bl->c_str(), br->c_str());
                return false;
            }
            at(x, y) = int(tiles.size());
            // The size before the push is the position the new tile is about to take.
            generated.emplace(name, int(tiles.size()));
            tiles.push_back(name);
        }
    }

    std::string text;
    for (size_t i = 0; i < tiles.size(); ++i)
        text +=
            "\t<tiletype code=\"" + TileCode(unsigned(i)) + "\" image=\"" + StringUtils::EscapeXml(tiles[i]) + "\"/>\n";
    // The codes are worked out once per tile, each with the space that parts it from the next,
    // instead of once per cell.
    std::vector<std::string> codes(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i)
        codes[i] = TileCode(unsigned(i)) + " ";
    text += "\t<tiles>\n";
    for (int y = 0; y < height; ++y) {
        LoadProgress::Part(size_t(height + y), size_t(2 * height));
        text += "\t";
        for (int x = 0; x < width; ++x) {
            LoadProgress::Tick();
            text += codes[size_t(at(x, y))];
        }
        text += "\n";
    }
    text += "\t</tiles>\n";
    mText << text;
    return true;
}

// Loads a picture once and remembers the outcome; a failure is kept as a null entry and not tried
// again until the entry is erased, as JudgeMasks does for the masks. The cache owns the picture
// through its own pointer, so the returned address stays good while other pictures are added.
const Platform::CPixelImage* CRandomMapGenerator::Picture(const std::string& name, std::string* why)
{
    auto found = mPictures.find(name);
    if (found == mPictures.end()) {
        auto picture = std::make_unique<Platform::CPixelImage>();
        std::string fault;
        if (!picture->Load(name, why ? &fault : nullptr))
            picture.reset();
        found = mPictures.emplace(name, std::move(picture)).first;
        if (!fault.empty())
            mPictureFaults[name] = fault;
    }
    // The loader's own words exist only if the first load was asked for them. For a failure first
    // met without why, the general sentence is used.
    if (why && !found->second) {
        const auto fault = mPictureFaults.find(name);
        *why = fault != mPictureFaults.end() ? fault->second : "it cannot be loaded as a picture";
    }
    return found->second.get();
}

// Returns an empty string for a mask that can serve, otherwise the reason for the warning: the
// loader's fault, or a size below that of a tile.
std::string CRandomMapGenerator::MaskFault(const std::string& file)
{
    std::string why;
    const Platform::CPixelImage* mask = Picture(file, &why);
    if (!mask)
        return why;
    if (!IsUsableMask(*mask)) {
        char size[96];
        snprintf(size, sizeof size, "it is %ux%u pixels, smaller than a tile's %ux%u", mask->GetWidth(),
                 mask->GetHeight(), TILE_PIXELS, TILE_PIXELS);
        return size;
    }
    return std::string();
}

void CRandomMapGenerator::JudgeMasks()
{
    // Read anew each time: a mask put back, replaced or cut short since the last generation counts as it is now.
    for (const std::string& file : mTileMasks) {
        mPictures.erase(file);
        mPictureFaults.erase(file);
    }
    // The judging is a second loop, after all the old entries are gone, so a file listed twice is
    // read only once. The pictures read here stay in the cache, and the tiles of this generation
    // are blended with them.
    mUnusableMasks.clear();
    for (const std::string& file : mTileMasks) {
        const std::string why = MaskFault(file);
        if (!why.empty())
            mUnusableMasks.emplace_back(file, why);
    }
}

void CRandomMapGenerator::SayUnusableMasks() const
{
    for (const auto& [file, why] : mUnusableMasks)
        Map::WorldPrintf(L"Warning: the tile mask %ls cannot be used (%ls); its tiles get the plain blend",
                         StringUtils::WidenBytes(file).c_str(), StringUtils::WidenBytes(why).c_str());
}

// Mixes four corner pictures, in the order top left, top right, bottom left, bottom right, into
// one tile. Each pixel gets four weights, either from the mask or from its position, and is the
// capped sum of the weighted corners. A mask must be at least as large as a tile, since it is read
// pixel for pixel.
Platform::CPixelImage CRandomMapGenerator::Blend(const Platform::CPixelImage* corners[4],
                                                 const Platform::CPixelImage* mask)
{
    Platform::CPixelImage tile(TILE_PIXELS, TILE_PIXELS, Platform::SPixel{0, 0, 0, 255});
    const float step = 1.f / static_cast<float>(TILE_PIXELS);
    for (unsigned y = 0; y < TILE_PIXELS; ++y) {
        for (unsigned x = 0; x < TILE_PIXELS; ++x) {
            float w[4];
            if (mask) {
                const Platform::SPixel m = mask->Get(x, y);
                // Red, green and blue weigh the first three corners, and what alpha lacks goes to
                // the fourth and is taken off the others. Red 255 with alpha 51 gives rest = 0.8,
                // so the top left counts 0.2 and the bottom right 0.8; with alpha 0 only the
                // bottom right shows.
                const float rest = 1.f - static_cast<float>(m.a) / 255.f;
                w[0] = Clamp01(static_cast<float>(m.r) / 255.f - rest);
                w[1] = Clamp01(static_cast<float>(m.g) / 255.f - rest);
                w[2] = Clamp01(static_cast<float>(m.b) / 255.f - rest);
                w[3] = rest;
            } else {
                // Weights by distance: the pixel at (0,0) is all top left, and where u and v are
                // 0.5 each corner counts 0.25. In each pixel the four add up to 1, apart from
                // rounding.
                const float u = static_cast<float>(x) * step;
                const float v = static_cast<float>(y) * step;
                w[0] = (1.f - v) * (1.f - u);
                w[1] = (1.f - v) * u;
                w[2] = (1.f - u) * v;
                w[3] = u * v;
            }
            Platform::SPixel c[4];
            for (int i = 0; i < 4; ++i) {
                const Platform::CPixelImage& source = *corners[i];
                // Corners of any size are stretched to the tile by picking single pixels: a source
                // twice as wide as a tile is read at about column 20 for x = 10. The minimum below
                // keeps float rounding from reaching past the last column or row.
                const auto sx = static_cast<unsigned>(static_cast<float>(source.GetWidth()) * step * float(x));
                const auto sy = static_cast<unsigned>(static_cast<float>(source.GetHeight()) * step * float(y));
                c[i] =
                    Times(source.Get(std::min(sx, source.GetWidth() - 1), std::min(sy, source.GetHeight() - 1)), w[i]);
            }
            tile.Set(x, y, Plus(Plus(Plus(c[0], c[1]), c[2]), c[3]));
        }
    }
    return tile;
}

// Makes sure the tile exists, and returns true at once if it is already there, without loading any
// picture. Otherwise it blends the corners and saves the result under the tile's place on disk.
bool CRandomMapGenerator::GenerateIntermediateTile(const std::string& file, const std::string& topLeft,
                                                   const std::string& topRight, const std::string& bottomLeft,
                                                   const std::string& bottomRight, unsigned mask)
{
    // Made before, here or wherever the data lookup finds it (the game's data, a mod, the user directory).
    const std::string onDisk = TileOnDisk(file);
    // Only relative names go through the data lookup; for an absolute one the direct check has
    // already given the answer.
    if (FileUtils::IsFileExists(onDisk) || (!IsAbsolute(file) && !DataPaths::FindOnDisk(file).empty()))
        return true;
    const std::string* names[4] = {&topLeft, &topRight, &bottomLeft, &bottomRight};
    for (const std::string* name : names)
        if (IsGenerated(*name))
            return Fail("CRandomMapGenerator::GenerateIntermediateTile: OMG FATAL ERROR (trying to generate from "
                        "generated)!");
    const Platform::CPixelImage* corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = Picture(*names[i]);
        if (!corners[i])
            return Fail("ERROR: Tile image not loaded: " + *names[i]);
    }
    std::string error;
    bool saved;
    // Four equal corners need no blending: the picture is saved as it is, in its own size, and the
    // drawn mask plays no part.
    if (topLeft == topRight && topLeft == bottomLeft && topLeft == bottomRight) {
        saved = corners[0]->Save(onDisk, &error);
    } else {
        // A mask that cannot serve means the plain blend (the generation judged the masks and said so when it began
        // its tiles). One larger than a tile serves with its top left tile's worth.
        const Platform::CPixelImage* maskImage = mask < mTileMasks.size() ? Picture(mTileMasks[mask]) : nullptr;
        if (maskImage && !IsUsableMask(*maskImage))
            maskImage = nullptr;
        saved = Blend(corners, maskImage).Save(onDisk, &error);
    }
    if (!saved)
        return Fail("CRandomMapGenerator::GenerateIntermediateTile: cannot save \"" + onDisk + "\": " + error);
    return true;
}

// Blend reads the mask at every pixel of a tile, so neither side may be shorter than TILE_PIXELS.
bool CRandomMapGenerator::IsUsableMask(const Platform::CPixelImage& picture)
{
    return picture.GetWidth() >= TILE_PIXELS && picture.GetHeight() >= TILE_PIXELS;
}

bool CRandomMapGenerator::VectorCompareFunc(const SPhysical& a, const SPhysical& b)
{
    // Must stay a strict comparison: with <= two equal levels would each come before the other,
    // which std::stable_sort does not allow.
    return a.mLevel < b.mLevel;
}

// True for cells in the squares of HUD_CORNER_TILES at the top left and top right. The width is
// cast to int before the subtraction: on a map narrower than the square the difference is negative
// and every x passes, where an unsigned one would wrap to a huge number.
bool CRandomMapGenerator::UnderHud(const Vector2<int>& cell) const
{
    return cell.y < HUD_CORNER_TILES &&
           (cell.x < HUD_CORNER_TILES || cell.x >= int(mRequest.mWidth) - HUD_CORNER_TILES);
}

// Asks about cells beyond the border too, so it relies on IsFree saying no for them. Diagonal
// neighbours do not count.
bool CRandomMapGenerator::HasFreeSide(int x, int y) const
{
    return IsFree(x - 1, y) || IsFree(x + 1, y) || IsFree(x, y - 1) || IsFree(x, y + 1);
}

// Puts an invisible wall at the centre of each blocked cell that shares a side with a free one.
// Blocked cells deeper inside get none, which saves objects on maps with large blocked areas.
bool CRandomMapGenerator::PlaceWalls()
{
    CStepTimer timer("- walls: ");
    mText << "\t<objtype code=\"iw\" file=\"" << INVISIBLE_WALL << "\" />\n";
    for (int y = 0; y < int(mRequest.mHeight); ++y) {
        LoadProgress::Part(size_t(y), mRequest.mHeight);
        for (int x = 0; x < int(mRequest.mWidth); ++x) {
            LoadProgress::Tick();
            if (!IsFree(x, y) && HasFreeSide(x, y))
                mText << "\t<obj code=\"iw\" x=\"" << float(x) + 0.5f << "\" y=\"" << float(y) + 0.5f << "\" />\n";
        }
    }
    return true;
}

// Covers every blocked cell with one random decoration of the set and leaves free cells bare.
bool CRandomMapGenerator::PlaceDoodahs()
{
    CStepTimer timer("- doodahs: ");
    const SPartSet* set = FindPartSet("PlaceDoodahs");
    if (!set)
        return false;
    for (int y = 0; y < int(mRequest.mHeight); ++y) {
        LoadProgress::Part(size_t(y), mRequest.mHeight);
        for (int x = 0; x < int(mRequest.mWidth); ++x) {
            LoadProgress::Tick();
            if (IsFree(x, y))
                continue;
            // All five numbers are drawn before any is used, so their order does not hang on how
            // the output expression is evaluated.
            const int r1 = Draw();
            const int r2 = Draw();
            const int r3 = Draw();
            const int r4 = Draw();
            const int r5 = Draw();
            const SPartSet::SDoodah& doodah = set->mDoodahs[Mod(r1, set->mDoodahs.size())];
            // Runs from 1.1 to just under 4.3 / 3, about 1.43. As 1.1 is also the upper bound of
            // the clamp below, decorations at the edge all come out at 1.1.
            float scale = (3.3f + Fraction(r4)) / 3.f;
            // Decorations at the edge of the free area stay small so that they do not cover the way.
            if (HasFreeSide(x, y))
                scale = std::clamp(scale, 0.f, 1.1f);
            mText << "\t<sprite file=\"" << StringUtils::EscapeXml(doodah.mFile) << "\" x=\"" << InCell(x, r2)
                  << "\" y=\"" << InCell(y, r3) << "\" scale=\"" << scale << "\" rot=\"" << Mod(r5, 360) << "\" z=\""
                  << (doodah.mForeground ? "foreground" : "background") << "\" />\n";
        }
    }
    return true;
}

// Draws cells until one is free, and leaves it unmarked, so the same cell can come up again. It
// fails only when no cell is free at all. The number of tries is 4096 or four per cell, whichever
// is more: 4096 for 10 x 10 cells and 40000 for 100 x 100.
bool CRandomMapGenerator::RandomFreeCell(Vector2<int>& cell)
{
    if (std::none_of(mCells.begin(), mCells.end(), [](int c) { return c != 0; }))
        return Fail("CRandomMapGenerator: the map has no free cell to place objects on");
    const unsigned long long tries = std::max<unsigned long long>(MIN_FREE_CELL_DRAWS, 4ull * mCells.size());
    for (unsigned long long i = 0; i < tries; ++i) {
        const int r1 = Draw();
        const int r2 = Draw();
        cell = Vector2<int>(int(Mod(r2, mRequest.mWidth)), int(Mod(r1, mRequest.mHeight)));
        if (IsFree(cell.x, cell.y))
            return true;
    }
    // Out of luck on a nearly full grid: the next free cell in row order from the last draw.
    const size_t start = Index(cell.x, cell.y);
    // k runs up to the full size and the index wraps round, so every cell is looked at once, the
    // start itself last.
    for (size_t k = 1; k <= mCells.size(); ++k) {
        const size_t i = (start + k) % mCells.size();
        if (mCells[i] != 0) {
            cell = Vector2<int>(int(i % mRequest.mWidth), int(i / mRequest.mWidth));
            return true;
        }
    }
    return false;
}

// Draws a free cell, leaves the mark in it and then draws the two numbers for the position inside
// it. The marks are not 0, so a marked cell can be drawn again and may hold more than one object.
bool CRandomMapGenerator::MarkFreeCell(int mark, Vector2<int>& cell, int& r1, int& r2)
{
    if (!RandomFreeCell(cell))
        return false;
    SetCell(cell.x, cell.y, mark);
    r1 = Draw();
    r2 = Draw();
    return true;
}

// Places items of random type among those the map's level allows. Having no types, no request or
// no fitting level is not an error: the map simply gets no items.
bool CRandomMapGenerator::PlaceItems()
{
    CStepTimer timer("- items: ");
    if (mItemTypes.empty() || mRequest.mItems == 0 || mAvailableCells == 0)
        return true;
    std::vector<size_t> candidates;
    // Walks the sorted list from its end, so the highest allowed levels are taken first and the
    // cap cuts off the lowest. With levels 1, 3, 5, 9 and map level 5 the order is 5, 3, 1, as far
    // as the cap allows. The test i-- > 0 lets the unsigned index stop at 0 without wrapping.
    for (size_t i = mItemTypes.size(); i-- > 0 && candidates.size() < MAX_ITEM_CANDIDATES;)
        if (mItemTypes[i].mLevel <= mRequest.mMapLevel)
            candidates.push_back(i);
    for (size_t i = 0; i < candidates.size(); ++i)
        mText << "\t<objtype code=\"item" << i << "\" file=\""
              << StringUtils::EscapeXml(mItemTypes[candidates[i]].mFile) << "\" />\n";
    if (candidates.empty())
        return true;
    const unsigned count = std::min(mRequest.mItems, mAvailableCells);
    for (unsigned n = 0; n < count; ++n) {
        Vector2<int> cell;
        int r1, r2;
        if (!MarkFreeCell(ITEM_CELL, cell, r1, r2))
            return false;
        const int r3 = Draw();
        mText << "\t<obj code=\"item" << Mod(r3, candidates.size()) << "\" x=\"" << InCell(cell.x, r1) << "\" y=\""
              << InCell(cell.y, r2) << "\" />\n";
    }
    mAvailableCells -= count;
    return true;
}

// Places lairs of up to three types, the highest that fit the map's level and the two below it in
// the sorted list.
bool CRandomMapGenerator::PlaceLairs()
{
    CStepTimer timer("- lairs: ");
    if (mLairTypes.empty() || mRequest.mLairs == 0 || mAvailableCells == 0)
        return true;
    // Ends as the last type whose level does not exceed the map's. If there is none it stays 0, so
    // the lowest type is used all the same, unlike the items, which are then left out.
    size_t k = 0;
    for (size_t i = 0; i < mLairTypes.size(); ++i)
        if (mLairTypes[i].mLevel <= mRequest.mMapLevel)
            k = i;
    const size_t declared = std::min<size_t>(k + 1, 3);
    // lair0 is the highest type and lair1 and lair2 the ones below it. declared is at most k + 1,
    // so k - i never goes below 0.
    for (size_t i = 0; i < declared; ++i)
        mText << "\t<objtype code=\"lair" << i << "\" file=\"" << StringUtils::EscapeXml(mLairTypes[k - i].mFile)
              << "\" />\n";
    const unsigned count = std::min(mRequest.mLairs, mAvailableCells);
    for (unsigned n = 0; n < count; ++n) {
        Vector2<int> cell;
        int r1, r2;
        if (!MarkFreeCell(LAIR_CELL, cell, r1, r2))
            return false;
        const int r3 = Draw();
        const unsigned kind = Mod(Draw(), 9);
        // kind is 0 to 8. With three types, 0 and 1 give lair2, 2 to 4 give lair1 and 5 to 8 give
        // lair0, so chances are 2, 3 and 4 in 9. With two types lair1 gets 5 in 9, and a single
        // type gets all.
        const int code = declared > 2 && kind < 2 ? 2 : declared > 1 && kind < 5 ? 1 : 0;
        mText << "\t<obj code=\"lair" << code << "\" x=\"" << InCell(cell.x, r1) << "\" y=\"" << InCell(cell.y, r2)
              << "\" rot=\"" << Mod(r3, 360) << "\" />\n";
    }
    mAvailableCells -= count;
    return true;
}

// Declares every monster type, then tries the requested number of placements. Cells are neither
// marked nor taken off mAvailableCells, so monsters may share a cell with each other or with items
// and lairs.
bool CRandomMapGenerator::PlaceMonsters()
{
    CStepTimer timer("- monsters: ");
    for (size_t i = 0; i < mMonsterTypes.size(); ++i)
        mText << "\t<objtype code=\"monster" << i << "\" file=\"" << StringUtils::EscapeXml(mMonsterTypes[i].mFile)
              << "\" />\n";
    for (unsigned n = 0; n < mRequest.mMonsters; ++n) {
        Vector2<int> cell;
        if (!RandomFreeCell(cell))
            return false;
        const int r1 = Draw();
        const int r2 = Draw();
        const int r3 = Draw();
        // Cannot divide by 0, as the loop body runs only when at least one monster is wanted.
        const unsigned q = Mod(Draw(), mRequest.mMonsters);
        if (mMonsterTypes.empty())
            continue;
        // The type climbs from the lowest level towards the map's, stopping early more often at low indices.
        size_t k = 0;
        bool chosen = false;
        // Take types of levels 1, 2, 3, 4, 5, map level 5 and q = 5: 5 is not below 1 or 4 but is
        // below 9, so k = 3, level 4, is taken. With q = 18 no square up to 16 is large enough,
        // and the climb ends at k = 4, whose level reaches the map's.
        while (!chosen) {
            if (mMonsterTypes[k].mLevel >= mRequest.mMapLevel) {
                chosen = true;
                break;
            }
            const size_t next = k + 1;
            // The list ended below the map's level and q was too large for every square: no type
            // is chosen and this monster is left out.
            if (next == mMonsterTypes.size())
                break;
            if (q < next * next) {
                k = next;
                chosen = true;
                break;
            }
            k = next;
        }
        if (!chosen)
            continue;
        mText << "\t<obj code=\"monster" << k << "\" x=\"" << InCell(cell.x, r1) << "\" y=\"" << InCell(cell.y, r2)
              << "\" rot=\"" << Mod(r3, 360) << "\" />\n";
    }
    return true;
}

// Picks the entry and the exit from REGION_TRIALS random pairs of free cells, looking for a long
// way between them and an exit the HUD does not hide.
bool CRandomMapGenerator::PlaceRegions()
{
    CStepTimer timer("- regions: ");
    if (mAvailableCells < 2)
        return Fail("CRandomMapGenerator::PlaceRegions: fewer than two cells left for the entry and the exit");
    Vector2<int> entry;
    Vector2<int> exit;
    // -1, so that a map whose free cells all lie apart still gets its entry on a free cell.
    int best = -1;
    // An exit under a player's badge is hidden: a pair whose exit the HUD leaves in sight wins over any other.
    bool bestInSight = false;
    for (int trial = 0; trial < REGION_TRIALS; ++trial) {
        Vector2<int> a;
        Vector2<int> b;
        if (!RandomFreeCell(a) || !RandomFreeCell(b))
            return false;
        // The way is as long either way round: the end in sight becomes the exit.
        if (UnderHud(b) && !UnderHud(a))
            std::swap(a, b);
        const int d = DistanceDijkstra(a, b);
        const bool inSight = !UnderHud(b);
        // A pair that makes an exit at all first, then one in sight, then the longer way.
        if (d != -1 && std::make_tuple(d > 0, inSight, d) > std::make_tuple(best > 0, bestInSight, best)) {
            best = d;
            bestInSight = inSight;
            entry = a;
            exit = b;
        }
    }
    mText << "\t<region name=\"entry\" x=\"" << float(entry.x) + 0.5f << "\" y=\"" << float(entry.y) + 0.5f
          << "\" rot=\"0\" scale=\"1\"></region>\n";
    // An exit on the entry's own cell would send the players away as they arrive.
    if (best > 0) {
        mText << "\t<region name=\"exit\" x=\"" << float(exit.x) + 0.5f << "\" y=\"" << float(exit.y) + 0.5f
              << "\" rot=\"0\" scale=\"1\">\n\t\t<next-map>" << EXIT_MAP << "</next-map>\n"
              << "\t\t<next-map-region>entry</next-map-region>\n\t</region>\n";
        mText << "\t<sprite file=\"" << EXIT_MARKER_IMAGE << "\" animname=\"" << EXIT_MARKER_ANIMATION << "\" x=\""
              << float(exit.x) + 0.5f << "\" y=\"" << float(exit.y) + 0.5f << "\" scale=\"" << EXIT_MARKER_SCALE
              << "\" rot=\"0\" z=\"background\" />\n";
    }
    mAvailableCells -= 2;
    return true;
}

// Counts the steps between two cells over free cells, moving by sides only, or returns -1 if there
// is no way. Every step costs the same, so the search spreads in waves and needs no priority
// queue: the wave that reaches the goal is the shortest distance. On open ground (0,0) to (2,1) is
// 3, and a cell to itself is 0.
int CRandomMapGenerator::DistanceDijkstra(const Vector2<int>& from, const Vector2<int>& to) const
{
    const size_t total = mCells.size();
    if (total == 0 || !Inside(from.x, from.y))
        return -1;
    std::vector<bool> visited(total, false);
    std::vector<Vector2<int>> frontier{from};
    std::vector<Vector2<int>> next;
    visited[Index(from.x, from.y)] = true;
    for (size_t steps = 0; !frontier.empty(); ++steps) {
        next.clear();
        for (const Vector2<int>& p : frontier) {
            LoadProgress::Tick();
            if (p.x == to.x && p.y == to.y)
                return int(steps);
            const Vector2<int> sides[4] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
            for (const Vector2<int>& s : sides) {
                if (!IsFree(s.x, s.y) || visited[Index(s.x, s.y)])
                    continue;
                // Marked when queued, not when visited; otherwise a cell next to several cells of
                // one wave would enter the next wave more than once.
                visited[Index(s.x, s.y)] = true;
                next.push_back(s);
            }
        }
        // The swap hands the old wave's memory to the next round, where it is cleared and filled
        // again.
        frontier.swap(next);
    }
    return -1;
}

} // namespace Map
