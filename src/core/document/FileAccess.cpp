#include "document/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/sendfile.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "document/Profile.h"

namespace pravix {

int (*WriteFaultForTesting)(TWriteStep step) = nullptr;

namespace {

std::string Reason(int error) { return std::strerror(error); }

int InjectedFault(TWriteStep step) { return WriteFaultForTesting ? WriteFaultForTesting(step) : 0; }

constexpr std::size_t BlockSize = 65536;
constexpr std::size_t TemporaryLetters = 6;  // the XXXXXX of mkostemp

// Why a path that exists is no file to read or save.
std::string NotAFileReason(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISFIFO(mode)) return "it is a FIFO (named pipe), not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is not a regular file";
}

std::string TooLargeReason(std::uint64_t size) {
    char gb[32];
    std::snprintf(gb, sizeof gb, "%.1f", static_cast<double>(size) / static_cast<double>(MaxFileSize));
    return "the file is " + std::to_string(size) + " bytes (" + gb +
           " GB); files larger than 1 GB are not read";
}

// Opens a regular file for reading. A FIFO or a device is refused before it is
// opened; O_NONBLOCK keeps one swapped in meanwhile from blocking the open.
// Returns -1 with errno ENOENT for a missing file when `missingIsError` is false.
int OpenRegularFile(const std::string& fileName, struct stat& st, bool missingIsError) {
    if (::stat(fileName.c_str(), &st) != 0) {
        if (errno == ENOENT && !missingIsError) return -1;
        throw TFileError(fileName, Reason(errno));
    }
    if (!S_ISREG(st.st_mode)) throw TFileError(fileName, NotAFileReason(st.st_mode));
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT && !missingIsError) return -1;
        throw TFileError(fileName, Reason(errno));
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string reason = S_ISREG(st.st_mode) ? Reason(errno) : NotAFileReason(st.st_mode);
        ::close(fd);
        throw TFileError(fileName, reason);
    }
    return fd;
}

// Reads from the descriptor up to its end, block by block.
void ReadBlocks(int fd, const std::string& fileName, const std::function<void(std::string_view)>& block) {
    std::vector<char> buffer(BlockSize);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw TFileError(fileName, Reason(errno));
        }
        if (n == 0) return;
        block(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
}

// A file from this size on is read on a thread of its own while the caller takes
// the blocks read before: copying a large file out of the system's cache takes
// about as long as a reader passing over its lines, and the two then overlap.
constexpr std::uint64_t ReadAheadFrom = std::uint64_t{8} << 20;

// ReadBlocks with the reads made ahead, at most Buffers blocks of ReadAheadBlock
// bytes at once, handed on in the order they were read; a failed read is thrown
// on after the blocks before it.
class TReadAhead {
public:
    explicit TReadAhead(int fd) : Fd_(fd), Memory_(Buffers * ReadAheadBlock) {
        for (std::size_t i = 0; i < Buffers; ++i) Free_.push_back(Memory_.data() + i * ReadAheadBlock);
        Thread_ = std::thread([this] { Read(); });
    }
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;
    ~TReadAhead() {
        {
            const std::lock_guard<std::mutex> lock(M_);
            Stopped_ = true;
        }
        Changed_.notify_all();
        Thread_.join();
    }

    void Take(const std::string& fileName, const std::function<void(std::string_view)>& block) {
        for (;;) {
            TBlock next;
            {
                std::unique_lock<std::mutex> lock(M_);
                Changed_.wait(lock, [&] { return !Filled_.empty() || Ended_; });
                if (Filled_.empty()) {
                    if (Error_ != 0) throw TFileError(fileName, Reason(Error_));
                    return;
                }
                next = Filled_.front();
                Filled_.pop_front();
            }
            block(std::string_view(next.Data, next.Size));
            {
                const std::lock_guard<std::mutex> lock(M_);
                Free_.push_back(next.Data);
            }
            Changed_.notify_all();
        }
    }

private:
    static constexpr std::size_t Buffers = 4;
    static constexpr std::size_t ReadAheadBlock = 16 * BlockSize;
    struct TBlock {
        char* Data = nullptr;
        std::size_t Size = 0;
    };

