#pragma once
// The particle manager owns every definition of the particle file (emitter templates, affectors, particle system
// templates, each under the 64-bit hash of its name) and every live particle system. The graphical effects ask it
// for live systems by template; each game step it advances them and deletes the dead ones, and as a drawable at
// z-index 40 it draws them. The destruction of a physical detaches the emitters that follow it and takes it off
// every point mass. A singleton created on first use; it registers itself as a frame listener and a drawable.

#include "Platform/IFrameListener.h"
#include "Rendering/IDrawable.h"
#include "Rendering/ZLayers.h"
#include "Utils/CSingleton.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>

class ITrackedBody;
class CXml;

namespace rapidxml {
template <class Ch> class xml_node;
}

namespace part {

class CParticleSystem;
struct SParticleSystemTemplate;
namespace affector {
class IAffector;
}
namespace emiter {
struct SEmiterTemplate;
}

class CParticleManager : public CSingleton<CParticleManager>, public IFrameListener, public IDrawable
{
public:
    static constexpr int Z_INDEX = ZLayers::EFFECTS;
    // The most particle slots a system gets, whatever its file asks: every system made from the template allocates
    // them at once (our largest asks for 40).
    static constexpr unsigned MAX_PARTICLES = 4096;

    CParticleManager();

    void Cleanup() override;
    void FrameStarted(float dt) override;
    void Draw(sf::RenderWindow* window) override;

    // Reads the particle file into the tables; false only when its type is not "particles" (also when it cannot
    // be read). Bad entries are reported and skipped; loading again adds to what is there.
    bool LoadConfiguration(const std::string& path);

    // Makes a live system from the template and appends it to the list, its emitter detached; a positive
    // duration replaces the template's random emission time. False for an unknown template.
    bool QuickAddParticleSystem(std::uint64_t key, float duration);
    // The same, with the new system's emitter following the physical (which must not be null).
    bool AddParticleSystem(std::uint64_t key, const ITrackedBody* physical, float duration);
    // The system made last, or null when there is none.
    CParticleSystem* GetLastSystem();

    // Detaches the emitters that follow the physical, of every system for handle 0, else of the systems with that
    // handle. Handle 0 is the physical's destruction: the physical also leaves every point mass.
    void RemoveFromPhysical(const ITrackedBody* physical, std::uint64_t handle);

    void Update(float dt);
    // Deletes every live system; the definitions stay.
    void ClearParticles();

    affector::IAffector* FindAffector(std::uint64_t key);
    const std::list<CParticleSystem*>& GetSystems() const { return mSystems; }
    bool HasSystemTemplate(std::uint64_t key) const { return mSystemTemplates.count(key) != 0; }
    bool HasEmiterTemplate(std::uint64_t key) const { return mEmiterTemplates.count(key) != 0; }
    const emiter::SEmiterTemplate* FindEmiterTemplate(std::uint64_t key) const;
    const SParticleSystemTemplate* FindSystemTemplate(std::uint64_t key) const;

private:
    using Node = rapidxml::xml_node<char>;

    void LoadEmiter(CXml& xml, Node* node);
    void LoadAffector(CXml& xml, Node* node);
    void LoadParticleSystem(CXml& xml, Node* node);
    // Registers the affector under the hash of name; a taken name drops (deletes) the newcomer.
    void RegisterAffector(const std::string& name, affector::IAffector* affector);

    std::map<std::uint64_t, affector::IAffector*> mAffectors;
    std::map<std::uint64_t, SParticleSystemTemplate*> mSystemTemplates;
    std::list<CParticleSystem*> mSystems;
    std::map<std::uint64_t, emiter::SEmiterTemplate*> mEmiterTemplates;
};

} // namespace part
