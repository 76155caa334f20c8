// Fuzz target of the achievement list reader: the bytes are an achievement file. It is read as the default list
// and as the user's own file; the first achievement is granted, which writes the user's file, and what was
// written must read back to the same list (names, descriptions, images and grants): a grant must never lose or
// change the list.

#include "FuzzSupport.h"
#include "Logic/CAchievementManager.h"
#include "Utils/StringUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool Same(const std::vector<CAchievementManager::SAchievement>& a,
          const std::vector<CAchievementManager::SAchievement>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].description != b[i].description || a[i].image != b[i].image ||
            a[i].completed != b[i].completed)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    CAchievementManager* achievements = CAchievementManager::GetSingleton();
    const std::string path = FuzzSupport::WriteInput("achievements.xml", data, size);
    const std::string userDir = FuzzSupport::WorkDir() + "/user";
    std::error_code ignored;
    std::filesystem::remove_all(userDir, ignored);
    std::filesystem::create_directories(userDir, ignored);

    // As the user's file: one that does not read is put aside and the default list (here the same) read instead.
    FuzzSupport::WriteInput("user" + std::string(CAchievementManager::USER_FILE), data, size);
    achievements->mAchievements.clear();
    achievements->LoadUserOrDefault(userDir, path);

    achievements->mAchievements.clear();
    if (achievements->Load(path) && !achievements->mAchievements.empty()) {
        const std::string first = achievements->mAchievements.front().name;
        achievements->AddAchievement(2, {L"add-achievement", StringUtils::WidenBytes(first)});
        const std::vector<CAchievementManager::SAchievement> granted = achievements->mAchievements;
        const std::string written = FuzzSupport::WorkDir() + "/written.xml";
        if (!achievements->Save(written)) {
            fprintf(stderr, "fuzz: cannot write the achievement list\n");
            abort();
        }
        achievements->mAchievements.clear();
        if (!achievements->Load(written) || !Same(granted, achievements->mAchievements)) {
            fprintf(stderr, "fuzz: the achievement list written does not read back the same\n");
            abort();
        }
    }
    achievements->mAchievements.clear();
    return 0;
}
