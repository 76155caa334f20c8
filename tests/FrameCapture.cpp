/*
 * Pixels travel from the window's back buffer through a texture of the window's size into an
 * image, returned whether or not a file is written.
 */
#include "FrameCapture.h"

#include "Platform/IGameLoop.h"
#include "Rendering/CDrawableManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

namespace TestSupport {

sf::Image DrawAndCapture(sf::RenderWindow* window, const std::string& name)
{
    if (!window)
        window = IGameLoop::Get().GetRenderWindow();
    window->setActive(true);
    window->clear(sf::Color::Black);
    CDrawableManager::GetSingleton()->DrawFrame(nullptr);
    sf::Texture capture;
    EXPECT_TRUE(capture.create(window->getSize().x, window->getSize().y));
    // Copied before display(), since swapping may leave the back buffer's contents undefined and
    // the shot could miss this frame.
    capture.update(*window);
    window->display();
    const sf::Image shot = capture.copyToImage();
    if (!name.empty())
        shot.saveToFile(::testing::TempDir() + "brannoc-" + name + ".png");
    return shot;
}

} // namespace TestSupport
