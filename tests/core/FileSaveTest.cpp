// Saving keeps what protects a file, and reading refuses what is no program file.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "document/FileAccess.h"
#include "document/Profile.h"
#include "document/SpooledText.h"
#include "platform/Chunks.h"
#include "support/RecordingPrompts.h"
#include "support/Sanitizer.h"
#include "support/TempDir.h"

using namespace pravix;
using pravix::testing::MemoryChecker;
using pravix::testing::ReadBytes;
using pravix::testing::TRecordingPrompts;
using pravix::testing::TTempDir;
using pravix::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

// What a child process reported, or why it did not.
struct TChildRun {
    bool Finished = false;  // exited normally within its time
    std::string Text;       // what the work returned
};

// Runs `work` in a child process and returns its text. `user`, if given, is the
// user the child becomes first (only an administrator can do that). A child that
// blocks is stopped after ten seconds.
TChildRun InChild(const std::function<std::string()>& work, const passwd* user = nullptr) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(10);
        if (user && (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0))
            ::_exit(2);
        std::string text;
        try {
            text = work();
        } catch (const std::exception& e) {
            text = std::string("exception: ") + e.what();
        }
        if (::write(channel[1], text.data(), text.size()) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(channel[1]);
    TChildRun run;
    char block[4096];
    for (ssize_t n; (n = ::read(channel[0], block, sizeof block)) > 0;) run.Text.append(block, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.Finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The reason of the TFileError that `save` throws, or "" when it saves.
std::string SaveError(const std::function<void()>& save) {
    try {
        save();
    } catch (const TFileError& e) {
        return e.Reason;
    }
    return "";
}

ino_t InodeOf(const std::string& name) {
    struct stat st {};
    ::stat(name.c_str(), &st);
    return st.st_ino;
}

class FileSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            Profile.Sectors.InsertSectorAfter();
            Profile.Sectors.Current->TableLength = 201;
        }
        Section = Profile.SectionText();
    }
    // An ordinary user, who may not write what is read-only: "nobody" when the
    // tests run as an administrator (the folder then becomes nobody's), else this
    // user; nullptr when there is none.
    const passwd* OrdinaryUser() {
        if (::geteuid() != 0) return ::getpwuid(::geteuid());
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody || ::chown(Dir.Path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return nullptr;
        return nobody;
    }
    const passwd* AsUser(const passwd* user) const { return ::geteuid() == 0 ? user : nullptr; }
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(Dir.Path)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    TRecordingPrompts Prompts;
    TProfile Profile{Prompts};
    TTempDir Dir;
    std::string Section;
    // An old section longer than the new one: written in place, nothing of its end
    // may stay behind.
    const std::string Old = "mine\r\n'Start Pravix Section\r\n" + std::string(20000, 'o') +
                            "\r\n'Stop Pravix Section\r\nafter\r\n";
    std::string New() const { return "mine\r\n" + Section + "after\r\n"; }
};

}  // namespace

