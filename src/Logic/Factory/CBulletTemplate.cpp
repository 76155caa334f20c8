/*
 * Reads a projectile's look and size range from XML and builds bullets from them. Load keeps the
 * images as names; Create draws one fraction and uses it for both the collision radius and the
 * drawn scale, so the two move through their ranges together. The image comes from a separate draw
 * on the world's generator.
 */
#include "Logic/Factory/CBulletTemplate.h"

#include "Logic/CBullet.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CWorld.h"
#include "Map/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "Utils/CRandomGenerator.h"

namespace {

// Appends the attribute of every child of that name, in file order.
void ReadNames(CXml& xml, const char* element, const char* attribute, std::vector<std::string>& names)
{
    names.clear();
    for (CXml::Node* node = xml.GetChild(nullptr, element); node; node = xml.GetSibl(node, element))
        names.push_back(xml.GetString(node, attribute));
}

} // namespace

bool CBulletTemplate::Load(CXml& xml)
{
    // The base part loads before the type is checked, so a file of another type is refused only
    // after the base has read it.
    if (!xml.GetRootNode() || !CPhysicalTemplate::Load(xml))
        return false;
    if (xml.GetString(xml.GetRootNode(), "type") != "bullet")
        return false;
    mDamageMin = xml.GetFloat("damage", "min", 0.f);
    mDamageMax = xml.GetFloat("damage", "max", 0.f);
    CXml::Node* anim = xml.GetChild(nullptr, "anim");
    mAnimation.SetName(anim ? xml.GetString(anim, "name") : std::string());
    ReadNames(xml, "image", "filename", mImages);
    ReadNames(xml, "effect", "name", mEffects);
    ReadNames(xml, "destroyEffect", "name", mDestroyEffects);
    return true;
}

CPhysical* CBulletTemplate::Create(std::wstring)
{
    CBullet* bullet = CPhysicalManager::GetSingleton()->CreateBullet(L"");
    if (!bullet)
        return nullptr;
    const float t = DrawFraction();
    // With a radius of 0.2 to 0.4 and a scale of 1 to 2, a fraction of 0.5 gives 0.3 and 1.5.
    const float radius = Lerp(mRadiusMin, mRadiusMax, t), scale = Lerp(mScaleMin, mScaleMax, t);
    bullet->SetCategory(PHYSICAL_BULLET);
    bullet->SetBoundingCircle(radius);
    // An empty list has no index to draw, so it is handled first.
    if (mImages.empty())
        bullet->mHasDisplayable = false;
    else
        bullet->SetImage(mImages[CWorld::Get().Random().Index(mImages.size())]);
    if (SAnimation* animation = mAnimation.Get())
        bullet->SetAnimation(animation);
    if (CDisplayable* displayable = bullet->GetDisplayable())
        displayable->SetScale(scale, scale);
    return bullet;
}
