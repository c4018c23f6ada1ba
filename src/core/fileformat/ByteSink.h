// Where written program text goes: a string, a file, a digest. The section is
// streamed through a sink, so no profile has to be held as one text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pravix {

class TByteSink {
public:
    virtual ~TByteSink() = default;
    virtual void Write(std::string_view bytes) = 0;
};

class TStringSink : public TByteSink {
public:
    void Write(std::string_view bytes) override { Text.append(bytes); }
    std::string Text;
};

// A 64-bit FNV-1a digest of the bytes: tells whether two texts differ without
// keeping either of them.
class TDigestSink : public TByteSink {
public:
    void Write(std::string_view bytes) override {
        for (unsigned char c : bytes) Value = (Value ^ c) * 0x100000001b3ULL;
    }
    std::uint64_t Value = 0xcbf29ce484222325ULL;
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
