#pragma once
// Drops: whether a killed monster leaves an item behind, and which. The drop table is a list of item templates read
// from a drop list file ("load-items"), kept ascending by item level; "clear-items" empties it. A kill at a level
// picks one of the items whose level does not exceed it and drops it with the chance of its drop rate plus a bonus
// that grows with every kill that dropped nothing and is spent by a drop. In the special game mode a few kills in a
// hundred drop the table's highest item carrying a console line that gives player 0 a random ability.
//
// One of the world's managers (CWorld); the registry owns the templates, the table
// only points at them. Random draws come from the world's generator; messages go to standard error.

#include "Logic/CWorld.h"
#include "Utils/Vector2.h"

#include <cstdint>
#include <string>
#include <vector>

class CItemTemplate;
class CPhysical;

class CDropManager
{
public:
    // The world's drops (CWorld::Drops).
    static CDropManager* GetSingleton() { return &CWorld::Get().Drops(); }

    // What every miss adds to the chance of the next drop.
    static constexpr float BONUS_STEP = 0.002f;
    // A drop happens when rate + bonus > u × this, u uniform in [0, 1).
    static constexpr float CHANCE_SCALE = 1.1f;
    // The chance of a drop in the special game mode.
    static constexpr float SPECIAL_MODE_CHANCE = 0.06f;
    static constexpr const char* EFFECT = "item-circle";
    // Where the special mode's ability files lie.
    static constexpr const char* ABILITY_FOLDER = "data/player/";

    CDropManager() = default;

    // Reads a drop list into an empty table; true when the table was already filled or the file was read, false
    // when the file is not a drop list.
    bool LoadItems(const std::string& file);
    void Clear() { mTable.clear(); }
    // May create an item at the position for a kill at the level; the item, or null.
    CPhysical* DropItemAt(const Vector2<float>& position, uint32_t level);

    const std::vector<CItemTemplate*>& GetTable() const { return mTable; }

    // Kills that asked for a drop, since the start.
    unsigned mDropRequests = 0;

    // The bonus lives for the whole run: maps, games and new tables do not reset it.
    static inline float msDropBonus = 0.f;
    // The ability files a special-mode drop names, of which it draws only those that can be cast.
    static const char* const SPECIAL_ABILITIES[28];
    // The files of that list whose ability loads and can be cast on its key (not a mastery, whose level other
    // abilities read, nor a passive): taught on the key of the player's one attack, any other would leave nothing
    // to cast. In the list's order.
    static std::vector<std::string> CastableSpecialAbilities();

private:
    CPhysical* DropSpecialModeItem(const Vector2<float>& position);
    static void PlaceDrop(CPhysical* item, const Vector2<float>& position);

    std::vector<CItemTemplate*> mTable;
};
