// SPDX-License-Identifier: GPL-3.0-or-later
// Reader throughput on 50 MB inputs beside the baselines they are held to: each text
// reader within 3x of splitting the same bytes into lines, the Vegas scan within 3x
// of a memchr pass, the binary reader within 3x of copying out its names (see
// NameCopyPass). The *_Reader and *_Baseline rows give each one's throughput;
// BM_ReaderPaired/<kind> gives the figure, the two timed in turns.
//
// The entity-line rows read a session whose one reference is a single line of
// "&amp;" entities, 200,000 of them (1 MB) and a 47 MB line: the time per byte must
// be about the same at both lengths (decoding is one pass). Their baseline rows, a
// split of one long line, only give the scale.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "SessionInputs.h"
#include "common/PathText.h"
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

// One split of `bytes` into lines; what it found, so that none of it is left out.
std::size_t SplitLinesOnce(const std::string& bytes) {
    orphanix::LineReader lines(bytes, orphanix::LineEnds::CrOrLf);
    std::size_t count = 0;
    std::size_t length = 0;
    while (!lines.AtEnd()) {
        length += lines.ReadLine().size();
        ++count;
    }
    return count + length;
}

void SplitLines(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SplitLinesOnce(bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

std::size_t MemchrPassOnce(const std::string& bytes) {
    std::size_t count = 0;
    const char* at = bytes.data();
    const char* end = bytes.data() + bytes.size();
    while ((at = static_cast<const char*>(std::memchr(at, 0xFF, end - at))) != nullptr) {
        ++count;
        ++at;
    }
    return count;
}

void MemchrPass(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(MemchrPassOnce(bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Hands the memory freed in a round back to the system, outside the timing. A
// session is read once per scan, into memory the process has not used for it yet;
// in a loop of reads, the allocator would keep a small read's memory for the next
// round but hand a large one (beyond its mapping threshold) back each time, so the
// large read alone would pay for its fresh pages. The binary rows run each round
// on fresh memory, so that both sizes pay alike.
void GiveBackFreedMemory(benchmark::State& state) {
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

// The binary reader's baseline: the work no reader of such a file can leave out.
// Its file list is a run of entries, each a 16-byte header and a zero-ended name;
// the reader hands each name on as a string of its own. So the baseline walks the
// entries of the generated session's one list (at its known offset, trusting its
// length fields) and copies each name, found up to its zero byte, into a string of
// a list reserved at the most entries the list's length allows. A memchr pass over
// the bytes, as for the Vegas scan, makes no string at all, and the allocation of
// one per name is most of what any such reader costs.
std::size_t NameCopyPassOnce(const std::string& bytes) {
    constexpr std::size_t kEntriesLengthAt = 44;
    constexpr std::size_t kHeaderLength = 16;
    constexpr std::size_t kTrailerLength = 8;
    auto i32 = [&bytes](std::size_t at) {
        std::int32_t value = 0;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        return static_cast<std::size_t>(value);
    };
    const std::size_t first = kEntriesLengthAt + 4;
    const std::size_t end = first + i32(kEntriesLengthAt);
    std::vector<std::string> names;
    names.reserve((end - first) / (kHeaderLength + 2 + kTrailerLength));
    for (std::size_t entry = first; entry + kHeaderLength < end;) {
        const char* name = bytes.data() + entry + kHeaderLength;
        const auto* zero =
            static_cast<const char*>(std::memchr(name, '\0', i32(entry + 4) - kHeaderLength));
        names.emplace_back(name, zero);
        entry = static_cast<std::size_t>(zero - bytes.data()) + 1 + kTrailerLength;
    }
    benchmark::DoNotOptimize(names.data());
    benchmark::ClobberMemory();
    return names.size();
}

void NameCopyPass(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(NameCopyPassOnce(bytes));
        GiveBackFreedMemory(state);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

template <typename Read>
void RunReader(benchmark::State& state, const std::string& bytes, Read read,
               bool freshMemory = false) {
    std::size_t found = 0;
    for (auto _ : state) {
        found = read(bytes);
        benchmark::DoNotOptimize(found);
        if (freshMemory) {
            GiveBackFreedMemory(state);
        }
    }
    state.counters["references"] = static_cast<double>(found);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Each reader once over `bytes`: the count of what it found.
std::size_t ReadRpp(const std::string& bytes) {
    orphanix::TextReaderContext context;
    context.sessionFolder = "/session/";
    context.folderExists = [](const std::string&) { return false; };
    return orphanix::ImportRPP(bytes, context).references.size();
}
std::size_t ReadSesx(const std::string& bytes) {
    return orphanix::ImportSesx(bytes).references.size();
}
std::size_t ReadXml(const std::string& bytes) {
    return orphanix::ImportXML(bytes).references.size();
}
std::size_t ReadVeg(const std::string& bytes) {
    return orphanix::ImportVeg(bytes).references.size();
}
std::size_t ReadSes(const std::string& bytes) {
    return orphanix::ImportSES(bytes, {}, false).sessionFileList.size();
}

void BM_Rpp_Baseline(benchmark::State& state) {
    SplitLines(state, Input<orphanix::bench::ReaperProject>());
}
void BM_Rpp_Reader(benchmark::State& state) {
    RunReader(state, Input<orphanix::bench::ReaperProject>(), ReadRpp);
}

void BM_Sesx_Baseline(benchmark::State& state) {
    SplitLines(state, Input<orphanix::bench::SesxSession>());
}
void BM_Sesx_Reader(benchmark::State& state) {
    RunReader(state, Input<orphanix::bench::SesxSession>(), ReadSesx);
}

void BM_Xml_Baseline(benchmark::State& state) {
    SplitLines(state, Input<orphanix::bench::AuditionXmlSession>());
}
void BM_Xml_Reader(benchmark::State& state) {
    RunReader(state, Input<orphanix::bench::AuditionXmlSession>(), ReadXml);
}

void BM_Veg_Baseline(benchmark::State& state) {
    MemchrPass(state, Input<orphanix::bench::VegasProject>());
}
void BM_Veg_Reader(benchmark::State& state) {
    RunReader(state, Input<orphanix::bench::VegasProject>(), ReadVeg);
}

void BM_Ses_Baseline(benchmark::State& state) {
    NameCopyPass(state, Input<orphanix::bench::BinarySession>());
}
void BM_Ses_Reader(benchmark::State& state) {
    RunReader(state, Input<orphanix::bench::BinarySession>(), ReadSes, true);
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A reader held to its baseline over one input: its rows above, and the pair.
struct ReaderCase {
    const std::string& (*input)();
    std::size_t (*baseline)(const std::string&);
    std::size_t (*read)(const std::string&);
    bool freshMemory = false;  // each pass on memory the process gives back after it
};

const ReaderCase kRppCase{Input<orphanix::bench::ReaperProject>, SplitLinesOnce, ReadRpp};
const ReaderCase kSesxCase{Input<orphanix::bench::SesxSession>, SplitLinesOnce, ReadSesx};
const ReaderCase kXmlCase{Input<orphanix::bench::AuditionXmlSession>, SplitLinesOnce, ReadXml};
const ReaderCase kVegCase{Input<orphanix::bench::VegasProject>, MemchrPassOnce, ReadVeg};
const ReaderCase kSesCase{Input<orphanix::bench::BinarySession>, NameCopyPassOnce, ReadSes, true};

// The processor time of one pass over `bytes`, its result given back inside the
// time, and (on `freshMemory`) the freed memory handed back outside it.
double TimedPass(benchmark::State& state, std::size_t (*pass)(const std::string&),
                 const std::string& bytes, bool freshMemory) {
    const double start = ThreadSeconds();
    benchmark::DoNotOptimize(pass(bytes));
    const double seconds = ThreadSeconds() - start;
    if (freshMemory) {
        GiveBackFreedMemory(state);
    }
    return seconds;
}

// A reader's time over its baseline's as one figure, robust to a busy machine:
// each iteration runs the baseline and the reader right after each other (in
// turns, which first), and "ratio" is the median over the iterations of the
// reader's processor time over the baseline's. Two rows timed apart let a busy
// stretch fall on one of them alone.
void BM_ReaderPaired(benchmark::State& state, const ReaderCase* reader) {
    // The input made, and one unmeasured pass of each, before the first pair: no
    // pair pays for the first use of the memory a pass works in.
    const std::string& bytes = reader->input();
    benchmark::DoNotOptimize(reader->baseline(bytes));
    benchmark::DoNotOptimize(reader->read(bytes));
    malloc_trim(0);
    std::vector<double> ratios;
    for (auto _ : state) {
        double baselineSeconds = 0;
        double readerSeconds = 0;
        if (ratios.size() % 2 == 0) {
            baselineSeconds = TimedPass(state, reader->baseline, bytes, reader->freshMemory);
            readerSeconds = TimedPass(state, reader->read, bytes, reader->freshMemory);
        } else {
            readerSeconds = TimedPass(state, reader->read, bytes, reader->freshMemory);
            baselineSeconds = TimedPass(state, reader->baseline, bytes, reader->freshMemory);
        }
        ratios.push_back(readerSeconds / baselineSeconds);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}

// The binary reader's generated sessions of `size` bytes, each made once, on first use.
const std::string& SizedBinarySession(std::size_t size) {
    static std::map<std::size_t, std::string> inputs;
    auto found = inputs.find(size);
    if (found == inputs.end()) {
        found = inputs.emplace(size, orphanix::bench::BinarySession(size)).first;
    }
    return found->second;
}

constexpr std::size_t kSmallBinarySession = 4u << 20;
constexpr std::size_t kLargeBinarySession = 8 * kSmallBinarySession;

// The binary reader at two sizes, 4 MB and 8x that: its time must grow with its
// input (at most 9x the time for 8x the bytes; BM_Ses_ReaderGrowth gives the figure).
void BM_Ses_ReaderSized(benchmark::State& state) {
    RunReader(state, SizedBinarySession(static_cast<std::size_t>(state.range(0))), ReadSes, true);
}

// The growth of BM_Ses_ReaderSized as one figure, robust to a busy machine: each
// iteration reads the large session and the small one right after each other (in
// turns, which first), and "growth" is the median over the iterations of the
// large read's time over the small one's. Two rows timed apart let a busy
// stretch fall on one size alone, and the large row, of a few iterations only,
// is thrown off the most.
void BM_Ses_ReaderGrowth(benchmark::State& state) {
    const std::string& small = SizedBinarySession(kSmallBinarySession);
    const std::string& large = SizedBinarySession(kLargeBinarySession);
    std::vector<double> ratios;
    for (auto _ : state) {
        double smallSeconds = 0;
        double largeSeconds = 0;
        if (ratios.size() % 2 == 0) {
            smallSeconds = TimedPass(state, ReadSes, small, true);
            largeSeconds = TimedPass(state, ReadSes, large, true);
        } else {
            largeSeconds = TimedPass(state, ReadSes, large, true);
            smallSeconds = TimedPass(state, ReadSes, small, true);
        }
        ratios.push_back(largeSeconds / smallSeconds);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["growth"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}

// 200,000 entities, and a 47 MB line of them.
constexpr std::int64_t kShortEntityLine = 200000;
constexpr std::int64_t kLongEntityLine = (47 << 20) / 5;

// Each input is made once, on first use, per entity count.
template <std::string (*Make)(std::size_t)>
const std::string& EntityInput(const benchmark::State& state) {
    static std::map<std::int64_t, std::string> inputs;
    const std::int64_t count = state.range(0);
    auto found = inputs.find(count);
    if (found == inputs.end()) {
        found = inputs.emplace(count, Make(static_cast<std::size_t>(count))).first;
    }
    return found->second;
}

void BM_SesxEntityLine_Baseline(benchmark::State& state) {
    SplitLines(state, EntityInput<orphanix::bench::SesxSessionWithEntityLine>(state));
}
void BM_SesxEntityLine_Reader(benchmark::State& state) {
    RunReader(state, EntityInput<orphanix::bench::SesxSessionWithEntityLine>(state), ReadSesx);
}

void BM_XmlEntityLine_Baseline(benchmark::State& state) {
    SplitLines(state, EntityInput<orphanix::bench::AuditionXmlSessionWithEntityLine>(state));
}
void BM_XmlEntityLine_Reader(benchmark::State& state) {
    RunReader(state, EntityInput<orphanix::bench::AuditionXmlSessionWithEntityLine>(state),
              ReadXml);
}

// The restart rule of ReplaceAll over the same run of entities.
void BM_ReplaceAllEntityLine(benchmark::State& state) {
    const std::string& run = EntityInput<orphanix::bench::EntityRun>(state);
    for (auto _ : state) {
        std::string text = run;
        orphanix::ReplaceAll("&amp;", text, "&");
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * run.size()));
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
BENCHMARK(BM_Ses_ReaderSized)
    ->Arg(static_cast<std::int64_t>(kSmallBinarySession))
    ->Arg(static_cast<std::int64_t>(kLargeBinarySession))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ses_ReaderGrowth)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReaderPaired, Rpp, &kRppCase)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReaderPaired, Sesx, &kSesxCase)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReaderPaired, Xml, &kXmlCase)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReaderPaired, Veg, &kVegCase)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReaderPaired, Ses, &kSesCase)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SesxEntityLine_Baseline)
    ->Arg(kShortEntityLine)
    ->Arg(kLongEntityLine)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SesxEntityLine_Reader)
    ->Arg(kShortEntityLine)
    ->Arg(kLongEntityLine)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlEntityLine_Baseline)
    ->Arg(kShortEntityLine)
    ->Arg(kLongEntityLine)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlEntityLine_Reader)
    ->Arg(kShortEntityLine)
    ->Arg(kLongEntityLine)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllEntityLine)
    ->Arg(kShortEntityLine)
    ->Arg(kLongEntityLine)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