TEST_F(FileSaveTest, AFileTheUserMayNotWriteIsRefusedAndSaveAsStillWorks) {
    const passwd* user = OrdinaryUser();
    if (!user) GTEST_SKIP() << "no ordinary user to save as";
    const std::string locked = Dir.File("locked.BAS");
    const std::string other = Dir.File("other.BAS");
    const TChildRun run = InChild(
        [&] {
            WriteBytes(locked, "mine\r\n");
            ::chmod(locked.c_str(), 0444);
            const std::string refused = SaveError([&] { Profile.SaveToFile(locked); });
            return refused + "|" + SaveError([&] { Profile.SaveToFile(other); });
        },
        AsUser(user));
    ASSERT_TRUE(run.Finished) << run.Text;
    EXPECT_NE(run.Text.find("you may not write to this file"), std::string::npos) << run.Text;
    EXPECT_EQ(run.Text.substr(run.Text.find('|')), "|") << "Save as under another name works";
    EXPECT_EQ(ReadBytes(locked), "mine\r\n");
    EXPECT_EQ(fs::status(locked).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(ReadBytes(other), Profile.SectionText());
    EXPECT_EQ(Files(), (std::vector<std::string>{"locked.BAS", "other.BAS"}));
}

TEST_F(FileSaveTest, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    const passwd* user = OrdinaryUser();
    if (!user) GTEST_SKIP() << "no ordinary user to save as";
    const std::string name = Dir.File("kept.BAS");
    const std::string openEnded = Dir.File("open-ended.BAS");
    const std::string unfinished = "a\r\n'Start Pravix Section\r\nb\r\n";
    // The copy of the old content goes to the user's own folder meanwhile.
    TTempDir state;
    ASSERT_EQ(::chown(state.Path.c_str(), user->pw_uid, user->pw_gid), 0);
    const TChildRun run = InChild(
        [&] {
            ::setenv("XDG_STATE_HOME", state.Path.c_str(), 1);
            WriteBytes(name, Old);
            WriteBytes(openEnded, unfinished);
            ::chmod(Dir.Path.c_str(), 0555);
            const std::string saved = SaveError([&] { Profile.SaveToFile(name); });
            // Written in place, a file whose section has no end is refused before
            // its first byte changes.
            const std::string refused = SaveError([&] { Profile.SaveToFile(openEnded); });
            // Without a folder for the copy of the old content, nothing is written.
            ::unsetenv("XDG_STATE_HOME");
            ::setenv("HOME", "/nonexistent", 1);
            return saved + "|" + refused + "|" + SaveError([&] { Profile.SaveToFile(name); });
        },
        AsUser(user));
    ::chmod(Dir.Path.c_str(), 0755);
    ASSERT_TRUE(run.Finished) << run.Text;
    EXPECT_EQ(run.Text.substr(0, run.Text.find('|')), "");
    EXPECT_NE(run.Text.find("'Stop Pravix Section"), std::string::npos) << run.Text;
    EXPECT_NE(run.Text.find("no copy of its old content could be kept beside it (Permission denied) nor in "
                            "/nonexistent/.local/state/pravix/recovery"),
              std::string::npos)
        << run.Text;
    EXPECT_EQ(ReadBytes(name), New()) << "the shorter content leaves nothing of the old behind";
    EXPECT_EQ(ReadBytes(openEnded), unfinished);
    EXPECT_EQ(Files(), (std::vector<std::string>{"kept.BAS", "open-ended.BAS"}));
    EXPECT_TRUE(fs::is_empty(state.Path / "pravix" / "recovery")) << "the copy went once the save was whole";
}

TEST_F(FileSaveTest, AFileWhoseOwnerCannotBeKeptIsWrittenInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "only an administrator can give a file to someone else";
    const passwd* user = OrdinaryUser();
    if (!user) GTEST_SKIP() << "no ordinary user to save as";
    // The administrator's file, which the ordinary user may write.
    const std::string name = Dir.File("theirs.BAS");
    WriteBytes(name, Old);
    ::chmod(name.c_str(), 0666);
    const ino_t inode = InodeOf(name);
    const TChildRun run = InChild([&] { return SaveError([&] { Profile.SaveToFile(name); }); }, user);
    ASSERT_TRUE(run.Finished) << run.Text;
    EXPECT_EQ(run.Text, "");
    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(ReadBytes(name), New());
    EXPECT_EQ(Files(), std::vector<std::string>{"theirs.BAS"});
}

TEST_F(FileSaveTest, AHardLinkedFileIsWrittenInPlaceAndKeepsItsLinks) {
    const std::string name = Dir.File("a.BAS");
    const std::string link = Dir.File("b.BAS");
    WriteBytes(name, Old);
    fs::create_hard_link(name, link);
    Profile.SaveToFile(name);
    EXPECT_EQ(ReadBytes(name), New());
    EXPECT_EQ(ReadBytes(link), New());
    EXPECT_EQ(fs::hard_link_count(name), 2u);
    EXPECT_EQ(InodeOf(name), InodeOf(link));

    // A write that fails half-way puts the old content back.
    const std::string small = "mine\r\n";
    WriteBytes(name, small);
    const TChildRun run = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return SaveError([&] { Profile.SaveToFile(name); });
    });
    ASSERT_TRUE(run.Finished) << run.Text;
    EXPECT_EQ(run.Text, "File too large");
    EXPECT_EQ(ReadBytes(link), small);
    EXPECT_EQ(fs::hard_link_count(name), 2u);
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.BAS", "b.BAS"}));
}

