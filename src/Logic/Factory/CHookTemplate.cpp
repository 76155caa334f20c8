#include "Logic/Factory/CHookTemplate.h"

#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/IGameHost.h"
#include "Logic/MapObjects/CHook.h"
#include "Map/PhysicalCategory.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/ZLayers.h"

CHookTemplate::~CHookTemplate()
{
    if (mEffect)
        mEffect->Drop();
}

bool CHookTemplate::Load(CXml& xml)
{
    if (!xml.GetRootNode() || !CPhysicalTemplate::Load(xml))
        return false;
    if (xml.GetString(xml.GetRootNode(), "type") != "hook")
        return false;
    if (mEffect)
        mEffect->Drop();
    mEffect = nullptr;
    if (CXml::Node* effect = xml.GetChild(nullptr, "effect"))
        mEffect = CEffectManager::GetSingleton()->LoadEffect(xml, effect);
    mShown.SetName(std::string());
    for (CXml::Node* anim = xml.GetChild(nullptr, "anim"); anim; anim = xml.GetSibl(anim, "anim"))
        if (xml.GetString(anim, "type") == "default")
            mShown.SetName(xml.GetString(anim, "name"));
    return true;
}

CPhysical* CHookTemplate::Create(std::wstring)
{
    CHook* hook = CPhysicalManager::GetSingleton()->CreateHook(L"");
    if (!hook)
        return nullptr;
    hook->SetCategory(PHYSICAL_HOOK);
    if (SAnimation* shown = mShown.Get()) {
        // Flat on the ground: the players and monsters walk over it.
        hook->mHasDisplayable = true;
        hook->SetZIndex(ZLayers::GROUND_EFFECTS);
        hook->SetAnimation(shown);
        // A fixed scale draws no fraction, so the random sequence of the map's other objects stays as it was.
        const float scale = mScaleMin == mScaleMax ? mScaleMin : Lerp(mScaleMin, mScaleMax, DrawFraction());
        if (CDisplayable* displayable = scale > 0.f ? hook->GetDisplayable() : nullptr)
            displayable->SetScale(scale, scale);
    } else if (World::IGameHost::Get().IsEditing()) {
        // A hook without a picture of its own is invisible in play; in the editor it shows the editor's icon, as
        // its preview did, so that what is placed can be seen and picked.
        hook->mHasDisplayable = true;
        hook->SetZIndex(ZLayers::EFFECTS);
        hook->SetImage(CHook::EDITOR_ICON);
    }
    if (mEffect)
        mEffect->ApplyPermanent(hook, Memory::RefCntPtr<CEffectSource>(), Memory::RefCntPtr<CExecutionContext>());
    return hook;
}

void CHookTemplate::PrepareEditorPreviewer(CDisplayable* preview)
{
    if (!preview)
        return;
    if (SAnimation* shown = mShown.Get()) {
        preview->SetAnimation(shown);
        return;
    }
    preview->SetStaticImage(CHook::EDITOR_ICON);
    if (preview->GetZIndex() != ZLayers::EFFECTS)
        CDrawableManager::GetSingleton()->RegisterDrawable(preview, ZLayers::EFFECTS);
}
