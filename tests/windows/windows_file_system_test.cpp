// The Windows file system on real files: the bounded read, and the replace
// that leaves the old file or the new one and nothing else.
#include "platform/windows/windows_file_system.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "harness.h"

namespace tavik::testing {
namespace {

const std::string old_contents = "the old file\r\n 3 \r\n";
const std::string new_contents = std::string(125, 'N') + "\r\n 57 \r\n";

std::wstring wide(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end())).wstring();
}

DWORD attributes(const std::string& name) {
    return GetFileAttributesW(wide(name).c_str());
}

TEST(WindowsRead, ReadsWithinTheLimitAndTellsWhetherTheEndWasReached) {
    struct Case {
        size_t size;
        bool at_end;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{99, true}, Case{100, false},
                         Case{101, false}, Case{70000, false}}) {
        ScopedTempDir dir;
        std::string bytes;
        for (size_t i = 0; i < c.size; ++i) bytes += char('a' + i % 26);
        write_file("f", bytes);
        const ReadOutcome read = WindowsFileSystem().read_file("f", 100);
        EXPECT_EQ(read.bytes, bytes.substr(0, 100)) << c.size;
        EXPECT_EQ(read.at_end, c.at_end) << c.size;
        EXPECT_EQ(read.open_error + read.read_error + read.close_error, 0) << c.size;
    }
}

TEST(WindowsRead, OnlyARegularFileIsOpened) {
    ScopedTempDir dir;
    std::filesystem::create_directory("folder");
    struct Case {
        const char* name;
        int error;
    };
    // NUL is the null device in every directory: a device is never read.
    for (const Case c : {Case{"missing", ENOENT}, Case{"no-folder/f", ENOENT},
                         Case{"folder", EISDIR}, Case{"NUL", ENXIO}, Case{"\xff\xfe", EINVAL}}) {
        const ReadOutcome read = WindowsFileSystem().read_file(c.name, 100);
        EXPECT_EQ(read.open_error, c.error) << c.name;
        EXPECT_EQ(read.bytes, "") << c.name;
        EXPECT_FALSE(read.at_end) << c.name;
    }
}

TEST(WindowsReplace, MakesOrReplacesTheFileAndLeavesNothingElse) {
    ScopedTempDir dir;
    WindowsFileSystem files;
    ReplaceOutcome made = files.replace_file("tavik9.sav", old_contents);
    EXPECT_EQ(made.error, 0) << made.step;
    EXPECT_EQ(read_file("tavik9.sav"), old_contents);
    const ReplaceOutcome replaced = files.replace_file("tavik9.sav", new_contents);
    EXPECT_EQ(replaced.error, 0) << replaced.step;
    EXPECT_EQ(read_file("tavik9.sav"), new_contents);
    EXPECT_EQ(directory_entries(), std::vector<std::string>{"tavik9.sav"});
    // In another directory, named with either separator.
    std::filesystem::create_directory("saves");
    for (const char* name : {"saves/tavik9.sav", "saves\\tavik9.sav"}) {
        made = files.replace_file(name, new_contents);
        EXPECT_EQ(made.error, 0) << name << " " << made.step;
        EXPECT_EQ(read_file("saves/tavik9.sav"), new_contents) << name;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("saves"), {}), 1);
}

TEST(WindowsReplace, NamesAreUtf8) {
    ScopedTempDir dir;
    WindowsFileSystem files;
    const std::string name = "s\xc3\xa4ve \xe2\x86\x92 \xf0\x9f\x93\x84.sav";  // säve → 📄.sav
    const ReplaceOutcome made = files.replace_file(name, old_contents);
    ASSERT_EQ(made.error, 0) << made.step;
    EXPECT_NE(attributes(name), INVALID_FILE_ATTRIBUTES) << "the file has its UTF-16 name";
    const ReadOutcome read = files.read_file(name, 100);
    EXPECT_EQ(read.open_error, 0);
    EXPECT_EQ(read.bytes, old_contents);
    EXPECT_EQ(files.replace_file("bad\xff.sav", old_contents).error, EINVAL);
}

