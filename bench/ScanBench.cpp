// SPDX-License-Identifier: GPL-3.0-or-later
// The scan and the other-files collection over a generated folder of 100,000 files,
// beside the plain listing of that folder (BM_ListFiles_Baseline). Targets: the
// collection (BM_Collection) within 3x of the listing, a full scan (BM_FullScan)
// within 4x; a toggle of one entry (BM_ToggleOther) costs the same at 10,000 and
// at 100,000 listed entries (within 1.5x).
//
// BM_FullScan_PeakMemory reports the process's peak resident size after one scan;
// it means something only in a process of its own:
//   orphanix-bench --benchmark_filter=PeakMemory
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ScanFolder.h"
#include "platform/StdFileSystem.h"
#include "platform/Yield.h"
#include "shell/MainWindow.h"
#include "shell/WindowKinds.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#define ORPHANIX_HAVE_RUSAGE 1
#endif

namespace {

using orphanix::bench::ScanFolder;
using orphanix::bench::SharedScanFolder;

// Boxes answered with their default button and counted.
class CountedDialogs final : public orphanix::Dialogs {
  public:
    orphanix::MessageAnswer ShowMessage(const orphanix::Message& message) override {
        messages.push_back(message);
        return orphanix::DefaultAnswer(message);
    }
    void SetBusyPointer(bool) override {}
    std::vector<orphanix::Message> messages;
};

// No desktop: every call fails.
class NoDesktop final : public orphanix::Shell {
  public:
    orphanix::FileOpResult Open(const std::string&) override { return Unavailable(); }
    orphanix::FileOpResult MoveToTrash(const orphanix::FolderHandle&, const std::string&,
                                       const orphanix::FileIdentity&) override {
        return Unavailable();
    }
    orphanix::FileOpResult ShowFolder(const std::string&) override { return Unavailable(); }
    std::string ShowFolderCommandName() const override { return "bench"; }

  private:
    static orphanix::FileOpResult Unavailable() {
        return orphanix::FileOpResult::Failure(0, "no desktop");
    }
};

// A picker that is always cancelled.
class NoFolderPicker final : public orphanix::FolderPicker {
  public:
    std::string BrowseForFolder(const std::string&, const std::string&, bool) override {
        return {};
    }
};

// The main window over the real file system, headless,
// loaded on `folder` in the Reaper kind.
struct ReaperWindow {
    // `turns` receives the window's yields (none are counted by default).
    explicit ReaperWindow(const std::string& folder, orphanix::Yield* turns = nullptr)
        : yield(turns ? *turns : noYield), window(Services()) {
        orphanix::StartSettings settings;
        settings.lastFolder = folder;
        window.Form_Load(settings);
        window.SelectKind(orphanix::SessionKind::Rpp);
    }

    orphanix::MainWindowServices Services() {
        orphanix::MainWindowServices services{fileSystem, dialogs, shell, yield, picker};
        services.locale = QLocale(QLocale::English);
        services.listInBackground = &yield != &noYield;  // as the window on screen does
        return services;
    }

    void ReportLists(benchmark::State& state) {
        state.counters["used"] = window.State().UsedFiles.ListCount();
        state.counters["unused"] = window.State().UnusedFiles.ListCount();
        state.counters["messages"] = static_cast<double>(dialogs.messages.size());
    }