    void Read() {
        for (;;) {
            char* buffer;
            {
                std::unique_lock<std::mutex> lock(M_);
                Changed_.wait(lock, [&] { return !Free_.empty() || Stopped_; });
                if (Stopped_) return;
                buffer = Free_.back();
                Free_.pop_back();
            }
            ssize_t n;
            do n = ::read(Fd_, buffer, ReadAheadBlock);
            while (n < 0 && errno == EINTR);
            const int error = n < 0 ? errno : 0;
            {
                const std::lock_guard<std::mutex> lock(M_);
                if (n > 0)
                    Filled_.push_back({buffer, static_cast<std::size_t>(n)});
                else
                    Ended_ = true, Error_ = error;
            }
            Changed_.notify_all();
            if (n <= 0) return;
        }
    }

    const int Fd_;
    std::vector<char> Memory_;
    std::mutex M_;
    std::condition_variable Changed_;
    std::vector<char*> Free_;
    std::deque<TBlock> Filled_;
    bool Ended_ = false;    // the end of the file, or a failed read
    int Error_ = 0;         // the failed read's errno
    bool Stopped_ = false;  // the caller is gone
    std::thread Thread_;    // last: it starts once everything above exists
};

void ReadAll(int fd, const struct stat& st, const std::string& fileName, std::string& bytes) {
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > MaxFileSize) throw TFileError(fileName, TooLargeReason(size));
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(size));
    ReadBlocks(fd, fileName, [&](std::string_view b) {
        // A file that grows while it is read must not slip past the limit.
        if (bytes.size() + b.size() > MaxFileSize)
            throw TFileError(fileName, TooLargeReason(bytes.size() + b.size()));
        bytes.append(b);
    });
}

void WriteAll(int fd, const char* data, std::size_t size, const std::string& name) {
    if (const int fault = InjectedFault(TWriteStep::Write)) throw TFileError(name, Reason(fault));
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw TFileError(name, Reason(errno));
        }
        done += static_cast<std::size_t>(n);
    }
}

void SyncFile(int fd, const std::string& name) {
    if (const int fault = InjectedFault(TWriteStep::Sync)) throw TFileError(name, Reason(fault));
    if (::fsync(fd) != 0) throw TFileError(name, Reason(errno));
}

// A new or removed name is durable only once its folder is on the disk as well.
void SyncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InFolder(const std::string& dir, const std::string& name) { return (dir == "/" ? "" : dir) + "/" + name; }

