// Reading program files and saving them without ever leaving one half written.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// The file's bytes in blocks, with the checks, errors and result of ReadWholeFile,
// so that a reader keeps only what it makes of them. What `block` throws is
// thrown on once the file is closed.
bool ReadFileBlocks(const std::string& fileName, const std::function<void(std::string_view)>& block,
                    bool missingIsError = true);

// Writes to a descriptor through a buffer; a failed write throws TFileError with
// `name` and the system's reason. Flush before the descriptor is used otherwise.
class TFileSink : public TByteSink {
public:
    // `willSync`: the file is flushed to the disk once written, so the disk may as
    // well start on what is written while the rest is still being made.
    TFileSink(int fd, std::string name, bool willSync = false) : Fd(fd), Name(std::move(name)), WillSync(willSync) {}
    void Write(std::string_view bytes) override;
    // Copied by the system into a regular file (or a device such as /dev/null);
    // into a pipe or socket, which could still read the source after the call,
    // nothing is.
    std::uint64_t WriteFromFile(int fd, std::uint64_t offset, std::uint64_t length) override;
    void Flush();
    // Bytes the descriptor took so far.
    std::uint64_t Written() const { return Done; }
    // True once a write was tried, even one that failed half-way.
    bool Touched() const { return Tried; }

private:
    void WriteOut(std::string_view bytes);
    void StartWriteBack();

    int Fd;
    std::string Name;
    std::string Buffer;
    std::uint64_t Done = 0;
    bool Tried = false;
    bool WillSync;
    std::uint64_t WrittenBack = 0;  // bytes the disk was asked to start on
    enum class TCopyWay { Unknown, FileRange, SendFile, None } CopyWay = TCopyWay::Unknown;
};

// A step of writing a file that a test can make fail as a full or broken disk
// would: when set, the function is asked before each step and returns the error
// number the step fails with, or 0 to let it run.
enum class TWriteStep { Write, Sync };
extern int (*WriteFaultForTesting)(TWriteStep step);

// One save of a file. The normal way writes a temporary file created exclusively
// beside the target, flushes it to the disk and renames it over the target in one
// step, keeping the target's permissions, owner, group and extended attributes
// (its access lists among them); a symbolic link is followed, so the file it names
// is replaced and the link stays. Where that way would lose something (the folder
// allows no new file, the owner, group or an attribute cannot be kept, the file
// has further hard links) the file is written in place instead: a complete copy
// of its old content goes to a recovery file first (RecoveryFilesOf), which stays
// only if the save is cut off before the new content is on the disk, and the old
// content is written back if the write fails. A target the user may not write to
// is refused before anything is written.
class TFileSave {
public:
    // Checks the target and prepares the way it will be written; throws TFileError.
    // Temporaries an interrupted save of the same target left behind are removed;
    // those of a save still running are locked and stay.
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
    bool CreateLockedTemporary(std::string& name);
    void WriteTemporary(const std::function<void(TByteSink&)>& produce);
    void WriteInPlace(const std::function<void(TByteSink&)>& produce);
    void KeepRecoveryCopy();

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
    TFd Recovery;
    std::string RecoveryName;   // the copy's name once it is whole
    std::string RecoveryDraft;  // its name while it is written
    std::string RecoveryFolder_;
};

// Copies of a file's old content that saves in place left when they were cut off
// (killed, or the machine stopped) before the new content was on the disk: the
// file itself may then be part new and part old. Found beside the file, or for a
// file in a folder that allows no new file, in the user's own recovery folder
// ($XDG_STATE_HOME/pravix/recovery, else ~/.local/state/pravix/recovery). The
// copies of a save still running are not listed.
std::vector<std::string> RecoveryFilesOf(const std::string& fileName);

// What to tell the user about the copies RecoveryFilesOf found; "" for none.
std::string RecoveryNotice(const std::string& fileName, const std::vector<std::string>& copies);

// A file size limit makes a write fail with "File too large" instead of ending the
// program by a signal that would leave a half-written temporary file behind.
void IgnoreFileSizeSignal();

}  // namespace pravix
