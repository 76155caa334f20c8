#include "Platform/IWorldView.h"

#include "Utils/CInstalled.h"

namespace {

// The engine on its own (a tool, a test of the engine alone): no player moves, the camera keeps no bounds.
class CNoWorld final : public IWorldView
{
public:
    size_t PlayerCount() const override { return 0; }
    IPlayerInput* PlayerInput(int) const override { return nullptr; }
    void AddPlayerPositions(int, Vector2<float>&, int&) const override {}
    bool MapBounds(Rect<float>&) const override { return false; }
    void RelabelAbilityKeys(unsigned) override {}
};

CNoWorld gNoWorld;
constinit CInstalled<IWorldView> gView(gNoWorld);

} // namespace

IWorldView& IWorldView::Get()
{
    return gView.Get();
}

void IWorldView::Install(IWorldView* view)
{
    gView.Install(view);
}
