#pragma once
// Frame time of the running world: scaled and real frame times, the time scale, the fixed
// physics step, the fixed logic step and the elapsed times. Inside a physics step deltaTime() is
// the physics step, inside a logic step the logic step.
//
// The two fixed clocks run on game time, in step with each other: both count from the last
// RestartFixedSteps, and a physics step due at the same moment as a logic step runs first. So
// the steps come in the same order whatever the frame rate or time scale; only how many of them
// a frame holds changes.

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

    float logicDeltaTime = 1.0f / 60.0f;
    double logicTime = 0;  // game time of the last logic step
    double logicAccumulator = 0;
    // At most this many logic steps in one frame (with the physics steps between them); what is
    // left waits for the next frames, and more than as much again is dropped, so a slow device
    // plays the same steps slower instead of falling ever further behind.
    int maximumLogicSteps = 20;
    long logicStepCount = 0;  // every logic step since the world began
    bool inLogicStep = false;
    // Each clock's steps since the last restart, and the game time they make up: the times
    // order the two clocks' steps.
    long physicsIndex = 0;
    long logicIndex = 0;
    double physicsSince = 0;
    double logicSince = 0;

    // Both fixed clocks start again from this moment: the next steps come one step's length of
    // game time after the start of the frame (if called before its fixed steps, as input is).
    void RestartFixedSteps() {
        physicsAccumulator = logicAccumulator = 0;
        physicsIndex = logicIndex = 0;
        physicsSince = logicSince = 0;
    }
};

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static float logicDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static long frameCount();
};

}  // namespace engine
