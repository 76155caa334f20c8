/*
 * Holds the achievement list in memory and moves it to and from an XML file. LoadUserOrDefault
 * comes first: it settles mUserFile and fills the list through Load; AddAchievement then marks an
 * entry and writes the list back through Save. Load and Save have to agree on the format, a typed
 * root with one element per achievement whose children carry their data in "value" attributes.
 */
#include "Logic/CAchievementManager.h"

#include "Map/WorldPrint.h"
#include "Utils/CAtomicFile.h"
#include "Utils/CXml.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"

#include <cstdio>

bool CAchievementManager::Load(const std::string& path)
{
    CXml xml(path, "root");
    const std::string type = xml.GetRootNode() ? xml.GetString(xml.GetRootNode(), "type") : std::string();
    // A document without a root gives an empty type and ends here as well. The test precedes the
    // loop, so after false the caller can load another file into the untouched list.
    if (type != "achievements") {
        fprintf(stderr, "ERROR loading achievements: invalid XML type: %s (\"achievements\" expected)\n", type.c_str());
        return false;
    }
    for (auto* node = xml.GetChild(xml.GetRootNode(), "achievement"); node; node = xml.GetSibl(node, "achievement")) {
        SAchievement achievement;
        achievement.name = xml.GetString(xml.GetChild(node, "name"), "value");
        achievement.description = xml.GetString(xml.GetChild(node, "desc"), "value");
        achievement.image = xml.GetString(xml.GetChild(node, "image"), "value");
        CXml::Node* completed = xml.GetChild(node, "completed");
        achievement.completed = completed && xml.GetInt(completed, "value", 0) != 0;
        mAchievements.push_back(achievement);
    }
    return true;
}

void CAchievementManager::LoadUserOrDefault(const std::string& userDir, const std::string& defaultPath)
{
    // Set before either file is read, so grants go to the user's file even when the default list
    // is loaded. USER_FILE brings its own slash: "saves" gives "saves/achievements.xml".
    mUserFile = userDir + USER_FILE;
    if (FileUtils::IsFileExists(mUserFile)) {
        if (Load(mUserFile))
            return;
        // The next grant writes to mUserFile; moving the unreadable file away first keeps its
        // content from being replaced. When the move fails, the default list is still loaded.
        const std::string aside = mUserFile + BROKEN_SUFFIX;
        if (std::rename(mUserFile.c_str(), aside.c_str()) == 0)
            fprintf(stderr, "ERROR: %s cannot be read; it is kept as %s\n", mUserFile.c_str(), aside.c_str());
        else
            fprintf(stderr, "ERROR: %s cannot be read nor put aside\n", mUserFile.c_str());
    }
    Load(defaultPath);
}

bool CAchievementManager::Save(const std::string& path) const
{
    std::string out = "<root type=\"achievements\">\n";
    for (const SAchievement& achievement : mAchievements) {
        out += "\t<achievement>\n";
        out += "\t\t<name value=\"" + StringUtils::EscapeXml(achievement.name) + "\" />\n";
        out += "\t\t<desc value=\"" + StringUtils::EscapeXml(achievement.description) + "\" />\n";
        out += "\t\t<image value=\"" + StringUtils::EscapeXml(achievement.image) + "\" />\n";
        out += std::string("\t\t<completed value=\"") + (achievement.completed ? "1" : "0") + "\" />\n";
        out += "\t</achievement>\n";
    }
    out += "</root>";
    std::string error;
    if (!CAtomicFile::WriteWholeFile(path, out, &error)) {
        fprintf(stderr, "ERROR saving achievements data: couldn't open file for writing: %s\n", path.c_str());
        return false;
    }
    return true;
}

void CAchievementManager::AddAchievement(unsigned long argc, const std::vector<std::wstring>& args)
{
    // args[0] is the command itself, so a name needs two entries; both counts are tested before
    // args[1] is read.
    if (argc < 2 || args.size() < 2) {
        Map::WorldPrintf(L"usage: %ls achievement-name", args.empty() ? L"add-achievement" : args[0].c_str());
        return;
    }
    const std::string name = StringUtils::ConvertToString(args[1]);
    for (SAchievement& achievement : mAchievements) {
        if (achievement.name != name)
            continue;
        achievement.completed = true;
        // Without a user directory the file would go to the root of the file system: it is not written there,
        // and the failure reads as any other.
        if (mUserFile.empty())
            fprintf(stderr, "ERROR saving achievements data: couldn't open file for writing: %s\n", USER_FILE);
        else
            Save(mUserFile);
        return;
    }
    Map::WorldPrintf(L"Error: achievement \"%ls\" not found!", args[1].c_str());
}

// Changes the list in memory alone; the user's file keeps its marks until the next Save.
void CAchievementManager::Clear()
{
    for (SAchievement& achievement : mAchievements)
        achievement.completed = false;
}
