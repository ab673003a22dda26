// The POSIX file system: the bounded read, and the replace that leaves the
// old file or the new one and nothing else, with any step failing.
#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fault_calls.h"
#include "file_helpers.h"
#include "harness.h"

namespace tavik::testing {
namespace {

using Step = FaultCalls::Step;

const std::string old_contents = "the old file\r\n 3 \r\n";
const std::string new_contents = std::string(125, 'N') + "\r\n 57 \r\n";

// ---- reading --------------------------------------------------------------

TEST(PosixRead, ReadsWithinTheLimitAndTellsWhetherTheEndWasReached) {
    struct Case {
        size_t size;
        bool at_end;
    };
    // Reads come in pieces of 7 bytes, so the loop meets its end and its
    // limit at every offset of a piece.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{33, true}, Case{99, true},
                         Case{100, false}, Case{101, false}, Case{5000, false}}) {
        ScopedTempDir dir;
        std::string bytes;
        for (size_t i = 0; i < c.size; ++i) bytes += char('a' + i % 26);
        write_file("f", bytes);
        FaultCalls calls;
        calls.read_piece = 7;
        const ReadOutcome read = PosixFileSystem(calls).read_file("f", 100);
        EXPECT_EQ(read.bytes, bytes.substr(0, 100)) << c.size;
        EXPECT_EQ(read.at_end, c.at_end) << c.size;
        EXPECT_EQ(read.open_error + read.read_error + read.close_error, 0) << c.size;
        EXPECT_EQ(calls.calls(Step::close), 1) << c.size;
    }
}

TEST(PosixRead, EachFailureIsReportedAtItsStep) {
    ScopedTempDir dir;
    write_file("f", std::string(50, 'x'));
    {
        FaultCalls calls;
        calls.fail(Step::open_read, EACCES);
        const ReadOutcome read = PosixFileSystem(calls).read_file("f", 100);
        EXPECT_EQ(read.open_error, EACCES);
        EXPECT_EQ(calls.calls(Step::read) + calls.calls(Step::close), 0)
            << "nothing after the open";
        EXPECT_EQ(read.bytes, "");
    }
    {
        FaultCalls calls;
        calls.read_piece = 20;
        calls.fail(Step::read, EIO, 2);
        const ReadOutcome read = PosixFileSystem(calls).read_file("f", 100);
        EXPECT_EQ(read.read_error, EIO);
        EXPECT_EQ(read.bytes, std::string(20, 'x')) << "what came before the failure";
        EXPECT_FALSE(read.at_end);
        EXPECT_EQ(calls.calls(Step::close), 1) << "the file is closed after a failed read";
    }
    {
        FaultCalls calls;
        calls.fail(Step::close, EIO);
        const ReadOutcome read = PosixFileSystem(calls).read_file("f", 100);
        EXPECT_EQ(read.close_error, EIO);
        EXPECT_EQ(read.bytes, std::string(50, 'x'));
        EXPECT_TRUE(read.at_end);
    }
}

// Something other than a regular file is refused at once; a pipe without a
// writer must not keep the reader waiting.
TEST(PosixRead, OnlyARegularFileIsRead) {
    ScopedTempDir dir;
    std::filesystem::create_directory("a directory");
    ASSERT_EQ(mkfifo("a pipe", 0600), 0);
    const std::pair<const char*, int> cases[] = {
        {"missing", ENOENT}, {"a directory", EISDIR}, {"a pipe", ENXIO}, {"/dev/null", ENXIO}};
    for (const auto& [name, error] : cases) {
        const ReadOutcome read = posix_file_system().read_file(name, 100);
        EXPECT_EQ(read.open_error, error) << name;
        EXPECT_EQ(read.bytes, "") << name;
    }
}

// ---- replacing ------------------------------------------------------------

TEST(PosixReplace, ReplacesAFileWholeOrMakesANewOne) {
    for (const std::optional<std::string>& old :
         {std::optional<std::string>{}, std::optional<std::string>{std::string(5000, 'Z')}}) {
        ScopedTempDir dir;
        if (old) write_file("tavik9.sav", *old);
        const ReplaceOutcome outcome = posix_file_system().replace_file("tavik9.sav", new_contents);
        EXPECT_EQ(outcome.error, 0) << outcome.step;
        EXPECT_EQ(read_file("tavik9.sav"), new_contents);
        EXPECT_EQ(directory_entries(), std::vector<std::string>{"tavik9.sav"});
    }
}

TEST(PosixReplace, ShortWritesGoOnWhereTheyStopped) {
    ScopedTempDir dir;
    FaultCalls calls;
    calls.write_piece = 10;
    const ReplaceOutcome outcome = PosixFileSystem(calls).replace_file("f", new_contents);
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(read_file("f"), new_contents);
    EXPECT_GT(calls.calls(Step::write), 10);
}

TEST(PosixReplace, ATemporaryNameInUseIsPassedOver) {
    ScopedTempDir dir;
    const std::string taken = "tavik9.sav.tmp-" + std::to_string(getpid()) + "-0";
    write_file(taken, "someone else's");
    const ReplaceOutcome outcome = posix_file_system().replace_file("tavik9.sav", new_contents);
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(read_file("tavik9.sav"), new_contents);
    EXPECT_EQ(read_file(taken), "someone else's");
}

struct ReplaceFault {
    Step step;
    int nth;
    int error;
    const char* step_name;
};

void PrintTo(const ReplaceFault& f, std::ostream* os) {
    *os << f.step_name << " #" << f.nth << " errno " << f.error;
}

class ReplaceFaults : public ::testing::TestWithParam<ReplaceFault> {};

// Whatever step fails, the old file stays byte for byte (or there is still
// none), nothing else is left in the directory, and the outcome names the
// step and its errno.
TEST_P(ReplaceFaults, KeepTheOldFileAndLeaveNoTemporary) {
    const ReplaceFault fault = GetParam();
    for (bool old_file : {true, false}) {
        ScopedTempDir dir;
        if (old_file) write_file("tavik9.sav", old_contents);
        FaultCalls calls;
        calls.write_piece = 70;  // the contents go out in two writes
        calls.fail(fault.step, fault.error, fault.nth);
        const ReplaceOutcome outcome =
            PosixFileSystem(calls).replace_file("tavik9.sav", new_contents);

        ASSERT_EQ(calls.calls(fault.step), fault.nth) << "the failing step was never reached";
        EXPECT_EQ(outcome.error, fault.error);
        EXPECT_STREQ(outcome.step, fault.step_name);
        if (old_file) {
            EXPECT_EQ(read_file("tavik9.sav"), old_contents);
            EXPECT_EQ(directory_entries(), std::vector<std::string>{"tavik9.sav"});
        } else {
            EXPECT_EQ(directory_entries(), std::vector<std::string>{});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, ReplaceFaults,
                         ::testing::Values(ReplaceFault{Step::create, 1, EACCES, "create"},
                                           ReplaceFault{Step::create, 1, ENOSPC, "create"},
                                           ReplaceFault{Step::write, 1, ENOSPC, "write"},
                                           ReplaceFault{Step::write, 2, EIO, "write"},
                                           ReplaceFault{Step::flush, 1, EIO, "flush"},
                                           ReplaceFault{Step::close, 1, EIO, "close"},
                                           ReplaceFault{Step::rename, 1, EROFS, "rename"}));

}  // namespace
}  // namespace tavik::testing
