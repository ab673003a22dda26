/*
 * Keeps the state of a puzzle being played and works out whether it is solved. The constructor
 * numbers the white squares through the cell table and fills in the given ones; after that apply
 * makes the changes, and it recomputes the flag that solved() merely reads. check judges an edit
 * without touching the board, and apply does not call it, so a caller with edits from elsewhere
 * has to ask check first. Squares are numbered from 1, and cells_ turns a number into the row and
 * column where the puzzle keeps the answer.
 */
#include "board/board.h"

#include <cstdint>

#include "puzzle/puz.h"

namespace tavik::board {

namespace {

// entry() returns a reference, so the empty answer for a square off the board needs a string that
// outlives the call.
const std::string nothing;

// The letter a given square shows: its answer's first letter, or the
// letter the file's play state holds where the answer is not known.
std::string given_letter(const puzzle::GridSquare& square) {
    if (!square.answer.empty()) return square.answer.substr(0, 1);
    return square.state != 0 ? std::string(1, square.state) : std::string();
}

// A square takes the letters always, and any other character an answer of
// the puzzle holds.
bool takes(const puzzle::Puzzle& puzzle, char c) {
    if (c >= 'A' && c <= 'Z') return true;
    for (const puzzle::GridSquare& square : puzzle.squares)
        if (square.answer.find(c) != std::string::npos) return true;
    return false;
}

}  // namespace

Board::Board(const puzzle::Puzzle& puzzle)
    : puzzle_(puzzle), cells_(puzzle::make_cell_table(puzzle)), cursors_(1) {
    // One element more than there are squares, so that a square's number is its index: 3 squares
    // make 4 elements.
    squares_.assign(size_t(cells_.count) + 1, Square{});
    for (int s = 1; s <= cells_.count; ++s) {
        const puzzle::Square at = cells_.squares[size_t(s)];
        const puzzle::GridSquare& grid_square = puzzle.at(at.row, at.column);
        if (!grid_square.given) continue;
        squares_[size_t(s)].given = true;
        squares_[size_t(s)].entry = given_letter(grid_square);
    }
    solved_ = board_solved();
}

const std::string& Board::entry(int square) const {
    return is_square(square) ? squares_[size_t(square)].entry : nothing;
}

std::vector<std::string> Board::entries() const {
    std::vector<std::string> all(squares_.size());
    for (size_t s = 1; s < squares_.size(); ++s) all[s] = squares_[s].entry;
    return all;
}

Cursor Board::cursor(int player) const {
    return player >= 0 && size_t(player) < cursors_.size() ? cursors_[size_t(player)] : Cursor{};
}

std::string Board::check(const Edit& edit) const {
    // The reason starts with the edit's escaped word, so that a line break or other odd byte in
    // its text cannot split the one line.
    const std::string what = text_of(edit);
    if (edit.player < 0 || edit.player >= max_players) return what + ": no such player";
    if (!is_square(edit.square)) return what + ": no such square on this board";
    const bool changes_entry = edit.kind == Edit::Kind::set || edit.kind == Edit::Kind::erase;
    if (changes_entry && given(edit.square)) return what + ": the puzzle gives that square";
    if (edit.kind != Edit::Kind::set) return "";
    if (edit.text.empty() || edit.text.size() > max_entry)
        return what + ": an entry is 1 to " + std::to_string(max_entry) + " characters";
    for (const char c : edit.text)
        if (!takes(puzzle_, c)) return what + ": no square of this puzzle takes that character";
    return "";
}

Board::Outcome Board::apply(const Edit& edit) {
    Outcome outcome;
    if (edit.player < 0 || edit.player >= max_players || !is_square(edit.square)) return outcome;
    Square& square = squares_[size_t(edit.square)];
    // Copied before the switch, so the old square and cursor are filled in even when a given
    // square then refuses the edit and applied stays false.
    outcome.before = square;
    outcome.cursor_before = cursor(edit.player);
    switch (edit.kind) {
        case Edit::Kind::set:
            if (square.given) return outcome;
            square.entry = edit.text;
            square.pencil = edit.pencil;
            if (square.mark == Mark::wrong) square.mark = Mark::none;
            break;
        case Edit::Kind::erase:
            if (square.given) return outcome;
            square.entry.clear();
            square.pencil = false;
            if (square.mark == Mark::wrong) square.mark = Mark::none;
            break;
        case Edit::Kind::mark:
            square.mark = edit.mark;
            break;
        case Edit::Kind::cursor:
            // The list grows on demand: a first move by player 5 makes it 6 long, with default
            // cursors for the players in between. The range check above bounds it at max_players.
            if (size_t(edit.player) >= cursors_.size()) cursors_.resize(size_t(edit.player) + 1);
            cursors_[size_t(edit.player)] = Cursor{edit.square, edit.direction};
            break;
    }
    outcome.applied = true;
    solved_ = board_solved();
    return outcome;
}

bool Board::board_solved() const {
    if (cells_.count == 0) return false;
    for (int s = 1; s <= cells_.count; ++s) {
        const std::string& entry = squares_[size_t(s)].entry;
        if (entry.empty()) return false;
        // For a scrambled puzzle this pass only makes sure that no entry is empty; the entry[0]
        // below relies on that.
        if (puzzle_.scrambled) continue;
        const puzzle::Square at = cells_.squares[size_t(s)];
        const std::string& answer = puzzle_.at(at.row, at.column).answer;
        // A square that is not one of the readers' (no answer) is never right.
        if (answer.empty()) return false;
        // For the answer "QU" both "QU" and "Q" are right, while "U" and "QUE" are not.
        if (entry != answer && entry != answer.substr(0, 1)) return false;
    }
    if (!puzzle_.scrambled) return true;
    std::string typed;
    // One character for each square in reading order: a rebus entry "QU" adds only its "Q" to the
    // text that is checksummed.
    for (int s = 1; s <= cells_.count; ++s) typed += squares_[size_t(s)].entry[0];
    return puzzle::unlocked_checksum(puzzle_, typed) == puzzle_.solution_checksum;
}

}  // namespace tavik::board
