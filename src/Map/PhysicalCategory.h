#pragma once
// The categories of world objects, one bit each (physCategory), and the textual filters that data files, map
// files and conditions write for a set of them: category names and named masks joined by commas ("hostiles,npc").
// Collisions, scene queries, bullets, detectors and target choosers test a physical's category against a mask.

#include <string>

enum physCategory
{
    PHYSICAL_DETECTOR = 1,
    PHYSICAL_PLAYER = 2,
    PHYSICAL_MONSTER = 4,
    PHYSICAL_NPC = 8,
    PHYSICAL_BULLET = 16,
    PHYSICAL_LAIR = 32,
    PHYSICAL_WALL = 64,
    PHYSICAL_ITEM = 128,
    PHYSICAL_DOOR = 256,
    PHYSICAL_TRAP = 512,
    PHYSICAL_REGION = 1024,
    PHYSICAL_OBSTACLE = 2048,
    PHYSICAL_HOOK = 4096,
};

// The categories that move: the scene files them in its moving lists, and a collision always has one of them on
// one side.
constexpr int PHYSICAL_MOVING = 0x1f;
// The categories the scene queries look for among the non-moving entries.
constexpr int PHYSICAL_QUERIED_STILL = 0x11e0;

constexpr int physCategoryCount = 13;
constexpr int physFilterCount = 9;

// Parallel tables: names in bit order with their bits; filter names with their masks.
extern const char* const CategoryNames[physCategoryCount];
extern const int Categories[physCategoryCount];
extern const char* const FilterNames[physFilterCount];
extern const int Filters[physFilterCount];

// The OR of the comma-separated category and filter names; unknown words are reported and add nothing.
int ParsePhysicalFilter(const std::string& text);
// A text that ParsePhysicalFilter turns back into the mask: named filters first, then single categories.
std::string SerializePhysicalFilter(int mask);
