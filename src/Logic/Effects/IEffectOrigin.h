#pragma once
// What an ability is to the effect sources that name it: a name for their debug print. Abilities implement it, so
// that the effects never need to know an ability.

#include <string>

class IEffectOrigin
{
public:
    virtual const std::wstring& GetName() const = 0;

protected:
    ~IEffectOrigin() = default;
};
