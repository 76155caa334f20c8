/*
 * Keeps one vector of drawables per z-index and draws them from the highest index down. Each
 * drawable carries its own layer and slot, which registering and unregistering keep in step with
 * the vectors, so removal needs no search. The factory functions pair construction with
 * registration, and DestroyDrawable undoes both. DrawLayers first offers each visible drawable to
 * the shared batch; one that declines draws itself, after the batch has been flushed.
 */
#include "Rendering/CDrawableManager.h"

#include "Platform/IGameLoop.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "Rendering/IDrawable.h"
#include "Rendering/SClipping.h"
#include "Rendering/ZLayers.h"
#include "Platform/StepOrder.h"

#include <algorithm>
#include <SFML/Graphics/RenderWindow.hpp>
#include <cstdio>

bool IsCorrectZIndex(int z)
{
    if (z > CDrawableManager::Z_MAX) {
        fprintf(stderr, "warning, CDrawableManager::CreateMooMoo, zIndex > Z_MAX; returning null\n");
        return false;
    }
    if (z < 0) {
        fprintf(stderr, "warning: CDrawableManager::CreateMooMoo, zIndex < 0 ; returning null\n");
        return false;
    }
    return true;
}

// The outer vector gets its full size here and is not resized later, so the layer reference held
// in DrawLayers stays good while a drawable registers others during its Draw.
CDrawableManager::CDrawableManager() : mLayers(Z_MAX + 1)
{
    fprintf(stderr, "CDrawableManager::CDrawableManager()\n");
    if (!StepOrder::ByRoot())
        IGameLoop::Get().AddFrameListener(this, EStepPriority::Graphics);
}

CDrawableManager::~CDrawableManager()
{
    fprintf(stderr, "CDrawableManager::~CDrawbleManager()\n");
}

void CDrawableManager::RegisterDrawable(IDrawable* drawable, int z)
{
    if (!IsCorrectZIndex(z) || !drawable)
        return;
    // The drawable has room for one layer and one slot, so its old entry must go before new values
    // overwrite them; otherwise that entry could no longer be found for removal.
    if (drawable->mZIndex >= 0)
        UnregisterDrawable(drawable);
    std::vector<IDrawable*>& layer = mLayers[z];
    layer.push_back(drawable);
    drawable->mZIndex = z;
    drawable->mIndexInLayer = static_cast<int>(layer.size()) - 1;
}

void CDrawableManager::UnregisterDrawable(IDrawable* drawable)
{
    if (!drawable || drawable->mZIndex < 0 || drawable->mIndexInLayer < 0)
        return;
    std::vector<IDrawable*>& layer = mLayers[drawable->mZIndex];
    // With A, B, C, D in the layer, removing B puts D in slot 1 and leaves A, D, C. When the
    // drawable is itself the last, it is written onto itself and then popped.
    IDrawable* last = layer.back();
    layer[drawable->mIndexInLayer] = last;
    last->mIndexInLayer = drawable->mIndexInLayer;
    layer.pop_back();
    // Reset last, since the steps above still read both values; -1 marks the drawable as
    // unregistered, which makes a second call do nothing.
    drawable->mZIndex = -1;
    drawable->mIndexInLayer = -1;
}

CDisplayable* CDrawableManager::CreateDisplayable(int z)
{
    if (!IsCorrectZIndex(z))
        return nullptr;
    auto* displayable = new CDisplayable();
    RegisterDrawable(displayable, z);
    return displayable;
}

CHudSprite* CDrawableManager::CreateHudSprite(int z)
{
    if (!IsCorrectZIndex(z))
        return nullptr;
    auto* sprite = new CHudSprite();
    RegisterDrawable(sprite, z);
    return sprite;
}

CHudStaticText* CDrawableManager::CreateHudStaticText(int z)
{
    if (!IsCorrectZIndex(z))
        return nullptr;
    auto* text = new CHudStaticText();
    RegisterDrawable(text, z);
    return text;
}

CHudSprite* CDrawableManager::CloneHudSprite(CHudSprite* source, int z)
{
    if (!source)
        return nullptr;
    auto* clone = new CHudSprite();
    RegisterDrawable(clone, z == -1 ? source->mZIndex : z);
    // Passing true resets the texture rectangle to the whole texture. The source's position,
    // colour, scale and clipping are not carried over.
    if (const sf::Texture* texture = source->GetSFSprite()->getTexture())
        clone->GetSFSprite()->setTexture(*texture, true);
    return clone;
}

void CDrawableManager::DestroyDrawable(IDrawable* drawable)
{
    if (!drawable) {
        fprintf(stderr, "warning: CDrawableManager::DestroyDrawable: tried to destroy null drawable\n");
        return;
    }
    // Must come before the delete: it reads the drawable's slot, and the layer would otherwise
    // keep a dangling pointer.
    UnregisterDrawable(drawable);
    delete drawable;
}

void CDrawableManager::DrawFrame(sf::RenderWindow* window)
{
    DrawLayers(window, Z_MAX, 0);
}

void CDrawableManager::DrawLayers(sf::RenderWindow* window, int top, int bottom)
{
    if (!window)
        window = IGameLoop::Get().GetRenderWindow();
    // The window may have been made anew since the camera last set its view. When the world is drawn, it shows
    // what lies under the view it is drawn with; the interface alone (a long load's screen) leaves the world be.
    if (window && mCamera) {
        if (top > ZLayers::INTERFACE)
            mCamera->ApplyViewForFrame(window);
        else
            mCamera->ApplyView(window);
    }
    for (int z = std::min(top, Z_MAX); z >= std::max(bottom, 0); --z) {
        const std::vector<IDrawable*>& layer = mLayers[z];
        // A drawable may register or destroy drawables while it draws: index and re-read the length.
        for (size_t i = 0; i < layer.size(); ++i) {
            IDrawable* drawable = layer[i];
            // A plane left on by the drawable before is switched off unless this one sets its own first: nothing
            // else may draw with it.
            const bool planeFirst = drawable->mVisible && drawable->SetsClipPlaneFirst();
            if (!planeFirst)
                SClipping::ReleasePlane();
            // True from AddToBatch means the drawable is finished with, whether it added quads or
            // had nothing to show.
            if (!drawable->mVisible || (window && drawable->AddToBatch(mBatch, *window)))
                continue;
            // The quads gathered so far belong beneath this drawable, so they must reach the
            // window before it draws.
            if (window)
                mBatch.Flush(*window);
            SClipping::KeepPlane(planeFirst);
            drawable->Draw(window);
            SClipping::KeepPlane(false);
        }
    }
    SClipping::ReleasePlane();
    if (window)
        mBatch.Flush(*window);
}
