// Speed of what runs for every effect and every step of play: a sound request (described or not, within its
// group's limit or refused), collecting ended sounds, and one step of a player controller resolving a key
// sequence through its trie. Run with ALSOFT_DRIVERS=null on a machine without sound.

#include "Audio/CSoundPlayer.h"
#include "CGame.h"
#include "Logic/CPlayerController.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CPlayer.h"
#include "ResourceManager/CSound.h"
#include "Utils/CSingletonCleaner.h"

#include <SFML/Audio/Sound.hpp>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

Audio::CSoundPlayer* Player()
{
    static Audio::CSoundPlayer* player = [] {
        new CSingletonCleaner;
        CGame::dontLoadWindowHack = true;
        CGame::GetSingleton();
        FILE* quiet = freopen("/dev/null", "w", stderr);
        (void)quiet;
        return new Audio::CSoundPlayer;
    }();
    return player;
}

System::Resource::CSound* Sound(const char* name)
{
    auto* sound = new System::Resource::CSound;
    const std::vector<sf::Int16> samples(8000, 0);
    sound->mBuffer.loadFromSamples(samples.data(), samples.size(), 1, 8000);
    sound->mSoundName = name;
    return sound;
}

} // namespace

static void BM_PlayUndescribedSound(benchmark::State& state)
{
    Audio::CSoundPlayer* player = Player();
    System::Resource::CSound* sound = Sound("data/sounds/not-listed.ogg");
    for (auto _ : state)
        player->Play(sound, Vector2<float>(1.f, 2.f));
}
BENCHMARK(BM_PlayUndescribedSound);

static void BM_PlayRefusedByFullGroup(benchmark::State& state)
{
    Audio::CSoundPlayer* player = Player();
    System::Resource::CSound* sound = Sound("data/sounds/click.ogg");
    while (player->mSources.size() < 3)
        player->Play(sound, Vector2<float>(0.f, 0.f));
    for (auto _ : state)
        player->Play(sound, Vector2<float>(1.f, 2.f));
    for (Audio::SSoundSource& source : player->mSources)
        source.mSound->stop();
    player->FrameStarted(0.025f);
}
BENCHMARK(BM_PlayRefusedByFullGroup);

// Starts a sound and collects it again: the whole life of one effect sound.
static void BM_PlayAndCollectSound(benchmark::State& state)
{
    Audio::CSoundPlayer* player = Player();
    System::Resource::CSound* sound = Sound("data/sounds/fire.ogg");
    for (auto _ : state) {
        player->Play(sound, Vector2<float>(1.f, 2.f));
        player->mSources.back().mSound->stop();
        player->FrameStarted(0.025f);
    }
}
BENCHMARK(BM_PlayAndCollectSound);

static void BM_ControllerResolvesSequence(benchmark::State& state)
{
    Player();
    CPlayer player;
    for (const char* trigger : {"ab", "abc", "abcd", "dcba", "cc", "dd", "bad", "cab"}) {
        auto* ability = new CAbility;
        ability->BindTrigger(trigger);
        player.AddAbility(SAbilityInstance{0, true, ability, nullptr});
    }
    CPlayerController* controller = player.GetController();
    controller->RebuildAbilityData(player.GetAbilities());
    for (auto _ : state) {
        for (int key : {0, 1, 2, 3}) {
            controller->AbiKeyPressed(KeyActionTypes::Sequence, key, false);
            controller->Update(0.025f);
        }
    }
}
BENCHMARK(BM_ControllerResolvesSequence);
