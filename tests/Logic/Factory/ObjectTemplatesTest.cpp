// The templates of the map's smaller objects (bullets, doors, hooks, obstacles, items) loaded through the
// registry's template factory, the objects they create (one blend fraction per object, names kept or dropped by
// kind), and a door's parameters read and written back so that they read back the same.

#include "Logic/CBullet.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Factory/CBulletTemplate.h"
#include "Logic/Factory/CDoorTemplate.h"
#include "Logic/Factory/CHookTemplate.h"
#include "Logic/Factory/CItemTemplate.h"
#include "Logic/Factory/CObstacleTemplate.h"
#include "Logic/Factory/CWallTemplate.h"
#include "Logic/IGameHost.h"
#include "Logic/Factory/CTemplateParam.h"
#include "Logic/MapObjects/CDoor.h"
#include "Logic/WorldStep.h"
#include "Logic/MapObjects/CHook.h"
#include "Logic/MapObjects/CItem.h"
#include "Logic/MapObjects/CObstacle.h"
#include "Map/PhysicalCategory.h"
#include "Rendering/Animations/CAnimationManager.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/ZLayers.h"
#include "ResourceManager/CResourceManager.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"
#include "Utils/CXml.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

const std::string DIR = "tests/fixtures/Logic/objects/";

class ObjectTemplatesTest : public WorldFixture
{
protected:
    void SetUp() override { WorldFixture::SetUp(); }

    template <typename T> T* Load(const std::string& file)
    {
        return dynamic_cast<T*>(System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(DIR + file));
    }

    static SAnimation* Anim(const std::string& name) { return CAnimationManager::GetSingleton()->GetAnimation(name); }
};

TEST_F(ObjectTemplatesTest, BulletsAreAnonymousWithOneFractionForSizeAndRadius)
{
    auto* bullets = Load<CBulletTemplate>("bullet.xml");
    ASSERT_NE(bullets, nullptr);
    EXPECT_EQ(bullets->GetType(), "CBulletTemplate");
    // Without a "damage" element the root's own "min" and "max" give the range.
    EXPECT_FLOAT_EQ(bullets->mDamageMin, 3.f);
    EXPECT_FLOAT_EQ(bullets->mDamageMax, 7.f);
    EXPECT_EQ(bullets->mEffects, std::vector<std::string>{"burn"});
    EXPECT_EQ(bullets->mDestroyEffects, std::vector<std::string>{"smoke"});
    for (int i = 0; i < 10; ++i) {
        auto* bullet = dynamic_cast<CBullet*>(bullets->Create(L"named"));
        ASSERT_NE(bullet, nullptr);
        EXPECT_TRUE(bullet->GetUniqueId().empty());
        EXPECT_EQ(bullet->GetCategory(), PHYSICAL_BULLET);
        EXPECT_TRUE(bullet->GetImage() == bullets->mImages[0] || bullet->GetImage() == bullets->mImages[1]);
        ASSERT_NE(bullet->GetDisplayable(), nullptr);
        const float t = (bullet->GetCircleRadius() - 0.1f) / 0.1f;
        EXPECT_NEAR(bullet->GetDisplayable()->GetScale().x, 1.f + t, 1e-4f);
    }

    // No image: never drawn, even with an animation.
    auto* bare = Load<CBulletTemplate>("bullet-bare.xml");
    ASSERT_NE(bare, nullptr);
    EXPECT_FLOAT_EQ(bare->mDamageMax, 2.f);
    EXPECT_NE(bare->mAnimation.Get(), nullptr);
    CPhysical* bullet = bare->Create(L"");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->GetDisplayable(), nullptr);
}

