#include "CGameOptions.h"

#include "CGame.h"
#include "GUI/Localization/CLocalizator.h"
#include "Logic/CPlayerManager.h"
#include "Platform/Platform.h"
#include "Rendering/CCamera.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <cstdio>

std::string CGameOptions::mModDir;

CGameOptions::CGameOptions()
{
    fprintf(stderr, "CGameOptions::CGameOptions()\n");
}

void CGameOptions::LoadOptions()
{
}

const std::string& CGameOptions::GetUserDir()
{
    if (mUserDir.empty()) {
        mUserDir = Platform::GetUserDataRoot();
        if (!mModDir.empty())
            mUserDir += "/" + mModDir.substr(0, mModDir.size() - 1);
        if (!Platform::CreateDirectoryIfNotExists(mUserDir))
            fprintf(stderr, "ERROR: cannot create the user directory %s\n", mUserDir.c_str());
        fprintf(stderr, "user directory: %s\n", mUserDir.c_str());
    }
    return mUserDir;
}

void CGameOptions::UpdateWindow()
{
    CGame* game = CGame::GetSingleton();
    sf::RenderWindow* previous = game->GetRenderWindow();
    game->SetRenderWindow(nullptr);
    delete previous;

    const std::wstring title = CLocalizator::GetSingleton()->GetText("GAME_TITLE");
    auto* window = new sf::RenderWindow(sf::VideoMode(mWidth, mHeight, mBpp), sf::String(title),
                                        mFullscreen ? sf::Style::Fullscreen : sf::Style::Titlebar | sf::Style::Close,
                                        sf::ContextSettings(24, 8, 0));
    window->setVerticalSyncEnabled(mVSync);
    game->SetRenderWindow(window);

    CPlayerManager::GetSingleton()->MovePlayersToFirstPlayer();
    CCamera::GetSingleton();
}
