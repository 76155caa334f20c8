/*
 * Turns the words of one console line into changes of the post-processing manager: the second word
 * picks the target, the third the action. CommandPostFx makes sure the effects exist, then hands
 * the action to SetMode, SwitchEffect or Fade. The last two find an effect by its name in the
 * manager's mEffects, so the names given in CreateEffects and the names looked up later must stay
 * equal. A word that fits nothing gets a usage line and switches no effect.
 */
#include "Commands/PostFxCommand.h"

#include "Console/CConsole.h"
#include "Rendering/PostProcessing/CPostProcessing.h"
#include "Rendering/PostProcessing/Effects/CColorize.h"
#include "Rendering/PostProcessing/Effects/CFader.h"
#include "Rendering/PostProcessing/Effects/CHole.h"
#include "Rendering/PostProcessing/Effects/CLight.h"
#include "Rendering/PostProcessing/Effects/CNormalMapping.h"

namespace {

constexpr float FADE_DURATION = 2.f;
constexpr float HOLE_DELAY = 0.1f;
const sf::Color FADE_COLOR(0, 0, 0, 255);
const sf::Color TINT_COLOR(200, 40, 40, 255);
const sf::Color NM_LIGHT_COLOR(255, 255, 255, 255);
constexpr sf::Uint8 OPAQUE = 255;

const wchar_t* const USAGE = L"usage: toggle-fx <mode, fade, light, hole, colorize> [options]";

// The effects live in the manager from the first "toggle-fx" to the end of the program.
bool effectsCreated = false;

void CreateEffects(pfx::CPostProcessing* post)
{
    // Each effect is switched off as it is added, so building the set enables nothing by itself.
    auto add = [post](const char* name, pfx::CPostFX* effect) {
        // A name registered by someone else before the first run is replaced, not leaked.
        delete post->mEffects[name];
        post->mEffects[name] = effect;
        effect->mEnabled = false;
    };
    add("light", new pfx::effect::CLight());
    add("fade", new pfx::effect::CFader(FADE_DURATION, FADE_COLOR));
    add("hole", new pfx::effect::CHole(HOLE_DELAY));
    add("colorize", new pfx::effect::CColorize(TINT_COLOR));
    add("nm", new pfx::effect::CNormalMapping(NM_LIGHT_COLOR, sf::Vector3f(0.f, 0.f, 0.f)));
    effectsCreated = true;
}

// The name must be one that CreateEffects added, since its entry is dereferenced at once. The
// action is compared exactly: "ON" prints the usage and leaves the effect as it was.
void SwitchEffect(pfx::CPostProcessing* post, const char* name, const std::wstring& action, const wchar_t* usage)
{
    if (action == L"on")
        post->mEffects[name]->mEnabled = true;
    else if (action == L"off")
        post->mEffects[name]->mEnabled = false;
    else
        CConsole::GetSingleton()->Print(usage);
}

void SetMode(pfx::CPostProcessing* post, const std::wstring& action)
{
    CConsole* console = CConsole::GetSingleton();
    if (action == L"rtt") {
        post->SetType(pfx::PFX_TYPE::SOFTWARE);
        console->Print(L"Uruchamiam Software Effects!");
    } else if (action == L"shd") {
        // A false result means the shader type could not be set; the software type then takes its
        // place, so the request does not end without a working type.
        if (post->SetType(pfx::PFX_TYPE::SHADER)) {
            console->Print(L"Shadery dostepne, uruchamiam!");
        } else {
            console->Print(L"Shadery nie dostepne, uruchamiam Software Effects!");
            post->SetType(pfx::PFX_TYPE::SOFTWARE);
        }
    } else if (action == L"non") {
        post->SetType(pfx::PFX_TYPE::NONE);
        console->Print(L"Wylaczone wszystkie efekty.");
    } else {
        console->Print(L"usage: toggle-fx mode <type: rtt, shd or non>");
    }
}

void Fade(pfx::CPostProcessing* post, const std::wstring& action)
{
    // The cast is unchecked, so "fade" must keep naming a CFader.
    auto* fader = static_cast<pfx::effect::CFader*>(post->mEffects["fade"]);
    int mode;
    sf::Uint8 alpha;
    if (action == L"in") {
        mode = pfx::effect::CFader::MODE_FADE_IN;
        alpha = OPAQUE;
    } else if (action == L"out") {
        mode = pfx::effect::CFader::MODE_FADE_OUT;
        alpha = 0;
    } else {
        CConsole::GetSingleton()->Print(L"usage: toggle-fx fade <in, out>");
        return;
    }
    // A fade nobody can see is no use: asking for one switches the fader on.
    fader->mEnabled = true;
    // Asking again for the current mode must not restart the fade: mElapsed and the alpha stay as
    // they are. A change of direction starts over with the time at 0 and the alpha at 255 for "in"
    // or 0 for "out".
    if (fader->mMode == mode)
        return;
    fader->mMode = mode;
    fader->mElapsed = 0.f;
    fader->mColor.a = alpha;
}

} // namespace

void CommandPostFx(unsigned long count, const std::vector<std::wstring>& words)
{
    pfx::CPostProcessing* post = pfx::CPostProcessing::GetSingleton();
    // Comes before the word check and the dispatch, because SwitchEffect and Fade rely on the
    // entries being there; even a bare "toggle-fx" builds them.
    if (!effectsCreated)
        CreateEffects(post);
    // The command word counts too, so "toggle-fx fade" has two words and gets the general usage,
    // not the fader's own.
    if (count < 3 || words.size() < 3) {
        CConsole::GetSingleton()->Print(USAGE);
        return;
    }
    const std::wstring& target = words[1];
    const std::wstring& action = words[2];
    if (target == L"mode")
        SetMode(post, action);
    else if (target == L"light")
        SwitchEffect(post, "light", action, L"usage: toggle-fx light <on, off>");
    else if (target == L"hole")
        SwitchEffect(post, "hole", action, L"usage: toggle-fx hole <on, off>");
    else if (target == L"colorize")
        SwitchEffect(post, "colorize", action, L"usage: toggle-fx colorize <on, off>");
    else if (target == L"experiment")
        SwitchEffect(post, "nm", action, L"usage: toggle-fx experiment <on, off>");
    else if (target == L"fade")
        Fade(post, action);
    else
        CConsole::GetSingleton()->Print(USAGE);
}
