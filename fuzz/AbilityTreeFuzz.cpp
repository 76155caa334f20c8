// Fuzz target of the ability-tree reader: the bytes are a tree file, read as a player template reads its trees,
// then bound to a new player, who buys every node's levels as far as skill points, levels and prerequisites let
// him and names what each node still asks for. The game's own abilities lie at their usual paths ("data/player")
// for the nodes to name; they are read once and kept.

#include "FuzzSupport.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"

#include <string>
#include <vector>

namespace {

// Buying rounds over the whole tree: enough to climb chains of prerequisites a few nodes long.
constexpr int ROUNDS = 4;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    static const bool copied = [] {
        FuzzSupport::CopyGameFiles("data/player", ".xml");
        FuzzSupport::CopyGameFiles("data/physicals/bullets", ".xml");
        return true;
    }();
    (void)copied;
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    const std::string path = FuzzSupport::WriteInput("tree.xml", data, size);

    CAbilityTree tree;
    tree.Load(path);
    for (const SAbilityNode& node : tree.mNodes)
        tree.FindAbility(node.mCode);

    const std::vector<CAbilityTree*> trees{&tree};
    const std::vector<std::string> codes{"fire"};
    CPlayer* player = physicals->CreatePlayer(L"");
    player->BindAbilityTrees(&trees, &codes);
    player->mSkillPoints = 20;
    for (int round = 0; round < ROUNDS; ++round)
        for (int node = 0; node < static_cast<int>(tree.mNodes.size()); ++node) {
            player->TryBuyAbilityLevel(0, node);
            player->EnableTriggerInAbility(0, node);
            player->GetUnboughtPrequisitivesString(0, node);
        }
    physicals->Clear(true);
    return 0;
}
