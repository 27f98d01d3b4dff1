// The renderer's CPU cost per frame: a scene of 200 meshes (a turning wheel
// of parts, pins and boxes sharing a handful of materials, as in play) plus
// 100 UI-like textured quads through the 2D batch, drawn offscreen. The time
// counted is the frame's update and the submission of its draw calls; the GL
// driver's rasterising is waited for (glFinish) outside the timed part.
// Counters, per frame:
//   cpu_ms_per_frame  wall time of update + submission (goal < 2)
//   scene_ms          of which the World's frame (update, render step)
//   thread_cpu_ms     CPU time of the game thread in that span; with Mesa's
//                     llvmpipe this includes the driver's own vertex stage
//   plan_ms           the renderer's own work: gathering, sorting, batching
//   submit_ms         issuing the scene's GL calls (with llvmpipe: its vertex stage)
//   draw_calls        scene and batch together (goal < 60)

#include "engine/object/World.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

class Spin : public pw::Behaviour<Spin> {
public:
    float speed = 90;
    void update() override { transform().rotate({0, 0, speed * pw::Time::deltaTime()}); }
};

void BM_RenderFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    pw::SdlPlatformOptions options;
    options.vsync = false;
    options.paceFrames = false;
    options.offscreen = true;
    auto platform = pw::makeSdlPlatform(options);
    if (!platform) {
        state.SkipWithError("no offscreen GL context (SDL_VIDEODRIVER=offscreen)");
        return;
    }
    pw::World world;
    world.input().setScreenSize(glm::vec2(platform->drawableSize()));
    auto& renderer = world.addSystem(std::make_unique<pw::Renderer>(world, platform.get()));

    pw::GameObject& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 1, -14});
    cam.transform().lookAt({0, 0, 0});
    cam.addComponent<pw::Camera>();

    // A wheel of 12 parts in 6 colours, 60 pins, 100 boxes in 4 colours, 28 coins.
    std::vector<std::shared_ptr<pw::Material>> colours;
    for (int i = 0; i < 6; ++i) {
        auto m = pw::Material::create("Standard");
        m->setColor({0.2f + 0.13f * float(i), 0.8f - 0.1f * float(i), 0.5f, 1});
        m->setFloat("_Metallic", 0);
        m->setFloat("_Metallic/_Smoothness", 0);
        colours.push_back(m);
    }
    pw::GameObject& wheel = world.createObject("Wheel");
    wheel.addComponent<Spin>();
    std::vector<std::shared_ptr<pw::Mesh>> parts;
    for (int i = 0; i < 12; ++i) {
        pw::GameObject& part = world.createObject("Part", &wheel.transform());
        part.addComponent<pw::MeshRenderer>(pw::Mesh::create(pw::Mesh::wheelPart(i, 12, 2, 3, 0.4f)),
                                            colours[size_t(i % 6)]);
    }
    auto pin = pw::Mesh::create(pw::Mesh::cylinder(0.05f, 1.2f, 12));
    for (int i = 0; i < 60; ++i) {
        pw::GameObject& p = world.createObject("Pin", &wheel.transform());
        const float a = glm::radians(6.f * float(i));
        p.transform().setLocalPosition({std::cos(a) * 3.5f, std::sin(a) * 3.5f, 0});
        p.addComponent<pw::MeshRenderer>(pin, colours[0]);
    }
    auto box = pw::Mesh::create(pw::Mesh::box(glm::vec3(0.3f)));
    for (int i = 0; i < 100; ++i) {
        pw::GameObject& b = world.createObject("Box");
        b.transform().setPosition({float(i % 10) - 4.5f, float(i / 10) - 9.f, 3});
        b.addComponent<pw::MeshRenderer>(box, colours[size_t(i % 4)]);
        if (i % 5 == 0) b.addComponent<Spin>().speed = 45;
    }
    auto coin = pw::Mesh::create(pw::Mesh::cylinder(0.2f, 0.05f, 24));
    auto gold = pw::Material::create("Unlit/UnlitAlphaWithFade");
    gold->setColor({1, 0.85f, 0.2f, 0.9f});
    for (int i = 0; i < 28; ++i) {
        pw::GameObject& c = world.createObject("Coin", &wheel.transform());
        const float a = glm::radians(360.f / 28.f * float(i));
        c.transform().setLocalPosition({std::cos(a) * 1.5f, std::sin(a) * 1.5f, -0.3f});
        c.addComponent<pw::MeshRenderer>(coin, gold);
    }
    pw::GameObject& path = world.createObject("PathIndicator");
    auto& line = path.addComponent<pw::LineRenderer>();
    line.loop = true;
    std::vector<glm::vec3> pts;
    for (int i = 0; i <= 40; ++i) {
        const float a = glm::radians(20.f + 9.f * float(i));
        pts.push_back({std::sin(a) * 4.f, std::cos(a) * 2.f, 0});
    }
    line.setPositions(pts);
    pw::GameObject& fx = world.createObject("Hit");
    auto& emitter = fx.addComponent<pw::ParticleEmitter>();
    emitter.rate = 60;

    // The UI: 100 quads over 5 textures, in runs of 20 as panels and buttons are.
    std::vector<std::shared_ptr<pw::Texture>> textures;
    for (int i = 0; i < 5; ++i) {
        std::vector<uint8_t> px(32 * 32 * 4, uint8_t(60 + 40 * i));
        textures.push_back(pw::Texture::fromPixels(32, 32, px.data()));
    }
    pw::Batch2D batch;
    const glm::ivec2 size = platform->drawableSize();

    int calls = 0;
    double seconds = 0, sceneSeconds = 0, threadSeconds = 0, planMs = 0, submitMs = 0;
    long frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuSeconds();
        world.runFrame(1.f / 60.f);
        const auto scene = std::chrono::steady_clock::now();
        batch.begin(size);
        for (int i = 0; i < 100; ++i) {
            const glm::vec2 at(float(i % 10) * 70.f + 10.f, float(i / 10) * 40.f + 800.f);
            batch.drawRect(textures[size_t(i / 20)], at, at + glm::vec2(60, 30), glm::vec4(1));
        }
        calls = renderer.lastFrameStats().drawCalls + batch.end();
        const auto end = std::chrono::steady_clock::now();
        threadSeconds += threadCpuSeconds() - cpuStart;
        sceneSeconds += std::chrono::duration<double>(scene - start).count();
        planMs += renderer.lastFrameStats().planMilliseconds;
        submitMs += renderer.lastFrameStats().submitMilliseconds;
        glFinish();  // the driver's rasterising, not counted
        const double s = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(s);
        seconds += s;
        ++frames;
    }
    const double perFrame = frames ? 1000.0 / double(frames) : 0.0;
    state.counters["cpu_ms_per_frame"] = seconds * perFrame;
    state.counters["scene_ms"] = sceneSeconds * perFrame;
    state.counters["thread_cpu_ms"] = threadSeconds * perFrame;
    state.counters["plan_ms"] = frames ? planMs / double(frames) : 0.0;
    state.counters["submit_ms"] = frames ? submitMs / double(frames) : 0.0;
    state.counters["triangles"] = renderer.lastFrameStats().triangles;
    state.counters["draw_calls"] = calls;
    state.counters["meshes"] = renderer.lastFrameStats().objects;
}
BENCHMARK(BM_RenderFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
