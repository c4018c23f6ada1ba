#include "document/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/Profile.h"

namespace pravix {

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Closes the descriptor on every path out of a function.
struct TFd {
    int Fd = -1;
    ~TFd() {
        if (Fd >= 0) ::close(Fd);
    }
};

void WriteAll(int fd, const std::string& bytes, const std::string& target) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw TFileError(target, Reason(errno));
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

}  // namespace

bool ReadWholeFile(const std::string& fileName, std::string& bytes, bool missingIsError) {
    bytes.clear();
    TFd file;
    file.Fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (file.Fd < 0) {
        if (errno == ENOENT && !missingIsError) return false;
        throw TFileError(fileName, Reason(errno));
    }
    struct stat st {};
    if (::fstat(file.Fd, &st) != 0) throw TFileError(fileName, Reason(errno));
    if (S_ISDIR(st.st_mode)) throw TFileError(fileName, Reason(EISDIR));
    if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char block[65536];
    for (;;) {
        ssize_t n = ::read(file.Fd, block, sizeof block);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw TFileError(fileName, Reason(errno));
        }
        if (n == 0) break;
        bytes.append(block, static_cast<std::size_t>(n));
    }
    return true;
}

void ReplaceFile(const std::string& fileName, const std::string& bytes) {
    const std::string target = ResolvedTarget(fileName);
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string tempName = (dir == "/" ? "" : dir) + "/." + base + ".save-XXXXXX";
    std::vector<char> name(tempName.begin(), tempName.end());
    name.push_back('\0');

    TFd temp;
    temp.Fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (temp.Fd < 0)
        throw TFileError(fileName, "cannot create a temporary file in " + dir + ": " + Reason(errno));
    tempName = name.data();
    try {
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) throw TFileError(fileName, "not a regular file");
            if (::fchmod(temp.Fd, st.st_mode & 07777) != 0) throw TFileError(fileName, Reason(errno));
            // Keeps the owner when an administrator saves someone's file; allowed to fail.
            if (::fchown(temp.Fd, st.st_uid, st.st_gid) != 0) {
            }
        } else if (::fchmod(temp.Fd, NewFileMode()) != 0) {
            throw TFileError(fileName, Reason(errno));
        }
        WriteAll(temp.Fd, bytes, fileName);
        if (::fsync(temp.Fd) != 0) throw TFileError(fileName, Reason(errno));
        const int fd = temp.Fd;
        temp.Fd = -1;
        if (::close(fd) != 0) throw TFileError(fileName, Reason(errno));
        if (::rename(tempName.c_str(), target.c_str()) != 0) throw TFileError(fileName, Reason(errno));
    } catch (...) {
        ::unlink(tempName.c_str());
        throw;
    }
    // The rename is durable only once the folder is on the disk as well.
    TFd folder;
    folder.Fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.Fd >= 0) ::fsync(folder.Fd);
}

}  // namespace pravix
