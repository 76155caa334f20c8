/*
 * Checks the queue of timed shapes held by CPrimitivesDrawer. The Draw calls append a shape, logic
 * steps age it, and a spent one leaves after it has been drawn. The fixture's Pass joins one step
 * to one frame, while a bare DrawFrame draws without ageing, and the tests use that difference to
 * tell the two effects apart.
 */
#include "Rendering/CDrawableManager.h"
#include "Rendering/Primitives/CPrimitivesDrawer.h"
#include "EngineTest.h"
#include "TestSupport.h"

#include <SFML/Graphics/Shape.hpp>
#include <gtest/gtest.h>

namespace {

class Primitives : public TestSupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Whatever the first fetch of the drawer prints is caught and dropped, to keep it out of
        // the test's output.
        testing::internal::CaptureStderr();
        drawer = CPrimitivesDrawer::GetSingleton();
        testing::internal::GetCapturedStderr();
    }

    // One pass of the loop: a logic step under the pause in force, then the frame.
    void Pass()
    {
        Step(1, mPause);
        CDrawableManager::GetSingleton()->DrawFrame(nullptr);
    }

    // The pause each Pass runs under; empty means that no pause is in force.
    std::optional<EPauseVariant> mPause;
    CPrimitivesDrawer* drawer = nullptr;
};

} // namespace

TEST_F(Primitives, ClassesAndRegistration)
{
    EXPECT_EQ(drawer->mZIndex, CPrimitivesDrawer::Z_INDEX);
    const struct
    {
        const char* name;
        sf::Color colour;
    } builtIn[] = {{"", sf::Color::Red},          {"explosion", sf::Color::Blue}, {"region", sf::Color::Green},
                   {"region-hl", sf::Color::Red}, {"red-line", sf::Color::Red},   {"blue-line", sf::Color::Blue}};
    for (const auto& c : builtIn) {
        EXPECT_EQ(drawer->GetClass(c.name)->mColor, c.colour) << c.name;
        EXPECT_FLOAT_EQ(drawer->GetClass(c.name)->mDefaultLifetime, 0.5f);
    }
    // An unknown name makes a class on first request, black by default, and later requests return
    // that same object.
    const CPrimitiveClass* fresh = drawer->GetClass("path");
    EXPECT_EQ(fresh->mColor, sf::Color::Black);
    EXPECT_EQ(drawer->GetClass("path"), fresh);

    // The two vectors are opposite corners and may come in either order. At 64 pixels to a unit, x
    // from 1 to 3 spans 64 to 192, a width of 128; the outline then adds its thickness on both
    // sides, giving 62 and 132.
    drawer->DrawRect(drawer->GetClass("region"), Vector2<float>(3.f, 2.f), Vector2<float>(1.f, 1.f), 1.f);
    const sf::Shape& rect = *drawer->GetQueue().back()->shape;
    EXPECT_EQ(rect.getOutlineColor(), sf::Color::Green);
    EXPECT_EQ(rect.getFillColor(), sf::Color::Transparent);
    // A region's outline is two world pixels wide, so that a small window's view (a world pixel smaller than a
    // screen pixel) cannot lose it between the pixels; other shapes keep one.
    EXPECT_EQ(rect.getGlobalBounds().left, 64.f - 2.f);
    EXPECT_EQ(rect.getGlobalBounds().width, 128.f + 4.f);
    drawer->DrawRect(drawer->GetClass("explosion"), Vector2<float>(3.f, 2.f), Vector2<float>(1.f, 1.f), 1.f);
    EXPECT_EQ(drawer->GetQueue().back()->shape->getGlobalBounds().width, 128.f + 2.f);
}

TEST_F(Primitives, LifetimesCountInLogicStepsAndEveryShapeIsDrawnOnce)
{
    drawer->DrawLine(Vector2<float>(0.f, 0.f), Vector2<float>(1.f, 1.f), -1.f); // the class's 0.5 s
    drawer->DrawCircle(Vector2<float>(2.f, 2.f), 1.f, 0.f);
    EXPECT_EQ(drawer->GetQueue().size(), 2u);
    // The circle is drawn once, in the first frame, and goes.
    CDrawableManager::GetSingleton()->DrawFrame(nullptr);
    ASSERT_EQ(drawer->GetQueue().size(), 1u);
    int passes = 0;
    // The cap keeps a shape that never expires from hanging the test.
    while (!drawer->GetQueue().empty() && passes < 100) {
        Pass();
        ++passes;
    }
    // 0.5 s at 0.025 s a step is 20 steps. The bare frame drawn earlier took nothing off the
    // line's life.
    EXPECT_EQ(passes, 20);
}

TEST_F(Primitives, RemovalFromTheMiddleStillDrawsTheRest)
{
    drawer->DrawCircle(Vector2<float>(0.f, 0.f), 1.f, 5.f);
    drawer->DrawCircle(Vector2<float>(1.f, 0.f), 1.f, 0.f);
    drawer->DrawCircle(Vector2<float>(2.f, 0.f), 1.f, 5.f);
    // Remembered by address because its index shifts from 2 to 1 when the middle circle is
    // removed.
    const sf::Shape* last = drawer->GetQueue()[2]->shape.get();
    CDrawableManager::GetSingleton()->DrawFrame(nullptr);
    ASSERT_EQ(drawer->GetQueue().size(), 2u);
    EXPECT_EQ(drawer->GetQueue()[1]->shape.get(), last);
}

TEST_F(Primitives, AgeOnlyWhileInputIsSuspendedAmongThePauses)
{
    // 0.05 s is two steps. Ten passes under a pause would be 0.25 s, so ageing in any of those
    // listed would empty the queue, while the three passes at the end are enough to finish it.
    drawer->DrawRect(Vector2<float>(0.f, 0.f), Vector2<float>(1.f, 1.f), 0.05f);
    for (EPauseVariant pause : {PV_PAUSED, PV_CONSOLE, PV_PAUSE_MENU, PV_LOADING}) {
        mPause = pause;
        for (int i = 0; i < 10; ++i)
            Pass();
        EXPECT_EQ(drawer->GetQueue().size(), 1u) << pause;
    }
    mPause = PV_INPUT_SUSPENDED;
    Pass();
    Pass();
    Pass();
    EXPECT_TRUE(drawer->GetQueue().empty());
}
