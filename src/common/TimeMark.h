/*
 * Writes timing marks to stderr when ORPHANIX_TIMEMARK is set, each with the microseconds since a
 * start point shared by all threads.
 */
#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <functional>
namespace orphanix {
inline std::chrono::steady_clock::time_point& TimeMarkStart() {
    static std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}
inline void TimeMarkReset() { TimeMarkStart() = std::chrono::steady_clock::now(); }
inline void TimeMark(const char* what) {
    /* Read once, at the first mark; later changes to the environment have no effect. */
    static const bool on = std::getenv("ORPHANIX_TIMEMARK") != nullptr;
    if (!on) return;
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - TimeMarkStart()).count();
    std::fprintf(stderr, "%8.0f %zx %s\n", us, std::hash<std::thread::id>{}(std::this_thread::get_id()) & 0xfff, what);
}
}
