#pragma once
// Frame time of the running world: scaled and real frame times, the time scale, the fixed
// physics step and the elapsed times. Inside a physics step deltaTime() is the fixed step.

namespace engine {

struct TimeState {
    double time = 0;              // elapsed game (scaled) time
    double unscaledTime = 0;      // elapsed real time
    double fixedTime = 0;         // game time of the last physics step
    float deltaTime = 0;          // scaled time of this frame
    float unscaledDeltaTime = 0;  // real time of this frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;
    long frameCount = 0;
    bool inFixedStep = false;
    double physicsAccumulator = 0;
};

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static long frameCount();
};

}  // namespace engine