TEST_F(ObjectTemplatesTest, DoorsHookAndObstaclesAreMadeAsTheirKind)
{
    auto* doors = Load<CDoorTemplate>("door.xml");
    ASSERT_NE(doors, nullptr);
    EXPECT_TRUE(doors->CoreMapObject());
    auto* door = dynamic_cast<CDoor*>(doors->Create(L"gate"));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetUniqueId(), L"gate");
    EXPECT_EQ(door->GetCategory(), PHYSICAL_DOOR);
    EXPECT_EQ(door->mTemplate, doors);
    // The second "open" wins, the unknown type is ignored, and the moving states borrow from where they lead.
    const struct
    {
        CDoor::DoorState mState;
        const char* mAnim;
    } states[] = {{CDoor::DOOR_OPEN, "physicals/doors/oak-door/open"},
                  {CDoor::DOOR_OPENING, "physicals/doors/oak-door/open"},
                  {CDoor::DOOR_CLOSED, "physicals/doors/oak-door/closed"},
                  {CDoor::DOOR_CLOSING, "physicals/doors/oak-door/closed"}};
    for (const auto& s : states)
        EXPECT_EQ(door->GetStateAnimation(s.mState), Anim(s.mAnim)) << s.mState;

    auto* hooks = Load<CHookTemplate>("hook.xml");
    ASSERT_NE(hooks, nullptr);
    ASSERT_NE(hooks->mEffect, nullptr);
    auto* first = dynamic_cast<CHook*>(hooks->Create(L"named"));
    auto* second = dynamic_cast<CHook*>(hooks->Create(L""));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->GetUniqueId().empty());
    EXPECT_EQ(first->GetCategory(), PHYSICAL_HOOK);
    EXPECT_EQ(first->mAppliedEffects.GetEffects().size(), 1u);
    EXPECT_EQ(second->mAppliedEffects.GetEffects().size(), 1u);
    // Hooks are invisible in play, though this one's file names an animation.
    EXPECT_EQ(first->GetDisplayable(), nullptr);
    EXPECT_EQ(first->GetAnimation(), nullptr);

    auto* obstacles = Load<CObstacleTemplate>("obstacle.xml");
    ASSERT_NE(obstacles, nullptr);
    EXPECT_FALSE(obstacles->CoreMapObject());
    for (int i = 0; i < 10; ++i) {
        auto* crate = dynamic_cast<CObstacle*>(obstacles->Create(L""));
        ASSERT_NE(crate, nullptr);
        EXPECT_EQ(crate->GetCategory(), PHYSICAL_OBSTACLE);
        EXPECT_EQ(crate->GetGenre(), L"skrzynia");
        EXPECT_EQ(crate->GetAnimation(), Anim("physicals/obstacles/crate/idle"));
        // One fraction: the sturdiest crate is the largest.
        const float hp = crate->GetStats()->mHP;
        const float t = (hp - 10.f) / 20.f;
        EXPECT_GE(t, 0.f);
        EXPECT_LT(t, 1.f);
        EXPECT_NEAR(crate->GetCircleRadius(), 0.3f + 0.3f * t, 1e-4f);
        ASSERT_NE(crate->GetDisplayable(), nullptr);
        EXPECT_NEAR(crate->GetDisplayable()->GetScale().x, 1.f + t, 1e-4f);
        // Broken, it plays its death animation before it goes.
        crate->Kill();
        EXPECT_EQ(crate->GetAnimation(), Anim("physicals/obstacles/crate/death"));
        EXPECT_FALSE(crate->IsMarkedForDelete());
    }
}

// While the world's logic is held (the map editor) only the looks step: a new door shows the animation of its
// state at once, and stays as it is.
TEST_F(ObjectTemplatesTest, ADoorShowsItsStateWhileTheWorldIsHeld)
{
    auto* doors = Load<CDoorTemplate>("door.xml");
    ASSERT_NE(doors, nullptr);
    auto* door = dynamic_cast<CDoor*>(doors->Create(L""));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetAnimation(), nullptr);
    World::StepLooks(0.025f);
    EXPECT_EQ(door->GetAnimation(), Anim("physicals/doors/oak-door/closed"));
    EXPECT_EQ(door->GetState(), CDoor::DOOR_CLOSED);
    ASSERT_NE(door->GetDisplayable(), nullptr);
    EXPECT_TRUE(door->GetDisplayable()->GetVisible());
}

