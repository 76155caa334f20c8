/*
 * Draws an image over the screen once enough time has been passed to Apply. Init fetches the
 * image, and Apply counts the time, waits out the delay, then fits and draws the sprite. The fit
 * is worked out on each draw, so it follows the current settings.
 */
#include "Rendering/PostProcessing/Effects/CHole.h"

#include "Platform/IGameLoop.h"
#include "Platform/IEngineSettings.h"
#include "Rendering/CHudSprite.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <algorithm>

namespace pfx::effect {

CHole::CHole(float delay) : mSprite(std::make_unique<CHudSprite>()), mDelay(delay) {}

CHole::~CHole() = default;

void CHole::Init(PFX_TYPE::Type type)
{
    // The flag is set only when the image was found, so a later Init tries again after a miss.
    if ((type != PFX_TYPE::SHADER && type != PFX_TYPE::SOFTWARE) || mImageSet)
        return;
    if (System::Resource::CImage* image = System::Resource::CResourceManager::GetSingleton()->GetImage(IMAGE_FILE)) {
        mSprite->GetSFSprite()->setTexture(image->GetTexture(), true);
        mImageSet = true;
    }
}

void CHole::Apply(PFX_TYPE::Type type, float step)
{
    mElapsed += step;
    if (type != PFX_TYPE::SHADER && type != PFX_TYPE::SOFTWARE)
        return;
    // At exactly the delay nothing is drawn yet. Nothing here sets the elapsed time back, so once
    // past the delay the cover stays.
    if (mElapsed <= mDelay)
        return;
    ++mDrawCount;
    sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow();
    if (!window)
        return;
    // A screen sprite lives in pixels of the configured resolution. Scaled evenly to the longer side and
    // centred, the image covers the whole screen and its opening stays round.
    sf::Sprite* sprite = mSprite->GetSFSprite();
    const sf::FloatRect bounds = sprite->getLocalBounds();
    const IEngineSettings* options = &IEngineSettings::Get();
    const float width = static_cast<float>(options->GetScreenWidth());
    const float height = static_cast<float>(options->GetScreenHeight());
    if (bounds.width > 0.f && bounds.height > 0.f) {
        // The larger ratio leaves no gap. For a 400 by 400 image on an 800 by 600 screen the
        // ratios are 2 and 1.5; scale 2 gives 800 by 800, placed at (0, -100) so that the overhang
        // is split between top and bottom.
        const float scale = std::max(width / bounds.width, height / bounds.height);
        sprite->setScale(scale, scale);
        sprite->setPosition((width - bounds.width * scale) / 2.f, (height - bounds.height * scale) / 2.f);
    }
    mSprite->Draw(window);
}

} // namespace pfx::effect
