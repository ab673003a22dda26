// The POSIX file system: the bounded read, and the replace that leaves the
// old file or the new one and nothing else, with any step failing.
#include "platform/posix/posix_file_system.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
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

// Both ways of making the temporary file: anonymous until complete, and,
// where the file system lacks that, named from the start.
enum class Way { anonymous, named };

const char* way_name(Way way) {
    return way == Way::anonymous ? "anonymous" : "named";
}

FaultCalls calls_for(Way way) {
    FaultCalls calls;
    calls.no_anonymous_files = way == Way::named;
    return calls;
}

mode_t mode_of(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(PosixReplace, ReplacesAFileWholeOrMakesANewOne) {
    for (const Way way : {Way::anonymous, Way::named}) {
        for (const std::optional<std::string>& old :
             {std::optional<std::string>{}, std::optional<std::string>{std::string(5000, 'Z')}}) {
            ScopedTempDir dir;
            if (old) write_file("tavik9.sav", *old);
            FaultCalls calls = calls_for(way);
            const ReplaceOutcome outcome =
                PosixFileSystem(calls).replace_file("tavik9.sav", new_contents);
            EXPECT_EQ(outcome.error, 0) << way_name(way) << " " << outcome.step;
            EXPECT_EQ(read_file("tavik9.sav"), new_contents) << way_name(way);
            EXPECT_EQ(directory_entries(), std::vector<std::string>{"tavik9.sav"});
            EXPECT_EQ(calls.calls(Step::create), way == Way::named ? 1 : 0) << way_name(way);
        }
    }
}

// The anonymous file gets a name only once it is complete and on disk: a
// save killed while writing leaves nothing, and the old file meanwhile is
// all the directory shows.
TEST(PosixReplace, TheTemporaryFileIsNamedOnlyOnceComplete) {
    ScopedTempDir dir;
    write_file("tavik9.sav", old_contents);
    FaultCalls calls;
    std::vector<std::string> seen;
    calls.before = [&](Step step) {
        const std::vector<std::string> entries = directory_entries();
        if (step == Step::write || step == Step::flush || step == Step::link) {
            EXPECT_EQ(entries, std::vector<std::string>{"tavik9.sav"}) << int(step);
        }
        if (step == Step::rename) seen = entries;
    };
    ASSERT_EQ(PosixFileSystem(calls).replace_file("tavik9.sav", new_contents).error, 0);
    ASSERT_EQ(seen.size(), 2u) << "named before the rename";
    EXPECT_EQ(seen[1], "tavik9.sav.tmp-" + std::to_string(getpid()) + "-0");
    EXPECT_EQ(read_file("tavik9.sav"), new_contents);
    EXPECT_EQ(directory_entries(), std::vector<std::string>{"tavik9.sav"});
}

// Where the file system has no anonymous files, or one cannot be named
// here, the save goes the named way and succeeds all the same.
TEST(PosixReplace, FallsBackToANamedTemporary) {
    const std::pair<Step, int> lacks[] = {{Step::create_anonymous, EOPNOTSUPP},
                                          {Step::create_anonymous, EISDIR},
                                          {Step::create_anonymous, EINVAL},
                                          {Step::link, ENOENT},
                                          {Step::link, EXDEV},
                                          {Step::link, EPERM}};
    for (const auto& [step, error] : lacks) {
        ScopedTempDir dir;
        write_file("tavik9.sav", old_contents);
        FaultCalls calls;
        calls.fail(step, error);
        const ReplaceOutcome outcome =
            PosixFileSystem(calls).replace_file("tavik9.sav", new_contents);
        EXPECT_EQ(outcome.error, 0) << error << " " << outcome.step;
        EXPECT_EQ(calls.calls(Step::create), 1) << error;
        EXPECT_EQ(read_file("tavik9.sav"), new_contents) << error;
        EXPECT_EQ(directory_entries(), std::vector<std::string>{"tavik9.sav"}) << error;
    }
}

TEST(PosixReplace, ShortWritesGoOnWhereTheyStopped) {
    for (const Way way : {Way::anonymous, Way::named}) {
        ScopedTempDir dir;
        FaultCalls calls = calls_for(way);
        calls.write_piece = 10;
        const ReplaceOutcome outcome = PosixFileSystem(calls).replace_file("f", new_contents);
        EXPECT_EQ(outcome.error, 0) << way_name(way);
        EXPECT_EQ(read_file("f"), new_contents) << way_name(way);
        EXPECT_GT(calls.calls(Step::write), 10) << way_name(way);
    }
}

TEST(PosixReplace, ATemporaryNameInUseIsPassedOver) {
    for (const Way way : {Way::anonymous, Way::named}) {
        ScopedTempDir dir;
        const std::string taken = "tavik9.sav.tmp-" + std::to_string(getpid()) + "-0";
        write_file(taken, "someone else's");
        FaultCalls calls = calls_for(way);
        const ReplaceOutcome outcome =
            PosixFileSystem(calls).replace_file("tavik9.sav", new_contents);
        EXPECT_EQ(outcome.error, 0) << way_name(way);
        EXPECT_EQ(read_file("tavik9.sav"), new_contents) << way_name(way);
        EXPECT_EQ(read_file(taken), "someone else's") << way_name(way);
        EXPECT_EQ(directory_entries().size(), 2u) << way_name(way);
    }
}

// The new file keeps the old one's permission bits whatever the umask, with
// the owner's read added, so that the game can read its save again; a new
// file gets 0666 less the umask. A file its owner may not write (0444, 0000)
// was protected: it is not replaced, and keeps its bits and its bytes.
TEST(PosixReplace, KeepsTheOldPermissionBitsAndLeavesAReadOnlyFile) {
    struct Case {
        bool old_file;
        mode_t old_mode;
        mode_t umask;
        mode_t expected;  // 0: refused, the old file as it was
    };
    const Case cases[] = {{true, 0600, 022, 0600}, {true, 0640, 022, 0640}, {true, 0444, 022, 0},
                          {true, 0604, 077, 0604}, {true, 0666, 077, 0666}, {true, 0000, 022, 0},
                          {true, 0200, 077, 0600}, {true, 0044, 022, 0},    {true, 0751, 022, 0751},
                          {true, 0555, 000, 0},    {false, 0, 022, 0644},   {false, 0, 077, 0600},
                          {false, 0, 0, 0666}};
    for (const Way way : {Way::anonymous, Way::named}) {
        for (const Case& c : cases) {
            ScopedTempDir dir;
            if (c.old_file) {
                write_file("tavik9.sav", old_contents);
                ASSERT_EQ(::chmod("tavik9.sav", c.old_mode), 0);
            }
            const mode_t previous = ::umask(c.umask);
            FaultCalls calls = calls_for(way);
            const ReplaceOutcome outcome =
                PosixFileSystem(calls).replace_file("tavik9.sav", new_contents);
            ::umask(previous);
            std::ostringstream context;
            context << way_name(way) << " old " << std::oct << c.old_mode << " umask " << c.umask;
            if (c.expected == 0) {
                EXPECT_EQ(outcome.error, read_only_file) << context.str();
                EXPECT_EQ(read_file("tavik9.sav"), old_contents) << context.str();
                EXPECT_EQ(mode_of("tavik9.sav"), c.old_mode) << context.str();
                EXPECT_EQ(directory_entries(), std::vector<std::string>{"tavik9.sav"})
                    << context.str();
                continue;
            }
            ASSERT_EQ(outcome.error, 0) << outcome.step;
            EXPECT_EQ(read_file("tavik9.sav"), new_contents);
            EXPECT_EQ(mode_of("tavik9.sav"), c.expected) << context.str();
        }
    }
}

// A save killed after naming its temporary file leaves it behind; the next
// save removes such files of processes that no longer run, and nothing else.
TEST(PosixReplace, RemovesStaleTemporariesOfDeadProcessesOnly) {
    // A process that has ended and been waited for.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string own = std::to_string(getpid());
    const std::string ended = std::to_string(child);
    const std::string never = "2000000000";  // beyond any process id limit
    const std::string base = "tavik9.sav.tmp-";

    const std::vector<std::string> stale = {base + ended + "-0", base + never + "-0",
                                            base + never + "-99"};
    const std::vector<std::string> kept = {base + own + "-0",
                                           base + "1-0",
                                           base + never + "-100",
                                           base + never,
                                           base + never + "-",
                                           base + never + "-0x",
                                           base + never + "-00",
                                           base + "0-0",
                                           base + "-5-0",
                                           base + "+5-0",
                                           base + "05-0",
                                           base + never + "-0.bak",
                                           base + "99999999999-0",
                                           "other.sav.tmp-" + never + "-0",
                                           "xtavik9.sav.tmp-" + never + "-0",
                                           "tavik9.sav.tmp"};
    for (const Way way : {Way::anonymous, Way::named}) {
        ScopedTempDir dir;
        write_file("tavik9.sav", old_contents);
        for (const std::string& name : stale) write_file(name, "killed");
        for (const std::string& name : kept) write_file(name, "not ours to remove");
        // A directory of such a name cannot be removed; the save goes on.
        std::filesystem::create_directory(base + never + "-1");
        FaultCalls calls = calls_for(way);
        const ReplaceOutcome outcome =
            PosixFileSystem(calls).replace_file("tavik9.sav", new_contents);
        EXPECT_EQ(outcome.error, 0) << way_name(way) << " " << outcome.step;
        EXPECT_EQ(read_file("tavik9.sav"), new_contents);
        for (const std::string& name : stale) EXPECT_FALSE(read_file(name)) << name;
        for (const std::string& name : kept) EXPECT_TRUE(read_file(name)) << name;
        EXPECT_TRUE(std::filesystem::is_directory(base + never + "-1"));
        EXPECT_EQ(directory_entries().size(), 1 + kept.size() + 1) << way_name(way);
    }
    // The directory cannot be listed: nothing is removed and the save goes on.
    ScopedTempDir dir;
    write_file(stale[1], "killed");
    FaultCalls calls;
    calls.fail(Step::list, EACCES);
    EXPECT_EQ(PosixFileSystem(calls).replace_file("tavik9.sav", new_contents).error, 0);
    EXPECT_EQ(read_file("tavik9.sav"), new_contents);
    EXPECT_TRUE(read_file(stale[1]));
}

// A file-size limit hit halfway (or at once) fails the write with EFBIG
// instead of killing the process, and the save takes the failed path.
TEST(PosixReplace, AFileSizeLimitFailsTheWrite) {
    for (const Way way : {Way::anonymous, Way::named}) {
        for (const rlim_t limit : {rlim_t(0), rlim_t(64)}) {
            ScopedTempDir dir;
            write_file("tavik9.sav", old_contents);
            const pid_t child = fork();
            if (child == 0) {
                // As the programs' entry points do.
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit bound{limit, limit};
                if (setrlimit(RLIMIT_FSIZE, &bound) != 0) _exit(3);
                FaultCalls calls = calls_for(way);
                const ReplaceOutcome outcome =
                    PosixFileSystem(calls).replace_file("tavik9.sav", new_contents);
                _exit(outcome.error == EFBIG && std::string(outcome.step) == "write" ? 0 : 4);
            }
            ASSERT_GT(child, 0);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status))
                << way_name(way) << " limit " << limit << ": killed by signal "
                << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0)
                << way_name(way) << " limit " << limit;
            EXPECT_EQ(read_file("tavik9.sav"), old_contents);
            EXPECT_EQ(directory_entries(), std::vector<std::string>{"tavik9.sav"});
        }
    }
}

