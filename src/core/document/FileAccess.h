// Reading program files and saving them without ever leaving one half written.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "fileformat/ByteSink.h"

namespace pravix {

// No program file is anywhere near this size; a larger one is refused rather than
// read into memory.
constexpr std::uint64_t MaxFileSize = std::uint64_t{1} << 30;

// Reads the whole file into `bytes`. Returns false if the file does not exist and
// `missingIsError` is false; throws TFileError (name and reason) on any other
// failure, and at once for a folder, device, FIFO or socket (never waited on) and
// for a file larger than MaxFileSize.
bool ReadWholeFile(const std::string& fileName, std::string& bytes, bool missingIsError = true);

// The file's bytes in blocks, with the checks and errors of ReadWholeFile (a
// missing file is an error), so that a reader keeps only what it makes of them.
// What `block` throws is thrown on once the file is closed.
void ReadFileBlocks(const std::string& fileName, const std::function<void(std::string_view)>& block);

// Writes to a descriptor through a buffer; a failed write throws TFileError with
// `name` and the system's reason. Flush before the descriptor is used otherwise.
class TFileSink : public TByteSink {
public:
    TFileSink(int fd, std::string name) : Fd(fd), Name(std::move(name)) {}
    void Write(std::string_view bytes) override;
    void Flush();
    // Bytes the descriptor took so far.
    std::uint64_t Written() const { return Done; }
    // True once a write was tried, even one that failed half-way.
    bool Touched() const { return Tried; }

private:
    void WriteOut(std::string_view bytes);

    int Fd;
    std::string Name;
    std::string Buffer;
    std::uint64_t Done = 0;
    bool Tried = false;
};

// One save of a file. The normal way writes a temporary file created exclusively
// beside the target, flushes it to the disk and renames it over the target in one
// step, keeping the target's permissions, owner and group; a symbolic link is
// followed, so the file it names is replaced and the link stays. Where that way
// would lose something (the folder allows no new file, the owner or group cannot be
// kept, the file has further hard links) the file is written in place instead, its
// old content kept in memory and written back if the write fails. A target the
// user may not write to is refused before anything is written.
class TFileSave {
public:
    // Checks the target and prepares the way it will be written; throws TFileError.
    // Temporaries an interrupted save of the same target left behind are removed.
    explicit TFileSave(const std::string& fileName);
    ~TFileSave();
    TFileSave(const TFileSave&) = delete;
    TFileSave& operator=(const TFileSave&) = delete;

    bool Exists() const { return Old.Fd >= 0; }
    bool InPlace() const { return InPlace_; }
    // The old content in blocks; nothing for a new file.
    void ReadOld(const std::function<void(std::string_view)>& block);
    // The old content when it is written in place, else empty.
    const std::string& OldBytes() const { return OldContent; }
    // Makes what `produce` writes into the sink the file's content. On any failure
    // (of the writing or an exception from `produce`) the file keeps its old
    // content, no temporary file stays, and the error is thrown on.
    void Write(const std::function<void(TByteSink&)>& produce);

private:
    struct TFd {
        int Fd = -1;
        ~TFd() { Close(); }
        void Close();
    };

    void PrepareTemporary();
    void WriteTemporary(const std::function<void(TByteSink&)>& produce);
    void WriteInPlace(const std::function<void(TByteSink&)>& produce);

    std::string FileName;  // as the user named it, for messages
    std::string Target;    // the file a link leads to
    std::string Dir;
    std::string Base;
    TFd Old;
    struct stat OldStat {};
    bool InPlace_ = false;
    std::string OldContent;
    TFd Temp;
    std::string TempName;
};

// A file size limit makes a write fail with "File too large" instead of ending the
// program by a signal that would leave a half-written temporary file behind.
void IgnoreFileSizeSignal();

}  // namespace pravix
