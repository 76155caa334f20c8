#pragma once
// An actor template's table of animations by class: what the actor does ("default", "move", "attack", "death",
// "strafe", then numbered extras "0", "1", ... in slots 5, 6, ...) to the name of a frame animation. Templates
// read and own their sets; the names are looked up in CAnimationManager lazily, once per slot on its first
// request, so a set can be read before the animation manager exists.

#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

class CXml;
struct SAnimation;

class CAnimSet
{
public:
    struct CNameAnimPair
    {
        std::string name;
        SAnimation* animation = nullptr;
        bool resolved = false;
    };

    static const char* const mAnimClassNames[];
    static const int mAnimClassNumber;
    // The highest numbered class ("255") a data file may name.
    static constexpr long MAX_NUMBERED_CLASS = 255;

    CAnimSet();

    // The slot of a class name: a named class, or 5 + n for a name starting with a number n; -1 otherwise.
    static int ParseAnimClass(std::string& name);

    // Reads every "anim" child of the node (of the root for null): "type" the class, "name" the animation.
    void Parse(CXml& xml, rapidxml::xml_node<char>* node);

    void SetAnimation(int index, std::string& name);
    void SetAnimation(int index, SAnimation* animation);

    // Null for an index outside the set or a slot whose name names no animation.
    SAnimation* GetAnim(int index);
    const std::string* GetAnimName(int index) const;

    size_t GetSlotCount() const { return mAnims.size(); }

private:
    std::vector<CNameAnimPair> mAnims;
};
