// Fuzz target of the animations file reader ("data/physicals/all.anims"): the bytes are read as that file, and
// every animation they name is then played the way displayables play them: states created, advanced by logic
// steps and by long jumps, looped and not, rewound, asked for their current frame, and given back; and each is
// drawn by a displayable into a small window, as the game draws a frame. A picture "frame.png" lies in the
// working directory for frames to name.
//
// The manager is a singleton that keeps what it has read (the first definition under a name wins), so the
// animations of earlier inputs stay; tools/fuzz runs this target in fork mode to keep that growth bounded.

#include "FuzzSupport.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/Animations/SAnimationState.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Utils/StringUtils.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <set>
#include <sstream>
#include <string>

namespace {

// The fixed logic step, and time steps that a paused, slowed, sped-up or long-stalled game hands out.
constexpr float STEP = 0.025f;
const float JUMPS[] = {0.f, STEP, 1.f, 1e6f, -STEP};

// The names the file gives its blocks: the last name line before each "{".
std::set<std::string> BlockNames(const std::string& text)
{
    std::set<std::string> names;
    std::istringstream in(text);
    std::string name;
    bool inBlock = false;
    for (std::string raw; std::getline(in, raw);) {
        const std::string line = StringUtils::TrimWhiteSpaces(raw);
        if (line.empty() || line[0] == '#' || line.compare(0, 2, "//") == 0)
            continue;
        if (line[0] == '{') {
            names.insert(name);
            inBlock = true;
        } else if (line[0] == '}') {
            inBlock = false;
        } else if (!inBlock) {
            name = line;
        }
    }
    return names;
}

// The window frames are drawn into, and the picture they may name; made once, as the game makes its window.
sf::RenderWindow* Window()
{
    static sf::RenderWindow* window = [] {
        sf::Image picture;
        picture.create(16, 8, sf::Color(200, 120, 40));
        picture.saveToFile(FuzzSupport::WorkDir() + "/frame.png");
        return new sf::RenderWindow(sf::VideoMode(64, 64), "animations");
    }();
    return window;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    sf::RenderWindow* window = Window();
    CAnimationManager* manager = CAnimationManager::GetSingleton();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    manager->ReadFromStream(in);

    for (const std::string& name : BlockNames(text)) {
        SAnimation* animation = manager->GetAnimation(name);
        if (!animation)
            continue;
        for (const bool loop : {true, false}) {
            SAnimationState* state = manager->CreateAnimationState(animation);
            state->loop = loop;
            for (const float jump : JUMPS) {
                state->AddTime(jump);
                state->GetCurrentFrame();
            }
            manager->FrameStarted(STEP);
            state->speed = -2.f;
            state->AddTime(STEP);
            state->GetCurrentFrame();
            state->RewindTo(0.5f);
            state->GetCurrentFrame();
            manager->DestroyAnimationState(state);
        }
        CDisplayable* displayable = CDrawableManager::GetSingleton()->CreateDisplayable(50);
        displayable->SetAnimation(animation);
        for (const float jump : JUMPS) {
            if (SAnimationState* state = displayable->GetAnimationState())
                state->AddTime(jump);
            displayable->Draw(window);
        }
        CDrawableManager::GetSingleton()->DestroyDrawable(displayable);
    }
    return 0;
}
