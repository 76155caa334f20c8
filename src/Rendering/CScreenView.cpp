#include "Rendering/CScreenView.h"

#include "Platform/IEngineSettings.h"

#include <SFML/Graphics/RenderWindow.hpp>

CScreenView::CScreenView(sf::RenderWindow& window) : mWindow(window), mSaved(window.getView())
{
    const IEngineSettings* options = &IEngineSettings::Get();
    mWindow.setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(options->GetScreenWidth()),
                                           static_cast<float>(options->GetScreenHeight()))));
}

CScreenView::~CScreenView()
{
    mWindow.setView(mSaved);
}
