#pragma once
// The post-processing manager: full-screen effects drawn over the finished game picture (a darkening light mask,
// a fade to and from black, a "hole" overlay, a colour tint and an experimental normal-mapping light), all
// computed one way at a time: by shaders, in software, or not at all. The "toggle-fx" console command is the only
// user: it creates the singleton on first use, registers the effects, switches them and chooses the type.
//
// The manager owns the registered effects. As a frame listener it only counts the logic time that passed; the
// loop it hands itself to calls ApplyEffects once per drawn frame, after the frame is drawn and before it is displayed,
// so the effects see (and the software tint copies) the picture they are meant to change.

#include "Platform/EPauseVariant.h"
#include "Platform/IFrameListener.h"
#include "Platform/IScreenEffects.h"
#include "Rendering/PostProcessing/CPostFX.h"
#include "Utils/CSingleton.h"

#include <functional>
#include <map>
#include <string>

namespace pfx {

class CPostProcessing : public CSingleton<CPostProcessing>, public IFrameListener, public IScreenEffects
{
public:
    CPostProcessing();
    ~CPostProcessing() override;

    // Shutdown: the effects and the screen copy hold textures and shaders of the window's context, so they go
    // while the window still exists.
    void Cleanup() override;

    // Stores the type and prepares every effect for it, in name order. Shaders asked for where the system has
    // none: answers false and prepares nothing (the type stays stored until the caller picks another).
    bool SetType(PFX_TYPE::Type type);
    PFX_TYPE::Type GetType() const { return mType; }

    void FrameStarted(float step) override;
    bool FramesDuringPause(EPauseVariant variant) override { return variant == PV_INPUT_SUSPENDED; }

    // Applies the switched-on effects in name order with the logic time counted since the last call.
    void ApplyEffects() override;

    // Effects by name, owned; the map's order is the order in which they are applied.
    std::map<std::string, CPostFX*> mEffects;

    // Whether the system can run shaders; replaceable so that a machine without them can be imitated.
    std::function<bool()> mShadersAvailable;

private:
    PFX_TYPE::Type mType = PFX_TYPE::NONE;
    float mPendingTime = 0.f;
};

} // namespace pfx
