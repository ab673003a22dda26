// tavik-room-bench: how long an edit takes from one player to the others.
//
//     tavik-room-bench floor LINK CLIENTS EDITS
//         the engine's own floor: bare NATS clients with the room's
//         credentials, each message published by one and taken by the others
//     tavik-room-bench room LINK CLIENTS EDITS
//         players joined through the room library, each edit sent by one
//         (kept in the stream, acknowledged) and taken by the others
//     tavik-room-bench rooms LINKS-FILE PLAYERS SECONDS
//         PLAYERS players in each room of the file (one link a line), each
//         typing an edit a second for SECONDS
//
// The players take turns, one edit every 5 ms between them (in `rooms`,
// each its own second). Every edit is timed from its send to its arrival at
// each other player, in this one process: one clock. Prints the median and
// 99th percentile of those times, and how many there were.

#include <nats/nats.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/room/room.h"

namespace {

using namespace tavik::room;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The rows of the 15 x 15 test puzzle that have no block: an edit's number
// is its square and letter.
constexpr int free_rows[] = {3, 13};
constexpr int squares_per_letter = 30;
constexpr int most_edits = squares_per_letter * 26;

Message edit_of(int i) {
    Message m;
    m.row = free_rows[(i % squares_per_letter) / 15];
    m.column = 1 + i % 15;
    m.text = std::string(1, char('A' + (i / squares_per_letter) % 26));
    return m;
}

int number_of(const Message& m) {
    const int square = (m.row == free_rows[1] ? 15 : 0) + (m.column - 1);
    return (m.text[0] - 'A') * squares_per_letter + square;
}

class Timings {
  public:
    void add(Clock::duration d) {
        std::lock_guard lock(mutex_);
        samples_.push_back(std::chrono::duration<double, std::milli>(d).count());
    }
    size_t count() const {
        std::lock_guard lock(mutex_);
        return samples_.size();
    }
    void print(const std::string& what) {
        std::lock_guard lock(mutex_);
        std::sort(samples_.begin(), samples_.end());
        const auto at = [&](double q) {
            return samples_.empty() ? 0.0
                                    : samples_[std::min(samples_.size() - 1,
                                                        size_t(q * double(samples_.size())))];
        };
        std::printf("%s: median %.3f ms, p99 %.3f ms (%zu deliveries)\n", what.c_str(), at(0.5),
                    at(0.99), samples_.size());
        std::fflush(stdout);
    }

  private:
    mutable std::mutex mutex_;
    std::vector<double> samples_;
};

Link link_of(const std::string& text) {
    const ParsedLink parsed = parse_link(text);
    if (!parsed.link) throw std::runtime_error(parsed.error);
    return *parsed.link;
}

int number(const char* text) {
    int value = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), value);
    return value;
}

// ---- the floor: bare clients --------------------------------------------

struct Bare {
    natsConnection* connection = nullptr;
    natsSubscription* sub = nullptr;
    int index = 0;
    std::vector<Clock::time_point>* sent = nullptr;
    Timings* timings = nullptr;
};

void on_bare(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
    const auto now = Clock::now();
    auto* bare = static_cast<Bare*>(closure);
    const std::string text(natsMsg_GetData(msg), size_t(natsMsg_GetDataLength(msg)));
    natsMsg_Destroy(msg);
    const size_t colon = text.find(':');
    const int from = std::stoi(text.substr(0, colon)), i = std::stoi(text.substr(colon + 1));
    if (from != bare->index) bare->timings->add(now - (*bare->sent)[size_t(i)]);
}

int floor(const Link& link, int clients, int edits) {
    std::vector<Clock::time_point> sent(static_cast<size_t>(edits));
    Timings timings;
    std::vector<std::unique_ptr<Bare>> bares;
    const std::vector<std::string> urls = link.server_urls();
    std::vector<const char*> servers;
    for (const std::string& url : urls) servers.push_back(url.c_str());
    for (int c = 0; c < clients; ++c) {
        auto bare = std::make_unique<Bare>();
        bare->index = c;
        bare->sent = &sent;
        bare->timings = &timings;
        natsOptions* options = nullptr;
        natsOptions_Create(&options);
        natsOptions_SetServers(options, servers.data(), int(servers.size()));
        natsOptions_SetUserInfo(options, link.user.c_str(), link.secret.c_str());
        if (natsConnection_Connect(&bare->connection, options) != NATS_OK) {
            std::cerr << "tavik-room-bench: a bare client did not connect\n";
            return 1;
        }
        natsOptions_Destroy(options);
        natsConnection_Subscribe(&bare->sub, bare->connection, "live.bench", on_bare, bare.get());
        natsConnection_Flush(bare->connection);
        bares.push_back(std::move(bare));
    }
    for (int i = 0; i < edits; ++i) {
        const int from = i % clients;
        const std::string text = std::to_string(from) + ":" + std::to_string(i);
        sent[size_t(i)] = Clock::now();
        natsConnection_Publish(bares[size_t(from)]->connection, "live.bench", text.data(),
                               int(text.size()));
        natsConnection_Flush(bares[size_t(from)]->connection);
        std::this_thread::sleep_for(5ms);
    }
    const size_t expected = size_t(edits) * size_t(clients - 1);
    for (int i = 0; i < 500 && timings.count() < expected; ++i) std::this_thread::sleep_for(10ms);
    timings.print("floor, " + std::to_string(clients) + " bare clients");
    for (auto& bare : bares) {
        natsSubscription_Destroy(bare->sub);
        natsConnection_Destroy(bare->connection);
    }
    return 0;
}