    orphanix::StdFileSystem fileSystem;
    CountedDialogs dialogs;
    NoDesktop shell;
    orphanix::NoYield noYield;
    orphanix::Yield& yield;
    NoFolderPicker picker;
    orphanix::MainWindow window;
};

// The longest time between two turns the window is given, as a GUI's repaint
// waits on it.
class GapYield final : public orphanix::Yield {
  public:
    void Start() {
        last_ = Clock::now();
        longest_ = {};
    }
    void ToMessageLoop() override { Note(); }
    void Note() {
        const auto now = Clock::now();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    double LongestMs() const { return std::chrono::duration<double, std::milli>(longest_).count(); }

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_ = Clock::now();
    Clock::duration longest_{};
};

void BM_ListFiles_Baseline(benchmark::State& state) {
    const ScanFolder& folder = SharedScanFolder();
    const orphanix::StdFileSystem fileSystem;
    std::size_t listed = 0;
    for (auto _ : state) {
        const auto names = fileSystem.ListFiles(folder.path, "*.*");
        listed = names.size();
        benchmark::DoNotOptimize(names.data());
    }
    state.counters["files"] = static_cast<double>(listed);
}

// One collection of the other files, listing included, after a scan has filled
// the used list from the project: the keep-peaks box rebuilds the list.
void BM_Collection(benchmark::State& state) {
    const ScanFolder& folder = SharedScanFolder();
    ReaperWindow bench(folder.path);
    bench.window.ClickSession(folder.projectName);
    bool keep = false;
    for (auto _ : state) {
        keep = !keep;
        bench.window.SetKeepPeaks(keep);
    }
    bench.ReportLists(state);
}

// The session file's click: reading the project, resolving and testing its
// sources, collecting the other files, the counters and the size line.
void BM_FullScan(benchmark::State& state) {
    const ScanFolder& folder = SharedScanFolder();
    ReaperWindow bench(folder.path);
    for (auto _ : state) {
        bench.window.ClickSession(folder.projectName);
    }
    bench.ReportLists(state);
}

// A click on the session of 100,000 files as the window runs it: longest_gap_ms is
// the longest stretch without a turn for the window to repaint (target: about
// 100 ms, on the machine that runs the GUI).
void BM_FullScan_LongestWithoutRepaint(benchmark::State& state) {
    const ScanFolder& folder = SharedScanFolder();
    GapYield turns;
    ReaperWindow bench(folder.path, &turns);
    double longest = 0;
    for (auto _ : state) {
        turns.Start();
        bench.window.ClickSession(folder.projectName);
        turns.Note();  // the click's end gives the window back
        longest = std::max(longest, turns.LongestMs());
    }
    state.counters["longest_gap_ms"] = longest;
    bench.ReportLists(state);
}

#ifdef ORPHANIX_HAVE_RUSAGE
double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
#ifdef __APPLE__
    return static_cast<double>(usage.ru_maxrss) / (1024.0 * 1024.0);  // bytes
#else
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
#endif
}

// peak_MB: the process's peak resident size after the window's load and one
// full scan; before_MB: the peak before the window was made (start-up and the
// generated folder).
void BM_FullScan_PeakMemory(benchmark::State& state) {
    const ScanFolder& folder = SharedScanFolder();
    const double before = PeakResidentMegabytes();
    ReaperWindow bench(folder.path);
    for (auto _ : state) {
        bench.window.ClickSession(folder.projectName);
    }
    bench.ReportLists(state);
    state.counters["before_MB"] = before;
    state.counters["peak_MB"] = PeakResidentMegabytes();
}
#endif

// A toggle of one other-files entry with range(0) entries listed: the selection
// and the size line follow from the sizes read at the fill.
void BM_ToggleOther(benchmark::State& state) {
    const ScanFolder& folder = SharedScanFolder();
    ReaperWindow bench(folder.path);
    orphanix::OtherFileList& unused = bench.window.State().UnusedFiles;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        const std::string name = "Take " + std::to_string(i) + ".wav";
        unused.Stage({name, folder.path + "/" + name, 1000 + i, i % 2 == 0, {}});
    }
    unused.Commit();
    int index = 0;
    bool selected = false;
    for (auto _ : state) {
        bench.window.SetOtherSelected(index, selected);
        index = (index + 7919) % count;
        selected = !selected;
    }
    state.counters["entries"] = unused.ListCount();
}

}  // namespace

BENCHMARK(BM_ListFiles_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Collection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullScan_LongestWithoutRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef ORPHANIX_HAVE_RUSAGE
BENCHMARK(BM_FullScan_PeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
#endif
BENCHMARK(BM_ToggleOther)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
