// pinwheel-timeserver: the clock the daily gift is timed against. Answers
// GET <path> with the local time as "YYYY-MM-DD/hh:mm:ss", the form the game
// reads. Listens on loopback unless told otherwise.
//
//   pinwheel-timeserver [--host 127.0.0.1] [--port 8787] [--path /time] [--offset SECONDS]
//
// --port 0 takes a free port. Once listening, the program prints
// "listening on http://HOST:PORT/PATH" as its first line, so a script or a
// test can wait for it. SIGINT or SIGTERM stops it.
#include "game/meta/ServerTime.h"

#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

httplib::Server* running = nullptr;

void stop(int) {
    if (running) running->stop();
}

[[noreturn]] void usage(const std::string& why) {
    std::cerr << "pinwheel-timeserver: " << why << "\n"
              << "usage: pinwheel-timeserver [--host ADDRESS] [--port N] [--path /PATH] [--offset SECONDS]\n";
    std::exit(2);
}

long long number(const std::string& flag, const char* text, long long lowest, long long highest) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (!*text || *end || value < lowest || value > highest) usage(flag + " takes a whole number");
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1", path = "/time";
    int port = 8787;
    long long offset = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help") usage("the clock of the daily gift");
        if (i + 1 >= argc) usage(flag + " needs a value");
        const char* value = argv[++i];
        if (flag == "--host")
            host = value;
        else if (flag == "--port")
            port = int(number(flag, value, 0, 65535));
        else if (flag == "--path")
            path = value;
        else if (flag == "--offset")
            offset = number(flag, value, -100LL * 365 * 86400, 100LL * 365 * 86400);
        else
            usage("unknown flag " + flag);
    }
    if (path.empty() || path[0] != '/') usage("--path must start with /");

    httplib::Server server;
    server.Get(path, [offset](const httplib::Request&, httplib::Response& res) {
        const servertime::Ticks now = servertime::deviceNow() + offset * servertime::kTicksPerSecond;
        res.set_header("Cache-Control", "no-store");
        res.set_content(servertime::formatAnswer(now), "text/plain");
    });
    const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound < 0) {
        std::cerr << "pinwheel-timeserver: cannot listen on " << host << ":" << port << "\n";
        return 1;
    }
    running = &server;
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    std::cout << "listening on http://" << host << ":" << bound << path << std::endl;
    server.listen_after_bind();
    return 0;
}
