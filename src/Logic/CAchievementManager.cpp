#include "Logic/CAchievementManager.h"

#include "Utils/CXml.h"

#include <cstdio>

void CAchievementManager::Load(const std::string& path)
{
    CXml xml(path, "root");
    const std::string type = xml.GetString(xml.GetRootNode(), "type");
    if (type != "achievements") {
        fprintf(stderr, "ERROR loading achievements: invalid XML type: %s (\"achievements\" expected)\n", type.c_str());
        return;
    }
    for (auto* node = xml.GetChild(xml.GetRootNode(), "achievement"); node; node = xml.GetSibl(node, "achievement")) {
        SAchievement achievement;
        achievement.name = xml.GetString(xml.GetChild(node, "name"), "value");
        achievement.description = xml.GetString(xml.GetChild(node, "desc"), "value");
        achievement.image = xml.GetString(xml.GetChild(node, "image"), "value");
        achievement.completed = xml.GetInt(xml.GetChild(node, "completed"), "value", 0) != 0;
        mAchievements.push_back(achievement);
    }
}