std::string ResolvedTarget(const std::string& fileName) {
    struct stat st {};
    if (::lstat(fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::vector<char> buf(PATH_MAX + 1);
        if (::realpath(fileName.c_str(), buf.data())) return buf.data();
        // A dangling link: replacing it with a file is what the user asked for.
    }
    return fileName;
}

mode_t NewFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The temporary file of a save of `base` is named this and six letters or digits;
// only names of exactly this shape are ever removed as leftovers.
std::string TemporaryPrefix(const std::string& base) { return "." + base + ".save-"; }

// The recovery copy of a save in place, beside the file.
std::string RecoveryPrefix(const std::string& base) { return "." + base + ".recover-"; }

// The recovery copy in the user's recovery folder, which holds the copies of
// files from many folders: the name carries a digest of the file's full path.
std::string PrivateRecoveryPrefix(const std::string& canonicalPath) {
    std::uint64_t digest = 14695981039346656037ull;  // FNV-1a
    for (const char c : canonicalPath) {
        digest ^= static_cast<unsigned char>(c);
        digest *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    // Kept short enough that the whole name stays within the system's limit.
    return BaseOf(canonicalPath).substr(0, 128) + "-" + hex + ".recover-";
}

bool HasUniqueEnding(std::string_view name, const std::string& prefix) {
    if (name.size() != prefix.size() + TemporaryLetters || name.substr(0, prefix.size()) != prefix) return false;
    for (char c : name.substr(prefix.size())) {
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Creates a file of the name pattern (ending in XXXXXX) exclusively and locks it
// while it is used, so that no other save takes it for a leftover. Between the
// creation and the lock another save may have removed it as one; it is then made
// anew. Returns the descriptor with `name` set, or -1 with errno.
int CreateLocked(const std::string& pattern, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = pattern;
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        // Where the file system keeps no locks, the file is used unlocked.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat mine {}, named {};
        if (::fstat(fd, &mine) == 0 && ::lstat(name.c_str(), &named) == 0 && SameFile(mine, named)) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Calls `found` with a descriptor of each file in the folder whose name `matches`:
// regular files only, never through a link, and only those no running save holds
// locked. The lock is held while `found` runs.
void ForEachUnlockedFile(const std::string& dir, const std::function<bool(std::string_view)>& matches,
                         const std::function<void(int dirFd, const char* name, int fd, const struct stat&)>& found) {
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    const int dirFd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        if (!matches(entry->d_name)) continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {}, named {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, named))
            found(dirFd, entry->d_name, fd, st);
        ::close(fd);
    }
    ::closedir(folder);
}

// What interrupted saves of the same target left beside it: only files of the
// program's own temporary name for that target, owned by this user, and not the
// live temporary of a save still running.
void RemoveLeftoverTemporaries(const std::string& dir, const std::string& base) {
    const std::string prefix = TemporaryPrefix(base);
    ForEachUnlockedFile(
        dir, [&](std::string_view name) { return HasUniqueEnding(name, prefix); },
        [](int dirFd, const char* name, int, const struct stat& st) {
            if (st.st_uid == ::geteuid()) ::unlinkat(dirFd, name, 0);
        });
}

// The user's own folder for recovery copies of files in folders that allow no
// new file; "" when there is no home to put it in.
std::string RecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/pravix/recovery";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/pravix/recovery";
    return "";
}

// Makes the folder and those above it as needed; true when it is a folder of this
// user's that no one else may write into.
bool MakePrivateFolder(const std::string& dir) {
    for (std::size_t at = 1; at <= dir.size(); ++at) {
        if (at < dir.size() && dir[at] != '/') continue;
        const std::string part = dir.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 022) == 0;
}

// Puts the extended attributes of one file, its access lists among them, on
// another, and takes from it those the first does not have (a folder's default
// access list gives a new file one); false when the copy cannot be made like
// the original.
bool CopyExtendedAttributes(int from, int to) {
    const auto names = [](int fd, std::vector<char>& list) {
        for (;;) {
            const ssize_t size = ::flistxattr(fd, nullptr, 0);
            if (size < 0) return errno == ENOTSUP;  // a file system that keeps none
            list.resize(static_cast<std::size_t>(size));
            const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, list.data(), list.size());
            if (got >= 0) {
                list.resize(static_cast<std::size_t>(got));
                return true;
            }
            if (errno != ERANGE) return false;
        }
    };
    const auto value = [](int fd, const char* name, std::vector<char>& bytes) {
        for (;;) {
            const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
            if (size < 0) return false;
            bytes.resize(static_cast<std::size_t>(size));
            const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name, bytes.data(), bytes.size());
            if (got >= 0) {
                bytes.resize(static_cast<std::size_t>(got));
                return true;
            }
            if (errno != ERANGE) return false;
        }
    };
    std::vector<char> wanted, present;
    if (!names(from, wanted) || !names(to, present)) return false;
    const auto each = [](const std::vector<char>& list, const auto& call) {
        for (std::size_t at = 0; at < list.size(); at += std::strlen(list.data() + at) + 1)
            if (!call(list.data() + at)) return false;
        return true;
    };
    const auto listed = [&](const std::vector<char>& list, const char* name) {
        return !each(list, [&](const char* other) { return std::strcmp(other, name) != 0; });
    };
    std::vector<char> bytes, theirs;
    const bool added = each(wanted, [&](const char* name) {
        if (!value(from, name, bytes)) return false;
        if (::fsetxattr(to, name, bytes.data(), bytes.size(), 0) == 0) return true;
        // What the system gives every new file may be there already, as wanted.
        return value(to, name, theirs) && theirs == bytes;
    });
    return added && each(present, [&](const char* name) {
               return listed(wanted, name) || ::fremovexattr(to, name) == 0;
           });
}

