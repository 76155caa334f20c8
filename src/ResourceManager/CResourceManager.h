#pragma once
// The resource registry: owns every resource the game loads by name (images, atlases, fonts, sounds, music,
// object templates, abilities and maps), each under the 64-bit string hash of its name, loaded on first request
// and kept until dropped. Holders keep raw pointers, valid until the resource is dropped or the registry goes.
// A singleton reached by everyone who needs a resource; it also runs the resource walk behind "--resource-check",
// the console's "force-load-all" and the editor's palettes.
// The world's kinds (maps, abilities, object templates) are classes of a higher layer: the registry makes and
// recognises them through the kinds the world registers (RegisterKind, from Logic/WorldResourceKinds.cpp when the
// program starts), and never names their classes beyond the forward declarations below.

#include "ResourceManager/CImagePart.h"
#include "ResourceManager/IResource.h"
#include "Utils/CSingleton.h"

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sf {
class Font;
class Image;
} // namespace sf
namespace Map {
class CMap;
}
class CAbility;
class CPhysicalTemplate;

namespace System::Resource {

class CImage;
class CImageAtlas;
class CFont;
class CSound;
class CMusic;

class CResourceManager : public CSingleton<CResourceManager>
{
public:
    using Params = std::map<std::string, std::string>;

    CResourceManager();
    ~CResourceManager() override;

    // How the registry makes and recognises a kind of resource whose class it does not know.
    struct SKind
    {
        // A new, empty resource of the kind; null for a name that lies among the templates but has a loader of its
        // own (ability trees, drop lists, ...), which the template load passes over.
        IResource* (*mMake)() = nullptr;
        // The resource as the kind's class, or null when it is another kind.
        void* (*mCast)(IResource*) = nullptr;
    };
    // The kinds are "map", "ability", "template" (its cast only) and one "template:TYPE" for each value of a
    // template file's "type" element. Kinds outlive every registry, so they may be registered before one is made.
    static void RegisterKind(const std::string& name, const SKind& kind);

    // T is one of CImage, CImageAtlas, CFont, CSound and CMusic; the world's kinds have their own calls below.
    // Loads return the id, 0 when nothing was loaded.
    template <typename T> uint64_t LoadResource(Params& params, int gid);
    template <typename T> uint64_t LoadResource(const std::string& name, bool verbose, int gid);
    // Loads on first request; null when the load fails or the id holds another kind.
    template <typename T> T* GetResource(const std::string& name, bool verbose);
    // Never loads.
    template <typename T> T* GetResource(uint64_t id);

    CImage* GetImage(const std::string& name);
    CImageAtlas* GetAtlas(const std::string& name);
    // As GetAtlas, but a missing atlas file is not reported (most images have none).
    CImageAtlas* TryGetAtlas(const std::string& name);
    sf::Font* GetFont(const std::string& name);
    CSound* GetSound(const std::string& name);
    CMusic* GetMusic(const std::string& name);
    CAbility* GetAbility(const std::string& name);
    Map::CMap* GetMap(const std::string& name);
    CPhysicalTemplate* GetPhysicalTemplate(const std::string& name);
    CImagePart GetImagePart(const std::string& name, int index);

    CImage* GetImage(uint64_t id);
    CImageAtlas* GetAtlas(uint64_t id);
    sf::Font* GetFont(uint64_t id);
    CSound* GetSound(uint64_t id);
    CMusic* GetMusic(uint64_t id);
    CAbility* GetAbility(uint64_t id);
    Map::CMap* GetMap(uint64_t id);
    CPhysicalTemplate* GetPhysicalTemplate(uint64_t id);
    CImagePart GetImagePart(uint64_t id, int index);

