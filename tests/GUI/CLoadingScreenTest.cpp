// The stand-alone loading picture: built once, shown and hidden as a whole, its rings turning only while shown.

#include "GUI/CImageBox.h"
#include "GUI/CLoadingScreen.h"
#include "GUI/CWindow.h"
#include "GuiFixture.h"
#include "Rendering/CHudSprite.h"

#include <SFML/Graphics/Sprite.hpp>

using namespace GUI;

namespace {

class LoadingScreenTest : public GuiFixture
{
};

TEST_F(LoadingScreenTest, HideBeforeShowDoesNothingAndShowBuildsOnce)
{
    CLoadingScreen::Hide();
    EXPECT_EQ(CLoadingScreen::mLoadScreen, nullptr);
    EXPECT_EQ(mRoot->FindObject("ls-bkg"), nullptr);
    CLoadingScreen::Show();
    CWindow* screen = CLoadingScreen::mLoadScreen;
    ASSERT_NE(screen, nullptr);
    CLoadingScreen::Show();
    EXPECT_EQ(CLoadingScreen::mLoadScreen, screen);
    size_t windows = 0;
    for (CGUIObject* child : mRoot->GetChildren())
        windows += child->GetName() == "ls-bkg";
    EXPECT_EQ(windows, 1u);
    for (const char* name : {"ls-pgs", "p-ring0", "p-ring1", "p-ring2", "p-head"}) {
        CGUIObject* widget = screen->FindObject(name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_TRUE(widget->GetVisible()) << name;
    }
    Step();
    // The ring box is square on a 4:3 screen.
    CGUIObject* box = screen->FindObject("ls-pgs");
    EXPECT_NEAR(box->mGlobalSize.x, box->mGlobalSize.y, 0.5f);
    CLoadingScreen::Hide();
    EXPECT_FALSE(screen->GetVisible());
    EXPECT_FALSE(screen->FindObject("p-head")->GetVisible());
}

} // namespace
