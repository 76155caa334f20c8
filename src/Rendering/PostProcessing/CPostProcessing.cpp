/*
 * Collects logic time between drawn frames and hands it to the enabled effects when the frame is
 * drawn. FrameStarted adds to the pending time and ApplyEffects takes all of it, so the two may
 * run at different rates. SetType has to choose a type first, since both do nothing under NONE.
 */
#include "Rendering/PostProcessing/CPostProcessing.h"

#include "Platform/IGameLoop.h"
#include "Platform/StepOrder.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/View.hpp>
#include <cstdio>

namespace pfx {

CPostProcessing::CPostProcessing() : mShadersAvailable(&sf::Shader::isAvailable)
{
    fprintf(stderr, "CPostProcessing::CPostProcessing()\n");
    if (!StepOrder::ByRoot())
        IGameLoop::Get().AddFrameListener(this, EStepPriority::Graphics);
    IGameLoop::Get().SetScreenEffects(this);
}

CPostProcessing::~CPostProcessing()
{
    // Running Cleanup again after an explicit call is harmless: the map is empty and the screen
    // copy is null by then.
    Cleanup();
}

void CPostProcessing::Cleanup()
{
    for (auto& [name, effect] : mEffects)
        delete effect;
    mEffects.clear();
    CPostFX::FreeScreen();
}

bool CPostProcessing::SetType(PFX_TYPE::Type type)
{
    mType = type;
    // Time counted under the previous type must not reach the newly prepared effects.
    mPendingTime = 0.f;
    if (type == PFX_TYPE::SHADER && !mShadersAvailable())
        return false;
    for (auto& [name, effect] : mEffects)
        effect->Init(type);
    return true;
}

void CPostProcessing::FrameStarted(float step)
{
    if (mType != PFX_TYPE::NONE)
        mPendingTime += step;
}

void CPostProcessing::ApplyEffects()
{
    if (mType == PFX_TYPE::NONE)
        return;
    const float step = mPendingTime;
    // Three steps of 0.01 s before one draw arrive as 0.03 s, and a second draw without a new step
    // passes 0. Effects that are switched off miss this time for good.
    mPendingTime = 0.f;

    sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow();
    sf::View saved;
    if (window) {
        // The effects cover the window pixel for pixel, whatever the camera shows.
        saved = window->getView();
        const sf::Vector2f size(window->getSize());
        window->setView(sf::View(sf::FloatRect(0.f, 0.f, size.x, size.y)));
    }
    for (auto& [name, effect] : mEffects)
        if (effect->mEnabled)
            effect->Apply(mType, step);
    if (window)
        window->setView(saved);
}

} // namespace pfx