// The reason an exception gives, for a message that reports two.
std::string ReasonOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TFileError& e) {
        return e.Reason;
    } catch (const std::exception& e) {
        return ErrorText(e);
    } catch (...) {
        return "the save failed";
    }
}

// The folder does not let the temporary file be made, though the target may still
// be written where it is.
bool FolderRefusesNewFile(int error) { return error == EACCES || error == EPERM || error == ENAMETOOLONG; }

}  // namespace

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool ReadWholeFile(const std::string& fileName, std::string& bytes, bool missingIsError) {
    bytes.clear();
    struct stat st {};
    const int fd = OpenRegularFile(fileName, st, missingIsError);
    if (fd < 0) return false;
    try {
        ReadAll(fd, st, fileName, bytes);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return true;
}

bool ReadFileBlocks(const std::string& fileName, const std::function<void(std::string_view)>& block,
                    bool missingIsError) {
    struct stat st {};
    const int fd = OpenRegularFile(fileName, st, missingIsError);
    if (fd < 0) return false;
    try {
        const auto size = static_cast<std::uint64_t>(st.st_size);
        if (size > MaxFileSize) throw TFileError(fileName, TooLargeReason(size));
        std::uint64_t read = 0;
        const auto take = [&](std::string_view b) {
            // A file that grows while it is read must not slip past the limit.
            read += b.size();
            if (read > MaxFileSize) throw TFileError(fileName, TooLargeReason(read));
            block(b);
        };
        // Where no thread or no room for its blocks can be had, the file is read
        // here, as a small one is.
        std::optional<TReadAhead> ahead;
        if (size >= ReadAheadFrom) {
            try {
                ahead.emplace(fd);
            } catch (const std::exception&) {
            }
        }
        if (ahead)
            ahead->Take(fileName, take);
        else
            ReadBlocks(fd, fileName, take);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return true;
}

void TFileSink::WriteOut(std::string_view bytes) {
    Tried = true;
    WriteAll(Fd, bytes.data(), bytes.size(), Name);
    Done += bytes.size();
    StartWriteBack();
}

void TFileSink::StartWriteBack() {
    // Only a hint, in steps of a few megabytes: the sync at the end waits for
    // what is left and reports what failed.
    constexpr std::uint64_t Step = std::uint64_t{8} << 20;
    if (!WillSync || Done - WrittenBack < Step) return;
    ::sync_file_range(Fd, static_cast<off_t>(WrittenBack), static_cast<off_t>(Done - WrittenBack),
                      SYNC_FILE_RANGE_WRITE);
    WrittenBack = Done;
}

void TFileSink::Write(std::string_view bytes) {
    if (Buffer.size() + bytes.size() > BlockSize) Flush();
    if (bytes.size() >= BlockSize)
        WriteOut(bytes);
    else
        Buffer.append(bytes);
}

// Errors that say only that this way of copying does not serve these files.
bool CopyNotServed(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF ||
           error == ETXTBSY || error == EPERM;
}

std::uint64_t TFileSink::WriteFromFile(int fd, std::uint64_t offset, std::uint64_t length) {
    if (CopyWay == TCopyWay::Unknown) {
        struct stat st {};
        CopyWay = ::fstat(Fd, &st) != 0 ? TCopyWay::None
                  : S_ISREG(st.st_mode) ? TCopyWay::FileRange
                  : S_ISCHR(st.st_mode) ? TCopyWay::SendFile
                                        : TCopyWay::None;
    }
    if (CopyWay == TCopyWay::None || length == 0) return 0;
    Flush();
    Tried = true;
    if (const int fault = InjectedFault(TWriteStep::Write)) throw TFileError(Name, Reason(fault));
    std::uint64_t done = 0;
    while (done < length && CopyWay != TCopyWay::None) {
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, 1u << 30));
        off_t from = static_cast<off_t>(offset + done);
        const ssize_t n = CopyWay == TCopyWay::FileRange ? ::copy_file_range(fd, &from, Fd, nullptr, step, 0)
                                                         : ::sendfile(Fd, fd, &from, step);
        if (n > 0) {
            done += static_cast<std::uint64_t>(n);
            Done += static_cast<std::uint64_t>(n);
            StartWriteBack();
        } else if (n == 0) {
            break;  // the source ended early: the ordinary way tells why
        } else if (errno == EINTR) {
            continue;
        } else if (CopyNotServed(errno)) {
            CopyWay = CopyWay == TCopyWay::FileRange ? TCopyWay::SendFile : TCopyWay::None;
        } else {
            throw TFileError(Name, Reason(errno));
        }
    }
    return done;
}

