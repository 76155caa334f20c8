/*
 * Reads an obstacle's ranges, animation names and colour, then makes obstacles from them. Load
 * only stores the animation names; Create and the editor preview resolve them through
 * SLazyAnimation. Each obstacle gets its own draw between the minimum and maximum values.
 */
#include "Logic/Factory/CObstacleTemplate.h"

#include "Logic/CPhysicalManager.h"
#include "Logic/MapObjects/CObstacle.h"
#include "Map/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"

namespace {

// A missing element gives an empty name, which SLazyAnimation resolves to no animation.
std::string ReadAnimationName(CXml& xml, const char* element)
{
    CXml::Node* node = xml.GetChild(nullptr, element);
    return node ? xml.GetString(node, "") : std::string();
}

} // namespace

bool CObstacleTemplate::Load(CXml& xml)
{
    if (!xml.GetRootNode() || !CPhysicalTemplate::Load(xml))
        return false;
    if (xml.GetString(xml.GetRootNode(), "type") != "obstacle")
        return false;
    mMinStats.Load(xml, "min");
    mMaxStats.Load(xml, "max");
    mDefaultAnimation.SetName(ReadAnimationName(xml, "def-anim"));
    mDeathAnimation.SetName(ReadAnimationName(xml, "die-anim"));
    const char* const channels[4] = {"r", "g", "b", "a"};
    // A channel the file leaves out counts as 1.
    for (int i = 0; i < 4; ++i)
        mColor[i] = xml.GetFloat("color", channels[i], 1.f);
    return true;
}

CPhysical* CObstacleTemplate::Create(std::wstring id)
{
    CObstacle* obstacle = CPhysicalManager::GetSingleton()->CreateObstacle(id);
    if (!obstacle)
        return nullptr;
    obstacle->mTemplate = this;
    obstacle->SetCategory(PHYSICAL_OBSTACLE);
    obstacle->SetAnimation(mDefaultAnimation.Get());
    obstacle->SetDeathAnimation(mDeathAnimation.Get());
    obstacle->SetGenre(mGenre);
    // Drawn once and used for the statistics, radius and scale alike. With 0.5, a radius range of
    // 1 to 3 gives 2, and the scale lies halfway too; separate draws would break that link.
    const float t = DrawFraction();
    obstacle->GetStats()->LerpContent(&mMinStats, &mMaxStats, t);
    obstacle->SetBoundingCircle(Lerp(mRadiusMin, mRadiusMax, t));
    obstacle->SetColor(mColor[0], mColor[1], mColor[2], mColor[3]);
    if (CDisplayable* displayable = obstacle->GetDisplayable()) {
        const float scale = Lerp(mScaleMin, mScaleMax, t);
        displayable->SetScale(scale, scale);
    }
    return obstacle;
}

void CObstacleTemplate::PrepareEditorPreviewer(CDisplayable* preview)
{
    // Without a preview the animation is not even looked up; without an animation the preview
    // keeps what it shows.
    if (SAnimation* standing = preview ? mDefaultAnimation.Get() : nullptr)
        preview->SetAnimation(standing);
}
