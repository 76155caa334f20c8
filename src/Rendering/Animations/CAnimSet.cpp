#include "Rendering/Animations/CAnimSet.h"

#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/Animations/SAnimation.h"
#include "Utils/CXml.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

const char* const CAnimSet::mAnimClassNames[] = {"default", "move", "attack", "death", "strafe"};
const int CAnimSet::mAnimClassNumber = 5;

CAnimSet::CAnimSet() : mAnims(mAnimClassNumber) {}

int CAnimSet::ParseAnimClass(std::string& name)
{
    for (int i = 0; i < mAnimClassNumber; ++i)
        if (name == mAnimClassNames[i])
            return i;
    // Read like "%d" (leading blanks and a sign allowed, anything after the number ignored), but without the
    // undefined result of an out-of-range number.
    const char* text = name.c_str();
    char* end = nullptr;
    errno = 0;
    const long n = strtol(text, &end, 10);
    if (end == text)
        return -1;
    // A slot number this large would make every set that names it allocate that many slots; one below the int
    // range has no class at all.
    if (errno == ERANGE || n > MAX_NUMBERED_CLASS || n < long(INT_MIN)) {
        fprintf(stderr, "warning: CAnimSet::ParseAnimClass - animation class `%s' out of range, ignored\n",
                name.c_str());
        return -1;
    }
    // Below -5 the class is negative, which every user takes for no animation.
    return mAnimClassNumber + static_cast<int>(n);
}

void CAnimSet::Parse(CXml& xml, rapidxml::xml_node<char>* node)
{
    if (!node)
        node = xml.GetRootNode();
    for (auto* anim = xml.GetChild(node, "anim"); anim; anim = xml.GetSibl(anim, "anim")) {
        std::string type = xml.GetString(anim, "type");
        const int animClass = ParseAnimClass(type);
        if (animClass < 0)
            continue;
        std::string name = xml.GetString(anim, "name");
        SetAnimation(animClass, name);
    }
}

void CAnimSet::SetAnimation(int index, std::string& name)
{
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= mAnims.size())
        mAnims.resize(index + 1);
    mAnims[index] = CNameAnimPair{name, nullptr, false};
}

void CAnimSet::SetAnimation(int index, SAnimation* animation)
{
    if (index < 0 || !animation)
        return;
    if (static_cast<size_t>(index) >= mAnims.size())
        mAnims.resize(index + 1);
    mAnims[index] = CNameAnimPair{animation->name, animation, true};
}

SAnimation* CAnimSet::GetAnim(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= mAnims.size())
        return nullptr;
    CNameAnimPair& slot = mAnims[index];
    if (!slot.resolved) {
        slot.animation = CAnimationManager::GetSingleton()->GetAnimation(slot.name);
        slot.resolved = true;
    }
    return slot.animation;
}

const std::string* CAnimSet::GetAnimName(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mAnims.size())
        return nullptr;
    return &mAnims[index].name;
}