void TFileSink::Flush() {
    if (Buffer.empty()) return;
    WriteOut(Buffer);
    Buffer.clear();
}

void TFileSave::TFd::Close() {
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
}

TFileSave::TFileSave(const std::string& fileName) : FileName(fileName), Target(ResolvedTarget(fileName)) {
    Dir = FolderOf(Target);
    Base = BaseOf(Target);

    Old.Fd = OpenRegularFile(Target, OldStat, false);
    if (Exists()) {
        if (::access(Target.c_str(), W_OK) != 0) {
            const int error = errno;
            if (error == EACCES || error == EPERM)
                throw TFileError(fileName,
                                 "you may not write to this file (it is read-only or belongs to someone "
                                 "else), so it was left unchanged; save the profile under another name");
            throw TFileError(fileName, Reason(error));
        }
        // A replace would give the name a new file and cut the other names off it.
        InPlace_ = OldStat.st_nlink > 1;
    }
    RemoveLeftoverTemporaries(Dir, Base);
    if (!InPlace_) PrepareTemporary();
    if (InPlace_) ReadAll(Old.Fd, OldStat, fileName, OldContent);
}

void TFileSave::PrepareTemporary() {
    const std::string pattern = InFolder(Dir, TemporaryPrefix(Base) + std::string(TemporaryLetters, 'X'));
    std::string name;
    Temp.Fd = CreateLocked(pattern, name);
    if (Temp.Fd < 0) {
        const int error = errno;
        if (Exists() && FolderRefusesNewFile(error)) {
            InPlace_ = true;
            return;
        }
        throw TFileError(FileName, "cannot create a temporary file in " + Dir + ": " + Reason(error));
    }
    TempName = name;
    if (!Exists()) {
        if (::fchmod(Temp.Fd, NewFileMode()) == 0) return;
    } else if (::fchown(Temp.Fd, OldStat.st_uid, OldStat.st_gid) != 0) {
        // Only the file itself still has its owner and group.
        InPlace_ = true;
    } else if (::fchmod(Temp.Fd, OldStat.st_mode & 07777) == 0) {
        // After the owner, since a change of owner clears the set-id bits; the
        // access list last, since a change of mode would change its mask.
        if (CopyExtendedAttributes(Old.Fd, Temp.Fd)) return;
        InPlace_ = true;
    }
    const int error = errno;
    Temp.Close();
    ::unlink(TempName.c_str());
    TempName.clear();
    if (!InPlace_) throw TFileError(FileName, Reason(error));
}

