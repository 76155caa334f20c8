/*
 * Turns written filters into bit masks and back through two pairs of parallel tables. Parsing ORs
 * together the masks whose names match a word; serialising takes away whole named filters first,
 * in table order, and spells what is left category by category. A name and its mask share an
 * index, so an entry moved in one table must move in its partner.
 */
#include "Map/PhysicalCategory.h"

#include "Utils/StringUtils.h"

#include <cstdio>

const char* const CategoryNames[physCategoryCount] = {"detector", "player",   "monster", "npc",  "bullet",
                                                      "lair",     "wall",     "item",    "door", "trap",
                                                      "region",   "obstacle", "hook"};
const int Categories[physCategoryCount] = {PHYSICAL_DETECTOR, PHYSICAL_PLAYER, PHYSICAL_MONSTER, PHYSICAL_NPC,
                                           PHYSICAL_BULLET,   PHYSICAL_LAIR,   PHYSICAL_WALL,    PHYSICAL_ITEM,
                                           PHYSICAL_DOOR,     PHYSICAL_TRAP,   PHYSICAL_REGION,  PHYSICAL_OBSTACLE,
                                           PHYSICAL_HOOK};

const char* const FilterNames[physFilterCount] = {"hostiles",  "friendly",    "actors",       "static", "moving",
                                                  "nonmoving", "pathblocker", "destructible", "none"};
// Each mask is a sum of category bits: hostiles is 0x04 | 0x20, monster and lair, and actors,
// 0x2e, is exactly hostiles and friendly together.
const int Filters[physFilterCount] = {0x24, 0x0a, 0x2e, 0x11d0, 0x1f, 0x11e0, 0x940, 0x82e, 0};

int ParsePhysicalFilter(const std::string& text)
{
    int mask = 0;
    for (const std::string& token : StringUtils::Tokenize(text, ',')) {
        bool known = false;
        for (int i = 0; i < physCategoryCount; ++i) {
            if (token == CategoryNames[i]) {
                mask |= Categories[i];
                known = true;
            }
        }
        for (int i = 0; i < physFilterCount; ++i) {
            if (token == FilterNames[i]) {
                mask |= Filters[i];
                known = true;
                break;
            }
        }
        if (!known)
            fprintf(stderr, "WARNING: unrecognised physical filter: %s\n", token.c_str());
    }
    return mask;
}

std::string SerializePhysicalFilter(int mask)
{
    std::string text;
    int remaining = mask;
    auto append = [&text](const char* name) {
        if (!text.empty())
            text += ',';
        text += name;
    };
    for (int i = 0; i < physFilterCount && remaining != 0; ++i) {
        // The zero mask of none would match whatever remains, so it is skipped. Since hostiles and
        // friendly come first, 0x2e becomes "hostiles,friendly" rather than "actors", and 0x2c
        // becomes "hostiles,npc".
        if (Filters[i] != 0 && (remaining & Filters[i]) == Filters[i]) {
            append(FilterNames[i]);
            remaining &= ~Filters[i];
        }
    }
    for (int i = 0; i < physCategoryCount && remaining != 0; ++i) {
        if (remaining & Categories[i]) {
            append(CategoryNames[i]);
            remaining &= ~Categories[i];
        }
    }
    return text;
}
