// tavik-room: a scripted player in a room, which stands in for the game
// where a room is tried out on its own (the tests, the benchmarks).
//
//     tavik-room LINK [--puzzle FILE] [--player NAME] [--state FILE] [--acks] ACTION...
//
// Actions, in order:
//     put:ROW:COLUMN:TEXT     writes TEXT into the square ("" empties it)
//     pencil:ROW:COLUMN:TEXT  the same in pencil
//     cursor:ROW:COLUMN:across|down
//     clock:MS:run|stop       the room's clock; clock-start starts it once
//     sync                    waits (10 s at most) until every edit is
//                             acknowledged and the room's board has arrived
//     sleep:MS                lets real time pass, taking what arrives
//     wait:ROW:COLUMN:TEXT    waits (10 s at most) until the square holds TEXT
//
// With --acks each edit the server acknowledges is printed as it is, as
// "ack SEQUENCE ROW COLUMN TEXT". --state writes the board as this player has
// it when the actions are done:
//     {"squares": ["A.#", ...], "players": [{"name", "cursor", "direction"}], "clock_ms"}
// Exit status: 0, 1 when an action failed, 2 when the room refused the
// player (another puzzle than the room's, a link that does not reach it).

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/room/room.h"
#include "platform/room/tally.h"

namespace {

using namespace tavik::room;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds action_limit{10000};

std::vector<std::string> fields_of(const std::string& action) {
    std::vector<std::string> fields;
    std::stringstream in(action);
    std::string field;
    while (std::getline(in, field, ':')) fields.push_back(field);
    if (!action.empty() && action.back() == ':') fields.emplace_back();
    return fields;
}

int number(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("not a number: " + text);
    return value;
}

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

std::string state_json(const Tally& tally, const tavik::puzzle::Puzzle& puzzle) {
    nlohmann::ordered_json out;
    out["squares"] = nlohmann::json::array();
    std::stringstream rows(tally.rows(puzzle));
    for (std::string line; std::getline(rows, line);) out["squares"].push_back(line);
    out["players"] = nlohmann::json::array();
    for (const auto& [id, player] : tally.players) {
        out["players"].push_back(
            {{"name", player.name},
             {"cursor", {player.row, player.column}},
             {"direction", player.direction == Direction::across ? "across" : "down"}});
    }
    out["clock_ms"] = tally.clock_ms;
    return out.dump();
}

int run(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: tavik-room LINK [--puzzle FILE] [--player NAME] [--state FILE] "
                     "[--acks] ACTION...\n";
        return 2;
    }
    const ParsedLink parsed = parse_link(argv[1]);
    if (!parsed.link) {
        std::cerr << "tavik-room: " << parsed.error << '\n';
        return 2;
    }
    JoinOptions options;
    std::string state_file;
    bool acks = false;
    std::vector<std::string> actions;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--puzzle" || arg == "--player" || arg == "--state") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--puzzle") options.puzzle_file = read_bytes(value);
            if (arg == "--player") options.name = value;
            if (arg == "--state") state_file = value;
        } else if (arg == "--acks") {
            acks = true;
        } else {
            actions.push_back(arg);
        }
    }
    std::mutex out_mutex;
    if (acks) {
        options.acknowledged = [&](const Message& message, uint64_t sequence) {
            if (message.kind != Kind::square) return;
            std::lock_guard lock(out_mutex);
            std::printf("ack %llu %d %d %s\n", static_cast<unsigned long long>(sequence),
                        message.row, message.column, message.text.c_str());
            std::fflush(stdout);
        };
    }
    std::unique_ptr<Room> room;
    try {
        room = Room::join(*parsed.link, options);
    } catch (const RoomError& error) {
        std::cerr << "tavik-room: " << error.what() << '\n';
        return 2;
    }
    Tally board;
    const auto take = [&] {
        for (const Arrival& arrival : room->take()) board.apply(arrival);
    };
    for (const std::string& action : actions) {
        const std::vector<std::string> f = fields_of(action);
        const std::string& verb = f.empty() ? action : f[0];
        if ((verb == "put" || verb == "pencil") && f.size() == 4) {
            Message message;
            message.row = number(f[1]);
            message.column = number(f[2]);
            message.text = f[3];
            message.pencil = verb == "pencil";
            if (!room->send(message)) return 1;
        } else if (verb == "cursor" && f.size() == 4) {
            if (!room->show_cursor(number(f[1]), number(f[2]),
                                   f[3] == "down" ? Direction::down : Direction::across)) {
                return 1;
            }
        } else if (verb == "clock" && f.size() == 3) {
            Message message;
            message.kind = Kind::clock;
            message.clock_ms = number(f[1]);
            message.running = f[2] == "run";
            if (!room->send(message)) return 1;
        } else if (verb == "clock-start" && f.size() == 1) {
            Message message;
            message.kind = Kind::clock;
            message.running = true;
            if (!room->send_first(message)) return 1;
        } else if (verb == "sync" && f.size() == 1) {
            if (!room->sync(action_limit)) {
                std::cerr << "tavik-room: sync: the room did not answer within 10 s ("
                          << room->state_line() << ")\n";
                return 1;
            }
            take();
        } else if (verb == "sleep" && f.size() == 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(number(f[1])));
            take();
        } else if (verb == "wait" && f.size() == 4) {
            const auto deadline = Clock::now() + action_limit;
            const int row = number(f[1]), column = number(f[2]);
            while (take(), board.text_at(row, column) != f[3]) {
                if (Clock::now() > deadline) {
                    std::cerr << "tavik-room: " << action << ": not within 10 s\n";
                    return 1;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        } else {
            std::cerr << "tavik-room: not an action: " << action << '\n';
            return 1;
        }
    }
    take();
    if (!state_file.empty()) {
        std::ofstream out(state_file);
        out << state_json(board, room->puzzle()) << '\n';
        if (!out) {
            std::cerr << "tavik-room: " << state_file << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "tavik-room: " << error.what() << '\n';
        return 1;
    }
}
