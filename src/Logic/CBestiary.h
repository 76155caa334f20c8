#pragma once
// The bestiary list: the kinds of monsters the players have met, by template file name, which the bestiary
// screen shows and "bestiary.save" in the user directory keeps across games. A singleton created on first use;
// every killed enemy enters its template. The file is a script of "bestiary-add" lines that Load runs, with its
// own lines allowed nothing else; each new kind rewrites the whole file through a temporary file. A line whose
// template cannot be found today is kept in the file (a mod may bring it back) but is not shown.

#include "Utils/CSingleton.h"

#include <set>
#include <string>

class CActorTemplate;
class CEnemy;

class CBestiary : public CSingleton<CBestiary>
{
public:
    CBestiary() = default;

    // Remembers the path and runs the file; an empty path does nothing. The file is written again only when
    // its lines brought something it did not hold.
    void Load(const std::string& path);
    // Writes every kind, known or kept, in byte order; false (the old file kept, a message printed) on failure.
    bool Save();

    // Enters the kind; true when it was new, and the file is rewritten. Null prints a message.
    bool EnableMonster(const CActorTemplate* monster);
    // The enemy's template, when it is an actor template.
    bool EnableMonster(const CEnemy* enemy);
    // The template of that path from the resource registry, when it is an actor template ("bestiary-add").
    bool EnableMonster(const std::string& path);

    bool IsMonsterEnabled(const std::string& file) const { return mMonsters.count(file) != 0; }
    const std::set<std::string>& GetMonsters() const { return mMonsters; }

private:
    std::set<std::string> mMonsters;
    std::set<std::string> mKept;
    std::string mFilePath;
    // While the file runs, new kinds wait for one write at the end.
    bool mLoading = false;
    bool mChangedWhileLoading = false;
};
