// The game's window wears the icon the art generator draws, as the desktop's
// task bar and window switcher show it.
#include "engine/platform/App.h"
#include "engine/render/Assets.h"
#include "engine/render/Image.h"
#include "game/scenes/Scenes.h"

#include "support/InProcessApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(WindowIcon, TheGameWindowShowsTheGeneratedIcon) {
    pwtest::TempFolder folder;
    auto app = pwtest::openApp(kFirstScene, folder.file("data"), /*headless=*/false);
    const auto drawn = pw::pngSize(app->settings().assetsDir + "/" + kWindowIcon);
    ASSERT_TRUE(drawn) << "the art generator wrote no " << kWindowIcon;
    EXPECT_EQ(app->platform().windowIconSize(), *drawn);
    EXPECT_GT(drawn->x, 0);
    app.reset();
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
