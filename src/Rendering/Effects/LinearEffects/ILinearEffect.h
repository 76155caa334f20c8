#pragma once
// A drawable that joins two points in the world and fades over its lifetime: the lightning bolt and the straight
// beam. The graphical effects create them, call Animate every step and delete them when their time is over.

#include "Rendering/IDrawable.h"

class ILinearEffect : public IDrawable
{
public:
    ~ILinearEffect() override = default;
    void Draw(sf::RenderWindow* window) override = 0;
    virtual void Animate(float dt) = 0;
};
