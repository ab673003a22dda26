#include "game/board_layout.h"
#include "game/game.h"

namespace tavik {

namespace {

using namespace layout;

// Blanks the whole clue line first, so a shorter clue leaves no trace of a
// longer one, then prints number and text unless the cell has no clue.
void show_clue(Screen& screen, int row, int colour, int16_t index, int16_t number,
               const std::vector<std::string>& clues) {
    screen.set_colour(colour);
    screen.locate(row, clue_number_column);
    screen.print_text("  ");
    screen.locate(row, clue_text_column);
    screen.print_text(std::string(clue_text_width, ' '));
    if (index <= 0) return;
    // An index beyond the table cannot come from the lookups; treat it as "no clue".
    if (size_t(index) >= clues.size()) return;
    screen.locate(row, clue_number_column);
    screen.print_number(number, NumberForm::two_places);
    screen.locate(row, clue_text_column);
    screen.print_text(clues[size_t(index)]);
}

}  // namespace

void Game::fill_clues() {
    for (size_t i = 1; i < cells.across.size(); ++i) across_clues[i] = cells.across[i].clue;
    for (size_t i = 1; i < cells.down_words.size(); ++i) down_clues[i] = cells.down_words[i].clue;
}

// The lookups write nothing for an argument outside their table.
void Game::across_index_of() {
    if (cells.is_cell(current_cell)) across_index = cells.across_of[size_t(current_cell)];
}
void Game::down_index_of() {
    if (cells.is_cell(current_cell)) down_index = cells.down_of[size_t(current_cell)];
}
void Game::across_number_of() {
    if (across_index >= 1 && size_t(across_index) < cells.across.size())
        across_number = int16_t(cells.across[size_t(across_index)].number);
}
void Game::down_number_of() {
    if (down_index >= 1 && size_t(down_index) < cells.down_words.size())
        down_number = int16_t(cells.down_words[size_t(down_index)].number);
}

void Game::show_across_clue() {
    show_clue(screen, across_clue_row, across_clue_colour, across_index, across_number,
              across_clues);
}

void Game::show_down_clue() {
    show_clue(screen, down_clue_row, down_clue_colour, down_index, down_number, down_clues);
}

void Game::update_clue_panels() {
    across_number_of();
    show_across_clue();
    down_number_of();
    show_down_clue();
}

}  // namespace tavik
