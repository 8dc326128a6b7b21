// The scan and the other-files collection over a generated folder of 100,000 files,
// beside the plain listing of that folder (BM_ListFiles_Baseline) and a plain stat
// loop (BM_FileSizes_Baseline). Targets: BM_FillUnused within 3x of the listing, a
// full scan (BM_FullScan) within 4x, BM_UpdateSizes within 1.5x of the stat loop.
//
// BM_FullScan_PeakMemory reports the process's peak resident size after one scan;
// it means something only in a process of its own:
//   orphanix-bench --benchmark_filter=PeakMemory
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ScanFolder.h"
#include "cli/HeadlessServices.h"
#include "platform/StdFileSystem.h"
#include "platform/Yield.h"
#include "scan/ListExtent.h"
#include "scan/SessionKinds.h"
#include "shell/MainWindow.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#define ORPHANIX_HAVE_RUSAGE 1
#endif

namespace {

using orphanix::bench::ScanFolder;
using orphanix::bench::SharedScanFolder;

// The main window over the real file system, headless as orphanix-cli drives it,
// loaded on `folder` in the Reaper kind.
struct ReaperWindow {
    explicit ReaperWindow(const std::string& folder) : window(Services()) {
        orphanix::StartSettings settings;
        settings.lastFolder = folder;
        window.Form_Load(settings);
        window.State().FileTypeTab.SelectKey(
            std::string(orphanix::RowForKind(orphanix::SessionKind::Rpp).key));
        window.Kinds().FileTypeTab_Click();
    }

    orphanix::MainWindowServices Services() {
        orphanix::MainWindowServices services{fileSystem, dialogs, shell, yield, picker, measure};
        services.locale = QLocale(QLocale::English);
        return services;
    }

    void ReportLists(benchmark::State& state) {
        state.counters["used"] = window.State().UsedFiles.ListCount();
        state.counters["unused"] = window.State().UnusedFiles.ListCount();
        state.counters["messages"] = static_cast<double>(dialogs.messages.size());
    }

    orphanix::StdFileSystem fileSystem;
    orphanix::CollectedDialogs dialogs;
    orphanix::NoDesktopShell shell;
    orphanix::NoYield yield;
    orphanix::GivenFolderPicker picker;
    orphanix::FixedWidthMeasure measure;
    orphanix::MainWindow window;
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

// One collection of the session folder as the Reaper scan runs it, after a scan
// has filled the used list from the project.
void BM_FillUnused(benchmark::State& state) {
    const ScanFolder& folder = SharedScanFolder();
    ReaperWindow bench(folder.path);
    bench.window.ClickSessionFile(folder.projectName);
    orphanix::MainWindowState& window = bench.window.State();
    const std::string sessionFolder = orphanix::SessionFolder(window);
    const std::string mediaType = orphanix::MediaTypePattern(window);
    const std::string ignored = window.SESFile.FileName();
    for (auto _ : state) {
        window.UnusedFiles.Clear();
        // A new revision of the used list, so that its index is built again as
        // after every scan.
        window.UsedFiles.SetListIndex(-1);
        bench.window.Catalogue().FillUnused(sessionFolder, {}, mediaType, ignored);
    }
    bench.ReportLists(state);
}

// The session file's click: reading the project, resolving and testing its
// sources, collecting the other files, the counters and the size line.
void BM_FullScan(benchmark::State& state) {
    const ScanFolder& folder = SharedScanFolder();
    ReaperWindow bench(folder.path);
    for (auto _ : state) {
        bench.window.ClickSessionFile(folder.projectName);
    }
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
        bench.window.ClickSessionFile(folder.projectName);
    }
    bench.ReportLists(state);
    state.counters["before_MB"] = before;
    state.counters["peak_MB"] = PeakResidentMegabytes();
}
#endif

// The unused list holds the first 10,000 files of the folder, every other one
// checked; the baseline stats the same files.
constexpr int kSizedFiles = 10'000;

std::vector<std::string> FirstNames(const ScanFolder& folder, int count) {
    auto names = orphanix::StdFileSystem().ListFiles(folder.path, "*.*");
    names.resize(std::min<std::size_t>(names.size(), count));
    return names;
}

void BM_FileSizes_Baseline(benchmark::State& state) {
    const ScanFolder& folder = SharedScanFolder();
    std::vector<std::string> paths;
    for (const auto& name : FirstNames(folder, kSizedFiles)) {
        paths.push_back(folder.path + "/" + name);
    }
    for (auto _ : state) {
        std::uintmax_t total = 0;
        for (const auto& path : paths) {
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(path, error);
            total += error ? 0 : size;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["files"] = static_cast<double>(paths.size());
}

void BM_UpdateSizes(benchmark::State& state) {
    const ScanFolder& folder = SharedScanFolder();
    ReaperWindow bench(folder.path);
    orphanix::CheckList& unused = bench.window.State().UnusedFiles;
    for (auto& name : FirstNames(folder, kSizedFiles)) {
        unused.AddItem(std::move(name));
        unused.SetSelected(unused.ListCount() - 1, unused.ListCount() % 2 == 0);
    }
    for (auto _ : state) {
        bench.window.Selection().UpdateSizes();
    }
    state.counters["files"] = unused.ListCount();
}

}  // namespace

BENCHMARK(BM_ListFiles_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillUnused)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullScan)->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef ORPHANIX_HAVE_RUSAGE
BENCHMARK(BM_FullScan_PeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
#endif
BENCHMARK(BM_FileSizes_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UpdateSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