TEST_F(FileSaveTest, TheNextSaveRemovesOnlyTheTemporariesOfAnInterruptedSaveOfTheTarget) {
    const std::string target = Dir.File("t.BAS");
    WriteBytes(target, "mine\r\n");
    const std::vector<std::string> kept = {
        ".t.BAS.save-AbC12",   ".t.BAS.save-AbC1234", ".t.BAS.save-AbC12_", ".u.BAS.save-AbC123",
        "t.BAS.save-AbC123",   ".t.BAS.sav-AbC123",   ".tt.BAS.save-AbC123"};
    for (const auto& name : kept) WriteBytes(Dir.File(name), "someone's");
    WriteBytes(Dir.File(".t.BAS.save-aB3xY9"), "left by an interrupted save");
    WriteBytes(Dir.File(".t.BAS.save-Q1w2E3"), "");
    // A link of the pattern is not followed, a folder not touched, and another
    // user's file not removed.
    WriteBytes(Dir.File("elsewhere"), "linked");
    fs::create_symlink(Dir.File("elsewhere"), Dir.File(".t.BAS.save-Lnk456"));
    fs::create_directory(Dir.File(".t.BAS.save-Dir789"));
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {"elsewhere", ".t.BAS.save-Lnk456", ".t.BAS.save-Dir789", "t.BAS"});
    if (::geteuid() == 0) {
        if (const passwd* nobody = ::getpwnam("nobody")) {
            WriteBytes(Dir.File(".t.BAS.save-Nob000"), "nobody's");
            ASSERT_EQ(::chown(Dir.File(".t.BAS.save-Nob000").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            expected.push_back(".t.BAS.save-Nob000");
        }
    }
    std::sort(expected.begin(), expected.end());
    Profile.SaveToFile(target);
    EXPECT_EQ(Files(), expected);
    EXPECT_EQ(ReadBytes(Dir.File("elsewhere")), "linked");
    EXPECT_EQ(ReadBytes(target), "mine\r\n" + Section);
}

TEST_F(FileSaveTest, SavingIntoAFileWithLfLineEndsKeepsItsTextAndWritesCrLf) {
    const std::string name = Dir.File("unix.BAS");
    const std::string before = "' my setup\nx = 1\n";
    const std::string after = "' tail\nend\n";
    WriteBytes(name, before + "'Start Pravix Section\ntablestart=5\n'Start Pravix Sector1\n'->ProfileClass=SinCurve\n"
                              "'Stop Pravix Sector1\ntablestart=tablestart+100\n'Stop Pravix Section\n" + after);
    Profile.SaveToFile(name);
    EXPECT_EQ(ReadBytes(name), before + Section + after);

    // The stop line may end the file without its line end as well.
    WriteBytes(name, before + "'Start Pravix Section\nold\n'Stop Pravix Section");
    Profile.SaveToFile(name);
    EXPECT_EQ(ReadBytes(name), before + Section);
}

TEST_F(FileSaveTest, WhatIsNoProgramFileIsRefusedAtOnce) {
    const std::string fifo = Dir.File("pipe.BAS");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = Dir.File("big.BAS");
    {
        std::ofstream{big};
    }
    fs::resize_file(big, MaxFileSize + 1);  // sparse: takes no room on the disk
    // In a child, so that a read that waits or never ends fails the test.
    const TChildRun run = InChild([&] {
        std::string text;
        for (const std::string& name : {Dir.Path.string(), std::string("/dev/null"), fifo, big}) {
            text += SaveError([&] { Profile.Open(name); }) + "\n";
            if (name != big) text += SaveError([&] { Profile.SaveToFile(name); }) + "\n";
        }
        return text + std::to_string(Profile.Sectors.SectorCount);
    });
    ASSERT_TRUE(run.Finished) << "waited on or read without end: " << run.Text;
    EXPECT_EQ(run.Text,
              "it is a folder, not a file\nit is a folder, not a file\n"
              "it is a device, not a file\nit is a device, not a file\n"
              "it is a FIFO (named pipe), not a file\nit is a FIFO (named pipe), not a file\n"
              "the file is 1073741825 bytes (1.0 GB); files larger than 1 GB are not read\n3");
}

// The section of a profile far larger than one sector streams into the file, so
// memory beyond what the program holds already is bounded by one sector's text.
TEST_F(FileSaveTest, SavingAndStreamingTheSectionHoldOneSectorAtATime) {
    if (MemoryChecker) GTEST_SKIP() << "the memory checker needs more memory than the limit";
    TRecordingPrompts prompts;
    TProfile large(prompts);
    for (int i = 0; i < 24; ++i) {
        large.Sectors.InsertSectorAfter();
        large.Sectors.Current->TableLength = 40000;
    }
    const std::string name = Dir.File("large.BAS");
    WriteBytes(name, "mine\r\n");
    const TChildRun run = InChild([&] {
        // The limit is on address space, where every thread of a pool would
        // reserve a stack of several megabytes: a forked child starts none and
        // writes on its one thread, whether or not the parent's pool had started.
        std::ifstream statm("/proc/self/statm");
        std::uint64_t pages = 0;
        statm >> pages;
        // About 8 MB of section text; one sector's work is a small part of it.
        const rlim_t room = pages * ::sysconf(_SC_PAGESIZE) + (10u << 20);
        const rlimit limit{room, RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        return SaveError([&] { large.SaveToFile(name); });
    });
    ASSERT_TRUE(run.Finished) << run.Text;
    EXPECT_EQ(run.Text, "");
    const std::string saved = ReadBytes(name);
    EXPECT_GT(saved.size(), 8u << 20);
    EXPECT_EQ(saved, "mine\r\n" + large.SectionText());
}

// The digest a save returns is the section's, whatever number of threads made it
// and wherever its sectors' texts waited; the same section made from other
// values (read back from the file) has the same digest, another section another.
TEST_F(FileSaveTest, SaveReturnsTheDigestOfTheSectionItWrote) {
    const std::string name = Dir.File("d.BAS");
    Profile.Sectors.Current->TableLength = 200001;  // waits in a temporary file
    std::set<std::uint64_t> digests;
    for (const unsigned jobs : {1u, 8u}) {
        const unsigned old = SetJobs(jobs);
        const std::uint64_t written = Profile.SaveToFile(name);
        EXPECT_EQ(written, Profile.SectionDigest());
        digests.insert(written);
        SetJobs(old);
    }
    EXPECT_EQ(digests.size(), 1u);
    TProfile read(Prompts);
    ASSERT_EQ(read.Open(name), TOpenResult::Loaded);
    ASSERT_TRUE(read.SectionText() == Profile.SectionText());
    EXPECT_EQ(read.SectionDigest(), *digests.begin());
    Profile.Sectors.Current->MoveDistance = 7;
    EXPECT_NE(Profile.SectionDigest(), *digests.begin());
}

// Sector texts that waited in temporary files reach every kind of output whole:
// a new file, a file opened to append, a file written in place, a pipe (which
// the system may not copy into) and /dev/null.
TEST_F(FileSaveTest, TextsThatWaitedInTemporaryFilesReachEveryKindOfOutputWhole) {
    Profile.Sectors.MoveTo(2);
    Profile.Sectors.Current->TableLength = 200001;
    const std::string section = Profile.SectionText();
    ASSERT_GT(section.size(), 4 * TSpooledText::DefaultMemoryBound);
    const auto writeTo = [&](int fd) {
        TFileSink sink(fd, "output");
        sink.Write("head\r\n");
        TListing work;
        Profile.WriteSection(sink, work);
        sink.Flush();
        return sink.Written();
    };
    const std::string appended = Dir.File("appended.BAS");
    WriteBytes(appended, "mine\r\n");
    for (const int flags : {O_WRONLY | O_CREAT | O_TRUNC, O_WRONLY | O_APPEND}) {
        const std::string name = flags & O_APPEND ? appended : Dir.File("new.BAS");
        const int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(writeTo(fd), 6 + section.size());
        ::close(fd);
        EXPECT_TRUE(ReadBytes(name) == (flags & O_APPEND ? "mine\r\n" : "") + std::string("head\r\n") + section);
    }
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    std::string piped;
    std::thread reader([&] {
        char block[65536];
        for (ssize_t n; (n = ::read(pipeEnds[0], block, sizeof block)) > 0;) piped.append(block, n);
    });
    writeTo(pipeEnds[1]);
    ::close(pipeEnds[1]);
    reader.join();
    ::close(pipeEnds[0]);
    EXPECT_TRUE(piped == "head\r\n" + section);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    EXPECT_EQ(writeTo(null), 6 + section.size());
    ::close(null);

    const std::string linked = Dir.File("linked.BAS");
    WriteBytes(linked, Old);
    fs::create_hard_link(linked, Dir.File("link.BAS"));
    Profile.SaveToFile(linked);
    EXPECT_TRUE(ReadBytes(Dir.File("link.BAS")) == "mine\r\n" + section + "after\r\n");
}

// The digest mixes whole words, so the cut of the writes and the bytes of a
// last, partial word are where it could go wrong.
TEST(DigestSinkTest, DependsOnTheBytesAloneWhateverTheWritesAndTellsNearTextsApart) {
    auto digestOf = [](std::string_view text, std::size_t piece) {
        TDigestSink d;
        for (std::size_t at = 0; at < text.size(); at += piece) d.Write(text.substr(at, piece));
        return d.Value();
    };
    std::string text;
    for (int i = 0; i < 1003; ++i) text += static_cast<char>("TABLE(,.0123456789)\r\n"[(i * 7 + i / 13) % 21]);
    const std::uint64_t whole = digestOf(text, text.size());
    for (std::size_t piece : {1, 3, 7, 8, 9, 64, 1002})
        EXPECT_EQ(digestOf(text, piece), whole) << "writes of " << piece;

    std::vector<std::string> near = {"", text.substr(0, 1002), text + '\0', text + std::string(5, '\0')};
    for (std::size_t at : {0, 7, 8, 500, 1000, 1002}) {
        near.push_back(text);
        near.back()[at] ^= 1;
    }
    std::set<std::uint64_t> seen = {whole};
    for (const std::string& t : near) EXPECT_TRUE(seen.insert(digestOf(t, 5)).second) << t.size();
}

namespace {

// The names of the folder's files that start as `prefix` does.
std::vector<std::string> FilesStarting(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    return out;
}

// A child that saves `content` into `target` in 64 KB writes and is killed with
// SIGKILL: after `delay` microseconds once the save is prepared, or, with a
// negative delay, once half of the content is written.
void KilledSave(const std::string& target, const std::string& content, int delay) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::alarm(10);
        try {
            TFileSave save(target);
            if (delay >= 0 && ::write(ready[1], "r", 1) != 1) ::_exit(3);
            save.Write([&](TByteSink& out) {
                for (std::size_t at = 0; at < content.size(); at += 65536) {
                    out.Write(std::string_view(content).substr(at, 65536));
                    if (delay < 0 && at >= content.size() / 2) {
                        static_cast<TFileSink&>(out).Flush();
                        if (::write(ready[1], "h", 1) != 1) ::_exit(3);
                        ::pause();
                    }
                }
            });
        } catch (...) {
            ::_exit(4);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    const bool started = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    if (started && delay > 0) ::usleep(static_cast<useconds_t>(delay));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(started || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "the child saves";
}

}  // namespace

// Written in place, a save that is killed half-way leaves the old content whole in
// a recovery copy beside the file, and the next open finds it; one that ends
// leaves none.
TEST_F(FileSaveTest, ASaveInPlaceKilledHalfWayLeavesTheOldContentForTheNextOpen) {
    const std::string name = Dir.File("a.BAS");
    const std::string old(600000, 'o');
    WriteBytes(name, old);
    fs::create_hard_link(name, Dir.File("b.BAS"));
    const std::string fresh(400000, 'n');
    KilledSave(name, fresh, -1);
    const std::string mixed = ReadBytes(name);
    ASSERT_EQ(mixed.size(), old.size());
    ASSERT_NE(mixed.find("no"), std::string::npos) << "the kill came half-way";
    const std::vector<std::string> copies = RecoveryFilesOf(name);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), old);
    EXPECT_EQ(fs::path(copies[0]).parent_path(), Dir.Path);
    EXPECT_EQ(fs::path(copies[0]).filename().string().rfind(".a.BAS.recover-", 0), 0u) << copies[0];
    EXPECT_EQ(fs::status(copies[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    Profile.Open(name);
    EXPECT_EQ(Profile.RecoveryFiles, copies);
    const std::string notice = RecoveryNotice(name, Profile.RecoveryFiles);
    EXPECT_NE(notice.find(copies[0]), std::string::npos) << notice;
    EXPECT_NE(notice.find("part new and part old"), std::string::npos) << notice;

    // A whole save neither removes the copy nor leaves one of its own.
    Profile.SaveToFile(name);
    EXPECT_EQ(RecoveryFilesOf(name), copies);
    fs::remove(copies[0]);
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.BAS", "b.BAS"}));
    Profile.Open(name);
    EXPECT_TRUE(Profile.RecoveryFiles.empty());
}

// Killed at any moment, a save in place leaves the file old or new whole, or a
// recovery copy that holds the old content whole.
TEST_F(FileSaveTest, ASaveInPlaceKilledAtAnyMomentLosesNothing) {
    const std::string name = Dir.File("a.BAS");
    const std::string old(3000000, 'o');
    const std::string fresh(2000000, 'n');
    int whole = 0, recovered = 0;
    for (int i = 0; i < 60; ++i) {
        WriteBytes(name, old);
        if (i == 0) fs::create_hard_link(name, Dir.File("b.BAS"));
        KilledSave(name, fresh, (i * 97) % 3000);
        const std::vector<std::string> copies = RecoveryFilesOf(name);
        ASSERT_LE(copies.size(), 1u);
        const std::string now = ReadBytes(name);
        if (copies.empty()) {
            ASSERT_TRUE(now == old || now == fresh) << "kill " << i << " left a mixed file";
            ++whole;
        } else {
            ASSERT_EQ(ReadBytes(copies[0]), old) << "kill " << i;
            fs::remove(copies[0]);
            ++recovered;
        }
    }
    RecordProperty("whole", whole);
    RecordProperty("recovered", recovered);
    EXPECT_EQ(fs::hard_link_count(name), 2u);
}

// A save in a folder that allows no new file keeps its recovery copy in the
// user's own recovery folder, where the next open looks as well.
TEST_F(FileSaveTest, ARecoveryCopyOfAFileInAReadOnlyFolderGoesToTheUsersFolder) {
    TTempDir state;
    const std::string name = Dir.File("a.BAS");
    WriteBytes(name, Old);
    struct TStateHome {
        explicit TStateHome(const fs::path& path) { ::setenv("XDG_STATE_HOME", path.c_str(), 1); }
        ~TStateHome() { ::unsetenv("XDG_STATE_HOME"); }
    } home(state.Path);
    ::chmod(Dir.Path.c_str(), 0555);
    const bool administrator = ::geteuid() == 0;
    // An administrator writes into any folder: a hard link takes the in-place way.
    if (administrator) {
        ::chmod(Dir.Path.c_str(), 0755);
        fs::create_hard_link(name, Dir.File("b.BAS"));
        ::chmod(Dir.Path.c_str(), 0555);
    }
    KilledSave(name, std::string(600000, 'n'), -1);
    ::chmod(Dir.Path.c_str(), 0755);
    const std::vector<std::string> copies = RecoveryFilesOf(name);
    if (administrator) {
        ASSERT_EQ(copies.size(), 1u) << "an administrator's copy stays beside the file";
        fs::remove(copies[0]);
        // Where the folder refuses it, the user's folder takes it.
        const passwd* user = OrdinaryUser();
        if (!user) GTEST_SKIP() << "no ordinary user";
        ASSERT_EQ(::chown(state.Path.c_str(), user->pw_uid, user->pw_gid), 0);
        WriteBytes(name, Old);
        ASSERT_EQ(::chown(name.c_str(), user->pw_uid, user->pw_gid), 0);
        ::chmod(Dir.Path.c_str(), 0555);
        const TChildRun run = InChild(
            [&] {
                KilledSave(name, std::string(600000, 'n'), -1);
                const std::vector<std::string> found = RecoveryFilesOf(name);
                return found.size() == 1 ? found[0] : "found " + std::to_string(found.size());
            },
            user);
        ::chmod(Dir.Path.c_str(), 0755);
        ASSERT_TRUE(run.Finished) << run.Text;
        EXPECT_EQ(fs::path(run.Text).parent_path(), state.Path / "pravix" / "recovery") << run.Text;
        EXPECT_EQ(ReadBytes(run.Text), Old);
    } else {
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(fs::path(copies[0]).parent_path(), state.Path / "pravix" / "recovery");
        EXPECT_EQ(ReadBytes(copies[0]), Old);
    }
}

// Two saves of one target at once: neither takes the other's temporary for a
// leftover, and both end with their own content whole.
TEST_F(FileSaveTest, TwoSavesOfOneTargetAtOnceBothSucceed) {
    const std::string name = Dir.File("t.BAS");
    WriteBytes(name, "old");
    TFileSave first(name);
    TFileSave second(name);
    second.Write([](TByteSink& out) { out.Write("second"); });
    EXPECT_EQ(ReadBytes(name), "second");
    first.Write([](TByteSink& out) { out.Write("first"); });
    EXPECT_EQ(ReadBytes(name), "first");
    EXPECT_EQ(Files(), std::vector<std::string>{"t.BAS"});
}

// Saves killed one after the other leave at most the last one's temporary, which
// the next save removes.
TEST_F(FileSaveTest, KilledSavesLeaveAtMostOneTemporary) {
    const std::string name = Dir.File("t.BAS");
    WriteBytes(name, "old");
    const std::string fresh(200000, 'n');
    for (int i = 0; i < 100; ++i) {
        KilledSave(name, fresh, (i * 53) % 800);
        ASSERT_LE(FilesStarting(Dir.Path, ".t.BAS.save-").size(), 1u) << "after kill " << i;
        const std::string now = ReadBytes(name);
        ASSERT_TRUE(now == "old" || now == fresh) << "kill " << i;
    }
    Profile.SaveToFile(name);
    EXPECT_EQ(Files(), std::vector<std::string>{"t.BAS"});
}

// A full disk at any step: the old file stays and no temporary or copy is left.
TEST_F(FileSaveTest, AFullDiskAtAnyStepLeavesTheOldFile) {
    static TWriteStep failing;
    const std::string name = Dir.File("a.BAS");
    for (const bool inPlace : {false, true}) {
        WriteBytes(name, Old);
        if (inPlace) fs::create_hard_link(name, Dir.File("b.BAS"));
        for (const TWriteStep step : {TWriteStep::Write, TWriteStep::Sync}) {
            failing = step;
            // In place, the copy of the old content is written first: the fault
            // comes at the file's own step.
            static int seen;
            seen = 0;
            static int skip;
            skip = inPlace ? 1 : 0;
            WriteFaultForTesting = [](TWriteStep s) { return s == failing && seen++ == skip ? ENOSPC : 0; };
            const std::string error = SaveError([&] { Profile.SaveToFile(name); });
            WriteFaultForTesting = nullptr;
            EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
            EXPECT_EQ(ReadBytes(name), Old) << error;
            EXPECT_EQ(Files(), inPlace ? (std::vector<std::string>{"a.BAS", "b.BAS"})
                                       : std::vector<std::string>{"a.BAS"});
        }
    }
    // No room even for the copy of the old content: the file is not touched.
    WriteFaultForTesting = [](TWriteStep) { return ENOSPC; };
    const std::string error = SaveError([&] { Profile.SaveToFile(name); });
    WriteFaultForTesting = nullptr;
    EXPECT_NE(error.find("no copy of its old content could be kept (No space left on device)"), std::string::npos)
        << error;
    EXPECT_EQ(ReadBytes(name), Old);
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.BAS", "b.BAS"}));
}

// A full disk at any write of a section whose sector text waited in a temporary
// file, the system's copy of it included, leaves the old file as it was.
TEST_F(FileSaveTest, AFullDiskWhileATextIsCopiedLeavesTheOldFile) {
    Profile.Sectors.MoveTo(2);
    Profile.Sectors.Current->TableLength = 200001;
    const std::string name = Dir.File("a.BAS");
    static int steps, failAt;
    WriteFaultForTesting = [](TWriteStep s) { return s == TWriteStep::Write && steps++ == failAt ? ENOSPC : 0; };
    for (const bool inPlace : {false, true}) {
        WriteBytes(name, Old);
        if (inPlace) fs::create_hard_link(name, Dir.File("b.BAS"));
        steps = 0;
        failAt = -1;
        Profile.SaveToFile(name);
        const int count = steps;
        EXPECT_GE(count, 2);
        // In place, the first write is the copy of the old content.
        for (failAt = inPlace ? 1 : 0; failAt < count; ++failAt) {
            WriteBytes(name, Old);
            steps = 0;
            const std::string error = SaveError([&] { Profile.SaveToFile(name); });
            EXPECT_NE(error.find("No space left on device"), std::string::npos) << failAt << ": " << error;
            EXPECT_EQ(ReadBytes(name), Old) << failAt;
            EXPECT_EQ(Files(), inPlace ? (std::vector<std::string>{"a.BAS", "b.BAS"})
                                       : std::vector<std::string>{"a.BAS"});
        }
    }
    WriteFaultForTesting = nullptr;
}

// A save keeps the target's extended attributes, its access list among them.
TEST_F(FileSaveTest, ASaveKeepsTheExtendedAttributes) {
    const std::string name = Dir.File("a.BAS");
    WriteBytes(name, "mine\r\n");
    const std::string value = "kept";
    if (::setxattr(name.c_str(), "user.pravix-test", value.data(), value.size(), 0) != 0)
        GTEST_SKIP() << "the temporary folder keeps no extended attributes";
    // An access list that grants one more user read access: version 2, then tag,
    // permissions and id of each entry, little-endian.
    std::string acl;
    const auto add32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) acl += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    const auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        add32(tag | std::uint32_t{perm} << 16);
        add32(id);
    };
    add32(2);
    entry(0x01, 6, 0xFFFFFFFF);  // owner
    entry(0x02, 4, 4242);        // user 4242
    entry(0x04, 4, 0xFFFFFFFF);  // group
    entry(0x10, 4, 0xFFFFFFFF);  // mask
    entry(0x20, 0, 0xFFFFFFFF);  // others
    const bool withAcl = ::setxattr(name.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    const auto attribute = [&](const char* key) {
        std::string bytes(256, '\0');
        const ssize_t n = ::getxattr(name.c_str(), key, bytes.data(), bytes.size());
        return n < 0 ? std::string("none") : bytes.substr(0, static_cast<std::size_t>(n));
    };
    const ino_t before = InodeOf(name);
    Profile.SaveToFile(name);
    EXPECT_NE(InodeOf(name), before) << "the atomic way was taken";
    EXPECT_EQ(ReadBytes(name), "mine\r\n" + Section);
    EXPECT_EQ(attribute("user.pravix-test"), value);
    if (withAcl) {
        EXPECT_EQ(attribute("system.posix_acl_access"), acl);
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"a.BAS"});
}

// Text the section cannot be merged into is refused on either way of writing,
// before anything changes.
TEST_F(FileSaveTest, UtfSixteenTextAndFilesWithNulBytesAreRefused) {
    struct TCase {
        std::string Bytes;
        const char* Reason;
    };
    const std::string section = "'Start Pravix Section\r\n'Stop Pravix Section\r\n";
    const std::vector<TCase> cases = {
        {std::string("\xFF\xFEx\0 \0", 6), "UTF-16 text"},
        {std::string("\xFE\xFF\0x\0 ", 6), "UTF-16 text"},
        {section + std::string(70000, 'a') + std::string("\0", 1) + "b", "NUL bytes"},
        {std::string("x\0y\r\n", 5), "NUL bytes"},
    };
    const std::string name = Dir.File("a.BAS");
    for (const bool inPlace : {false, true}) {
        for (const TCase& c : cases) {
            WriteBytes(name, c.Bytes);
            if (inPlace && !fs::exists(Dir.File("b.BAS"))) fs::create_hard_link(name, Dir.File("b.BAS"));
            const std::string error = SaveError([&] { Profile.SaveToFile(name); });
            EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
            EXPECT_EQ(ReadBytes(name), c.Bytes);
        }
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.BAS", "b.BAS"}));
    // A UTF-8 byte order mark starts ordinary text.
    WriteBytes(name, "\xEF\xBB\xBFmine\r\n");
    Profile.SaveToFile(name);
    EXPECT_EQ(ReadBytes(name), "\xEF\xBB\xBFmine\r\n" + Section);
}
