#pragma once
// One behaviour of computer-controlled actors ("wanderer", "melee-chaser", ...), shared by every AI controller
// registered with it and run for each of them every step. Owned by the scheme manager, which finds schemes by
// name. The behaviours themselves come with the AI; a scheme without one leaves its actors standing.

#include <algorithm>
#include <string>
#include <vector>

class CActorAI;

class CAIScheme
{
public:
    explicit CAIScheme(const std::wstring& name) : mName(name) {}
    virtual ~CAIScheme() = default;

    const std::wstring& GetName() const { return mName; }

    void RegisterController(CActorAI* controller) { mControllers.push_back(controller); }
    void UnregisterController(CActorAI* controller) { std::erase(mControllers, controller); }
    const std::vector<CActorAI*>& GetControllers() const { return mControllers; }

    // One step of the behaviour for one controller.
    virtual void UpdateController(CActorAI*, float) {}

private:
    std::wstring mName;
    std::vector<CActorAI*> mControllers;
};
