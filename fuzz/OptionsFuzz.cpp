// Fuzz target of the configuration reader: the bytes are the user's "config.xml", read by CGameOptions::LoadOptions
// as at start-up (the game's own "data/config.xml" is absent here, so the user's file is the one read). The options
// are then saved and read back, and the second reading must give the same control schemes and language as the
// first: a configuration the game writes has to survive its own reader.
//
// The key maps that control schemes create live for good by design, so they pile up over many inputs; tools/fuzz
// runs this target in fork mode to keep that growth bounded.

#include "CGameOptions.h"
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// What a reading leaves that a save has to keep: the language, and per player each scheme with its bindings.
std::string Summary(const CGameOptions& options)
{
    std::string text = "lang=" + options.GetLanguage() + "\n";
    for (int player = 0; player < CGameOptions::PLAYERS; ++player)
        for (const CGameOptions::controlScheme& scheme : options.GetControlSchemes(player)) {
            text += std::to_string(player) + " scheme=" + scheme.name + " desc=" + scheme.desc +
                    " menu=" + scheme.menuDesc + " flags=" + std::to_string(scheme.flags) + "\n";
            for (const CGameOptions::keyBinding& binding : scheme.bindings) {
                text += "  " + binding.action + "=" + std::to_string(binding.key);
                for (const auto& [platform, key] : binding.overrides)
                    text += " " + platform + ":" + std::to_string(key);
                text += "\n";
            }
        }
    return text;
}

void Forget(CGameOptions* options)
{
    options->ForgetLanguage();
    options->ForgetControls();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetUserDir(FuzzSupport::WorkDir() + "/user");
    FuzzSupport::WriteInput("user/config.xml", data, size);

    Forget(options);
    if (options->LoadOptions()) {
        const std::string first = Summary(*options);
        if (options->SaveOptions()) {
            Forget(options);
            options->LoadOptions();
            const std::string second = Summary(*options);
            if (second != first) {
                fprintf(stderr, "fuzz: the saved options read back differently.\nFirst reading:\n%s\nSecond:\n%s\n",
                        first.c_str(), second.c_str());
                abort();
            }
        }
    }
    Forget(options);
    return 0;
}
