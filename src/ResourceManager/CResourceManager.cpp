/*
 * Turns names into loaded objects and keeps them in mResources under a hash of the name. A load
 * takes its id first, gives back that id if something is already stored there, and otherwise makes
 * an empty resource and hands it to Register, which runs its Load and stores or drops it. Load may
 * ask for further resources, so Register can be entered again; mLoading and mRefuseFrom carry the
 * state that ends circular requests. The getters look up the id, load if it is missing and then
 * check the class. The maps are used without a lock; only picture decoding runs on another thread.
 */
#include "ResourceManager/CResourceManager.h"

#include "Platform/IConsoleOutput.h"
#include "Platform/PictureSize.h"
#include "ResourceManager/CFont.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CImageAtlas.h"
#include "ResourceManager/CMusic.h"
#include "ResourceManager/CSound.h"
#include "ResourceManager/RegistryName.h"
#include "Utils/CAtomicFile.h"
#include "Utils/CXml.h"
#include "Utils/DataFiles.h"
#include "Utils/StringUtils.h"
#include "VFS/VFSReader.h"

#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem.hpp>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <cstdio>

namespace System::Resource {

namespace {

// The table lives inside a function so that it is built on first use: a kind may be registered
// while other globals are still being constructed, before a namespace-level map here would be sure
// to exist.
std::map<std::string, CResourceManager::SKind>& Kinds()
{
    static std::map<std::string, CResourceManager::SKind> kinds;
    return kinds;
}

// The pointer stays good while more kinds are added, since a std::map does not move its entries.
const CResourceManager::SKind* FindKindEntry(const std::string& name)
{
    auto it = Kinds().find(name);
    return it == Kinds().end() ? nullptr : &it->second;
}

} // namespace

// Registering a name a second time replaces the earlier entry for later loads; resources already
// made are not touched.
void CResourceManager::RegisterKind(const std::string& name, const SKind& kind)
{
    Kinds()[name] = kind;
}

CResourceManager::CResourceManager()
{
    fprintf(stderr, "CResourceManager::CResourceManager()\n");
}

// Clear runs in the body, while the members are still alive. The futures in mPrefetched go
// afterwards, and each waits for its decoding thread to finish, so shutdown can pause here.
CResourceManager::~CResourceManager()
{
    fprintf(stderr, "CResourceManager::~CResourceManager()\n");
    Clear();
}

// Writes the RegistryName form back into params, so the resource's Load sees the same spelling
// that was hashed. A load without a name gets a fresh number each time (4096, then 4097), so it
// never matches an earlier load and is never shared.
uint64_t CResourceManager::TakeId(Params& params)
{
    std::string& name = params["name"];
    name = RegistryName(name);
    if (name.empty())
        return mResourceEnumerator++;
    return StringUtils::GetStringHash(name);
}

// Takes over the resource: it ends up either in mResources or dropped, so callers must not use
// their pointer after a 0. The resource is stored only after Load returns, which is why a request
// for it during its own load cannot be answered from mResources and has to be caught through
// mLoading.
uint64_t CResourceManager::Register(IResource* resource, uint64_t id, Params& params, int gid)
{
    resource->mGid = gid;
    // A copy, because Load gets params and may change the name in it; the refusal below must
    // record the name that was asked for.
    const std::string name = params["name"];
    for (size_t depth = 0; depth < mLoading.size(); ++depth) {
        if (mLoading[depth].mId != id || name.empty())
            continue;
        // The chain from the first load of this name back to it: all of it is refused.
        std::string chain;
        // With A, B and C under way at depths 0, 1 and 2 and C asking for B, the match is at depth
        // 1 and the text reads "B -> C -> B". A only led to the cycle and is not part of it.
        for (size_t i = depth; i < mLoading.size(); ++i)
            chain += mLoading[i].mName + " -> ";
        chain += name;
        // Without a console the line goes to the error stream.
        IConsoleOutput::Get().Print(L"ERROR: " + StringUtils::WidenBytes(name) + L" comes back to itself (" +
                                    StringUtils::WidenBytes(chain) + L"); it is not loaded");
        // The smallest depth wins: if a cycle from depth 2 is already noted and another reaches
        // back to depth 0, everything from 0 on is refused.
        mRefuseFrom = std::min(mRefuseFrom, depth);
        ++mErrorCount;
        resource->Drop();
        return 0;
    }
    // The depth is the entry's own index, taken before the push. Nested loads push and pop in
    // pairs, so the entry is last again when Load returns.
    const size_t depth = mLoading.size();
    mLoading.push_back(SLoading{id, name});
    const bool loaded = resource->Load(params);
    mLoading.pop_back();
    // Checked before the result of Load, since a resource may report success although a part of it
    // was refused. In the example above C (2) and B (1) are dropped as the calls unwind; B, where
    // the cycle starts, resets the mark, so A (0) is judged by its own result.
    if (depth >= mRefuseFrom) {
        if (!name.empty())
            mRefusedCycles.insert(name);
        if (depth == mRefuseFrom)
            mRefuseFrom = SIZE_MAX;
        resource->Drop();
        return 0;
    }
    // Nothing about a failure is kept in mResources, so the next request for the name tries the
    // load again.
    if (!loaded) {
        resource->Drop();
        return 0;
    }
    mResources[id] = resource;
    mLoadedNames.push_back(params["name"]);
    return id;
}

// An id already present is returned whatever kind it holds, and the new params and gid are then
// ignored. A caller that needs the class must go through GetResource, which checks it.
template <typename T> uint64_t CResourceManager::LoadResource(Params& params, int gid)
{
    const uint64_t id = TakeId(params);
    if (mResources.count(id))
        return id;
    return Register(new T, id, params, gid);
}

// The kind is looked up before TakeId, so an unknown kind uses up no unnamed id and leaves params
// as they were.
uint64_t CResourceManager::LoadKind(const std::string& kind, Params& params, int gid)
{
    const SKind* entry = FindKindEntry(kind);
    if (!entry || !entry->mMake)
        return 0;
    const uint64_t id = TakeId(params);
    if (mResources.count(id))
        return id;
    return Register(entry->mMake(), id, params, gid);
}

// The file has to be parsed before anything can be made, because its "type" chooses the class: a
// type "x" is looked up as "template:x". An unknown type counts as an error, while a known one
// without a maker returns 0 uncounted.
uint64_t CResourceManager::LoadTemplate(Params& params, int gid)
{
    const uint64_t id = TakeId(params);
    if (mResources.count(id))
        return id;

    const std::string name = params["name"];
    // Read once: the kind's loader reads the same document.
    auto xml = std::make_unique<CXml>(name, "root");
    const std::string type = xml->GetString(xml->GetRootNode(), "type");
    const SKind* entry = FindKindEntry("template:" + type);
    // Ability trees, drop lists and the like lie among the templates but have loaders of their own.
    if (entry && !entry->mMake)
        return 0;

    IResource* made = entry ? entry->mMake() : nullptr;
    // The document moves to the new resource before Register calls Load; xml is empty from here
    // on.
    if (made)
        made->AdoptDocument(std::move(xml));
    const uint64_t result = made ? Register(made, id, params, gid) : 0;
    // This also catches a 0 from Register, so a failed or refused template is reported here even
    // when the load was asked to be quiet.
    if (result == 0) {
        fprintf(stderr, "ERROR: Resource %s not found\n", name.c_str());
        ++mErrorCount;
    }
    return result;
}

// "verbose" is set only to silence a load; a missing key stands for the normal, reporting load.
uint64_t CResourceManager::LoadKind(const std::string& kind, const std::string& name, bool verbose, int gid)
{
    Params params;
    params["name"] = name;
    if (!verbose)
        params["verbose"] = "no";
    return LoadKind(kind, params, gid);
}

uint64_t CResourceManager::LoadTemplate(const std::string& name, bool verbose, int gid)
{
    Params params;
    params["name"] = name;
    if (!verbose)
        params["verbose"] = "no";
    return LoadTemplate(params, gid);
}

// The callers turn the void pointer back with static_cast, which neither checks nor adjusts it, so
// mCast must return a pointer to exactly the class they name.
void* CResourceManager::FindKind(const std::string& kind, uint64_t id)
{
    const SKind* entry = FindKindEntry(kind);
    auto it = mResources.find(id);
    return entry && entry->mCast && it != mResources.end() ? entry->mCast(it->second) : nullptr;
}

// If the name is already loaded as another kind, no load is tried and the cast in FindKind gives
// null.
void* CResourceManager::GetKind(const std::string& kind, const std::string& name)
{
    const uint64_t id = StringUtils::GetStringHash(RegistryName(name));
    if (!mResources.count(id)) {
        const uint64_t loaded = kind == "template" ? LoadTemplate(name, true, 0) : LoadKind(kind, name, true, 0);
        if (loaded == 0)
            return nullptr;
    }
    return FindKind(kind, id);
}

template <typename T> uint64_t CResourceManager::LoadResource(const std::string& name, bool verbose, int gid)
{
    Params params;
    params["name"] = name;
    if (!verbose)
        params["verbose"] = "no";
    return LoadResource<T>(params, gid);
}

template <typename T> T* CResourceManager::GetResource(const std::string& name, bool verbose)
{
    const uint64_t id = StringUtils::GetStringHash(RegistryName(name));
    if (!mResources.count(id) && LoadResource<T>(name, verbose, 0) == 0)
        return nullptr;
    return GetResource<T>(id);
}

template <typename T> T* CResourceManager::GetResource(uint64_t id)
{
    auto it = mResources.find(id);
    // A name asked for as another kind than it was loaded as gives nothing rather than a mistyped object.
    return it == mResources.end() ? nullptr : dynamic_cast<T*>(it->second);
}

// The template bodies are visible only in this file, so other files link against the instances
// made here. A new resource class used with LoadResource or GetResource needs its own line below.
#define BRANNOC_RESOURCE_KIND(T)                                                                                       \
    template uint64_t CResourceManager::LoadResource<T>(Params&, int);                                                 \
    template uint64_t CResourceManager::LoadResource<T>(const std::string&, bool, int);                                \
    template T* CResourceManager::GetResource<T>(const std::string&, bool);                                            \
    template T* CResourceManager::GetResource<T>(uint64_t);
BRANNOC_RESOURCE_KIND(CImage)
BRANNOC_RESOURCE_KIND(CImageAtlas)
BRANNOC_RESOURCE_KIND(CFont)
BRANNOC_RESOURCE_KIND(CSound)
BRANNOC_RESOURCE_KIND(CMusic)
#undef BRANNOC_RESOURCE_KIND

void CResourceManager::PrefetchImage(const std::string& given)
{
    // Stored under the RegistryName form, as TakePrefetchedImage looks it up, so different
    // spellings that it maps to one name meet in the same entry.
    const std::string name = RegistryName(given);
    if (mPrefetched.count(name) || mResources.count(StringUtils::GetStringHash(name)))
        return;
    IO::VFSFile file = IO::VFSReader::GetSingleton()->GetFile(name);
    if (!file.mData)
        return;
    // Takes ownership of the file's buffer, which then moves into the task, so the bytes live as
    // long as the decoding needs them.
    std::unique_ptr<char[]> bytes(file.mData);
    const size_t length = file.mLength > 0 ? size_t(file.mLength) : 0;
    // Decoding touches nothing shared: the texture is made later, on the main thread, by the image's load.
    mPrefetched[name] = std::async(std::launch::async, [bytes = std::move(bytes), length] {
        auto pixels = std::make_unique<sf::Image>();
        // A picture too large to decode is left to the image's own load, which says why it is refused.
        if (length == 0 || !Platform::RefusedPicture(bytes.get(), length).empty() ||
            !pixels->loadFromMemory(bytes.get(), length))
            pixels.reset();
        return pixels;
    });
}

std::unique_ptr<sf::Image> CResourceManager::TakePrefetchedImage(const std::string& name)
{
    auto found = mPrefetched.find(RegistryName(name));
    if (found == mPrefetched.end())
        return nullptr;
    // Blocks until the thread is done. A future gives its value only once, so the entry is erased
    // afterwards and the name can be prefetched anew.
    std::unique_ptr<sf::Image> pixels = found->second.get();
    mPrefetched.erase(found);
    return pixels;
}

CImage* CResourceManager::GetImage(const std::string& name)
{
    return GetResource<CImage>(name, true);
}

CImageAtlas* CResourceManager::GetAtlas(const std::string& name)
{
    return GetResource<CImageAtlas>(name, true);
}

CImageAtlas* CResourceManager::TryGetAtlas(const std::string& name)
{
    return GetResource<CImageAtlas>(name, false);
}

// The CFont pointer converts to its sf::Font base; a null stays null.
sf::Font* CResourceManager::GetFont(const std::string& name)
{
    return GetResource<CFont>(name, true);
}

CSound* CResourceManager::GetSound(const std::string& name)
{
    return GetResource<CSound>(name, true);
}

CMusic* CResourceManager::GetMusic(const std::string& name)
{
    return GetResource<CMusic>(name, true);
}

CAbility* CResourceManager::GetAbility(const std::string& name)
{
    return static_cast<CAbility*>(GetKind("ability", name));
}

Map::CMap* CResourceManager::GetMap(const std::string& name)
{
    return static_cast<Map::CMap*>(GetKind("map", name));
}

CPhysicalTemplate* CResourceManager::GetPhysicalTemplate(const std::string& name)
{
    return static_cast<CPhysicalTemplate*>(GetKind("template", name));
}

// Without an atlas the part has a null image, so callers must test mImage before drawing.
CImagePart CResourceManager::GetImagePart(const std::string& name, int index)
{
    CImageAtlas* atlas = GetAtlas(name);
    return atlas ? atlas->GetImage(index) : CImagePart();
}

CImage* CResourceManager::GetImage(uint64_t id)
{
    return GetResource<CImage>(id);
}

CImageAtlas* CResourceManager::GetAtlas(uint64_t id)
{
    return GetResource<CImageAtlas>(id);
}

sf::Font* CResourceManager::GetFont(uint64_t id)
{
    return GetResource<CFont>(id);
}

CSound* CResourceManager::GetSound(uint64_t id)
{
    return GetResource<CSound>(id);
}

CMusic* CResourceManager::GetMusic(uint64_t id)
{
    return GetResource<CMusic>(id);
}

CAbility* CResourceManager::GetAbility(uint64_t id)
{
    return static_cast<CAbility*>(FindKind("ability", id));
}

Map::CMap* CResourceManager::GetMap(uint64_t id)
{
    return static_cast<Map::CMap*>(FindKind("map", id));
}

CPhysicalTemplate* CResourceManager::GetPhysicalTemplate(uint64_t id)
{
    return static_cast<CPhysicalTemplate*>(FindKind("template", id));
}

CImagePart CResourceManager::GetImagePart(uint64_t id, int index)
{
    CImageAtlas* atlas = GetAtlas(id);
    return atlas ? atlas->GetImage(index) : CImagePart();
}

// The loads by name from here on are quiet, unlike the getters by name; those taking Params leave
// "verbose" to the caller.
uint64_t CResourceManager::LoadImage(const std::string& name, int gid)
{
    return LoadResource<CImage>(name, false, gid);
}

uint64_t CResourceManager::LoadAtlas(const std::string& name, int gid)
{
    return LoadResource<CImageAtlas>(name, false, gid);
}

uint64_t CResourceManager::LoadFont(const std::string& name, int gid)
{
    return LoadResource<CFont>(name, false, gid);
}

uint64_t CResourceManager::LoadSound(const std::string& name, int gid)
{
    return LoadResource<CSound>(name, false, gid);
}

uint64_t CResourceManager::LoadMusic(const std::string& name, int gid)
{
    return LoadResource<CMusic>(name, false, gid);
}

uint64_t CResourceManager::LoadAbility(const std::string& name, int gid)
{
    return LoadKind("ability", name, false, gid);
}

uint64_t CResourceManager::LoadMap(const std::string& name, int gid)
{
    return LoadKind("map", name, false, gid);
}

uint64_t CResourceManager::LoadPhysicalTemplate(const std::string& name, int gid)
{
    return LoadTemplate(name, false, gid);
}

uint64_t CResourceManager::LoadImage(Params& params, int gid)
{
    return LoadResource<CImage>(params, gid);
}

uint64_t CResourceManager::LoadAtlas(Params& params, int gid)
{
    return LoadResource<CImageAtlas>(params, gid);
}

uint64_t CResourceManager::LoadFont(Params& params, int gid)
{
    return LoadResource<CFont>(params, gid);
}

uint64_t CResourceManager::LoadSound(Params& params, int gid)
{
    return LoadResource<CSound>(params, gid);
}

uint64_t CResourceManager::LoadMusic(Params& params, int gid)
{
    return LoadResource<CMusic>(params, gid);
}

uint64_t CResourceManager::LoadAbility(Params& params, int gid)
{
    return LoadKind("ability", params, gid);
}

uint64_t CResourceManager::LoadMap(Params& params, int gid)
{
    return LoadKind("map", params, gid);
}

uint64_t CResourceManager::LoadPhysicalTemplate(Params& params, int gid)
{
    return LoadTemplate(params, gid);
}

// The entry leaves the map and the count rises before Drop, so code run by the destructor can
// neither find the dying resource nor take a kept pointer for current. The name stays in
// mLoadedNames.
void CResourceManager::DropResource(const std::string& name)
{
    auto it = mResources.find(StringUtils::GetStringHash(RegistryName(name)));
    if (it == mResources.end())
        return;
    IResource* resource = it->second;
    mResources.erase(it);
    ++msDropCount;
    resource->Drop();
}

// Starts from begin() each time instead of stepping an iterator, because a destructor that drops
// another resource could invalidate it. Resources go in order of id, not of loading, so no
// destructor may count on another resource still being there. Names, refused cycles and prefetched
// pictures are kept.
void CResourceManager::Clear()
{
    while (!mResources.empty()) {
        auto it = mResources.begin();
        IResource* resource = it->second;
        mResources.erase(it);
        ++msDropCount;
        resource->Drop();
    }
}

// The type is compared with the text from GetType, which need not be the class name: music is
// found as "sf::Music". An empty prefix matches every name.
void CResourceManager::GetAllStartingWith(const std::string& prefix, const std::string& type,
                                          std::vector<std::string>& out)
{
    for (const std::string& name : mLoadedNames) {
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        auto it = mResources.find(StringUtils::GetStringHash(name));
        // Names outlive their resources in mLoadedNames, so the lookup is what leaves out dropped
        // ones.
        if (it != mResources.end() && it->second->GetType() == type)
            out.push_back(name);
    }
}

namespace {
// Looks for the folder anywhere in the path and as plain text, so "data/player" also covers
// "data/players/a.xml".
bool InTemplateFolder(const std::string& path)
{
    for (const char* folder : {DataFiles::PHYSICALS_FOLDER, "data/player", "data/items"})
        if (path.find(folder) != std::string::npos)
            return true;
    return false;
}

// Whether an XML file among the templates is an ability, by the type of its root.
bool IsAbilityFile(const std::string& path)
{
    // A file without a root counts as no ability, so it goes on to LoadTemplate, which reports it.
    CXml xml(path, "root");
    return xml.GetRootNode() && xml.GetString(xml.GetRootNode(), "type") == "ability";
}
} // namespace

// Lists the whole tree first and loads afterwards. Directories wait on a stack, so the depth of
// the tree costs no recursion, and one that cannot be listed is counted while the rest goes on.
void CResourceManager::ForceLoadAll(bool verbose)
{
    namespace fs = boost::filesystem;
    std::vector<std::string> directories{"data"};
    std::vector<std::string> files;
    while (!directories.empty()) {
        const std::string directory = directories.back();
        directories.pop_back();
        boost::system::error_code error;
        fs::directory_iterator it(directory, error);
        if (error) {
            // A tree that cannot be read is as broken as a file that cannot be loaded.
            fprintf(stderr, "ERROR: CResourceManager::ForceLoadAll: cannot list directory %s\n", directory.c_str());
            ++mErrorCount;
            continue;
        }
        for (; it != fs::directory_iterator(); it.increment(error)) {
            const std::string leaf = it->path().filename().string();
            // Hidden entries (".svn", the temporary files of writes under way or cut short) are no data, nor are
            // the temporaries earlier versions left in sight ("big.xml.2388-1") or dated copies of that shape.
            if (leaf.empty() || leaf[0] == '.' || CAtomicFile::IsEarlierTemporaryName(leaf))
                continue;
            // Joined with "/" by hand so that the folder tests below and the registry names see
            // the same form on every platform.
            const std::string path = directory + "/" + leaf;
            if (fs::is_directory(it->path(), error))
                directories.push_back(path);
            else
                files.push_back(path);
        }
        // Each step of the iterator sets the error afresh, so this sees only a listing cut short,
        // not a failed is_directory, whose entry was put among the files.
        if (error) {
            fprintf(stderr, "ERROR: CResourceManager::ForceLoadAll: cannot list directory %s\n", directory.c_str());
            ++mErrorCount;
        }
    }

    fprintf(stderr, "Initiating loading sequence for %d files...\n", static_cast<int>(files.size()));
    auto contains = [](const std::string& path, const char* text) { return path.find(text) != std::string::npos; };
    // Templates count their own failures; every other kind is counted here.
    auto check = [this](uint64_t id, const std::string& path) {
        if (id == 0) {
            fprintf(stderr, "ERROR: Resource %s failed to load\n", path.c_str());
            ++mErrorCount;
        }
    };
    for (const std::string& path : files) {
        // Matches any file or folder whose name begins with "old", such as "data/old/a.xml".
        if (contains(path, "/old"))
            continue;
        if (contains(path, ".xml")) {
            if (contains(path, DataFiles::MAPS_FOLDER)) {
                // Maps whose path contains this text are left out without a message, even in
                // verbose mode.
                if (!contains(path, "data/maps/varnel")) {
                    fprintf(stderr, "Map: %s\n", path.c_str());
                    check(LoadKind("map", path, true, 0), path);
                }
            } else if (InTemplateFolder(path) && !IsAbilityFile(path)) {
                fprintf(stderr, "Template: %s\n", path.c_str());
                // The result is not passed to check: 0 can also mean a type that has a loader of
                // its own, which is no failure.
                LoadTemplate(path, true, 0);
            } else if (contains(path, "data/abilities") || InTemplateFolder(path)) {
                // Abilities, the players' own too, which lie beside their templates.
                fprintf(stderr, "Ability: %s\n", path.c_str());
                // A file from a template folder gets here only if IsAbilityFile accepted it; the
                // template branch above has taken the others.
                check(LoadKind("ability", path, true, 0), path);
            } else if (verbose) {
                fprintf(stderr, "ignored .xml file: %s\n", path.c_str());
            }
        } else if (contains(path, ".png")) {
            if (verbose)
                fprintf(stderr, "Image: %s\n", path.c_str());
            // An image that a map or template has already loaded just returns its id, so it is not
            // decoded twice.
            check(LoadResource<CImage>(path, true, 0), path);
        }
    }
    fprintf(stderr, "Loading sequence complete\n");
}

} // namespace System::Resource
