// The painting part the treasure box gives: which part of which painting it
// draws, what it saves, and how it shows the painting.
#include "game/core/CoreFixtures.h"

#include "engine/render/Assets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Random.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/meta/PaintRewardhandler.h"
#include "game/scenes/RewardTemplates.h"

#include "engine/store/Sqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The members are built top to bottom and destroyed in reverse, so the world goes before the
// stores it may still write to, and the stores go before their folder. The static helpers write
// straight to SavedState, so a PaintingScene has to exist before they are called.
struct PaintingScene {
    coretest::TempFolder folder;
    coretest::StoresInFolder stores{folder};
    pw::World world;

    static void win(int painting, std::vector<int> parts) {
        for (int p : parts) SavedState::set(Keys::PaintingPart(painting, p), 1);
    }
    // Sets the painting's Frame mark as well as its nine parts. win() with all nine numbers leaves
    // the mark unset, which is a different saved state that one of the tests below depends on.
    static void complete(int painting) {
        win(painting, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        SavedState::set(Keys::Frame(painting), 1);
    }
    // Adds up the saved values, which works as a count because a won part is stored as 1 and one
    // never saved reads as 0.
    static int wonParts(int painting) {
        int n = 0;
        for (int p = 1; p <= 9; ++p) n += SavedState::get(Keys::PaintingPart(painting, p));
        return n;
    }
    /// The painting part appearing out of the box, after its first frame.
    PaintRewardhandler& reward() {
        // Item 0 of the treasure items is the painting part, the same number DrawReward() gives
        // for it. The returned reference points into `world`, so it must not outlive the scene.
        const playscene::RewardTemplates t = playscene::buildRewardTemplates(world);
        pw::GameObject& item = world.instantiate(*t.treasureItems.at(0));
        world.runFrame(1 / 60.f);
        return *item.getComponent<PaintRewardhandler>();
    }
};

/// The plain value of `key` as the file holds it, read by another connection.
int inFile(const std::string& path, const std::string& key) {
    // A second connection sees only what has been committed, so a write still inside an open
    // transaction does not show here. A missing file, table or row gives 0, the same as a saved 0.
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    int value = 0;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
    }
    // The statement must be finalized before the close, or SQLite refuses to close the connection.
    // After a failed prepare `stmt` is still null, and finalizing null does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

// Parts are numbered from 1 and children from 0, so part 6 is read from child 5.
std::shared_ptr<pw::Texture> shown(const PaintRewardhandler& reward, int part) {
    return reward.partsHolder->transform().child(part - 1)->gameObject().getComponent<pw::SpriteRenderer>()->texture;
}

}  // namespace

TEST(PaintingPart, AFreshGameWinsOnePartOfTheFirstPaintingAndShowsItFramed) {
    PaintingScene scene;
    // The seed makes the run repeatable, but no particular part is expected: the checks follow
    // whatever wonPart() returns.
    pw::Random::seed(3);
    PaintRewardhandler& reward = scene.reward();
    EXPECT_EQ(reward.gameObject().name(), "PaintItem(Clone)");
    ASSERT_EQ(reward.painting(), 1);
    const int won = reward.wonPart();
    EXPECT_EQ(SavedState::get(Keys::PaintingPart(1, won)), 1);
    EXPECT_EQ(PaintingScene::wonParts(1), 1);
    EXPECT_EQ(SavedState::get(Keys::Frame(1)), 0);
    // Checked for null before the loop, because the eight parts not won are compared with it and
    // two null textures would count as equal.
    ASSERT_TRUE(reward.LockedFrame);
    for (int p = 1; p <= 9; ++p) {
        SCOPED_TRACE(p);
        const pw::Transform& image = *reward.partsHolder->transform().child(p - 1);
        if (p == won) {
            EXPECT_EQ(shown(reward, p), pw::Assets::texture("PaintingFrames/Painting1Part" + std::to_string(p)));
            ASSERT_EQ(image.childCount(), 1) << "the new part is framed";
            EXPECT_EQ(image.child(0)->gameObject().name(), "FrameBorder(Clone)");
        } else {
            EXPECT_EQ(shown(reward, p), reward.LockedFrame);
            EXPECT_EQ(image.childCount(), 0);
        }
    }
}

