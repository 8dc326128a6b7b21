// SPDX-License-Identifier: GPL-3.0-or-later
// Hash flooding: names chosen so that they all collide under the unseeded std::hash
// of libstdc++ (the hash FlatTextIndex used to have), indexed by FlatTextIndex and
// read by ImportRPP, beside ordinary names of the same length. With the keyed hash
// the colliding rows cost what the ordinary rows cost at 200,000 and at 400,000
// names alike (compare items_per_second). The *_Unseeded
// rows run the same work through a copy of the old index: there the colliding names
// cost time quadratic in their number, so those rows stop at 20,000 names (the
// ordinary ones go on to 400,000, to show what the keyed hash itself costs).
//
// How the names are made: std::hash<std::string_view> of libstdc++ on 64-bit
// targets is _Hash_bytes(text, length, 0xc70f6907), a MurmurHash64A variant. Each
// of its steps (multiplying by an odd constant, x ^ (x >> 47), xor with a known
// value) can be undone, so for a chosen final hash and a chosen text around it, the
// one 8-byte block that leads to that hash can be computed backwards. Every name is
// "Take NNNNNNNNNN " + an 8-character nonce + that block + ".wav"; nonces are tried
// in turn until the block is made of ASCII bytes that a Reaper project holds as they
// are in a quoted FILE line (control characters included, as a crafted file may
// have them), about 400 tries per name. All names then have one and the same old
// hash, not merely the same table slot.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/FlatTextIndex.h"
#include "readers/ImportRPP.h"