    uint64_t LoadImage(const std::string& name, int gid);
    uint64_t LoadAtlas(const std::string& name, int gid);
    uint64_t LoadFont(const std::string& name, int gid);
    uint64_t LoadSound(const std::string& name, int gid);
    uint64_t LoadMusic(const std::string& name, int gid);
    uint64_t LoadAbility(const std::string& name, int gid);
    uint64_t LoadMap(const std::string& name, int gid);
    uint64_t LoadPhysicalTemplate(const std::string& name, int gid);
    uint64_t LoadImage(Params& params, int gid);
    uint64_t LoadAtlas(Params& params, int gid);
    uint64_t LoadFont(Params& params, int gid);
    uint64_t LoadSound(Params& params, int gid);
    uint64_t LoadMusic(Params& params, int gid);
    uint64_t LoadAbility(Params& params, int gid);
    uint64_t LoadMap(Params& params, int gid);
    uint64_t LoadPhysicalTemplate(Params& params, int gid);

    // Starts decoding an image that is about to be shown (the main menu's picture at start-up) on a thread of its
    // own; its load then takes the pixels from there. The file is read now, on the caller's thread. Nothing
    // happens for an image loaded or started already, or a file that cannot be read.
    void PrefetchImage(const std::string& name);
    // The pixels decoded ahead for the name, waiting for them if need be, and forgotten here; null when none were
    // started or the decoding failed.
    std::unique_ptr<sf::Image> TakePrefetchedImage(const std::string& name);

    // Destroys one resource. Pointers others hold to it are not reset: drop only what nobody uses.
    void DropResource(const std::string& name);
    void Clear();
    // How many resources every registry so far has destroyed. A pointer got by name may be kept in place of
    // asking again each time for as long as this stays the same: the name still gives the same resource.
    static uint64_t GetDropCount() { return msDropCount; }

    // Appends the loaded names that start with the prefix and whose resource still exists with that type name.
    void GetAllStartingWith(const std::string& prefix, const std::string& type, std::vector<std::string>& out);

    // Loads every map, template, ability and image of the "data" tree; every failure counts in mErrorCount.
    void ForceLoadAll(bool verbose);

    std::map<uint64_t, IResource*> mResources;
    // The name of every successful load, in load order, as the kind's Load left it.
    std::vector<std::string> mLoadedNames;
    int mErrorCount = 0;
    // The names refused because loading them came back to themselves (a template whose ability summons that
    // template again, two templates that summon each other, ...). A map leaves objects of those out instead of
    // failing whole.
    std::set<std::string> mRefusedCycles;
    // Ids of loads without a name.
    static inline uint64_t mResourceEnumerator = 4096;

private:
    // The id of a load: the name's hash, or the next unnamed id.
    static uint64_t TakeId(Params& params);
    // Stores a loaded resource, or drops it when its load failed; the id or 0.
    uint64_t Register(IResource* resource, uint64_t id, Params& params, int gid);

    // The loads under way, outermost first: a load asks for others (a template for its abilities, an ability for
    // the templates it summons or shoots), and a request for one of these would recurse without end.
    struct SLoading
    {
        uint64_t mId;
        std::string mName;
    };
    std::vector<SLoading> mLoading;
    // The depth from which every load under way is refused when it ends: the start of a cycle found; none when
    // it equals the end of mLoading or more.
    size_t mRefuseFrom = SIZE_MAX;

    // The world's kinds: loads by the kind's name, and a loaded resource as the kind's class (null when the id
    // holds nothing or another kind).
    uint64_t LoadKind(const std::string& kind, Params& params, int gid);
    uint64_t LoadKind(const std::string& kind, const std::string& name, bool verbose, int gid);
    // A template's kind is named by the "type" element of its file.
    uint64_t LoadTemplate(Params& params, int gid);
    uint64_t LoadTemplate(const std::string& name, bool verbose, int gid);
    void* FindKind(const std::string& kind, uint64_t id);
    void* GetKind(const std::string& kind, const std::string& name);
    std::map<std::string, std::future<std::unique_ptr<sf::Image>>> mPrefetched;
    static inline uint64_t msDropCount = 0;
};

} // namespace System::Resource