TFileSave::~TFileSave() {
    if (!TempName.empty()) ::unlink(TempName.c_str());
    // A recovery copy that is still named here may be all that is left of the old
    // content: it stays.
}

void TFileSave::ReadOld(const std::function<void(std::string_view)>& block) {
    if (InPlace_) {
        block(OldContent);
    } else if (Exists()) {
        if (::lseek(Old.Fd, 0, SEEK_SET) != 0) throw TFileError(FileName, Reason(errno));
        ReadBlocks(Old.Fd, FileName, block);
    }
}

void TFileSave::Write(const std::function<void(TByteSink&)>& produce) {
    if (InPlace_)
        WriteInPlace(produce);
    else
        WriteTemporary(produce);
}

void TFileSave::WriteTemporary(const std::function<void(TByteSink&)>& produce) {
    TFileSink out(Temp.Fd, FileName, true);
    produce(out);
    out.Flush();
    SyncFile(Temp.Fd, FileName);
    // The lock stays on a second descriptor up to the rename, so that no other
    // save takes the temporary for a leftover; the close is checked, since some
    // file systems report a failed write only then.
    TFd lock;
    lock.Fd = ::dup(Temp.Fd);
    const int fd = Temp.Fd;
    Temp.Fd = -1;
    if (::close(fd) != 0) throw TFileError(FileName, Reason(errno));
    if (::rename(TempName.c_str(), Target.c_str()) != 0) throw TFileError(FileName, Reason(errno));
    TempName.clear();
    SyncFolder(Dir);
}

void TFileSave::KeepRecoveryCopy() {
    // The copy is written under a name that marks it unfinished and takes its
    // recovery name only once it is on the disk whole: a copy cut off half-way
    // never poses as one to copy back.
    const auto create = [&](const std::string& dir, const std::string& unfinished, const std::string& finished) {
        std::string name;
        Recovery.Fd = CreateLocked(InFolder(dir, unfinished + std::string(TemporaryLetters, 'X')), name);
        if (Recovery.Fd < 0) return false;
        RecoveryName = InFolder(dir, finished + name.substr(name.size() - TemporaryLetters));
        RecoveryDraft = name;
        RecoveryFolder_ = dir;
        return true;
    };
    if (!create(Dir, TemporaryPrefix(Base), RecoveryPrefix(Base))) {
        const std::string beside = Reason(errno);
        const std::string folder = RecoveryFolder();
        std::vector<char> canonical(PATH_MAX + 1);
        bool made = false;
        if (!folder.empty() && MakePrivateFolder(folder) && ::realpath(Target.c_str(), canonical.data())) {
            const std::string prefix = PrivateRecoveryPrefix(canonical.data());
            // No next save of the file tidies up here: the copies cut off go now.
            ForEachUnlockedFile(
                folder, [&](std::string_view name) { return HasUniqueEnding(name, "." + prefix); },
                [](int dirFd, const char* name, int, const struct stat&) { ::unlinkat(dirFd, name, 0); });
            made = create(folder, "." + prefix, prefix);
        }
        if (!made)
            throw TFileError(FileName, "no copy of its old content could be kept beside it (" + beside + ")" +
                                           (folder.empty() ? "" : " nor in " + folder) +
                                           ", and a save without one could leave the file part new and part "
                                           "old if it were cut off; the file was left unchanged, save the "
                                           "profile under another name");
    }
    try {
        WriteAll(Recovery.Fd, OldContent.data(), OldContent.size(), RecoveryDraft);
        SyncFile(Recovery.Fd, RecoveryDraft);
        if (::renameat2(AT_FDCWD, RecoveryDraft.c_str(), AT_FDCWD, RecoveryName.c_str(), RENAME_NOREPLACE) != 0 &&
            (errno == EEXIST || ::link(RecoveryDraft.c_str(), RecoveryName.c_str()) != 0 ||
             ::unlink(RecoveryDraft.c_str()) != 0))
            throw TFileError(RecoveryName, Reason(errno));
        SyncFolder(RecoveryFolder_);
    } catch (const TFileError& e) {
        ::unlink(RecoveryDraft.c_str());
        RecoveryName.clear();
        Recovery.Close();
        throw TFileError(FileName, "no copy of its old content could be kept (" + e.Reason +
                                       "), so the file was left unchanged");
    }
}

