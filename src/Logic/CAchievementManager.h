#pragma once
// The achievement list: named goals, each completed or not, read at start-up by the options loading from the
// user's "achievements.xml" or, until the first grant, the default "data/achievements.xml". "add-achievement"
// marks one completed and writes the whole list to the user's file (a temporary file renamed over it, every
// text escaped), which shadows the default list from then on. A user file that cannot be read is put aside
// ("achievements.xml.broken") and the default list is read instead, so a damaged file never hides the list.
// A singleton built on first use; the menus read the list in order.

#include "Utils/CSingleton.h"

#include <string>
#include <vector>

class CAchievementManager : public CSingleton<CAchievementManager>
{
public:
    struct SAchievement
    {
        std::string name;
        std::string description;
        std::string image;
        bool completed = false;
    };

    static constexpr const char* USER_FILE = "/achievements.xml";
    static constexpr const char* BROKEN_SUFFIX = ".broken";

    CAchievementManager() = default;

    // Appends the achievements of the file to the list; false, nothing added, for a file of another type or
    // one that cannot be read.
    bool Load(const std::string& path);
    // The user's file of the directory when it exists and reads, else the default list; remembers where grants
    // are written.
    void LoadUserOrDefault(const std::string& userDir, const std::string& defaultPath);
    // Writes the whole list; false, the old file kept, when it cannot be written.
    bool Save(const std::string& path) const;
    // "add-achievement name": marks the first achievement of exactly that name completed and saves the list to
    // the user's file.
    void AddAchievement(unsigned long argc, const std::vector<std::wstring>& args);
    // Every achievement not completed.
    void Clear();

    // The file grants are written to; empty until the options name the user directory.
    std::string mUserFile;
    std::vector<SAchievement> mAchievements;
};