// What the map editor previews: a door open, showing the passage it leaves (placed, it stands closed); a hook
// without a picture of its own shows the editor's icon, placed as previewed, and nothing in play; an invisible wall
// is lent a picture only through its template's picture list, which the other kinds do not have.
TEST_F(ObjectTemplatesTest, TheEditorPreviewsWhatItPlaces)
{
    CDisplayable* preview = CDrawableManager::GetSingleton()->CreateDisplayable(ZLayers::PHYSICALS);
    ASSERT_NE(preview, nullptr);
    auto* doors = Load<CDoorTemplate>("door.xml");
    ASSERT_NE(doors, nullptr);
    doors->PrepareEditorPreviewer(preview);
    EXPECT_EQ(preview->GetAnimationName(), "physicals/doors/oak-door/open");
    auto* door = dynamic_cast<CDoor*>(doors->Create(L""));
    ASSERT_NE(door, nullptr);
    World::StepLooks(0.025f);
    EXPECT_EQ(door->GetAnimation(), Anim("physicals/doors/oak-door/closed"));

    auto* springs = Load<CHookTemplate>("hook.xml");
    ASSERT_NE(springs, nullptr);
    springs->PrepareEditorPreviewer(preview);
    EXPECT_EQ(preview->GetImageName(), CHook::EDITOR_ICON);
    struct SEditing : World::CNoGameHost
    {
        bool IsEditing() const override { return true; }
    } editing;
    World::IGameHost::Install(&editing);
    CPhysical* placed = springs->Create(L"");
    World::IGameHost::Install(nullptr);
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(placed->GetDisplayable(), nullptr);
    EXPECT_EQ(placed->GetDisplayable()->GetImageName(), CHook::EDITOR_ICON);
    EXPECT_TRUE(placed->GetDisplayable()->GetVisible());
    // Placed, the icon lies among the map's objects; the preview floats above them.
    EXPECT_EQ(placed->GetDisplayable()->GetZIndex(), ZLayers::PHYSICALS);
    EXPECT_EQ(preview->GetZIndex(), ZLayers::EFFECTS);
    EXPECT_EQ(springs->Create(L"")->GetDisplayable(), nullptr);

    CWallTemplate wall;
    wall.SetImageFilename("data/physicals/walls/invisible-wall.png");
    EXPECT_EQ(wall.GetImages(), (std::vector<std::string>{"data/physicals/walls/invisible-wall.png"}));
    wall.SetImageFilename("");
    EXPECT_TRUE(wall.GetImages().empty());
    // The base does nothing: a door keeps its looks.
    doors->SetImageFilename("data/physicals/walls/invisible-wall.png");
    doors->PrepareEditorPreviewer(preview);
    EXPECT_EQ(preview->GetAnimationName(), "physicals/doors/oak-door/open");
    CDrawableManager::GetSingleton()->DestroyDrawable(preview);
}

// A wall placed while the editor is open lies over the decorations, where its preview lay; in play it lies under
// the objects.
TEST_F(ObjectTemplatesTest, WallsLieOverDecorationsOnlyInTheEditor)
{
    CWallTemplate wall;
    wall.SetImageFilename("data/physicals/walls/invisible-wall.png");
    CPhysical* played = wall.Create(L"");
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->GetZIndex(), ZLayers::WALLS);
    struct SEditing : World::CNoGameHost
    {
        bool IsEditing() const override { return true; }
    } editing;
    World::IGameHost::Install(&editing);
    CPhysical* placed = wall.Create(L"");
    World::IGameHost::Install(nullptr);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetZIndex(), CWallTemplate::EDITOR_Z_INDEX);
    EXPECT_EQ(CWallTemplate::EDITOR_Z_INDEX, ZLayers::FOREGROUND_DECORATIONS - 1);
}

