#include "platform/room/tally.h"

namespace tavik::room {

void Tally::apply(const Arrival& arrival) {
    const Message& m = arrival.message;
    switch (m.kind) {
        case Kind::square: {
            Square& square = squares[{m.row, m.column}];
            if (arrival.sequence > square.sequence) {
                square = {m.text, m.pencil, m.wrong, m.revealed, arrival.sequence};
            }
            break;
        }
        case Kind::clock:
            if (arrival.sequence > clock_sequence) {
                clock_ms = m.clock_ms;
                clock_running = m.running;
                clock_sequence = arrival.sequence;
            }
            break;
        case Kind::cursor:
            players[m.player] = {m.name, m.row, m.column, m.direction};
            break;
        case Kind::leave:
            players.erase(m.player);
            break;
    }
}

std::string Tally::text_at(int row, int column) const {
    const auto found = squares.find({row, column});
    return found == squares.end() ? "" : found->second.text;
}

std::string Tally::rows(const puzzle::Puzzle& puzzle) const {
    std::string out;
    for (int row = 1; row <= puzzle.height; ++row) {
        if (row > 1) out += '\n';
        for (int column = 1; column <= puzzle.width; ++column) {
            const std::string text = text_at(row, column);
            out += puzzle.at(row, column).block ? "#"
                   : text.empty()               ? "."
                   : text.size() == 1           ? text
                                                : "*";
        }
    }
    return out;
}

}  // namespace tavik::room
