/*
 * Measures how much CPU time and wall time each frame takes and turns the samples into a text
 * summary. Both clocks are read together at a frame's start and end, and the differences are kept
 * for the whole run so that summary can rank them. The CPU clock belongs to the calling thread, so
 * the object must be made and called on the one thread it measures.
 */
#include "apps/FrameReport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/base/Log.h"

namespace {

// The value below which the given share of the samples lie
double percentile(std::vector<double> samples, double share) {
    if (samples.empty()) return 0;
    // The cap keeps a share of 1 on the last sample. 50 samples at 0.99 give rank 49, the largest,
    // and 10 at 0.5 give rank 5, the sixth smallest.
    const size_t rank = std::min(samples.size() - 1, size_t(share * double(samples.size())));
    std::nth_element(samples.begin(), samples.begin() + std::ptrdiff_t(rank), samples.end());
    return samples[rank];
}

size_t overBudget(const std::vector<double>& samples) {
    return size_t(std::count_if(samples.begin(), samples.end(),
                                [](double ms) { return ms > FrameReport::kFrameBudgetMs; }));
}

}  // namespace

FrameReport::FrameReport() : lastCpu_(threadCpuMs()), lastWall_(wallMs()) {}

double FrameReport::threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double FrameReport::wallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void FrameReport::startFrame() {
    lastCpu_ = threadCpuMs();
    lastWall_ = wallMs();
}

void FrameReport::frameDone(const std::string& screen) {
    const double cpu = threadCpuMs(), wall = wallMs();
    const double cpuSpent = cpu - lastCpu_, wallSpent = wall - lastWall_;
    // Taken before the bookkeeping below, so the time that takes counts towards the next frame
    // unless startFrame resets the clocks.
    lastCpu_ = cpu;
    lastWall_ = wall;
    cpuMs_.push_back(cpuSpent);
    wallMs_.push_back(wallSpent);
    if (cpuSpent > 4)
        std::fprintf(stderr, "SLOW %zu %s %.2f\n", cpuMs_.size(), screen.c_str(), cpuSpent);
    // The sample is already stored, so the size is the frame's number counted from 1; of equal
    // frames the first stays the worst.
    if (cpuSpent > worstCpu_.ms) worstCpu_ = {cpuSpent, cpuMs_.size(), screen};
    if (wallSpent > worstWall_.ms) worstWall_ = {wallSpent, wallMs_.size(), screen};
}

std::string FrameReport::summary() const {
    auto line = [](const char* what, const std::vector<double>& samples, const Worst& worst) {
        return engine::formatString(
            "frame report: %s per frame: worst %.2f ms (frame %zu, %s), 99th percentile %.3f ms, "
            "median %.3f ms, %zu over %.1f ms\n",
            what, worst.ms, worst.frame, worst.screen.c_str(), percentile(samples, 0.99),
            percentile(samples, 0.5), overBudget(samples), kFrameBudgetMs);
    };
    return engine::formatString("frame report: %zu frames\n", cpuMs_.size()) +
           line("game thread CPU", cpuMs_, worstCpu_) + line("wall", wallMs_, worstWall_);
}
