#pragma once
// The bestiary list: the kinds of monsters the players have met, by template file name, which the bestiary
// screen shows and "bestiary.save" keeps. A singleton created on first use; every killed enemy enters its
// template. Saving and loading the list come with the game flow.

#include "Utils/CSingleton.h"

#include <set>
#include <string>

class CActorTemplate;
class CEnemy;

class CBestiary : public CSingleton<CBestiary>
{
public:
    CBestiary() = default;

    // Enters the kind; true when it was new. Null enters nothing.
    bool EnableMonster(const CActorTemplate* monster);
    // The enemy's template, when it is an actor template.
    bool EnableMonster(const CEnemy* enemy);

    bool IsMonsterEnabled(const std::string& file) const { return mMonsters.count(file) != 0; }
    const std::set<std::string>& GetMonsters() const { return mMonsters; }

private:
    std::set<std::string> mMonsters;
};
