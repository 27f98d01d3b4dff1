// The painting collection scene in the real app, headless: hidden parts,
// the collect buttons, the reward paid once, also after reopening.
#include "engine/object/World.h"
#include "engine/platform/Script.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/meta/Collectionhandler.h"
#include "game/screens/ScaleUpDownAnimation.h"

#include "support/InProcessApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Runs the painting collection scene in a headless app over a private data folder and checks it
// through its objects and the saved keys. Each test first stores the won parts with winPainting,
// then calls open, so the scene is built from that progress; calling open again builds it anew
// from what was saved. The folder is declared before the app because the app's data path comes
// from it, and so that it outlives the app. Objects are looked up on each call, since a reload
// replaces them.
struct Collection {
    pwtest::TempFolder folder;
    std::unique_ptr<pw::App> app = pwtest::openApp("MainMenuScene", folder.file("data"), true);
    pw::World& world() { return app->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().runFrame(1 / 60.f);
    }
    void open() {
        world().loadScene("Collectionscene");
        frames(2);
    }
    Collectionhandler& handler() {
        return *world().find("Canvas/CollectionScreen")->getComponent<Collectionhandler>();
    }
    // Paintings count from 1 and TotalFrames from 0, so painting 2 is at index 1; at() throws for
    // a number out of range.
    pw::GameObject& frame(int f) { return *handler().TotalFrames.at(size_t(f - 1)); }
    pw::GameObject& collect(int f) { return frame(f).transform().child(1)->gameObject(); }
    // Child 0 of a painting holds its parts in order, so part p is child p - 1; child 1 is the
    // collect button.
    pw::GameObject& part(int f, int p) { return frame(f).transform().child(0)->child(p - 1)->gameObject(); }
    // The frame runs even when the press is refused, so a test reads settled state either way.
    bool press(const std::string& name) {
        const bool pressed = pw::AutomationHooks::current().pressButton(name);
        frames(1);
        return pressed;
    }
};

void winPainting(int f, int parts) {
    for (int p = 1; p <= parts; ++p) SavedState::set(Keys::PaintingPart(f, p), 1);
    // The painting's own key is set only with all nine parts; eight leave it incomplete.
    if (parts == 9) SavedState::set(Keys::Frame(f), 1);
}

TEST(Collection, WonPartsShowTheirPictureAndMissingOnesTheHiddenMark) {
    Collection c;
    winPainting(1, 9);
    winPainting(2, 4);
    c.open();
    ASSERT_EQ(c.handler().TotalFrames.size(), 6u);
    EXPECT_EQ(c.frame(2).name(), "Frame2");
    for (int p = 1; p <= 9; ++p) {
        SCOPED_TRACE(p);
        pw::GameObject& part = c.part(2, p);
        pw::GameObject& mark = part.transform().child(0)->gameObject();
        // With four parts won, marks 1 to 4 are off and 5 to 9 are on.
        EXPECT_EQ(mark.activeSelf(), p > 4);
        if (p > 4) {
            EXPECT_EQ(mark.getComponent<pw::ui::Text>()->fontSize, 50);
            EXPECT_EQ(part.getComponent<pw::ui::Image>()->texture, c.handler().HiddenFrameImage);
        } else {
            EXPECT_NE(part.getComponent<pw::ui::Image>()->texture, c.handler().HiddenFrameImage);
        }
    }
}

TEST(Collection, OnlyACompletePaintingsButtonCanBePressedAndPulses) {
    Collection c;
    winPainting(1, 9);
    winPainting(2, 8);
    c.open();
    EXPECT_TRUE(c.collect(1).getComponent<pw::ui::Button>()->interactable());
    EXPECT_TRUE(c.collect(1).getComponent<ScaleUpDownAnimation>()->enabled());
    EXPECT_FALSE(c.collect(2).getComponent<pw::ui::Button>()->interactable());
    EXPECT_FALSE(c.collect(2).getComponent<ScaleUpDownAnimation>()->enabled());
    const int before = SavedState::get(Keys::TotalCoins);
    c.press("Collect2");
    // Calling the handler directly bypasses the button, so the unchanged balance shows that the
    // handler refuses an incomplete painting too.
    c.handler().OnClickEvent(2);
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), before);
}

TEST(Collection, CollectingPaysAHundredOnceAlsoAfterReopening) {
    Collection c;
    winPainting(1, 9);
    c.open();
    const int before = SavedState::get(Keys::TotalCoins);
    ASSERT_TRUE(c.press("Collect1"));
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), before + 100);
    EXPECT_EQ(c.handler().CoinsText->text, std::to_string(before + 100));
    EXPECT_FALSE(c.collect(1).activeSelf());
    // The button is hidden by now, so this direct call checks that a second claim pays nothing.
    c.handler().OnClickEvent(1);
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), before + 100);
    c.open();
    EXPECT_FALSE(c.collect(1).activeSelf());
    EXPECT_FALSE(c.press("Collect1"));
    EXPECT_EQ(SavedState::get(Keys::TotalCoins), before + 100);
    EXPECT_EQ(SavedState::get(Keys::FrameCollected(1)), 1);
}

TEST(Collection, APaidPaintingSaysCollectedWhereItsButtonWas) {
    Collection c;
    winPainting(1, 9);
    winPainting(2, 9);
    c.open();
    ASSERT_GT(c.frame(1).transform().childCount(), 2u) << "no word for a paid painting";
    // Looks the painting up at each call, so it still finds the right object after the scene is
    // reopened below.
    auto collected = [&](int f) -> pw::GameObject& { return c.frame(f).transform().child(2)->gameObject(); };
    EXPECT_FALSE(collected(1).activeSelf());
    ASSERT_TRUE(c.press("Collect1"));
    EXPECT_TRUE(collected(1).activeInHierarchy());
    EXPECT_EQ(collected(1).getComponent<pw::ui::Text>()->text, "COLLECTED");
    EXPECT_FALSE(collected(2).activeSelf()) << "painting 2 is still to collect";
    EXPECT_TRUE(c.collect(2).activeSelf());
    c.open();
    EXPECT_TRUE(collected(1).activeInHierarchy()) << "and so after reopening";
    EXPECT_FALSE(c.collect(1).activeSelf());
}

TEST(Collection, BackReturnsToTheMainMenu) {
    Collection c;
    c.open();
    ASSERT_TRUE(c.press("Back"));
    // With the frame inside press this makes two, as many as open allows for a scene change.
    c.frames(1);
    EXPECT_EQ(c.world().activeSceneName(), "MainMenuScene");
}

}  // namespace
