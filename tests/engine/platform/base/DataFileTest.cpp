// Data files: only regular files are read or appended to, nothing planted at
// a name can hang the game or be written through, and the log stays small.

#include "engine/platform/base/DataFile.h"
#include "engine/platform/base/Log.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace pw {
namespace {

namespace fs = std::filesystem;
using pwtest::TempFolder;

// Reads the bytes as they are. A file that cannot be opened gives an empty string and no error, so
// a test that expects text also notices a missing file.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DataFile, OnlyARegularFileOfBoundedSizeIsRead) {
    TempFolder dir;
    std::ofstream(dir.file("level.json")) << "{\"a\": 1}";
    std::ofstream(dir.file("big")) << std::string(2000, 'x');
    fs::create_directory(dir.file("folder"));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    fs::create_symlink(dir.file("level.json"), dir.file("link"));

    struct Case {
        std::string path;
        const char* problem;  // nullptr: read
    };
    // What a link points at is what counts, so a link to a regular file is read like the file
    // itself. The big file holds 2000 bytes against the limit of 1000 passed below, while
    // level.json has 8.
    const Case cases[] = {
        {dir.file("level.json"), nullptr},
        {dir.file("link"), nullptr},
        {dir.file("none"), "does not exist"},
        {dir.file("folder"), "is a folder"},
        // A FIFO with no writer would block a plain open for ever.
        {dir.file("fifo"), "is a pipe (FIFO)"},
        {"/dev/null", "is a device"},
        {dir.file("big"), "is larger than 1000 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string problem;
        const auto text = readDataFile(c.path, &problem, 1000);
        if (!c.problem) {
            // Stops the test here if nothing was read, as the next line looks inside the optional.
            ASSERT_TRUE(text) << problem;
            EXPECT_EQ(*text, "{\"a\": 1}");
        } else {
            EXPECT_FALSE(text);
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

TEST(DataFile, AppendingRefusesWhatIsNotAFile) {
    TempFolder dir;
    fs::create_directory(dir.file("folder"));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    for (const char* name : {"folder", "fifo"}) {
        std::string problem;
        // A plain open for writing on a pipe without a reader blocks as well, so the refusal must
        // come without waiting.
        EXPECT_EQ(openDataFileForAppend(dir.file(name), &problem), -1) << name;
        EXPECT_NE(problem.find("not a file"), std::string::npos) << problem;
    }
    std::string problem;
    const int fd = openDataFileForAppend(dir.file("new.log"), &problem);
    ASSERT_GE(fd, 0) << problem;
    ::close(fd);
    // The mode must be exactly 0600. A file created in the ordinary way under a umask of 022 would
    // be 0644 and fail here.
    EXPECT_EQ(fs::status(dir.file("new.log")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// A symlink planted where the temporary file once went is neither followed
// nor replaced: the file it points at keeps its bytes.
TEST(DataFile, ReplacingWritesThroughNoPlantedName) {
    TempFolder dir;
    const std::string target = dir.file("state.json"), victim = dir.file("victim");
    std::ofstream(victim) << "keep me";
    // The link sits at the fixed name state.json.tmp. Writing the new content through it would
    // overwrite the victim file.
    fs::create_symlink(victim, target + ".tmp");
    std::string problem;
    ASSERT_TRUE(replaceDataFile(target, "{}\n", &problem)) << problem;
    EXPECT_EQ(slurp(target), "{}\n");
    EXPECT_EQ(slurp(victim), "keep me");
    EXPECT_TRUE(fs::is_symlink(target + ".tmp"));
    // The prefix ends in a dash, so the planted state.json.tmp is not counted.
    EXPECT_EQ(dir.filesStartingWith("state.json.tmp-").size(), 0u) << "no temporary file is left";

    // Replacing a file does not create missing folders; the system's own error text is passed on.
    EXPECT_FALSE(replaceDataFile(dir.file("no/such/folder/x.json"), "{}", &problem));
    EXPECT_NE(problem.find("No such file"), std::string::npos) << problem;
}

TEST(DataFile, NewFoldersArePrivateAndOldOnesKeepTheirMode) {
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0755);
    // Both share and pinwheel are missing, so more than one level has to be made.
    const std::string data = dir.file("share/pinwheel");
    std::string problem;
    ASSERT_TRUE(makePrivateFolders(data, &problem)) << problem;
    struct stat info {};
    ASSERT_EQ(::stat(data.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // This folder was set to 0755 above, so a change to 0700 on folders that already existed would
    // show here.
    ASSERT_EQ(::stat(dir.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_TRUE(makePrivateFolders(data, &problem)) << "an existing folder is fine";

    std::ofstream(dir.file("file")) << "x";
    // A regular file stands in the way, first as a parent of the folder and then at its very name.
    EXPECT_FALSE(makePrivateFolders(dir.file("file/sub"), &problem));
    EXPECT_FALSE(makePrivateFolders(dir.file("file"), &problem));
}

TEST(Log, TheFileIsRotatedAtItsLimit) {
    TempFolder dir;
    const std::string path = dir.file("pinwheel.log");
    // At 5001 bytes this file is over the limit of 4096 before the first new line is written.
    std::ofstream(path) << std::string(5000, 'o') << "\n";  // a full log left by an earlier run
    log::openFile(path, 4096);
    // Each line is at least 67 characters, so 300 of them come to more than 20000 bytes. That
    // passes the limit several times over and forces more than one rotation.
    for (int i = 0; i < 300; ++i) log::info("line {} {}", i, std::string(60, '.'));
    log::openFile("");
    const std::string current = slurp(path), older = slurp(path + ".1");
    // The extra 100 bytes leave room for a line that crosses the limit.
    EXPECT_LE(current.size(), 4096u + 100);
    EXPECT_LE(older.size(), 4096u + 100);
    EXPECT_NE(current.find("line 299"), std::string::npos);
    EXPECT_EQ(older.find(std::string(5000, 'o')), std::string::npos) << "the oldest lines are dropped";
    // Just the log and one older file remain, however often it was rotated.
    EXPECT_EQ(dir.filesStartingWith("pinwheel.log").size(), 2u);
}

TEST(Log, AFileThatIsNotAFileLeavesTheConsoleOnly) {
    TempFolder dir;
    const std::string fifo = dir.file("pinwheel.log");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string seen;
    // The sink is set before the file is opened because the complaint about the pipe is itself a
    // log line. It refers to the local string, so it is taken away again before the test ends.
    log::setSink([&](log::Level, std::string_view line) { seen += std::string(line) + "\n"; });
    log::openFile(fifo);  // must return at once
    log::info("still logging");
    log::openFile("");
    log::setSink({});
    EXPECT_NE(seen.find("is a pipe"), std::string::npos) << seen;
    EXPECT_NE(seen.find("still logging"), std::string::npos);
}

}  // namespace
}  // namespace pw
