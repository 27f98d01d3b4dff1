#pragma once
// Game time. The World advances the clock once a frame; Time reads the clock
// of the current World. During a physics step deltaTime is the fixed step.

namespace pw {

struct Clock {
    double time = 0;          // game seconds since start (scaled)
    double unscaledTime = 0;  // real seconds since start
    double fixedTime = 0;     // game seconds simulated by physics steps
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;  // longer frames are clamped
    long frameCount = 0;
    long fixedStepCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = 60;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static double time();
    static double unscaledTime();
    static long frameCount();
    static float timeScale();
    static void setTimeScale(float scale);
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
};

}  // namespace pw
