// Where written program text goes: a string, a file, a digest. The section is
// streamed through a sink, so no profile has to be held as one text.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "model/SectorFingerprint.h"

namespace pravix {

class TByteSink {
public:
    virtual ~TByteSink() = default;
    virtual void Write(std::string_view bytes) = 0;
    // Writes `length` bytes of the open file `fd` from `offset` on without their
    // passing through the program, where the sink can (a file the system copies
    // into); returns how many it wrote, the first ones, and the caller writes the
    // rest. The file must not change while the sink may still read it.
    virtual std::uint64_t WriteFromFile(int fd, std::uint64_t offset, std::uint64_t length) {
        (void)fd;
        (void)offset;
        (void)length;
        return 0;
    }
};

// Takes every byte and keeps none.
class TNullSink : public TByteSink {
public:
    void Write(std::string_view) override {}
    std::uint64_t WriteFromFile(int, std::uint64_t, std::uint64_t length) override { return length; }
};

class TStringSink : public TByteSink {
public:
    void Write(std::string_view bytes) override { Text.append(bytes); }
    std::string Text;
};

// A 64-bit digest of the bytes: tells whether two texts differ without keeping
// either of them. It mixes eight bytes a step with the fingerprints' mixing
// (saving a large profile digests all of its text), and depends on the bytes
// alone, not on how the writes cut them.
// It lives only in memory: the value may change with the build and is never
// stored.
class TDigestSink : public TByteSink {
public:
    void Write(std::string_view bytes) override {
        const char* p = bytes.data();
        std::size_t n = bytes.size();
        Length_ += n;
        if (PendingCount_ != 0) {
            while (PendingCount_ < 8 && n != 0) {
                Pending_[PendingCount_++] = *p++;
                --n;
            }
            if (PendingCount_ < 8) return;
            Print_.Add(Word(Pending_));
            PendingCount_ = 0;
        }
        for (; n >= 8; p += 8, n -= 8) Print_.Add(Word(p));
        if (n != 0) std::memcpy(Pending_, p, n);
        PendingCount_ = n;
    }

    std::uint64_t Value() const {
        TFingerprint f = Print_;
        char tail[8] = {};
        std::memcpy(tail, Pending_, PendingCount_);
        f.Add(Word(tail));
        // The length tells a text from the same text with zero bytes added.
        f.Add(Length_);
        return f.Value();
    }

private:
    static std::uint64_t Word(const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    }

    TFingerprint Print_;
    std::uint64_t Length_ = 0;
    char Pending_[8] = {};
    std::size_t PendingCount_ = 0;
};

// Sends every byte to two sinks.
class TTeeSink : public TByteSink {
public:
    TTeeSink(TByteSink& first, TByteSink& second) : First(first), Second(second) {}
    void Write(std::string_view bytes) override {
        First.Write(bytes);
        Second.Write(bytes);
    }

private:
    TByteSink& First;
    TByteSink& Second;
};

}  // namespace pravix