namespace {

constexpr std::size_t kMostNames = 400'000;

// --- The unseeded hash of libstdc++, and its inverse steps ---

constexpr std::uint64_t kMul = 0xc6a4a7935bd1e995ULL;
constexpr std::uint64_t kSeed = 0xc70f6907ULL;

constexpr std::uint64_t InverseOf(std::uint64_t odd) {
    std::uint64_t inverse = odd;  // right in the low 3 bits; each step doubles them
    for (int i = 0; i < 5; ++i) {
        inverse *= 2 - odd * inverse;
    }
    return inverse;
}
constexpr std::uint64_t kMulInverse = InverseOf(kMul);
static_assert(kMul * kMulInverse == 1);

// x ^ (x >> 47) undoes itself, since 47 >= 32.
constexpr std::uint64_t ShiftMix(std::uint64_t value) {
    return value ^ (value >> 47);
}

std::uint64_t LoadBytes(const char* bytes, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = count; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

std::uint64_t OldStart(std::size_t length) {
    return kSeed ^ (length * kMul);
}

std::uint64_t OldBlockStep(std::uint64_t hash, std::uint64_t block) {
    return (hash ^ (ShiftMix(block * kMul) * kMul)) * kMul;
}

std::uint64_t OldTailStep(std::uint64_t hash, std::uint64_t tail) {
    return (hash ^ tail) * kMul;
}

std::uint64_t OldFinish(std::uint64_t hash) {
    return ShiftMix(ShiftMix(hash) * kMul);
}

std::uint64_t OldHash(std::string_view text) {
    std::uint64_t hash = OldStart(text.size());
    const std::size_t whole = text.size() & ~std::size_t{7};
    for (std::size_t at = 0; at < whole; at += 8) {
        hash = OldBlockStep(hash, LoadBytes(text.data() + at, 8));
    }
    if (whole != text.size()) {
        hash = OldTailStep(hash, LoadBytes(text.data() + whole, text.size() - whole));
    }
    return OldFinish(hash);
}

// The block that takes the state `before` to the state `after`.
std::uint64_t BlockBetween(std::uint64_t before, std::uint64_t after) {
    const std::uint64_t mixed = (after * kMulInverse) ^ before;
    return ShiftMix(mixed * kMulInverse) * kMulInverse;
}

// ASCII that a quoted FILE line holds as it is: no line end, tab, quote, backslash
// or NUL (and no byte of 0x80 or more, which would be decoded). Tested on all 8
// bytes at once, without a branch, since nearly every try fails.
bool FitsInProjectText(std::uint64_t block) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    auto hasByte = [block](std::uint64_t value) {
        const std::uint64_t x = block ^ (value * kOnes);
        return (x - kOnes) & ~x & kHighBits;
    };
    return ((block & kHighBits) | hasByte(0) | hasByte('\t') | hasByte('\n') | hasByte('\r') |
            hasByte('"') | hasByte('\\')) == 0;
}

std::string BlockText(std::uint64_t block) {
    std::string text(8, '\0');
    for (int i = 0; i < 8; ++i) {
        text[i] = static_cast<char>(block >> (8 * i));
    }
    return text;
}

// An 8-letter nonce ('a' to 'p') from the low 32 bits of a counter, a nibble a letter.
std::uint64_t Nonce(std::uint64_t counter) {
    std::uint64_t x = counter & 0xFFFFFFFFULL;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFULL;
    x = (x | (x << 8)) & 0x00FF00FF00FF00FFULL;
    x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return x + 0x6161616161616161ULL;
}

constexpr std::uint64_t kCollidingHash = 0x0123456789ABCDEFULL;
constexpr std::string_view kExtension = ".wav";
constexpr std::size_t kNameLength = 16 + 8 + 8 + kExtension.size();

std::string Head(std::size_t n) {
    char head[32];
    std::snprintf(head, sizeof head, "Take %010zu ", n);
    return head;
}

std::vector<std::string> MakeCollidingNames() {
    // The state the crafted block must leave, found backwards from the final hash.
    const std::uint64_t beforeFinish = ShiftMix(ShiftMix(kCollidingHash) * kMulInverse);
    const std::uint64_t afterBlock =
        (beforeFinish * kMulInverse) ^ LoadBytes(kExtension.data(), kExtension.size());
    std::vector<std::string> names;
    names.reserve(kMostNames);
    std::uint64_t counter = 0;
    for (std::size_t n = 0; n < kMostNames; ++n) {
        const std::string head = Head(n);
        const std::uint64_t afterHead =
            OldBlockStep(OldBlockStep(OldStart(kNameLength), LoadBytes(head.data(), 8)),
                         LoadBytes(head.data() + 8, 8));
        std::uint64_t nonce = 0;
        std::uint64_t block = 0;
        do {
            nonce = Nonce(counter++);
            block = BlockBetween(OldBlockStep(afterHead, nonce), afterBlock);
        } while (!FitsInProjectText(block));
        names.push_back(head + BlockText(nonce) + BlockText(block) + std::string(kExtension));
    }
    return names;
}

std::vector<std::string> MakeOrdinaryNames() {
    std::vector<std::string> names;
    names.reserve(kMostNames);
    for (std::size_t n = 0; n < kMostNames; ++n) {
        names.push_back(Head(n) + "Guitar-240929_1306" + std::string(kExtension));
        names.back().resize(kNameLength - kExtension.size());
        names.back() += kExtension;
    }
    return names;
}

const std::vector<std::string>& CollidingNames() {
    static const std::vector<std::string> names = MakeCollidingNames();
    return names;
}

// Whether the names collide under this library's std::hash, as they do when it is
// the 64-bit _Hash_bytes they were made for.
bool CollideUnderStdHash() {
    static const bool collide = [] {
        for (const auto& name : CollidingNames()) {
            if (OldHash(name) != kCollidingHash ||
                std::hash<std::string_view>{}(name) != kCollidingHash) {
                return false;
            }
        }
        return true;
    }();
    return collide;
}

const std::vector<std::string>& OrdinaryNames() {
    static const std::vector<std::string> names = MakeOrdinaryNames();
    return names;
}

// --- The index as it was: unseeded std::hash, plain linear probing ---

class UnseededTextIndex {
  public:
    static std::size_t Hash(std::string_view text) { return std::hash<std::string_view>{}(text); }

    template <typename TextAt>
    std::int64_t Find(std::string_view text, std::size_t hash, TextAt&& textAt) const {
        if (slots_.empty()) {
            return -1;
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
            const std::size_t position = slots_[slot] - 1;
            if (hashes_[position] == hash && std::string_view(textAt(position)) == text) {
                return static_cast<std::int64_t>(position);
            }
        }
        return -1;
    }

    void Append(std::size_t hash) {
        if ((hashes_.size() + 1) * 2 > slots_.size()) {
            Grow();
        }
        hashes_.push_back(hash);
        Place(hashes_.size() - 1);
    }

