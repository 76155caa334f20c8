/*
 * Decides whether a request drops an item, which one, and puts it on the map. LoadItems must fill
 * the table first, since both ways of dropping give null on an empty one. A normal request picks a
 * candidate by level and tests its drop rate plus a bonus that grows with each miss. In the
 * special mode the level and bonus play no part: the last item of the table drops with a console
 * line that sets a random ability.
 */
#include "Logic/Items/CDropManager.h"

#include "Logic/Abilities/CAbility.h"
#include "Logic/CWorld.h"
#include "Logic/Factory/CItemTemplate.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/MapObjects/CItem.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/CXml.h"
#include "Utils/VarnelUtils.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

// The size must match the list: with fewer names the tail would be null pointers, which
// CastableSpecialAbilities would append to a string.
const char* const CDropManager::SPECIAL_ABILITIES[28] = {
    "acidcircus.xml", "acidspray.xml",  "ball-lightning.xml", "entangle.xml",         "firearrow.xml",
    "fireball.xml",   "fireburst.xml",  "firecircle.xml",     "flaming-hands.xml",    "freezebomb.xml",
    "frostnova.xml",  "healself.xml",   "hibernate.xml",      "icearrow.xml",         "iceball.xml",
    "icecircle.xml",  "ignite.xml",     "invisibility.xml",   "lightning-strike.xml", "magicstorm.xml",
    "meditation.xml", "poison.xml",     "powerslash.xml",     "pushback.xml",         "quickshot.xml",
    "sting.xml",      "superspeed.xml", "wrath.xml",
};

// Returns bare file names in table order; the caller adds ABILITY_FOLDER again. Files whose
// ability does not load are left out.
std::vector<std::string> CDropManager::CastableSpecialAbilities()
{
    std::vector<std::string> castable;
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    for (const char* file : SPECIAL_ABILITIES) {
        const CAbility* ability = resources->GetAbility(std::string(ABILITY_FOLDER) + file);
        if (ability && ability->IsCastable())
            castable.push_back(file);
    }
    return castable;
}

bool CDropManager::LoadItems(const std::string& file)
{
    // A filled table is kept and the file is not opened, so a second list is neither read nor
    // added. A list that yielded no items leaves the table empty, and the next call reads again.
    if (!mTable.empty())
        return true;
    CXml xml(file, "root");
    if (!xml.GetRootNode() || xml.GetString(xml.GetRootNode(), "type") != "droplist")
        return false;
    // The line stays open: the count ends it once the items are read.
    fprintf(stderr, "CDropManage loading items data from %s ...", file.c_str());
    int count = 0;
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    for (CXml::Node* node = xml.GetChild(nullptr, "item"); node; node = xml.GetSibl(node, "item")) {
        ++count;
        const std::string name = xml.GetString(node, "filename");
        // The cast also turns away templates of another kind, which are then skipped like files
        // that were not found.
        auto* item = dynamic_cast<CItemTemplate*>(resources->GetPhysicalTemplate(name));
        if (!item) {
            fprintf(stderr, "CDropManager::LoadItems - can't locate item file (%s)\n", name.c_str());
            continue;
        }
        mTable.push_back(item);
    }
    // Items of one level keep their order in the file.
    std::stable_sort(mTable.begin(), mTable.end(),
                     [](const CItemTemplate* a, const CItemTemplate* b) { return a < *b; });
    // The table was empty at the start, so the difference is the number skipped: 5 elements with 2
    // unusable give 3 loaded and 2 skipped.
    fprintf(stderr, "Loading items data finished, loaded %d items (skipped %d items)\n",
            static_cast<int>(mTable.size()), count - static_cast<int>(mTable.size()));
    return true;
}

void CDropManager::PlaceDrop(CPhysical* item, const Vector2<float>& position)
{
    // Placed first, so the item is already in position when the effect starts on it.
    item->SetPosition(position);
    CGraphicalEffects* effects = CGraphicalEffects::GetSingleton();
    SEffectParamSet set = effects->Prepare(EFFECT);
    effects->ShowEffect(set, item, nullptr);
}

CPhysical* CDropManager::DropItemAt(const Vector2<float>& position, uint32_t level)
{
    ++mDropRequests;
    if (VarnelUtils::isGameInQuellanMode)
        return DropSpecialModeItem(position);
    if (mTable.empty())
        return nullptr;
    // The leading run of items at or below the level; with none, the lowest item is still the candidate.
    size_t eligible = 0;
    // For item levels 1, 1, 3 and 5 and a request at level 3, eligible ends at 3 and the draw is
    // among the first three. At level 0 it stays 0 and the first item is taken.
    while (eligible < mTable.size() && mTable[eligible]->mItem.mLevel <= level)
        ++eligible;
    // A single candidate is taken without a draw.
    CItemTemplate* candidate = mTable[eligible >= 2 ? CWorld::Get().Random().Index(eligible) : 0];
    const float u = CPhysicalTemplate::DrawFraction();
    // The bonus belongs to no single item: each miss adds BONUS_STEP for whatever candidate comes
    // next, so a run of misses makes a drop ever more likely.
    if (!(candidate->mItem.mDropRate + msDropBonus > u * CHANCE_SCALE)) {
        msDropBonus += BONUS_STEP;
        return nullptr;
    }
    // Cleared once the chance is won, even if Create then gives no item.
    msDropBonus = 0.f;
    CPhysical* item = candidate->Create(L"");
    if (!item)
        return nullptr;
    PlaceDrop(item, position);
    fprintf(stderr, "Item drop - %ls\n", candidate->mItem.mName.c_str());
    return item;
}

CPhysical* CDropManager::DropSpecialModeItem(const Vector2<float>& position)
{
    if (mTable.empty())
        return nullptr;
    // A miss leaves the bonus alone, so the odds here stay the same from one request to the next.
    if (CPhysicalTemplate::DrawFraction() > SPECIAL_MODE_CHANCE)
        return nullptr;
    CPhysical* physical = mTable.back()->Create(L"");
    auto* item = dynamic_cast<CItem*>(physical);
    if (!item)
        return physical;
    // Set already here because the return without a castable ability skips PlaceDrop; that item
    // lies in place with no command from here and no drop effect.
    item->SetPosition(position);
    CRandomGenerator& random = CWorld::Get().Random();
    // The offset counts on from 'a', so a draw of 2 gives the key 'c'.
    const char letter = static_cast<char>('a' + random.Below(4));
    // Drawn among the castable ones only: a draught never takes the player's last attack away.
    const std::vector<std::string> castable = CastableSpecialAbilities();
    if (castable.empty())
        return item;
    const std::string file = castable[random.Index(castable.size())];
    const std::string line = "set-ability player0 " + std::string(ABILITY_FOLDER) + file + " " + letter;
    // Copies character by character without decoding, which suits plain ASCII text such as the
    // file names in the table.
    item->mCommand.assign(line.begin(), line.end());
    PlaceDrop(item, position);
    return item;
}
