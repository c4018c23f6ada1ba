// Long sweeps of independent items split into contiguous chunks that run on
// several threads at once. Each item is computed exactly as it would be alone, so
// what a sweep gives does not depend on how it was split; the caller combines the
// items in their order afterwards.
#pragma once

#include <cstddef>
#include <functional>

namespace pravix {

struct TChunking {
    std::size_t MinimumChunk = 4096;  // fewer items than two chunks run on the caller's thread
    unsigned MaximumThreads = 8;       // the caller's included; 0 or 1 runs everything there
};

// The chunking of every sweep from now on, and the one it replaces (the tests
// split small sweeps to run the threaded path; the benchmarks compare one thread).
TChunking SetChunking(TChunking c);
TChunking CurrentChunking();

// Calls work(begin, end) for contiguous ranges that cover [0, n) once, on the
// calling thread and on as many others as pay for themselves, and returns when all
// have returned. A range's work must touch only what no other range touches, and
// what a thread keeps of its own (a fault watch) does not see the others' work. The
// first exception a range throws is thrown here once every range has ended; where
// no thread can be started the ranges run on the calling thread.
void ForEachChunk(std::size_t n, const std::function<void(std::size_t begin, std::size_t end)>& work);

}  // namespace pravix
