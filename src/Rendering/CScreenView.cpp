#include "Rendering/CScreenView.h"

#include "CGameOptions.h"

#include <SFML/Graphics/RenderWindow.hpp>

CScreenView::CScreenView(sf::RenderWindow& window) : mWindow(window), mSaved(window.getView())
{
    const CGameOptions* options = CGameOptions::GetSingleton();
    mWindow.setView(
        sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(options->mWidth), static_cast<float>(options->mHeight))));
}

CScreenView::~CScreenView()
{
    mWindow.setView(mSaved);
}
