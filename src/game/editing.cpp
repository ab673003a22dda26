// Cell editing: every change of the board in play is an edit, applied here
// to the board model and then drawn by the view, the same way whichever
// source it came from.
#include <string>

#include "game/game.h"

namespace tavik {

board::Board::Outcome Game::take(const board::Edit& edit) {
    const board::Board::Outcome outcome = board_.apply(edit);
    if (outcome.applied && on_edit) on_edit(edit);
    return outcome;
}

bool Game::apply(const board::Edit& edit) {
    const board::Board::Outcome outcome = take(edit);
    if (!outcome.applied) return false;
    const int cursor = current_cell();
    switch (edit.kind) {
        case board::Edit::Kind::set:
            // A letter is typed over by clearing the square first.
            if (!outcome.before.entry.empty()) view.clear_square(edit.square, cursor);
            view.draw_entry(edit.square, board_.entry(edit.square));
            note_progress();
            break;
        case board::Edit::Kind::erase:
            view.clear_square(edit.square, cursor);
            note_progress();
            break;
        case board::Edit::Kind::cursor:
            // Only the cursor at this keyboard is drawn.
            if (edit.player != 0) break;
            view.erase_cursor();
            place_cursor();
            view.draw_cursor();
            break;
        case board::Edit::Kind::mark:
            break;  // classic keys make no marks, and their screens show none
    }
    return true;
}

// A square the puzzle gives keeps its letter: the board refuses the edit.
void Game::type_letter(const std::string& typed) {
    apply(board::Edit::set(current_cell(), typed));
}

void Game::erase_letter() {
    apply(board::Edit::erase(current_cell()));
}

}  // namespace tavik