void TFileSave::WriteInPlace(const std::function<void(TByteSink&)>& produce) {
    TFd file;
    file.Fd = ::open(Target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (file.Fd < 0) throw TFileError(FileName, Reason(errno));
    // Whatever stops the program from here on, the old content is on the disk whole.
    KeepRecoveryCopy();
    const auto dropRecoveryCopy = [&] {
        ::unlink(RecoveryName.c_str());
        RecoveryName.clear();
        Recovery.Close();
    };
    TFileSink out(file.Fd, FileName, true);
    try {
        produce(out);
        out.Flush();
        if (::ftruncate(file.Fd, static_cast<off_t>(out.Written())) != 0) throw TFileError(FileName, Reason(errno));
        SyncFile(file.Fd, FileName);
    } catch (...) {
        if (!out.Touched()) {
            dropRecoveryCopy();
            throw;
        }
        const std::exception_ptr failure = std::current_exception();
        // The new content got part of the way: the old one goes back where it was.
        try {
            if (::lseek(file.Fd, 0, SEEK_SET) != 0) throw TFileError(FileName, Reason(errno));
            WriteAll(file.Fd, OldContent.data(), OldContent.size(), FileName);
            if (::ftruncate(file.Fd, static_cast<off_t>(OldContent.size())) != 0)
                throw TFileError(FileName, Reason(errno));
            SyncFile(file.Fd, FileName);
        } catch (const TFileError& restore) {
            throw TFileError(FileName, ReasonOf(failure) + "; writing the old content back failed as well (" +
                                           restore.Reason + "), so the file is damaged; its old content is "
                                           "kept in " + RecoveryName);
        }
        dropRecoveryCopy();
        throw;
    }
    dropRecoveryCopy();
}

std::vector<std::string> RecoveryFilesOf(const std::string& fileName) {
    const std::string target = ResolvedTarget(fileName);
    struct TFound {
        std::string Name;
        struct timespec Time;
    };
    std::vector<TFound> found;
    const auto collect = [&](const std::string& dir, const std::string& prefix) {
        ForEachUnlockedFile(
            dir, [&](std::string_view name) { return HasUniqueEnding(name, prefix); },
            [&](int, const char* name, int, const struct stat& st) {
                found.push_back({InFolder(dir, name), st.st_mtim});
            });
    };
    collect(FolderOf(target), RecoveryPrefix(BaseOf(target)));
    std::vector<char> canonical(PATH_MAX + 1);
    const std::string folder = RecoveryFolder();
    if (!folder.empty() && ::realpath(target.c_str(), canonical.data()))
        collect(folder, PrivateRecoveryPrefix(canonical.data()));
    std::sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) {
        return a.Time.tv_sec != b.Time.tv_sec ? a.Time.tv_sec < b.Time.tv_sec : a.Time.tv_nsec < b.Time.tv_nsec;
    });
    std::vector<std::string> names;
    for (const TFound& f : found) names.push_back(f.Name);
    return names;
}

std::string RecoveryNotice(const std::string& fileName, const std::vector<std::string>& copies) {
    if (copies.empty()) return "";
    std::string list;
    for (const std::string& copy : copies) list += (list.empty() ? "\"" : ", \"") + copy + "\"";
    return "A save of \"" + fileName + "\" was cut off while it wrote the file in place, so the file may be "
           "part new and part old. Its content from before that save is kept in " + list +
           (copies.size() > 1 ? " (the newest last)" : "") +
           ": if the file is damaged, copy that back over it; once the file is right, delete the copy.";
}

}  // namespace pravix
