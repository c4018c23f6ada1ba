// A sector's text on its way out: lines packed into bytes, each followed by its
// line end, held in memory up to a bound and beyond it in a temporary file that
// has no name. A sector is written only once its text is known to be clear, so
// its whole text must wait somewhere; this way a table of millions of points
// waits on the disk's cache and not in the program's memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fileformat/ByteSink.h"
#include "text/Listing.h"

namespace pravix {

class TSpooledText : public TListing {
public:
    // Each line is cut to `cutAt` characters (0: never) and ended by `lineEnd`.
    // With `digest`, the text keeps the TDigestSink value of its bytes as they
    // come, on the thread that makes it.
    TSpooledText(std::string_view lineEnd, std::size_t cutAt, std::size_t memoryBound = DefaultMemoryBound,
                 bool digest = false);
    ~TSpooledText() override;
    TSpooledText(const TSpooledText&) = delete;
    TSpooledText& operator=(const TSpooledText&) = delete;

    void Add(std::string line) override { AddText(line); }
    void AddText(std::string_view line) override;
    void Clear() override;

    // The bytes in their order, in blocks.
    void ForEachBlock(const std::function<void(std::string_view)>& block) const;
    // The bytes in their order into the sink; those in the temporary file are
    // copied by the system where the sink allows it.
    void WriteTo(TByteSink& sink) const;
    // The TDigestSink value of the bytes (with `digest`).
    std::uint64_t Digest() const;
    // The lines in their order, without their line ends.
    void ForEachLine(const std::function<void(std::string_view)>& line) const;
    // The length of every line that was cut, before the cut.
    const std::vector<std::size_t>& CutLengths() const { return Cut_; }
    // Whether bytes went to the temporary file (the tests force it with a small bound).
    bool Spilled() const { return Spilled_ > 0; }

    static constexpr std::size_t DefaultMemoryBound = 256 * 1024;

private:
    void Spill();
    // The bytes from `at` on, in blocks.
    void BlocksFrom(std::uint64_t at, const std::function<void(std::string_view)>& block) const;

    std::string LineEnd_;
    std::size_t CutAt_;
    std::size_t Bound_;
    std::string Memory_;  // the bytes after the Spilled_ ones in the file
    std::vector<std::size_t> Cut_;
    int Fd_ = -1;
    std::uint64_t Spilled_ = 0;
    bool KeepsDigest_;
    TDigestSink Digest_;  // of the bytes in the file
    bool NoFile_ = false;  // no temporary file could be had: all stays in memory
};

}  // namespace pravix
