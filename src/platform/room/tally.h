#pragma once
// What a room's messages add up to: each square's latest text (the later
// one in the server's order wins), the players seen and the clock. The
// scripted player and the tests read a room through it; the game keeps a
// board of its own.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/room/room.h"

namespace tavik::room {

struct Tally {
    struct Square {
        std::string text;
        bool pencil = false, wrong = false, revealed = false;
        uint64_t sequence = 0;
    };
    struct Player {
        std::string name;
        int row = 0, column = 0;
        Direction direction = Direction::across;
    };
    std::map<std::pair<int, int>, Square> squares;
    std::map<std::string, Player> players;  // by id
    int64_t clock_ms = 0;
    bool clock_running = false;
    uint64_t clock_sequence = 0;

    void apply(const Arrival& arrival);
    std::string text_at(int row, int column) const;
    // The grid as rows of text: "#" a block, "." an empty square, its
    // letter, or "*" for several.
    std::string rows(const puzzle::Puzzle& puzzle) const;
};

}  // namespace tavik::room