  private:
    void Place(std::size_t position) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hashes_[position] & mask;
        while (slots_[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = static_cast<std::uint32_t>(position + 1);
    }

    void Grow() {
        slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, 0);
        for (std::size_t position = 0; position < hashes_.size(); ++position) {
            Place(position);
        }
    }

    std::vector<std::size_t> hashes_;
    std::vector<std::uint32_t> slots_;
};

// --- Rows ---

// What the readers do with each reference: look it up, index it when new; then one
// more lookup of every name, as the used test makes.
template <typename Index>
void IndexNames(benchmark::State& state, const std::vector<std::string>& source) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> names(source.begin(), source.begin() + count);
    for (auto _ : state) {
        Index index;
        std::vector<std::string_view> listed;
        auto textAt = [&listed](std::size_t i) { return listed[i]; };
        for (const std::string& name : names) {
            const std::size_t hash = Index::Hash(name);
            if (index.Find(name, hash, textAt) < 0) {
                listed.push_back(name);
                index.Append(hash);
            }
        }
        std::size_t found = 0;
        for (const std::string& name : names) {
            found += index.Find(name, Index::Hash(name), textAt) >= 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

void BM_FlatTextIndex_Ordinary(benchmark::State& state) {
    IndexNames<orphanix::FlatTextIndex>(state, OrdinaryNames());
}
void BM_FlatTextIndex_Colliding(benchmark::State& state) {
    IndexNames<orphanix::FlatTextIndex>(state, CollidingNames());
}
void BM_FlatTextIndex_Unseeded_Ordinary(benchmark::State& state) {
    IndexNames<UnseededTextIndex>(state, OrdinaryNames());
}
void BM_FlatTextIndex_Unseeded_Colliding(benchmark::State& state) {
    if (!CollideUnderStdHash()) {
        state.SkipWithError("std::hash here is not libstdc++'s 64-bit _Hash_bytes");
        return;
    }
    IndexNames<UnseededTextIndex>(state, CollidingNames());
}

// A Reaper project of one source block per name, the smallest a reference takes.
std::string ProjectOf(const std::vector<std::string>& names, std::size_t count) {
    std::string out = "<REAPER_PROJECT 0.1 \"7.27/linux-x86_64\" 1734537600\n  RIPPLE 0\n";
    for (std::size_t n = 0; n < count; ++n) {
        out += "<SOURCE WAVE\nFILE \"";
        out += names[n];
        out += "\"\n>\n";
    }
    out += ">\n";
    return out;
}

void ReadProject(benchmark::State& state, const std::vector<std::string>& names) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::string project = ProjectOf(names, count);
    orphanix::TextReaderContext context;
    context.sessionFolder = "/session/";
    context.folderExists = [](const std::string&) { return false; };
    std::size_t references = 0;
    for (auto _ : state) {
        references = orphanix::ImportRPP(project, context).references.size();
        benchmark::DoNotOptimize(references);
    }
    state.counters["references"] = static_cast<double>(references);
    state.counters["MB"] = static_cast<double>(project.size()) / 1e6;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

void BM_ImportRpp_OrdinaryNames(benchmark::State& state) {
    ReadProject(state, OrdinaryNames());
}
void BM_ImportRpp_CollidingNames(benchmark::State& state) {
    ReadProject(state, CollidingNames());
}

// The crafting itself, to show what the names cost an attacker.
void BM_CollidingNames_Crafting(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(CollidingNames().data());
    }
    state.counters["names"] = static_cast<double>(CollidingNames().size());
    state.counters["old_hash_collides"] = CollideUnderStdHash() ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_CollidingNames_Crafting)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatTextIndex_Ordinary)->Arg(200'000)->Arg(400'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatTextIndex_Colliding)->Arg(200'000)->Arg(400'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatTextIndex_Unseeded_Ordinary)
    ->Arg(10'000)
    ->Arg(20'000)
    ->Arg(200'000)
    ->Arg(400'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatTextIndex_Unseeded_Colliding)
    ->Arg(10'000)
    ->Arg(20'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportRpp_OrdinaryNames)->Arg(200'000)->Arg(400'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportRpp_CollidingNames)->Arg(200'000)->Arg(400'000)->Unit(benchmark::kMillisecond);
