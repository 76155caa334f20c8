/*
 * Swaps the window's view for the configured screen and back again; Shows tests against that same
 * area, so a caller can skip the swap.
 */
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

bool CScreenView::Shows(const sf::FloatRect& bounds)
{
    const IEngineSettings& options = IEngineSettings::Get();
    // Touching an edge is not enough: left -10 with width 10 ends at 0 and is off the screen.
    return bounds.left + bounds.width > 0.f && bounds.top + bounds.height > 0.f &&
           bounds.left < static_cast<float>(options.GetScreenWidth()) &&
           bounds.top < static_cast<float>(options.GetScreenHeight());
}