TEST(PaintingPart, ThePartsGoToTheFirstPaintingNotYetCompleteAndTheNinthCompletesIt) {
    // Each row gives the saved state before the draw and the painting and part expected from it.
    // Only the first row leaves a single part to win, so only there is the part known beforehand
    // and the painting completed.
    const struct {
        const char* what;
        std::vector<int> complete;
        std::vector<int> wonOfNext;
        int painting;
        int part;        // 0: any missing part
        int completeAfter;  // 1 when the painting is complete afterwards
    } cases[] = {
        {"eight parts won: the missing one", {}, {1, 2, 3, 4, 5, 7, 8, 9}, 1, 6, 1},
        {"the first painting done: the second", {1}, {}, 2, 0, 0},
        {"five done, two parts of the sixth won", {1, 2, 3, 4, 5}, {4, 9}, 6, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PaintingScene scene;
        for (int f : c.complete) PaintingScene::complete(f);
        // Holds only because `complete` lists paintings from 1 without gaps: with {1, 2, 3, 4, 5}
        // the next is 6, and with none it is 1.
        const int next = int(c.complete.size()) + 1;
        PaintingScene::win(next, c.wonOfNext);
        PaintRewardhandler& reward = scene.reward();
        EXPECT_EQ(reward.painting(), c.painting);
        if (c.part) {
            EXPECT_EQ(reward.wonPart(), c.part);
        }
        for (int p : c.wonOfNext) EXPECT_NE(reward.wonPart(), p) << "a part already won";
        // Exactly one part is added: two parts of the sixth painting become three, and eight of
        // the first become nine.
        EXPECT_EQ(PaintingScene::wonParts(c.painting), int(c.wonOfNext.size()) + 1);
        EXPECT_EQ(SavedState::get(Keys::Frame(c.painting)), c.completeAfter);
        // Parts won earlier must show their own picture too, not the locked one. `next` equals
        // c.painting in every row, so the texture name fits the painting on show.
        for (int p : c.wonOfNext)
            EXPECT_EQ(shown(reward, p),
                      pw::Assets::texture("PaintingFrames/Painting" + std::to_string(next) + "Part" + std::to_string(p)));
    }
}

TEST(PaintingPart, WithEveryPaintingCompleteNothingIsWonOrSaved) {
    PaintingScene scene;
    for (int f = 1; f <= 6; ++f) PaintingScene::complete(f);
    PaintRewardhandler& reward = scene.reward();
    // 0 stands for no painting and no part, since both are numbered from 1.
    EXPECT_EQ(reward.painting(), 0);
    EXPECT_EQ(reward.wonPart(), 0);
}

TEST(PaintingPart, APaintingWithAllItsPartsButNotMarkedCompleteIsMarkedAndSkipped) {
    // A save cut short between the ninth part and the painting's own mark.
    PaintingScene scene;
    // Uses win() and not complete(), so all nine parts are saved while Frame(1) stays unset.
    PaintingScene::win(1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    PaintRewardhandler& reward = scene.reward();
    EXPECT_EQ(SavedState::get(Keys::Frame(1)), 1);
    // Marking the first painting does not use up the reward: the same draw goes on and wins a part
    // of the second.
    EXPECT_EQ(reward.painting(), 2);
    EXPECT_EQ(PaintingScene::wonParts(2), 1);
}

TEST(PaintingPart, TheNinthPartAndThePaintingsMarkAreSavedInOneCommit) {
    PaintingScene scene;
    // Leaves only part 6 missing, so the part that will be won, and with it the key to look up in
    // the file, is known in advance.
    PaintingScene::win(1, {1, 2, 3, 4, 5, 7, 8, 9});
    const std::string path = scene.folder.file("prefs.db");
    const std::string part = Keys::PaintingPart(1, 6).name, mark = Keys::Frame(1).name;
    std::vector<std::pair<int, int>> commits;  // (part, mark) in the file at each commit
    // Installed after the eight parts are set up, so that only the reward's own commits are
    // recorded. The hook holds references to locals of this test, so it has to be removed before
    // they go out of scope.
    pw::sqlite::Database::setCommitHook(
        [&](const std::string&) { commits.emplace_back(inFile(path, part), inFile(path, mark)); });
    scene.reward();
    pw::sqlite::Database::setCommitHook({});
    ASSERT_EQ(commits.size(), 1u);
    // Saving the two separately would give two entries, such as (1, 0) and then (1, 1). A single
    // (1, 1) shows that no commit leaves the ninth part without the mark.
    EXPECT_EQ(commits[0], std::make_pair(1, 1));
}
