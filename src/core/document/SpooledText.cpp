#include "document/SpooledText.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "document/Profile.h"

namespace pravix {

namespace {

// As large as the bound of what waits in memory: fewer calls, and no more memory
// than a text holds anyway.
constexpr std::size_t ReadBlock = TSpooledText::DefaultMemoryBound;

// The bytes in the file are shown where they lie, a window at a time, rather
// than copied out first: a sink that only passes them on (or counts them) then
// costs next to nothing, and memory holds at most one window of them.
constexpr std::uint64_t MapWindow = std::uint64_t{2} << 20;

std::string Reason() { return errno != 0 ? std::strerror(errno) : "the file ended early"; }

// A file only this process can reach: unnamed where the system allows it, else
// created exclusively under a unique name and unlinked at once.
int OpenUnnamedFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string folder = dir && *dir ? dir : "/tmp";
#ifdef O_TMPFILE
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    std::string name = folder + "/pravix-text-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(name.c_str());
    return named;
}

bool WriteWhole(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads [at, at + size) of the file; false when the system cannot.
bool ReadWhole(int fd, std::uint64_t at, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        at += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

TSpooledText::TSpooledText(std::string_view lineEnd, std::size_t cutAt, std::size_t memoryBound, bool digest)
    : LineEnd_(lineEnd), CutAt_(cutAt), Bound_(memoryBound), KeepsDigest_(digest) {}

TSpooledText::~TSpooledText() {
    if (Fd_ >= 0) ::close(Fd_);
}

void TSpooledText::AddText(std::string_view line) {
    if (CutAt_ > 0 && line.size() > CutAt_) {
        Cut_.push_back(line.size());
        line = line.substr(0, CutAt_);
    }
    Memory_.append(line);
    Memory_.append(LineEnd_);
    if (Memory_.size() >= Bound_ && !NoFile_) Spill();
}

void TSpooledText::Spill() {
    if (Fd_ < 0) Fd_ = OpenUnnamedFile();
    if (Fd_ >= 0 && ::lseek(Fd_, static_cast<off_t>(Spilled_), SEEK_SET) >= 0 &&
        WriteWhole(Fd_, Memory_.data(), Memory_.size())) {
        if (KeepsDigest_) Digest_.Write(Memory_);
        Spilled_ += Memory_.size();
        Memory_.clear();
        return;
    }
    // A full or missing temporary folder costs memory, never the text: what went
    // to the file comes back, and the rest stays here.
    NoFile_ = true;
    if (Fd_ < 0) return;
    std::string back(static_cast<std::size_t>(Spilled_), '\0');
    if (!ReadWhole(Fd_, 0, back.data(), back.size())) throw TFileError("temporary text", Reason());
    Memory_.insert(0, back);
    Spilled_ = 0;
    Digest_ = {};
    ::close(Fd_);
    Fd_ = -1;
}

void TSpooledText::Clear() {
    Memory_.clear();
    Cut_.clear();
    Spilled_ = 0;
    Digest_ = {};
}

std::uint64_t TSpooledText::Digest() const {
    TDigestSink all = Digest_;
    all.Write(Memory_);
    return all.Value();
}

void TSpooledText::WriteTo(TByteSink& sink) const {
    const std::uint64_t copied = Spilled_ > 0 ? sink.WriteFromFile(Fd_, 0, Spilled_) : 0;
    BlocksFrom(copied, [&](std::string_view block) { sink.Write(block); });
}

void TSpooledText::ForEachBlock(const std::function<void(std::string_view)>& block) const { BlocksFrom(0, block); }

void TSpooledText::BlocksFrom(std::uint64_t at, const std::function<void(std::string_view)>& block) const {
    std::string buffer;
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    for (; at < Spilled_;) {
        const std::uint64_t start = page > 0 ? at / page * page : at;
        const auto window = static_cast<std::size_t>(std::min(MapWindow, Spilled_ - start));
        if (void* view = ::mmap(nullptr, window, PROT_READ, MAP_SHARED, Fd_, static_cast<off_t>(start));
            view != MAP_FAILED) {
            struct TUnmap {
                void* View;
                std::size_t Length;
                ~TUnmap() { ::munmap(View, Length); }
            } unmap{view, window};
            const auto skip = static_cast<std::size_t>(at - start);
            block(std::string_view(static_cast<const char*>(view) + skip, window - skip));
            at = start + window;
            continue;
        }
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(ReadBlock, Spilled_ - at));
        buffer.resize(n);
        if (!ReadWhole(Fd_, at, buffer.data(), n)) throw TFileError("temporary text", Reason());
        block(buffer);
        at += n;
    }
    if (!Memory_.empty()) block(Memory_);
}

void TSpooledText::ForEachLine(const std::function<void(std::string_view)>& line) const {
    // No line holds the last character of its line end (a line feed), so that
    // character alone tells where a line ends, even where a block's end splits
    // the line end.
    const char last = LineEnd_.empty() ? '\n' : LineEnd_.back();
    std::string partial;
    ForEachBlock([&](std::string_view bytes) {
        for (;;) {
            const std::size_t end = bytes.find(last);
            if (end == std::string_view::npos) break;
            std::string_view whole = bytes.substr(0, end + 1);
            if (!partial.empty()) {
                partial.append(whole);
                whole = partial;
            }
            line(whole.substr(0, whole.size() - std::min(whole.size(), LineEnd_.size())));
            partial.clear();
            bytes.remove_prefix(end + 1);
        }
        partial.append(bytes);
    });
}

}  // namespace pravix
