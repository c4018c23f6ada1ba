#include "document/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "document/Profile.h"

namespace pravix {

namespace {

std::string Reason(int error) { return std::strerror(error); }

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

bool IsTemporaryNameOf(std::string_view name, const std::string& base) {
    const std::string prefix = TemporaryPrefix(base);
    if (name.size() != prefix.size() + TemporaryLetters || name.substr(0, prefix.size()) != prefix) return false;
    for (char c : name.substr(prefix.size())) {
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

// What an interrupted save of the same target left beside it: only files of the
// program's own temporary name for that target, owned by this user, and never
// through a link.
void RemoveLeftoverTemporaries(const std::string& dir, const std::string& base) {
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;  // nothing to tidy where the folder cannot be listed
    const int dirFd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        if (!IsTemporaryNameOf(entry->d_name, base)) continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(folder);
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

void ReadFileBlocks(const std::string& fileName, const std::function<void(std::string_view)>& block) {
    struct stat st {};
    const int fd = OpenRegularFile(fileName, st, true);
    try {
        const auto size = static_cast<std::uint64_t>(st.st_size);
        if (size > MaxFileSize) throw TFileError(fileName, TooLargeReason(size));
        std::uint64_t read = 0;
        ReadBlocks(fd, fileName, [&](std::string_view b) {
            // A file that grows while it is read must not slip past the limit.
            read += b.size();
            if (read > MaxFileSize) throw TFileError(fileName, TooLargeReason(read));
            block(b);
        });
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void TFileSink::WriteOut(std::string_view bytes) {
    Tried = true;
    WriteAll(Fd, bytes.data(), bytes.size(), Name);
    Done += bytes.size();
}

void TFileSink::Write(std::string_view bytes) {
    if (Buffer.size() + bytes.size() > BlockSize) Flush();
    if (bytes.size() >= BlockSize)
        WriteOut(bytes);
    else
        Buffer.append(bytes);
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
    const std::size_t slash = Target.rfind('/');
    Dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : Target.substr(0, slash));
    Base = slash == std::string::npos ? Target : Target.substr(slash + 1);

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
    std::string pattern = (Dir == "/" ? "" : Dir) + "/" + TemporaryPrefix(Base) + std::string(TemporaryLetters, 'X');
    Temp.Fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (Temp.Fd < 0) {
        const int error = errno;
        if (Exists() && FolderRefusesNewFile(error)) {
            InPlace_ = true;
            return;
        }
        throw TFileError(FileName, "cannot create a temporary file in " + Dir + ": " + Reason(error));
    }
    TempName = pattern;
    if (!Exists()) {
        if (::fchmod(Temp.Fd, NewFileMode()) == 0) return;
    } else if (::fchown(Temp.Fd, OldStat.st_uid, OldStat.st_gid) != 0) {
        // Only the file itself still has its owner and group.
        InPlace_ = true;
    } else if (::fchmod(Temp.Fd, OldStat.st_mode & 07777) == 0) {
        return;  // after the owner: a change of owner clears the set-id bits
    }
    const int error = errno;
    Temp.Close();
    ::unlink(TempName.c_str());
    TempName.clear();
    if (!InPlace_) throw TFileError(FileName, Reason(error));
}

TFileSave::~TFileSave() {
    if (!TempName.empty()) ::unlink(TempName.c_str());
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
    TFileSink out(Temp.Fd, FileName);
    produce(out);
    out.Flush();
    if (::fsync(Temp.Fd) != 0) throw TFileError(FileName, Reason(errno));
    const int fd = Temp.Fd;
    Temp.Fd = -1;
    if (::close(fd) != 0) throw TFileError(FileName, Reason(errno));
    if (::rename(TempName.c_str(), Target.c_str()) != 0) throw TFileError(FileName, Reason(errno));
    TempName.clear();
    // The rename is durable only once the folder is on the disk as well.
    TFd folder;
    folder.Fd = ::open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.Fd >= 0) ::fsync(folder.Fd);
}

void TFileSave::WriteInPlace(const std::function<void(TByteSink&)>& produce) {
    TFd file;
    file.Fd = ::open(Target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (file.Fd < 0) throw TFileError(FileName, Reason(errno));
    TFileSink out(file.Fd, FileName);
    try {
        produce(out);
        out.Flush();
        if (::ftruncate(file.Fd, static_cast<off_t>(out.Written())) != 0) throw TFileError(FileName, Reason(errno));
        if (::fsync(file.Fd) != 0) throw TFileError(FileName, Reason(errno));
    } catch (...) {
        if (!out.Touched()) throw;
        const std::exception_ptr failure = std::current_exception();
        // The new content got part of the way: the old one goes back where it was.
        try {
            if (::lseek(file.Fd, 0, SEEK_SET) != 0) throw TFileError(FileName, Reason(errno));
            WriteAll(file.Fd, OldContent.data(), OldContent.size(), FileName);
            if (::ftruncate(file.Fd, static_cast<off_t>(OldContent.size())) != 0 || ::fsync(file.Fd) != 0)
                throw TFileError(FileName, Reason(errno));
        } catch (const TFileError& restore) {
            throw TFileError(FileName, ReasonOf(failure) + "; writing the old content back failed as well (" +
                                           restore.Reason + "), so the file is damaged");
        }
        throw;
    }
}

}  // namespace pravix