// The new file keeps the old one's attributes; a read-only save was
// protected by the player, and is neither replaced nor removed.
TEST(WindowsReplace, TheNewFileKeepsTheOldOnesAttributesAndAReadOnlyOneStays) {
    ScopedTempDir dir;
    write_file("tavik9.sav", old_contents);
    ASSERT_TRUE(SetFileAttributesW(L"tavik9.sav", FILE_ATTRIBUTE_HIDDEN));
    WindowsFileSystem files;
    for (int round = 0; round < 2; ++round) {
        const ReplaceOutcome replaced = files.replace_file("tavik9.sav", new_contents);
        EXPECT_EQ(replaced.error, 0) << round << " " << replaced.step;
        EXPECT_EQ(read_file("tavik9.sav"), new_contents) << round;
        EXPECT_NE(attributes("tavik9.sav") & FILE_ATTRIBUTE_HIDDEN, 0u) << round;
    }
    ASSERT_TRUE(SetFileAttributesW(L"tavik9.sav", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    const ReplaceOutcome refused = files.replace_file("tavik9.sav", old_contents);
    EXPECT_EQ(refused.error, read_only_file);
    EXPECT_EQ(files.describe(refused.error), "the file is read-only, and was left as it is");
    EXPECT_EQ(files.remove_file("tavik9.sav"), read_only_file);
    EXPECT_EQ(read_file("tavik9.sav"), new_contents);
    EXPECT_NE(attributes("tavik9.sav") & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(directory_entries(), std::vector<std::string>{"tavik9.sav"});
    ASSERT_TRUE(SetFileAttributesW(L"tavik9.sav", FILE_ATTRIBUTE_NORMAL));
}

TEST(WindowsReplace, AFailedReplaceLeavesTheOldFileAndNoTemporary) {
    {
        // A directory in the file's place is left alone.
        ScopedTempDir dir;
        std::filesystem::create_directory("tavik9.sav");
        write_file("tavik9.sav/keep", old_contents);
        const ReplaceOutcome failed = WindowsFileSystem().replace_file("tavik9.sav", new_contents);
        EXPECT_EQ(failed.error, EISDIR);
        EXPECT_STREQ(failed.step, "rename");
        EXPECT_EQ(read_file("tavik9.sav/keep"), old_contents);
        EXPECT_EQ(directory_entries(), std::vector<std::string>{"tavik9.sav"});
    }
    {
        // No directory to make the file in.
        ScopedTempDir dir;
        const ReplaceOutcome failed =
            WindowsFileSystem().replace_file("missing/tavik9.sav", new_contents);
        EXPECT_EQ(failed.error, ENOENT);
        EXPECT_STREQ(failed.step, "create");
        EXPECT_TRUE(directory_entries().empty());
    }
    {
        // Another program holds the old file open and lets nobody else in.
        ScopedTempDir dir;
        write_file("tavik9.sav", old_contents);
        const HANDLE held = CreateFileW(L"tavik9.sav", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const ReplaceOutcome failed = WindowsFileSystem().replace_file("tavik9.sav", new_contents);
        CloseHandle(held);
        EXPECT_NE(failed.error, 0);
        EXPECT_STREQ(failed.step, "rename");
        EXPECT_EQ(read_file("tavik9.sav"), old_contents);
        EXPECT_EQ(directory_entries(), std::vector<std::string>{"tavik9.sav"});
    }
}

// A killed save leaves its temporary file; the next save removes it once
// its process is gone, and nothing that is not exactly such a file.
TEST(WindowsReplace, TheNextSaveRemovesTheTemporariesOfSavesThatDied) {
    ScopedTempDir dir;
    const std::string running = "tavik9.sav.tmp-" + std::to_string(GetCurrentProcessId()) + "-0";
    // Process ids are multiples of 4: no process has this one.
    const std::string dead = "tavik9.sav.tmp-4294967290-3";
    const std::vector<std::string> kept = {running,
                                           "other.sav.tmp-4294967290-3",
                                           "tavik9.sav.tmp-4294967290-100",
                                           "tavik9.sav.tmp-04294967290-3",
                                           "tavik9.sav.tmp-x-3",
                                           "tavik9.sav.tmp-4294967290"};
    write_file(dead, "half a bo");
    for (const std::string& name : kept) write_file(name, "not ours");
    const ReplaceOutcome replaced = WindowsFileSystem().replace_file("tavik9.sav", new_contents);
    EXPECT_EQ(replaced.error, 0) << replaced.step;
    std::vector<std::string> expected = kept;
    expected.push_back("tavik9.sav");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(directory_entries(), expected);
}

TEST(WindowsErrors, WindowsCodesBecomeTheGamesErrnosAndWindowsWords) {
    struct Case {
        DWORD code;
        int error;
        const char* words;
    };
    const WindowsFileSystem files;
    for (const Case c : {
             Case{ERROR_FILE_NOT_FOUND, ENOENT, "the system cannot find the file specified"},
             Case{ERROR_PATH_NOT_FOUND, ENOENT, "the system cannot find the file specified"},
             Case{ERROR_ACCESS_DENIED, EACCES, "access is denied"},
             Case{ERROR_DISK_FULL, ENOSPC, "there is not enough space on the disk"},
             Case{ERROR_HANDLE_DISK_FULL, ENOSPC, "there is not enough space on the disk"},
             Case{ERROR_SHARING_VIOLATION, EBUSY,
                  "the process cannot access the file because it is being used by another "
                  "process"},
             Case{ERROR_WRITE_PROTECT, EROFS, "the media is write protected"},
             Case{ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG,
                  "the filename or extension is too long"},
         }) {
        EXPECT_EQ(errno_of_windows_error(c.code), c.error) << c.code;
        EXPECT_EQ(files.describe(c.error), c.words) << c.code;
    }
    // One without an errno keeps its code, and the system's words for it.
    const int kept = errno_of_windows_error(ERROR_NOT_READY);
    EXPECT_EQ(kept, windows_error_base + int(ERROR_NOT_READY));
    const std::string words = files.describe(kept);
    EXPECT_NE(words.find("ready"), std::string::npos) << words;
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(words[0]))) << words;
    EXPECT_NE(words.back(), '.') << words;
    EXPECT_EQ(files.describe(EISDIR), "is a directory");
}

}  // namespace
}  // namespace tavik::testing
