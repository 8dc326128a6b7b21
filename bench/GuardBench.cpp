// SPDX-License-Identifier: GPL-3.0-or-later
// The guard's cost: the scan of one project in a folder of 20 projects with the
// guard on (the other 19 read as well) beside the same scan with it off, in one
// run. Target: on within 1.1x of off.
//
// The folder holds 20,000 takes; each project names 1,000 of them, or 100 (a
// slice of its own, with the first fifth shared by all), in items as Reaper
// writes them, half by bare name and half by full path. Run alone with
//   orphanix-bench --benchmark_filter=Guard
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "catalogue/FolderScan.h"
#include "platform/StdFileSystem.h"

namespace {

namespace fs = std::filesystem;

constexpr int kProjects = 20;
constexpr int kTakes = 20'000;

std::string TakeName(int take) {
    char name[64];
    std::snprintf(name, sizeof name, "Track %02d Take %05d.wav", take % 24 + 1, take);
    return name;
}

std::string ProjectName(int project) {
    char name[32];
    std::snprintf(name, sizeof name, "Song v%02d.rpp", project + 1);
    return name;
}

void WriteProject(const fs::path& file, const std::string& folder, int project, int sourcesEach) {
    const int kSourcesEach = sourcesEach;
    const int kShared = sourcesEach / 5;
    std::ofstream out(file, std::ios::binary);
    out << "<REAPER_PROJECT 0.1 \"7.27/linux-x86_64\" 1734537600\n  RIPPLE 0\n"
           "  RECORD_PATH \"\" \"\"\n  <TRACK\n";
    const int own = (kTakes - kShared) / kProjects;
    for (int source = 0; source < kSourcesEach; ++source) {
        const int take =
            source < kShared ? source : kShared + project * own + (source - kShared) % own;
        const std::string name = TakeName(take);
        const std::string reference = source % 2 == 0 ? name : folder + "/" + name;
        out << "    <ITEM\n      POSITION 12.5\n      LENGTH 4.25\n      NAME \"" << name
            << "\"\n      <SOURCE WAVE\n        FILE \"" << reference << "\"\n      >\n    >\n";
    }
    out << "  >\n>\n";
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// The folder of this process, made on first use and removed at exit.
class GuardFolder {
  public:
    explicit GuardFolder(int sourcesEach) {
        std::random_device seed;
        path_ = fs::temp_directory_path() / ("orphanix-guard-bench-" + std::to_string(seed()));
        fs::create_directories(path_);
        for (int take = 0; take < kTakes; ++take) {
            std::ofstream(path_ / TakeName(take), std::ios::binary);
        }
        for (int project = 0; project < kProjects; ++project) {
            WriteProject(path_ / ProjectName(project), path_.string(), project, sourcesEach);
        }
    }
    ~GuardFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    GuardFolder(const GuardFolder&) = delete;
    GuardFolder& operator=(const GuardFolder&) = delete;

    std::string Path() const { return path_.string(); }

  private:
    fs::path path_;
};

const GuardFolder& SharedGuardFolder(int sourcesEach) {
    if (sourcesEach >= 1'000) {
        static const GuardFolder large(1'000);
        return large;
    }
    static const GuardFolder small(100);
    return small;
}

// One click on the middle project, from the reading of its session to the filled
// lists, with the folder listed afresh (a new action); with `listed`, the folder
// listed first, as the command line lists it for its session list (the siblings
// are then read beside the project).
orphanix::ScanRequest MiddleProjectScan(const GuardFolder& folder, bool guard) {
    orphanix::ScanRequest request;
    request.folder = folder.Path();
    request.kind = orphanix::SessionKind::Rpp;
    request.session = ProjectName(kProjects / 2);
    request.recordFolder = request.folder;
    request.extraFolder = request.folder;
    request.guard = guard;
    return request;
}

// One such click; gives the number of guarded entries.
int ScanOnce(const orphanix::ScanRequest& request, const orphanix::FileSystem& fileSystem,
             bool listed) {
    orphanix::FolderListings listings(fileSystem);
    if (listed) {
        listings.Listing(request.folder);
    }
    orphanix::ScanProgress silent;
    const orphanix::ScanResult result = orphanix::ScanFolder(request, listings, silent);
    benchmark::DoNotOptimize(result.other.ListCount());
    return result.other.ListCount() - result.other.CheckableCount();
}

void BM_GuardScan(benchmark::State& state) {
    const bool guard = state.range(0) != 0;
    const bool listed = state.range(2) != 0;
    const GuardFolder& folder = SharedGuardFolder(static_cast<int>(state.range(1)));
    orphanix::StdFileSystem fileSystem;
    const orphanix::ScanRequest request = MiddleProjectScan(folder, guard);
    int guarded = 0;
    for (auto _ : state) {
        guarded = ScanOnce(request, fileSystem, listed);
    }
    state.counters["guarded"] = guarded;
    state.SetLabel(std::string(guard ? "guard on" : "guard off") +
                   (listed ? ", listed first" : ""));
}
BENCHMARK(BM_GuardScan)
    ->ArgNames({"guard", "sources", "listed"})
    ->Args({0, 100, 0})
    ->Args({1, 100, 0})
    ->Args({0, 1'000, 0})
    ->Args({1, 1'000, 0})
    ->Args({0, 1'000, 1})
    ->Args({1, 1'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

double Seconds(const std::chrono::steady_clock::time_point& since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The guard's cost as one figure, robust to a busy machine: each iteration scans
// the same folder with the guard off and on right after each other (in turns,
// which first; both folders' listings made afresh alike), and "ratio" is the
// median over the iterations of the scan's time with the guard over its time
// without. Two rows timed apart let a busy stretch fall on one side alone. A pair
// takes some 120 ms, and the median of 20 still moved by 0.05 between runs of one
// build: 60 pairs keep it within about 0.02.
void BM_GuardScanPaired(benchmark::State& state) {
    const bool listed = state.range(1) != 0;
    const GuardFolder& folder = SharedGuardFolder(static_cast<int>(state.range(0)));
    orphanix::StdFileSystem fileSystem;
    const orphanix::ScanRequest off = MiddleProjectScan(folder, false);
    const orphanix::ScanRequest on = MiddleProjectScan(folder, true);
    std::vector<double> ratios;
    auto timed = [&](const orphanix::ScanRequest& request) {
        const auto start = std::chrono::steady_clock::now();
        ScanOnce(request, fileSystem, listed);
        return Seconds(start);
    };
    for (auto _ : state) {
        double offSeconds = 0;
        double onSeconds = 0;
        if (ratios.size() % 2 == 0) {
            offSeconds = timed(off);
            onSeconds = timed(on);
        } else {
            onSeconds = timed(on);
            offSeconds = timed(off);
        }
        ratios.push_back(onSeconds / offSeconds);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
    state.SetLabel(listed ? "guard on / off, listed first" : "guard on / off");
}
BENCHMARK(BM_GuardScanPaired)
    ->ArgNames({"sources", "listed"})
    ->Args({1'000, 0})
    ->Args({1'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

}  // namespace
