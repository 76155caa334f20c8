#pragma once
// The quest flags as the "flag" conditions read them. The quest manager keeps the flags and hands itself to the
// condition manager while it exists (CConditionManager::SetQuestFlags), so that the conditions never name it.

#include <string>

class IQuestFlags
{
public:
    virtual bool FlagDefined(const std::wstring& flag) const = 0;

protected:
    ~IQuestFlags() = default;
};