// A library leaves the process's signals to its programs: replacing a file
// does not ignore SIGXFSZ behind the program's back.
TEST(PosixReplace, LeavesTheSignalHandlingAlone) {
    ScopedTempDir dir;
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &before), 0);
    ::signal(SIGXFSZ, SIG_DFL);
    const ReplaceOutcome outcome = posix_file_system().replace_file("tavik9.sav", new_contents);
    struct sigaction after {};
    ::sigaction(SIGXFSZ, nullptr, &after);
    ::sigaction(SIGXFSZ, &before, nullptr);
    EXPECT_EQ(outcome.error, 0) << outcome.step;
    EXPECT_EQ(after.sa_handler, SIG_DFL);
}

// A save through a symbolic link replaces the file the chain of links ends
// at, beside that file, and leaves every link as it was.
TEST(PosixReplace, ThroughALinkTheLinksFileIsReplacedAndTheLinkStays) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name, what it names
        std::string file;  // where the chain ends, relative to the test's directory
    };
    const Case cases[] = {
        {"a link", {{"tavik9.sav", "synced/board.sav"}}, "synced/board.sav"},
        {"an absolute link", {{"tavik9.sav", "@/synced/board.sav"}}, "synced/board.sav"},
        {"a chain",
         {{"tavik9.sav", "hop.sav"}, {"hop.sav", "synced/board.sav"}},
         "synced/board.sav"},
        {"a link relative to its own directory",
         {{"tavik9.sav", "synced/hop.sav"}, {"synced/hop.sav", "board.sav"}},
         "synced/board.sav"},
    };
    for (const Way way : {Way::anonymous, Way::named}) {
        for (const Case& c : cases) {
            ScopedTempDir dir;
            std::filesystem::create_directory("synced");
            write_file(c.file, old_contents);
            ASSERT_EQ(::chmod(c.file.c_str(), 0640), 0);
            for (const auto& [name, to] : c.links) {
                const std::string target = to[0] == '@' ? dir.path + to.substr(1) : to;
                std::filesystem::create_symlink(target, name);
            }
            FaultCalls calls = calls_for(way);
            const ReplaceOutcome outcome =
                PosixFileSystem(calls).replace_file("tavik9.sav", new_contents);
            EXPECT_EQ(outcome.error, 0) << c.what << " " << way_name(way) << " " << outcome.step;
            EXPECT_EQ(read_file(c.file), new_contents) << c.what;
            EXPECT_EQ(mode_of(c.file), 0640u) << c.what;
            for (const auto& [name, to] : c.links) {
                EXPECT_TRUE(std::filesystem::is_symlink(name)) << c.what << ": " << name;
            }
            // Nothing else in either directory: no temporary file left.
            size_t entries = 0;
            for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
                entries += entry.is_directory() && !entry.is_symlink() ? 0 : 1;
            EXPECT_EQ(entries, c.links.size() + 1) << c.what << " " << way_name(way);
        }
    }
}

