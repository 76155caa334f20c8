#pragma once
// The achievement list: named goals, each completed or not, read at start-up by the options loading from the
// user's "achievements.xml" or the default "data/achievements.xml". A singleton built on first use. Granting and
// saving come with the quest subsystem; this is the loading the options need.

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

    CAchievementManager() = default;

    // Appends the achievements of the file to the list; a file of another type adds nothing.
    void Load(const std::string& path);

    std::vector<SAchievement> mAchievements;
};
