/*
 * Loads one logical effect and attaches it to every hook made from the template. The template
 * holds a single compiled handle, which Create applies to each new hook and which is dropped on
 * reload or destruction.
 */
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
    // A repeated Load releases the previous handle first. Clearing the pointer matters when the
    // new file has no effect: the destructor would otherwise drop the same handle again.
    if (mEffect)
        mEffect->Drop();
    mEffect = nullptr;
    if (CXml::Node* effect = xml.GetChild(nullptr, "effect"))
        mEffect = CEffectManager::GetSingleton()->LoadEffect(xml, effect);
    return true;
}

CPhysical* CHookTemplate::Create(std::wstring)
{
    CHook* hook = CPhysicalManager::GetSingleton()->CreateHook(L"");
    if (!hook)
        return nullptr;
    hook->SetCategory(PHYSICAL_HOOK);
    // A hook is invisible in play; in the editor it shows the editor's icon, as its preview did, so that what is
    // placed can be seen and picked.
    if (World::IGameHost::Get().IsEditing()) {
        hook->mHasDisplayable = true;
        hook->SetImage(CHook::EDITOR_ICON);
    }
    // The source and the context are empty, as no actor stands behind a hook's effect.
    if (mEffect)
        mEffect->ApplyPermanent(hook, Memory::RefCntPtr<CEffectSource>(), Memory::RefCntPtr<CExecutionContext>());
    return hook;
}

void CHookTemplate::PrepareEditorPreviewer(CDisplayable* preview)
{
    if (!preview)
        return;
    preview->SetStaticImage(CHook::EDITOR_ICON);
    // A preview already on the effects layer is not registered again.
    if (preview->GetZIndex() != ZLayers::EFFECTS)
        CDrawableManager::GetSingleton()->RegisterDrawable(preview, ZLayers::EFFECTS);
}
