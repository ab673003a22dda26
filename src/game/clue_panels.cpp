#include "game/board_layout.h"
#include "game/game.h"
#include "puzzle/clues.h"
#include "puzzle/content.h"

namespace tavik {

namespace {

using namespace layout;

// Blanks the whole clue line first, so a shorter clue leaves no trace of a
// longer one, then prints number and text unless the cell has no clue.
void show_clue(Screen& screen, int row, int colour, int16_t index, int16_t number,
               const std::array<std::string, 30>& clues) {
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
    for (size_t i = 0; i < puzzle::across_clue_texts.size(); ++i) {
        across_clues[i + 1] = std::string(puzzle::across_clue_texts[i]);
    }
    for (size_t i = 0; i < puzzle::down_clue_texts.size(); ++i) {
        down_clues[i + 1] = std::string(puzzle::down_clue_texts[i]);
    }
}

// The lookups write nothing for an argument outside their table.
void Game::across_index_of() {
    puzzle::across_index_at(current_cell, across_index);
}
void Game::down_index_of() {
    puzzle::down_index_at(current_cell, down_index);
}
void Game::across_number_of() {
    puzzle::across_number_at(across_index, across_number);
}
void Game::down_number_of() {
    puzzle::down_number_at(down_index, down_number);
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
