#include "Logic/CBestiary.h"

#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/Factory/CActorTemplate.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CAtomicFile.h"
#include "Utils/FileUtils.h"

#include <cstdio>

void CBestiary::Load(const std::string& path)
{
    if (path.empty())
        return;
    mFilePath = path;
    // The first run has no file yet: the script runner says it is not there, and the file is written when the
    // first kind is met.
    mLoading = true;
    mChangedWhileLoading = false;
    CLogic::RunScript(path, CLogic::SCRIPT_BESTIARY);
    mLoading = false;
    if (mChangedWhileLoading)
        Save();
}

bool CBestiary::Save()
{
    if (mFilePath.empty())
        return false;
    std::set<std::string> all = mMonsters;
    all.insert(mKept.begin(), mKept.end());
    std::string text;
    for (const std::string& path : all)
        text += "bestiary-add " + (path.find(' ') == std::string::npos ? path : "\"" + path + "\"") + "\n";
    std::string error;
    if (!CAtomicFile::WriteWholeFile(mFilePath, text, &error)) {
        fprintf(stderr, "ERROR: the bestiary could not be saved to %s: %s\n", mFilePath.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool CBestiary::EnableMonster(const CActorTemplate* monster)
{
    if (!monster) {
        fprintf(stderr, "Cannot enable monster in bestiary, its template is NULL\n");
        return false;
    }
    if (!mMonsters.insert(monster->mFileName).second)
        return false;
    mKept.erase(monster->mFileName);
    if (mLoading)
        mChangedWhileLoading = true;
    else
        Save();
    return true;
}

bool CBestiary::EnableMonster(const CEnemy* enemy)
{
    return enemy && EnableMonster(dynamic_cast<const CActorTemplate*>(enemy->mTemplate));
}

bool CBestiary::EnableMonster(const std::string& path)
{
    auto* monster =
        dynamic_cast<CActorTemplate*>(System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(path));
    // A kind of the file that cannot be found today stays in the file: a mod or a later version may have it.
    if (!monster && mLoading && !path.empty() && mKept.insert(path).second && mMonsters.count(path) == 0)
        fprintf(stderr, "WARNING: bestiary: %s is kept but not shown (no monster template)\n", path.c_str());
    return EnableMonster(monster);
}
