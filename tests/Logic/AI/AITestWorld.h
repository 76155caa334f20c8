#pragma once
// A small world for the AI tests, on the world fixture: players registered under their numbers, enemies with the
// statistics the AI reads, and a collision grid of walls in the map manager, which the flow fields search.

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/AI/CQuickChaserScheme.h"
#include "Logic/AI/CShortestPaths.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/PhysicalCategory.h"
#include "Map/CCollisionMap.h"
#include "Map/CMapManager.h"
#include "Logic/WorldFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class AITestWorld : public WorldFixture
{
protected:
    static constexpr float DT = 0.025f;

    void SetUp() override
    {
        WorldFixture::SetUp();
        mPlayers = CPlayerManager::GetSingleton();
        mMaps = Map::CMapManager::GetSingleton();
        mSchemes = CAISchemeManager::GetSingleton();
        // The flow fields, which Build rebuilds, come with the schemes.
        mSchemes->MakeSchemes();
    }

    CPlayer* Player(int number, Vector2f position)
    {
        CPlayer* player = mPhysicals->CreatePlayer(L"player" + std::to_wstring(number));
        player->SetCategory(PHYSICAL_PLAYER);
        player->SetPosition(position, true);
        player->SetBoundingCircle(0.4f);
        mPlayers->RegisterPlayer(player, unsigned(number));
        return player;
    }

    static void Stats(CActor* actor, float radius, float speed, float turnspeed)
    {
        actor->mStats.SetBaseAspect(Aspects::maxhp, 100.f);
        actor->mStats.SetHP(100.f);
        actor->mStats.SetBaseAspect(Aspects::mass, 1.f);
        actor->mStats.SetBaseAspect(Aspects::radius, radius);
        actor->mStats.SetBaseAspect(Aspects::speed, speed);
        actor->mStats.SetBaseAspect(Aspects::turnspeed, turnspeed);
        actor->SetBoundingCircle(radius);
    }

    CEnemy* Enemy(Vector2f position, const wchar_t* scheme = nullptr, float radius = 0.4f, float speed = 4.f,
                  float turnspeed = 720.f)
    {
        CEnemy* enemy = mPhysicals->CreateEnemy(L"");
        enemy->SetCategory(PHYSICAL_MONSTER);
        Stats(enemy, radius, speed, turnspeed);
        enemy->SetPosition(position, true);
        if (scheme)
            enemy->GetAI()->SetScheme(mSchemes->GetScheme(scheme), 1.f);
        return enemy;
    }

    // Walls with corners in tiles; Build makes the grid of the map manager from them.
    void Wall(Vector2f from, Vector2f to)
    {
        CPhysical* wall = mPhysicals->CreatePhysical(L"");
        wall->SetCategory(PHYSICAL_WALL);
        wall->SetPosition((from + to) / 2.f, true);
        wall->SetBoundingRect(to - from);
        mWalls.push_back(wall);
    }
    void Build(Vector2i tiles)
    {
        mMaps->GetCollisionMap()->Initialize(Vector2i(tiles.x * 4, tiles.y * 4), tiles, mWalls);
        for (CShortestPaths* field :
             {CQuickChaserScheme::mNarrowPathsToPlayer0, CQuickChaserScheme::mWidePathsToPlayer0,
              CQuickChaserScheme::mNarrowPathsToPlayer1, CQuickChaserScheme::mWidePathsToPlayer1})
            field->Update();
    }

    CPlayerManager* mPlayers = nullptr;
    CAISchemeManager* mSchemes = nullptr;
    std::vector<CPhysical*> mWalls;
};
