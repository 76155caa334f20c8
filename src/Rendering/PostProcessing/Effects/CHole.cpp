#include "Rendering/PostProcessing/Effects/CHole.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "Rendering/CHudSprite.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"

#include <SFML/Graphics/RenderWindow.hpp>

namespace pfx::effect {

CHole::CHole(float delay) : mSprite(std::make_unique<CHudSprite>()), mDelay(delay) {}

CHole::~CHole() = default;

void CHole::Init(PFX_TYPE::Type type)
{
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
    if (mElapsed <= mDelay)
        return;
    ++mDrawCount;
    sf::RenderWindow* window = CGame::GetSingleton()->GetRenderWindow();
    if (!window)
        return;
    // A screen sprite lives in pixels of the configured resolution: cover all of it.
    sf::Sprite* sprite = mSprite->GetSFSprite();
    const sf::FloatRect bounds = sprite->getLocalBounds();
    const CGameOptions* options = CGameOptions::GetSingleton();
    if (bounds.width > 0.f && bounds.height > 0.f)
        sprite->setScale(static_cast<float>(options->mWidth) / bounds.width,
                         static_cast<float>(options->mHeight) / bounds.height);
    mSprite->Draw(window);
}

} // namespace pfx::effect
