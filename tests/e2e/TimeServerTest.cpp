// pinwheel-timeserver run as the run script runs it: on a free loopback
// port, answering with the time in the form the game reads.
#include "game/meta/ServerTime.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// /proc/self/exe links to the running test binary, so the path doesn't depend on the working
// directory. A binary at build/tests/e2e gives build/tools/pinwheel-timeserver.
fs::path serverPath() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "pinwheel-timeserver";
}

/// The server as a child process; its first line says where it listens.
struct RunningServer {
    pid_t pid = -1;
    std::string url;
    // Forks the server with its output on a pipe, then blocks until the first line arrives or the
    // pipe closes. If the pipe fails or the line has another form, url stays empty.
    explicit RunningServer(const std::vector<std::string>& extra) {
        int out[2];
        if (pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            // Port 0 lets the system pick a free port, so the real one is known only from the
            // server's output.
            std::vector<std::string> args = {serverPath().string(), "--port", "0"};
            args.insert(args.end(), extra.begin(), extra.end());
            // execv takes a null-terminated array of mutable pointers; these point into args,
            // which must not change afterwards.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // inherited from the test process.
            _exit(127);
        }
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        char line[256] = {};
        if (lines && std::fgets(line, sizeof line, lines)) {
            url = line;
            url = url.substr(0, url.find('\n'));
            const std::string prefix = "listening on ";
            url = url.rfind(prefix, 0) == 0 ? url.substr(prefix.size()) : "";
        }
        if (lines) std::fclose(lines);
    }
    ~RunningServer() {
        // With a pid of -1, kill would signal every process the user may signal.
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
};

std::string get(const std::string& url, int* status) {
    const auto hostEnd = url.find('/', 7);
    httplib::Client client(url.substr(0, hostEnd));
    const auto res = client.Get(url.substr(hostEnd));
    *status = res ? res->status : 0;
    return res ? res->body : "";
}

TEST(TimeServer, AnswersWithTheTimeInTheGamesFormOnLoopback) {
    ASSERT_TRUE(fs::exists(serverPath())) << serverPath();
    const RunningServer server({"--offset", "3600"});
    ASSERT_EQ(server.url.rfind("http://127.0.0.1:", 0), 0u) << server.url;
    int status = 0;
    const std::string body = get(server.url, &status);
    EXPECT_EQ(status, 200);
    const auto read = servertime::parseDateTime(servertime::rewriteAnswer(body));
    ASSERT_TRUE(read) << body;
    // The server was started one hour ahead, so an ignored offset would miss the five-second
    // tolerance by far.
    const servertime::Ticks expected = servertime::deviceNow() + 3600 * servertime::kTicksPerSecond;
    EXPECT_LE(std::llabs(*read - expected), 5 * servertime::kTicksPerSecond);
    get(server.url.substr(0, server.url.rfind('/')) + "/other", &status);
    EXPECT_EQ(status, 404);
}

TEST(TimeServer, RefusesABadFlag) {
    const std::string command = serverPath().string() + " --port nine 2>/dev/null";
    const int status = std::system(command.c_str());
    // system returns a wait status, from which the exit code has to be unpacked.
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
