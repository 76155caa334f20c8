/*
 * Turns one damage amount into blood, a number and a sound for mAttached; it changes no health.
 */
#include "Logic/Effects/CBleeder.h"

#include "GUI/Messages/CMessageSystem.h"
#include "Logic/CActor.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Utils/Check.h"

CBleeder::CBleeder(CPhysical* attached) : mAttached(attached)
{
    BRANNOC_CHECK(mAttached != nullptr && "mAttached!=NULL");
}

void CBleeder::Bleed(float amount, Memory::RefCntPtr<CEffectSource>)
{
    CGraphicalEffects* effects = CGraphicalEffects::GetSingleton();
    SEffectParamSet splatter = effects->Prepare("bloodsplatter");
    effects->ShowEffect(splatter, mAttached, nullptr);
    SEffectParamSet splat = effects->Prepare("blood-splat");
    // Only the splat scales with the damage; the splatter is shown as prepared.
    splat.mIntensity = amount;
    effects->ShowEffect(splat, mAttached->GetPosition(), nullptr, nullptr);
    // Rounded to a whole number: 12.6 reads 13 and 0.3 reads 0.
    CMessageSystem::GetSingleton()->AddMessageTof(mAttached, sf::Color::Red, L"%.0f", static_cast<double>(amount));
    // Other physicals fail the cast and stay silent.
    if (auto* actor = dynamic_cast<CActor*>(mAttached))
        actor->PlaySound("damaged");
}
