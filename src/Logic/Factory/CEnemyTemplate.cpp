/*
 * Loads a monster's template and creates enemies that share its statistics but differ in their
 * rolls. The actor part does most of the work: Load extends it with AI scheme names, a notice
 * radius and bestiary texts, and Create has Fill set the enemy up before choosing its AI.
 */
#include "Logic/Factory/CEnemyTemplate.h"

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CWorld.h"
#include "Map/PhysicalCategory.h"
#include "Utils/CRandomGenerator.h"

#include <algorithm>
#include <cmath>

bool CEnemyTemplate::Load(CXml& xml)
{
    if (xml.GetString(xml.GetRootNode(), "type") != "enemy")
        return false;
    if (!CActorTemplate::Load(xml))
        return false;
    for (CXml::Node* ai = xml.GetChild(nullptr, "ai"); ai; ai = xml.GetSibl(ai, "ai")) {
        const std::string name = xml.GetString(ai, "name");
        // Widened byte by byte with no UTF-8 decoding, so plain ASCII names come through
        // unchanged.
        mAISchemes.emplace_back(name.begin(), name.end());
    }
    // How near a player must come to wake a new enemy (0, the default: it notices players anywhere).
    if (CXml::Node* notice = xml.GetChild(nullptr, "notice")) {
        const float radius = xml.GetFloat(notice, "radius", 0.f);
        // A radius of 2000 becomes 1024; a negative, infinite or NaN one becomes 0, which means
        // any distance.
        mNoticeRadius = std::isfinite(radius) && radius > 0.f ? std::min(radius, 1024.f) : 0.f;
    }
    if (CXml::Node* bestiary = xml.GetChild(nullptr, "bestiary")) {
        mBestiaryName = xml.GetString(xml.GetChild(bestiary, "name"), "value");
        mBestiaryDesc = xml.GetString(xml.GetChild(bestiary, "desc"), "value");
    }
    return true;
}

CPhysical* CEnemyTemplate::Create(std::wstring id)
{
    CEnemy* enemy = CPhysicalManager::GetSingleton()->CreateEnemy(id);
    if (!enemy)
        return nullptr;
    const float t = DrawFraction();
    enemy->SetCategory(PHYSICAL_MONSTER);
    Fill(enemy, t);
    if (!mAISchemes.empty()) {
        // A scheme listed twice has two entries in this draw. A name the manager does not know
        // leaves the enemy's AI without a scheme from here.
        const std::wstring& name = mAISchemes[CWorld::Get().Random().Index(mAISchemes.size())];
        if (CAIScheme* scheme = CAISchemeManager::GetSingleton()->GetScheme(name))
            enemy->GetAI()->SetScheme(scheme, 1.f);
    }
    if (CActorAI* ai = enemy->GetAI())
        ai->mData.mNoticeRadius = mNoticeRadius;
    return enemy;
}
