/*
 * Starts NATS servers for tests by running a Python script as a child process and reading what it
 * prints. The constructor makes a temporary folder, spawns the script on it, reads lines up to the
 * one beginning "page: " and takes the room's link from the "room: " line. Making another room
 * runs the script again on the same folder, and stopping or restarting one server goes through the
 * pid and configuration files there. The link is then given to join or Raw, which connect as
 * clients.
 */
#include "servers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tavik::room::testing {

namespace {

namespace fs = std::filesystem;

// Runs `args`; its standard output comes through `out` when one is asked for.
int spawn(const std::vector<std::string>& args, int* out) {
    // The pipe has to exist before the fork, so that both processes hold its ends.
    int pipe_fds[2] = {-1, -1};
    if (out != nullptr && pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Nothing of the test's own output is held by what it starts (the
        // test runner waits for that to close), and nothing outlives it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        if (out != nullptr) {
            dup2(pipe_fds[1], 1);
            close(pipe_fds[0]);
            close(pipe_fds[1]);
        } else {
            dup2(null, 1);
            dup2(null, 2);
        }
        close(null);
        // A session of its own, so that the servers it starts are its own.
        setsid();
        // The pointers refer to the strings in the child's own copy of `args`, and execvp needs a
        // null pointer after the last one.
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only if execvp failed. _exit skips the exit handlers and buffered output that
        // the child copied from the test.
        _exit(127);
    }
    if (out != nullptr) {
        // While the parent kept its own write end open, read could never report the end of the
        // output.
        close(pipe_fds[1]);
        *out = pipe_fds[0];
    }
    return pid;
}

// The lines `fd` gives until one begins with `last`, or the limit passes.
std::vector<std::string> read_lines_until(int fd, const std::string& last,
                                          std::chrono::seconds limit) {
    std::vector<std::string> lines;
    std::string pending;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waiting in slices of 200 ms lets the loop look at the deadline even when nothing is
        // printed.
        if (poll(&p, 1, 200) <= 0) continue;
        char buffer[4096];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        pending.append(buffer, size_t(got));
        size_t end;
        // One read may bring part of a line or several lines. If "room: x\npa" is pending, "room:
        // x" is taken and "pa" waits for the next read.
        while ((end = pending.find('\n')) != std::string::npos) {
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
            if (lines.back().rfind(last, 0) == 0) return lines;
        }
    }
    throw std::runtime_error("run-room printed no \"" + last + "\" line in time");
}

std::string link_in(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (line.rfind("room: ", 0) == 0) return line.substr(6);
    }
    throw std::runtime_error("run-room printed no room: line");
}

std::string server_script() {
    return std::string(TAVIK_SOURCE_DIR) + "/tools/room/room_server.py";
}

// Gives -1 when the file is missing or empty, so callers must check for a number above zero.
int pid_in(const std::string& path) {
    std::ifstream in(path);
    int pid = -1;
    in >> pid;
    return pid;
}

}  // namespace

std::string fixture_path(const std::string& name) {
    return std::string(TAVIK_SOURCE_DIR) + "/tests/data/puzzles/" + name;
}

