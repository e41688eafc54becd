#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How long the game thread worked on each frame of a run: CPU time of this thread and wall
// time, from the start of a frame to its end. Printed once the run is over
class FrameReport {
public:
    // One frame at 60 frames a second
    static constexpr double kFrameBudgetMs = 1000.0 / 60;

    FrameReport();

    // At the end of every frame, with the screen then running; the next frame starts at once
    // unless startFrame says when
    void frameDone(const std::string& screen);
    // After waiting for the next frame's time
    void startFrame();
    // Worst frame, 99th percentile and median, in milliseconds
    std::string summary() const;
    size_t frameCount() const { return cpuMs_.size(); }

private:
    struct Worst {
        double ms = 0;
        size_t frame = 0;
        std::string screen;
    };
    static double threadCpuMs();
    static double wallMs();

    double lastCpu_ = 0, lastWall_ = 0;
    std::vector<double> cpuMs_, wallMs_;
    Worst worstCpu_, worstWall_;
};
