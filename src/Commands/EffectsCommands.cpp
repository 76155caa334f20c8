/*
 * Holds the table of effect commands and the handlers for setting effects up, showing one and
 * tying a physical to a point mass. The table becomes usable once CommandShowParticles has
 * registered it, so a script has to run that command before the others. The handlers check their
 * words, look objects up by id or name and pass them to the effects or particle singletons. They
 * share no state of their own.
 */
#include "Commands/EffectsCommands.h"

#include "Commands/MessageCommand.h"
#include "Console/CConsole.h"
#include "Logic/CPhysicalManager.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/Affectors/CPointMass.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Utils/StringUtils.h"

#include <cstdio>

const CCommands::SCommandPair EffectsCommands[] = {
    {L"effects-init", "$MAN_EFFECTS_INIT", CommandInitialize},
    {L"show-graphical-effect", "$MAN_SHOW_GRAPHICAL_EFFECT", CommandShowGraphicalEffect, CCommands::PLACE_DATA},
    {L"add-to-pm", "$MAN_ADD_TO_PM", CommandAddPhysicalToPM},
    {L"msg", "$MAN_MSG", CommandMessage, CCommands::PLACE_DATA},
    {L"remove-msg", "$MAN_REMOVE_MSG", CommandRemoveMessage, CCommands::PLACE_DATA},
    {nullptr, nullptr, nullptr},
};

namespace {

// The result may be null: CommandAddPhysicalToPM stops on that, while CommandShowGraphicalEffect
// hands it on as it does an end that was not given.
CPhysical* FindPhysical(const std::wstring& id)
{
    return CPhysicalManager::GetSingleton()->GetPhysicalById(id);
}

} // namespace

void CommandShowParticles(unsigned long, const std::vector<std::wstring>&)
{
    CCommands::GetSingleton()->RegisterCommands(EffectsCommands);
}

void CommandInitialize(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    if (count < 2 || words.size() < 2) {
        console->Print(L"usage: effects-init <effects-config.xml>");
        return;
    }
    // Filled by Initialize through the pointer for the log line below; success prints nothing.
    std::string reason;
    if (!CGraphicalEffects::GetSingleton()->Initialize(StringUtils::ConvertToString(words[1]), &reason)) {
        // Standard error is the game's log: the reason goes there, the console line points to it.
        fprintf(stderr, "gGraphicalEffects: %s\n", reason.c_str());
        console->Print(L"gGraphicalEffects: initialization failed :( Check log file");
    }
}

void CommandShowGraphicalEffect(unsigned long count, const std::vector<std::wstring>& words)
{
    if (count < 2 || words.size() < 2) {
        CConsole* console = CConsole::GetSingleton();
        const wchar_t* self = words.empty() ? L"show-graphical-effect" : words[0].c_str();
        console->Printf(L"usage: %ls effect-name [<params>]", self);
        console->Print(L"for example:");
        console->Printf(L"usage: %ls effect-name physical-from.id", self);
        console->Printf(L"usage: %ls effect-name x y", self);
        console->Printf(L"usage: %ls effect-name x y physical-from.id physical-to.id", self);
        return;
    }
    const std::string name = StringUtils::ConvertToString(words[1]);
    Vector2<float> position(0.f, 0.f);
    CPhysical* from = nullptr;
    CPhysical* to = nullptr;
    // The number of words decides their meaning. One word after the effect name is a physical, and
    // the position stays (0, 0); two are x and y; a third and fourth add the physicals it runs
    // from and to. So "show-graphical-effect spark 10 20 a b" has a count of 6 and fills all
    // three.
    if (count == 3) {
        from = FindPhysical(words[2]);
    } else if (count >= 4) {
        position = Vector2<float>(StringUtils::Parse<float>(words[2]), StringUtils::Parse<float>(words[3]));
        if (count >= 5)
            from = FindPhysical(words[4]);
        if (count >= 6)
            to = FindPhysical(words[5]);
    }
    CGraphicalEffects* effects = CGraphicalEffects::GetSingleton();
    SEffectParamSet set = effects->Prepare(name);
    effects->ShowEffect(set, position, from, to);
}

void CommandAddPhysicalToPM(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    const wchar_t* usage = L"add-to-pm <point mass name> <physical>";
    // The words are checked in two steps: with the point mass name alone, an unknown name is
    // reported as not found, and a known one leads to the usage line for the missing physical.
    if (count < 2 || words.size() < 2) {
        console->Print(usage);
        return;
    }
    // Affectors are looked up by the hash of the narrowed name, so the word must match the
    // affector's name exactly.
    const std::uint64_t key = StringUtils::GetStringHash(StringUtils::ConvertToString(words[1]));
    // The cast yields null both for a missing affector and for one of another kind, so the two
    // share one message.
    auto* pointMass =
        dynamic_cast<part::affector::CPointMass*>(part::CParticleManager::GetSingleton()->FindAffector(key));
    if (!pointMass) {
        console->Print(L"couldn't find point masss by that name");
        return;
    }
    if (count < 3 || words.size() < 3) {
        console->Print(usage);
        return;
    }
    CPhysical* physical = FindPhysical(words[2]);
    if (!physical) {
        console->Print(L"coldn't find physical");
        return;
    }
    pointMass->AddPhysical(physical);
    console->Print(L"Operation successfully");
}