// A link that leads nowhere, a loop of links and a link to what is no
// regular file are failed saves with the system's words; nothing changes.
TEST(PosixReplace, ALinkToNoFileIsAFailedSave) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;
        int error;
    };
    const Case cases[] = {
        {"a dangling link", {{"tavik9.sav", "gone/board.sav"}}, ENOENT},
        {"a loop", {{"tavik9.sav", "other.sav"}, {"other.sav", "tavik9.sav"}}, ELOOP},
        {"a link to itself", {{"tavik9.sav", "tavik9.sav"}}, ELOOP},
        {"a link to a directory", {{"tavik9.sav", "folder"}}, EISDIR},
        {"a link to a device", {{"tavik9.sav", "/dev/null"}}, ENXIO},
    };
    for (const Case& c : cases) {
        ScopedTempDir dir;
        std::filesystem::create_directory("folder");
        for (const auto& [name, to] : c.links) std::filesystem::create_symlink(to, name);
        const std::vector<std::string> before = directory_entries();
        const ReplaceOutcome outcome = posix_file_system().replace_file("tavik9.sav", new_contents);
        EXPECT_EQ(outcome.error, c.error) << c.what;
        EXPECT_STREQ(outcome.step, "create") << c.what;
        EXPECT_EQ(directory_entries(), before) << c.what;
        EXPECT_TRUE(std::filesystem::is_empty("folder")) << c.what;
        for (const auto& [name, to] : c.links) {
            EXPECT_EQ(std::filesystem::read_symlink(name), to) << c.what;
        }
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

struct ReplaceFault {
    Way way;
    Step step;
    int nth;
    int error;
    const char* step_name;
    bool old_file_only = false;  // the step is made only when there is an old file
};

void PrintTo(const ReplaceFault& f, std::ostream* os) {
    *os << way_name(f.way) << " " << f.step_name << " #" << f.nth << " errno " << f.error;
}

class ReplaceFaults : public ::testing::TestWithParam<ReplaceFault> {};

// Whatever step fails, the old file stays byte for byte (or there is still
// none), nothing else is left in the directory, and the outcome names the
// step and its errno.
TEST_P(ReplaceFaults, KeepTheOldFileAndLeaveNoTemporary) {
    const ReplaceFault fault = GetParam();
    for (bool old_file : {true, false}) {
        if (!old_file && fault.old_file_only) continue;
        ScopedTempDir dir;
        if (old_file) write_file("tavik9.sav", old_contents);
        FaultCalls calls = calls_for(fault.way);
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

INSTANTIATE_TEST_SUITE_P(
    EveryStep, ReplaceFaults,
    ::testing::Values(ReplaceFault{Way::anonymous, Step::permissions, 1, EIO, "create"},
                      ReplaceFault{Way::anonymous, Step::create_anonymous, 1, EACCES, "create"},
                      ReplaceFault{Way::anonymous, Step::create_anonymous, 1, ENOSPC, "create"},
                      ReplaceFault{Way::anonymous, Step::set_permissions, 1, EPERM, "create", true},
                      ReplaceFault{Way::anonymous, Step::write, 1, ENOSPC, "write"},
                      ReplaceFault{Way::anonymous, Step::write, 2, EIO, "write"},
                      ReplaceFault{Way::anonymous, Step::flush, 1, EIO, "flush"},
                      ReplaceFault{Way::anonymous, Step::close, 1, EIO, "close"},
                      ReplaceFault{Way::anonymous, Step::rename, 1, EROFS, "rename"},
                      ReplaceFault{Way::named, Step::create, 1, EACCES, "create"},
                      ReplaceFault{Way::named, Step::create, 1, ENOSPC, "create"},
                      ReplaceFault{Way::named, Step::set_permissions, 1, EPERM, "create", true},
                      ReplaceFault{Way::named, Step::write, 1, ENOSPC, "write"},
                      ReplaceFault{Way::named, Step::write, 2, EIO, "write"},
                      ReplaceFault{Way::named, Step::flush, 1, EIO, "flush"},
                      ReplaceFault{Way::named, Step::close, 1, EIO, "close"},
                      ReplaceFault{Way::named, Step::rename, 1, EROFS, "rename"}));

// The user's data folder as the environment names it: a data home that is
// no full name is ignored, and without a home there is none.
TEST(UserDataFolder, FollowsTheEnvironment) {
    struct Case {
        const char* data_home;  // nullptr: unset
        const char* home;
        std::string folder;
    };
    const Case cases[] = {
        {"/srv/data", "/home/u", "/srv/data/tavik"},
        {nullptr, "/home/u", "/home/u/.local/share/tavik"},
        {"", "/home/u", "/home/u/.local/share/tavik"},
        {"relative/data", "/home/u", "/home/u/.local/share/tavik"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
        {"/srv/data", nullptr, "/srv/data/tavik"},
    };
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto put = [](const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    const std::optional<std::string> data_home = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        put("XDG_DATA_HOME", c.data_home);
        put("HOME", c.home);
        EXPECT_EQ(user_data_folder(), c.folder)
            << (c.data_home ? c.data_home : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
    put("XDG_DATA_HOME", data_home ? data_home->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
}

// Every folder on the way is made, for the owner only; one already there
// is passed, and a file in the way fails.
TEST(MakeFolder, MakesEachMissingFolderForTheOwner) {
    ScopedTempDir dir;
    PosixFileSystem files(posix_calls());
    EXPECT_EQ(files.make_folder("a/b//c/"), 0);
    EXPECT_TRUE(std::filesystem::is_directory("a/b/c"));
    for (const char* folder : {"a", "a/b", "a/b/c"})
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all)
            << folder;
    EXPECT_EQ(files.make_folder("a/b"), 0);
    EXPECT_EQ(files.make_folder(dir.path + "/a/d"), 0);
    EXPECT_TRUE(std::filesystem::is_directory("a/d"));
    write_file("plain", "x");
    EXPECT_EQ(files.make_folder("plain/inside"), ENOTDIR);
    ASSERT_EQ(::chmod("plain", 0444), 0);
    EXPECT_EQ(files.remove_file("plain"), read_only_file) << "a protected file stays";
    EXPECT_TRUE(std::filesystem::exists("plain"));
    ASSERT_EQ(::chmod("plain", 0644), 0);
    EXPECT_EQ(files.remove_file("plain"), 0);
    EXPECT_FALSE(std::filesystem::exists("plain"));
    EXPECT_EQ(files.remove_file("plain"), ENOENT);
}

}  // namespace
}  // namespace tavik::testing
