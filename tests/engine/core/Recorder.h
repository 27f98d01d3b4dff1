#pragma once
// A component that writes every lifecycle hook it receives into a shared log,
// so tests can compare the order of hooks across objects.

#include "engine/object/World.h"

#include <string>
#include <vector>

namespace pw::test {

struct HookLog {
    std::vector<std::string> lines;
    void add(const std::string& who, const char* hook) { lines.push_back(who + "." + hook); }
    void clear() { lines.clear(); }
};

class Recorder : public Behaviour<Recorder> {
public:
    HookLog* log = nullptr;
    std::string label;
    Recorder() = default;
    Recorder(HookLog* l, std::string name) : log(l), label(std::move(name)) {}

    void awake() override { log->add(label, "awake"); }
    void onEnable() override { log->add(label, "onEnable"); }
    void start() override { log->add(label, "start"); }
    void update() override { log->add(label, "update"); }
    void lateUpdate() override { log->add(label, "lateUpdate"); }
    void onDisable() override { log->add(label, "onDisable"); }
    void onDestroy() override { log->add(label, "onDestroy"); }
    void onApplicationQuit() override { log->add(label, "onApplicationQuit"); }
};

}  // namespace pw::test