TEST_F(ObjectTemplatesTest, ItemsPointAtTheirTemplateRecord)
{
    auto* heal = Load<CItemTemplate>("item-level5.xml");
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(heal->mItem.mLevel, 5u);
    EXPECT_FLOAT_EQ(heal->mItem.mDropRate, 1.2f);
    EXPECT_EQ(heal->mItem.mName, L"item level5");
    auto* item = dynamic_cast<CItem*>(heal->Create(L"flask"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetUniqueId(), L"flask");
    EXPECT_EQ(item->GetCategory(), PHYSICAL_ITEM);
    EXPECT_EQ(item->mItemData, &heal->mItem);
    EXPECT_EQ(item->GetEffect(), heal->mItem.mEffect);
    EXPECT_FLOAT_EQ(item->GetCircleRadius(), CItemTemplate::ITEM_RADIUS);

    testing::internal::CaptureStderr();
    auto* bare = Load<CItemTemplate>("item-bare.xml");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(bare, nullptr);
    // A negative level ranks above all; no rate is 0; no effect is reported.
    EXPECT_EQ(bare->mItem.mName, L"Pusta flaszka");
    EXPECT_EQ(bare->mItem.mLevel, UINT32_MAX);
    EXPECT_FLOAT_EQ(bare->mItem.mDropRate, 0.f);
    EXPECT_EQ(bare->mItem.mEffect, nullptr);
    EXPECT_NE(log.find("Item Pusta flaszka doesn't have any effect"), std::string::npos) << log;
    EXPECT_TRUE(heal < *bare);
}

TEST_F(ObjectTemplatesTest, DoorParametersReadBackAsWritten)
{
    auto* doors = Load<CDoorTemplate>("door.xml");
    ASSERT_NE(doors, nullptr);
    const std::string dir = TestSupport::MakeTempDir();
    // A console line with characters XML must escape, a condition, and a door without either. The effect is written
    // in the console element the reader takes: its opening tag, the text, its closing tag, each on a line of its own.
    const struct
    {
        const char* mObject;
        bool mCondition, mEffect;
        const char* mWrittenEffect;
    } cases[] = {
        {"<obj><cond check=\"once\"><type>killed</type><param>chief</param></cond>"
         "<effect-on-open type=\"console\"><text>[ msg \"a &lt;b&gt; &amp; c\" ]</text></effect-on-open></obj>",
         true, true, nullptr},
        {"<obj><effect-on-open type=\"console\"><text>[ msg one\nmsg two ]</text></effect-on-open></obj>", false, true,
         nullptr},
        {"<obj><effect-on-open type=\"console\"><text>[\nmsg one\n  msg two\n]</text></effect-on-open></obj>", false,
         true,
         "\t<effect-on-open type=\"console\">\n"
         "\t\t<text>[\n\t\t\t\tmsg one\n\t\t\t\tmsg two\n\t\t\t\t]</text>\n"
         "\t</effect-on-open>"},
        {"<obj><other/></obj>", false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mObject);
        TestSupport::WriteFile(dir + "/first.xml", c.mObject);
        CXml first(dir + "/first.xml", "obj");
        std::unique_ptr<CTemplateParam> param(doors->ReadParam(first, first.GetRootNode(), nullptr));
        std::ostringstream written;
        doors->SerializeParam(written, param.get(), 1);
        EXPECT_EQ(written.str().find("effect-on-open") != std::string::npos, c.mEffect) << written.str();
        EXPECT_EQ(written.str().find("<cond") != std::string::npos, c.mCondition) << written.str();
        if (c.mWrittenEffect) {
            EXPECT_EQ(written.str(), c.mWrittenEffect);
        }

        // What was written reads back to the same parameters, which write the same text again.
        TestSupport::WriteFile(dir + "/second.xml", "<obj>\n" + written.str() + "</obj>\n");
        CXml second(dir + "/second.xml", "obj");
        ASSERT_NE(second.GetRootNode(), nullptr) << written.str();
        std::unique_ptr<CTemplateParam> again(doors->ReadParam(second, second.GetRootNode(), nullptr));
        std::ostringstream rewritten;
        doors->SerializeParam(rewritten, again.get(), 1);
        EXPECT_EQ(rewritten.str(), written.str());

        // Applied to a door: its condition and its effect on opening.
        auto* door = dynamic_cast<CDoor*>(doors->Create(L""));
        ASSERT_NE(door, nullptr);
        doors->Parametrise(door, again.get());
        EXPECT_EQ(door->GetCondition() != nullptr, c.mCondition);
    }

    // Another kind of effect is wrapped in the same lines, round the effect writer's comment, and the map holding
    // it still reads.
    TestSupport::WriteFile(dir + "/heal.xml",
                           "<obj><effect-on-open type=\"heal\"><amount value=\"5\"/></effect-on-open></obj>");
    CXml heal(dir + "/heal.xml", "obj");
    std::unique_ptr<CTemplateParam> healing(doors->ReadParam(heal, heal.GetRootNode(), nullptr));
    std::ostringstream wrapped;
    doors->SerializeParam(wrapped, healing.get(), 1);
    const std::string text = wrapped.str();
    EXPECT_EQ(text.rfind("\t<effect-on-open type=\"console\">\n\t\t<text>", 0), 0u) << text;
    EXPECT_NE(text.find("<!--"), std::string::npos) << text;
    const std::string closing = "</text>\n\t</effect-on-open>";
    ASSERT_GE(text.size(), closing.size());
    EXPECT_EQ(text.substr(text.size() - closing.size()), closing) << text;
    TestSupport::WriteFile(dir + "/healed.xml", "<obj>\n" + text + "</obj>\n");
    CXml healed(dir + "/healed.xml", "obj");
    EXPECT_NE(healed.GetRootNode(), nullptr) << text;
}

} // namespace
