// The heroes' ability trees as the game ships them: both player templates bind the same four trees by code, every
// tree has its background, its requirements all resolve, and together the trees name each ability file once. The
// game's own data uses every logical effect type somewhere.

#include "GUI/Localization/CLocalizator.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Effects/EffectTypes.h"
#include "Logic/Factory/CPlayerTemplate.h"
#include "ResourceManager/CResourceManager.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>

namespace {

using AbilityTreeDataTest = WorldFixture;

TEST_F(AbilityTreeDataTest, BothHeroesBindTheFourTreesOfTheGame)
{
    CLocalizator::GetSingleton()->LoadLanguage("en");
    const std::set<std::string> expectedFiles = {
        "acidcircus",       "acidspray",  "ball-lightning", "entangle",   "firearrow",    "fireball",
        "fireburst",        "firecircle", "flaming-hands",  "freezebomb", "frostnova",    "healself",
        "hibernate",        "icearrow",   "iceball",        "icecircle",  "ignite",       "invisibility",
        "lightning-strike", "magicstorm", "meditation",     "poison",     "powerslash",   "pushback",
        "quickshot",        "sting",      "superspeed",     "wrath",      "summon-wisps", "seeker-bolt"};
    for (const char* file : {"data/player/player0.xml", "data/player/player1.xml"}) {
        testing::internal::CaptureStderr();
        auto* player = dynamic_cast<CPlayerTemplate*>(
            System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(file));
        const std::string messages = testing::internal::GetCapturedStderr();
        ASSERT_NE(player, nullptr) << file;
        EXPECT_EQ(messages.find("invalid req"), std::string::npos) << messages;
        EXPECT_EQ(player->mAbilityTreeCodes, (std::vector<std::string>{"fire", "electricity", "support", "special"}));
        ASSERT_EQ(player->mAbilityTrees.size(), 4u);
        std::set<std::string> files;
        for (std::size_t t = 0; t < 4; ++t) {
            const CAbilityTree* tree = player->mAbilityTrees[t];
            EXPECT_FALSE(tree->mName.empty() || tree->mName[0] == L'$') << file << " tree " << t;
            EXPECT_TRUE(std::filesystem::exists(StringUtils::NarrowBytes(tree->mBackground)));
            EXPECT_EQ(tree->mRowCount, 4);
            for (const SAbilityNode& node : tree->mNodes) {
                EXPECT_EQ(node.mAbilityFile, "data/player/" + node.mCode + ".xml");
                EXPECT_TRUE(files.insert(node.mCode).second) << node.mCode << " named twice";
            }
        }
        EXPECT_EQ(files, expectedFiles);
    }
    EXPECT_TRUE(std::filesystem::exists("data/GUI/skills-bkg.jpg"));
    EXPECT_TRUE(std::filesystem::exists("data/player/summon-wisps.xml"));
    EXPECT_TRUE(std::filesystem::exists("data/player/seeker-bolt.xml"));
}

// Effect elements are "effect", "explosion", "effect-on-..." and "...-effect"; templates' own "type" words (a
// bullet template, a sound of kind "death") are not effects and must not count.
TEST_F(AbilityTreeDataTest, TheGamesDataUsesEveryEffectType)
{
    const std::regex element(R"re(<(effect|explosion|effect-[a-z-]+|[a-z-]+-effect)\b[^>]*\btype="([^"]+)")re");
    std::map<std::wstring, std::string> firstUse;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data")) {
        if (entry.path().extension() != ".xml")
            continue;
        const std::string text = TestSupport::ReadFile(entry.path().generic_string());
        for (std::sregex_iterator it(text.begin(), text.end(), element), end; it != end; ++it)
            firstUse.emplace(StringUtils::WidenBytes((*it)[2].str()), entry.path().generic_string());
    }
    // "noEffect" only stands for a type word nobody knows: data never names it.
    for (int type = EffectTypes::timed; type < EffectTypes::effectTypeCount; ++type) {
        const std::wstring& name = EffectTypes::effectName(static_cast<EffectTypes::EffectType>(type));
        EXPECT_TRUE(firstUse.count(name)) << StringUtils::NarrowBytes(name) << " is used by no data file";
    }
    for (const auto& [name, file] : firstUse) {
        std::wstring word = name;
        EXPECT_NE(EffectTypes::parseEffect(word, file), EffectTypes::noEffect) << file;
    }
}

} // namespace
