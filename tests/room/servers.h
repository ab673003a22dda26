#pragma once
// NATS servers for a test, as scripts/run-room starts them (its own
// configuration, on free ports, in a folder of the test's own), and the
// helpers the room's tests share.

#include <nats/nats.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/room/room.h"
#include "platform/room/tally.h"

namespace tavik::room::testing {

// A puzzle fixture's path and bytes.
std::string fixture_path(const std::string& name);
std::string fixture(const std::string& name);

class Servers {
  public:
    // One server, or `count` as one cluster, with one room made (holding
    // `puzzle`, a fixture's name, when one is given).
    explicit Servers(int count = 1, const std::string& puzzle = "");
    explicit Servers(const std::string& puzzle) : Servers(1, puzzle) {}
    ~Servers();
    Servers(const Servers&) = delete;
    Servers& operator=(const Servers&) = delete;

    // The first room's link, and a new room's.
    const std::string& link() const { return link_; }
    std::string new_room(const std::string& puzzle = "");
    // Stops server `n` (from 1) with `signal`, and starts it again from its
    // configuration, on its ports.
    void stop(int n, int signal);
    void start(int n);
    // Where the servers keep their configuration, rooms, data and logs.
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
    int count_;
    int run_room_ = -1;  // the process serving the room
    std::vector<int> restarted_;
    std::string link_;
};

Link link_of(const std::string& text);

// Lines a player said, kept for the test to read.
class Notices {
  public:
    std::function<void(const std::string&)> sink();
    std::vector<std::string> lines() const;
    // How many lines hold `part`.
    int count(const std::string& part) const;
    // Waits (5 s at most) until a line holds `part`: for what comes by
    // without being kept, which no sync waits for.
    bool wait_for(const std::string& part) const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

std::unique_ptr<Room> join(const std::string& link, const std::string& name,
                           const std::string& puzzle = "", Notices* notices = nullptr);

// Syncs the room and adds up all that has arrived since the last call.
void sync_into(Room& room, Tally& tally);

// A bare NATS connection with a link's credentials, for what a player's
// program never does: raw messages, requests to the server's API.
class Raw {
  public:
    explicit Raw(const std::string& link);
    ~Raw();
    void publish(const std::string& subject, const std::string& payload);
    // The answer to a request within `wait`, or the status without one.
    natsStatus request(const std::string& subject, const std::string& payload, std::string* answer,
                       std::chrono::milliseconds wait = std::chrono::milliseconds(1500));
    void flush();
    natsConnection* connection = nullptr;
};

}  // namespace tavik::room::testing