// ---- players through the room library --------------------------------------

struct Player {
    std::unique_ptr<Room> room;
    std::mutex mutex;
};

// A room of `count` players whose arrivals are timed against `sent`.
struct Table {
    std::vector<std::unique_ptr<Player>> players;
    std::vector<Clock::time_point> sent = std::vector<Clock::time_point>(most_edits);
    std::vector<int> sender = std::vector<int>(most_edits, -1);
};

void seat(Table& table, const Link& link, int count, Timings& timings, const std::string* puzzle) {
    for (int c = 0; c < count; ++c) {
        auto player = std::make_unique<Player>();
        Player* raw = player.get();
        JoinOptions options;
        options.name = "bench " + std::to_string(c);
        if (puzzle != nullptr && c == 0) options.puzzle_file = *puzzle;
        options.woken = [raw, c, &table, &timings] {
            const auto now = Clock::now();
            std::lock_guard lock(raw->mutex);
            if (!raw->room) return;
            for (const Arrival& arrival : raw->room->take()) {
                if (arrival.message.kind != Kind::square) continue;
                const int i = number_of(arrival.message);
                if (i >= 0 && i < most_edits && table.sender[size_t(i)] >= 0 &&
                    table.sender[size_t(i)] != c) {
                    timings.add(now - table.sent[size_t(i)]);
                }
            }
        };
        auto room = Room::join(link, options);
        {
            std::lock_guard lock(raw->mutex);
            raw->room = std::move(room);
        }
        table.players.push_back(std::move(player));
    }
    for (auto& player : table.players) {
        player->room->sync(10s);
        std::lock_guard lock(player->mutex);
        player->room->take();
    }
}

void send(Table& table, int from, int i) {
    table.sender[size_t(i)] = from;
    table.sent[size_t(i)] = Clock::now();
    table.players[size_t(from)]->room->send(edit_of(i));
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int room(const Link& link, int clients, int edits, const std::string& puzzle) {
    Timings timings;
    Table table;
    seat(table, link, clients, timings, &puzzle);
    edits = std::min(edits, most_edits);
    for (int i = 0; i < edits; ++i) {
        send(table, i % clients, i);
        std::this_thread::sleep_for(5ms);
    }
    const size_t expected = size_t(edits) * size_t(clients - 1);
    for (int i = 0; i < 1000 && timings.count() < expected; ++i) std::this_thread::sleep_for(10ms);
    timings.print("room, " + std::to_string(clients) + " players");
    return 0;
}

int rooms(const std::string& links_file, int players, int seconds, const std::string& puzzle) {
    std::vector<Link> links;
    std::ifstream in(links_file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) links.push_back(link_of(line));
    }
    Timings timings;
    std::vector<std::unique_ptr<Table>> tables;
    const auto seating = Clock::now();
    for (const Link& link : links) {
        tables.push_back(std::make_unique<Table>());
        seat(*tables.back(), link, players, timings, &puzzle);
    }
    std::fprintf(stderr, "tavik-room-bench: %zu rooms of %d players seated in %.1f s\n",
                 links.size(), players,
                 std::chrono::duration<double>(Clock::now() - seating).count());
    // Each player types once a second, at a moment of its own in it.
    std::mt19937 random(7);
    struct Turn {
        Clock::duration offset;
        size_t table;
        int player;
    };
    std::vector<Turn> turns;
    for (size_t t = 0; t < tables.size(); ++t) {
        for (int p = 0; p < players; ++p) {
            turns.push_back({std::chrono::microseconds(random() % 1000000), t, p});
        }
    }
    std::sort(turns.begin(), turns.end(),
              [](const Turn& a, const Turn& b) { return a.offset < b.offset; });
    std::vector<int> next(tables.size(), 0);
    const auto start = Clock::now();
    for (int second = 0; second < seconds; ++second) {
        for (const Turn& turn : turns) {
            std::this_thread::sleep_until(start + std::chrono::seconds(second) + turn.offset);
            int& i = next[turn.table];
            if (i < most_edits) send(*tables[turn.table], turn.player, i++);
        }
    }
    std::this_thread::sleep_for(3s);
    timings.print(std::to_string(links.size()) + " rooms of " + std::to_string(players) +
                  " players, an edit a second each");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string usage =
        "usage: tavik-room-bench floor|room LINK CLIENTS EDITS | rooms LINKS-FILE PLAYERS "
        "SECONDS\n";
    if (argc != 5) {
        std::cerr << usage;
        return 2;
    }
    const std::string mode = argv[1];
    // A thousand rooms in one process: their messages are handed over by as
    // many of the client's threads as there are cores, not by one.
    nats_SetMessageDeliveryPoolSize(int(std::max(1u, std::thread::hardware_concurrency())));
    const std::string puzzle =
        read_file(std::string(TAVIK_SOURCE_DIR) + "/tests/data/puzzles/grid-15x15.puz");
    try {
        if (mode == "floor") return floor(link_of(argv[2]), number(argv[3]), number(argv[4]));
        if (mode == "room") return room(link_of(argv[2]), number(argv[3]), number(argv[4]), puzzle);
        if (mode == "rooms") return rooms(argv[2], number(argv[3]), number(argv[4]), puzzle);
    } catch (const std::exception& error) {
        std::cerr << "tavik-room-bench: " << error.what() << '\n';
        return 1;
    }
    std::cerr << usage;
    return 2;
}