std::string fixture(const std::string& name) {
    std::ifstream in(fixture_path(name), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Servers::Servers(int count, const std::string& puzzle) : count_(count) {
    // mkdtemp replaces the six X's in place, so `pattern` holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "tavik-room-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    std::vector<std::string> args = {
        "python3", server_script(), "--dir",        folder_,     "--port",
        "0",       "--no-page",     "--keep-going", "--cluster", std::to_string(count)};
    if (!puzzle.empty()) args.push_back(fixture_path(puzzle));
    int out = -1;
    run_room_ = spawn(args, &out);
    const std::vector<std::string> lines =
        read_lines_until(out, "page: ", std::chrono::seconds(60));
    close(out);
    link_ = link_in(lines);
}

// Each process is waited for after its signal, and the folder is removed last, when they no longer
// use it. The error_code form keeps a failed removal from throwing out of the destructor.
Servers::~Servers() {
    if (run_room_ > 0) {
        kill(run_room_, SIGTERM);
        waitpid(run_room_, nullptr, 0);
    }
    for (const int pid : restarted_) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string Servers::new_room(const std::string& puzzle) {
    std::vector<std::string> args = {"python3", server_script(), "--dir", folder_, "--new"};
    if (!puzzle.empty()) args.push_back(fixture_path(puzzle));
    int out = -1;
    const int pid = spawn(args, &out);
    const std::vector<std::string> lines =
        read_lines_until(out, "page: ", std::chrono::seconds(60));
    close(out);
    // Unlike the process the constructor starts, this one is expected to end by itself once the
    // room is made.
    waitpid(pid, nullptr, 0);
    return link_in(lines);
}

void Servers::stop(int n, int signal) {
    const std::string pid_file = folder_ + "/run/s" + std::to_string(n) + ".pid";
    const int pid = pid_in(pid_file);
    // Must come before kill: a pid of -1 would signal every process the test may signal, and 0 its
    // own process group.
    ASSERT_GT(pid, 0);
    kill(pid, signal);
    // The server is run-room's child or ours: wait until it is gone.
    for (int i = 0; i < 200 && kill(pid, 0) == 0; ++i) {
        // An ended child still answers kill(pid, 0) until it is reaped, so without this a server
        // from start() would seem alive for all 200 rounds. For a process that is not our child
        // the call just fails.
        waitpid(pid, nullptr, WNOHANG);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // With the old file gone, a later stop() cannot read the old pid before the restarted server
    // writes its own.
    fs::remove(pid_file);
}

// Returns once the process is forked, without waiting for the server to accept connections.
void Servers::start(int n) {
    const std::string name = "s" + std::to_string(n);
    const int pid =
        spawn({"nats-server", "-c", folder_ + "/server-" + std::to_string(n) + ".conf", "-l",
               folder_ + "/run/" + name + ".log", "-P", folder_ + "/run/" + name + ".pid"},
              nullptr);
    restarted_.push_back(pid);
}

Link link_of(const std::string& text) {
    const ParsedLink parsed = parse_link(text);
    if (!parsed.link) throw std::runtime_error(parsed.error);
    return *parsed.link;
}

// The function holds a plain pointer to this object, which must outlive its use. The lock allows
// calls from another thread while the test reads.
std::function<void(const std::string&)> Notices::sink() {
    return [this](const std::string& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    };
}

std::vector<std::string> Notices::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

int Notices::count(const std::string& part) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // Adds one for a line that holds `part`, however often it occurs in it.
    for (const std::string& line : lines_) n += line.find(part) != std::string::npos;
    return n;
}

bool Notices::wait_for(const std::string& part) const {
    for (int i = 0; i < 500; ++i) {
        if (count(part) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::unique_ptr<Room> join(const std::string& link, const std::string& name,
                           const std::string& puzzle, Notices* notices) {
    JoinOptions options;
    options.name = name;
    // A room is joined with the fixture's bytes, whereas the server script is given its path.
    if (!puzzle.empty()) options.puzzle_file = fixture(puzzle);
    if (notices != nullptr) options.notice = notices->sink();
    return Room::join(link_of(link), options);
}

void sync_into(Room& room, Tally& tally) {
    // A failed sync is recorded but does not return, so whatever did arrive is still added to the
    // tally.
    EXPECT_TRUE(room.sync(std::chrono::seconds(10))) << room.state_line();
    for (const Arrival& arrival : room.take()) tally.apply(arrival);
}

Raw::Raw(const std::string& text) {
    const Link link = link_of(text);
    natsOptions* options = nullptr;
    natsOptions_Create(&options);
    const std::vector<std::string> urls = link.server_urls();
    std::vector<const char*> servers;
    for (const std::string& url : urls) servers.push_back(url.c_str());
    natsOptions_SetServers(options, servers.data(), int(servers.size()));
    natsOptions_SetUserInfo(options, link.user.c_str(), link.secret.c_str());
    const natsStatus status = natsConnection_Connect(&connection, options);
    // The connection has its own copy of the options, so they are freed here whether or not it
    // succeeded.
    natsOptions_Destroy(options);
    if (status != NATS_OK)
        throw std::runtime_error(std::string("raw connection: ") + natsStatus_GetText(status));
}

Raw::~Raw() {
    natsConnection_Destroy(connection);
}

void Raw::publish(const std::string& subject, const std::string& payload) {
    natsConnection_Publish(connection, subject.c_str(), payload.data(), int(payload.size()));
}

natsStatus Raw::request(const std::string& subject, const std::string& payload, std::string* answer,
                        std::chrono::milliseconds wait) {
    natsMsg* reply = nullptr;
    const natsStatus status = natsConnection_Request(
        &reply, connection, subject.c_str(), payload.data(), int(payload.size()), wait.count());
    // Without an answer `answer` is left as it was, and `reply` is still null, which
    // natsMsg_Destroy accepts.
    if (status == NATS_OK && answer != nullptr) {
        answer->assign(natsMsg_GetData(reply), size_t(natsMsg_GetDataLength(reply)));
    }
    natsMsg_Destroy(reply);
    return status;
}

// Publishing may leave data in the client's buffer; this waits up to 5 s for the server to answer
// a round trip.
void Raw::flush() {
    natsConnection_FlushTimeout(connection, 5000);
}

}  // namespace tavik::room::testing
