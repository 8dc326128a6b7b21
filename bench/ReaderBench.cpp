// Reader throughput on 50 MB inputs beside the baselines they are held to: each text
// reader within 3x of splitting the same bytes into lines, the Vegas scan within 3x
// of a memchr pass. Compare the time of each reader with its *_Baseline row.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "SessionInputs.h"
#include "common/TextLines.h"
#include "readers/ImportRPP.h"
#include "readers/ImportSES.h"
#include "readers/ImportSesx.h"
#include "readers/ImportVeg.h"
#include "readers/ImportXML.h"

namespace {

constexpr std::size_t kInputSize = 50u << 20;

// Each generated input is made once, on first use, for all the rows that read it.
template <std::string (*Make)(std::size_t)>
const std::string& Input() {
    static const std::string input = Make(kInputSize);
    return input;
}

void SplitLines(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        orphanix::LineReader lines(bytes, orphanix::LineEnds::CrOrLf);
        std::size_t count = 0;
        std::size_t length = 0;
        while (!lines.AtEnd()) {
            length += lines.ReadLine().size();
            ++count;
        }
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void MemchrPass(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        std::size_t count = 0;
        const char* at = bytes.data();
        const char* end = bytes.data() + bytes.size();
        while ((at = static_cast<const char*>(std::memchr(at, 0xFF, end - at))) != nullptr) {
            ++count;
            ++at;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

template <typename Read>
void RunReader(benchmark::State& state, const std::string& bytes, Read read) {
    std::size_t found = 0;
    for (auto _ : state) {
        found = read(bytes);
        benchmark::DoNotOptimize(found);
    }
    state.counters["references"] = static_cast<double>(found);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_Rpp_Baseline(benchmark::State& state) {
    SplitLines(state, Input<orphanix::bench::ReaperProject>());
}
void BM_Rpp_Reader(benchmark::State& state) {
    RunReader(state, Input<orphanix::bench::ReaperProject>(), [](const std::string& bytes) {
        orphanix::RppContext context;
        context.sessionFolder = "/session/";
        context.folderExists = [](const std::string&) { return false; };
        return orphanix::ImportRPP(bytes, context).paths.size();
    });
}

void BM_Sesx_Baseline(benchmark::State& state) {
    SplitLines(state, Input<orphanix::bench::SesxSession>());
}
void BM_Sesx_Reader(benchmark::State& state) {
    RunReader(state, Input<orphanix::bench::SesxSession>(),
              [](const std::string& bytes) { return orphanix::ImportSesx(bytes).paths.size(); });
}

void BM_Xml_Baseline(benchmark::State& state) {
    SplitLines(state, Input<orphanix::bench::AuditionXmlSession>());
}
void BM_Xml_Reader(benchmark::State& state) {
    RunReader(state, Input<orphanix::bench::AuditionXmlSession>(),
              [](const std::string& bytes) { return orphanix::ImportXML(bytes).paths.size(); });
}

void BM_Veg_Baseline(benchmark::State& state) {
    MemchrPass(state, Input<orphanix::bench::VegasProject>());
}
void BM_Veg_Reader(benchmark::State& state) {
    RunReader(state, Input<orphanix::bench::VegasProject>(),
              [](const std::string& bytes) { return orphanix::ImportVeg(bytes).paths.size(); });
}

void BM_Ses_Baseline(benchmark::State& state) {
    MemchrPass(state, Input<orphanix::bench::BinarySession>());
}
void BM_Ses_Reader(benchmark::State& state) {
    RunReader(state, Input<orphanix::bench::BinarySession>(), [](const std::string& bytes) {
        std::string version;
        return orphanix::ImportSES(bytes, version, false).sessionFileList.size() - 1;
    });
}

}  // namespace

BENCHMARK(BM_Rpp_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rpp_Reader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sesx_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sesx_Reader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xml_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xml_Reader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Veg_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Veg_Reader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ses_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ses_Reader)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
