#include <algorithm>
#include <string>
#include <vector>

#include "game/board_layout.h"
#include "game/game.h"
#include "screen/cp437.h"
#include "screen/text.h"

namespace tavik {

namespace {

using namespace layout;

// A clue line: the whole line blanked first, so that a shorter clue leaves no
// trace of a longer one, then, unless the cell has no clue that way, the
// number right-aligned in its places and the text cut at a space to the
// line's width, "..." saying that the side panel holds the rest.
void show_clue(Screen& screen, int row, int colour, int16_t index, int16_t number,
               const std::vector<std::string>& clues, int places) {
    const int text_column = clue_number_column + places + 2;
    const size_t width = size_t(clue_text_width - (places - 2));
    screen.set_colour(colour);
    screen.locate(row, clue_number_column);
    screen.print_text(std::string(size_t(places), ' '));
    screen.locate(row, text_column);
    screen.print_text(std::string(width, ' '));
    if (index <= 0 || size_t(index) >= clues.size()) return;
    std::string digits = std::to_string(number);
    if (digits.size() < size_t(places)) digits.insert(0, size_t(places) - digits.size(), ' ');
    screen.locate(row, clue_number_column);
    screen.print_text(digits);
    screen.locate(row, text_column);
    screen.print_text(text::shortened(clues[size_t(index)], width));
}

}  // namespace

// A puzzle's texts are UTF-8; the clues are turned into the code page here,
// once.
void Game::fill_clues() {
    for (size_t i = 1; i < cells.across.size(); ++i)
        across_clues[i] = utf8_to_cp437(cells.across[i].clue);
    for (size_t i = 1; i < cells.down_words.size(); ++i)
        down_clues[i] = utf8_to_cp437(cells.down_words[i].clue);
}

int Game::number_places() const {
    int largest = 0;
    for (const auto* words : {&cells.across, &cells.down_words})
        for (const puzzle::PlayWord& word : *words) largest = std::max(largest, word.number);
    return largest < 100 ? 2 : int(std::to_string(largest).size());
}

// The lookups write nothing for an argument outside their table.
void Game::across_index_of() {
    if (cells.is_cell(current_cell())) across_index = cells.across_of[size_t(current_cell())];
}
void Game::down_index_of() {
    if (cells.is_cell(current_cell())) down_index = cells.down_of[size_t(current_cell())];
}
void Game::across_number_of() {
    if (across_index >= 1 && size_t(across_index) < cells.across.size())
        across_number = int16_t(cells.across[size_t(across_index)].number);
}
void Game::down_number_of() {
    if (down_index >= 1 && size_t(down_index) < cells.down_words.size())
        down_number = int16_t(cells.down_words[size_t(down_index)].number);
}

// A grid that takes the clue panels' room leaves the clues to the side panel.
void Game::show_across_clue() {
    if (!geometry.clue_panels) return;
    show_clue(screen, across_clue_row, across_clue_colour, across_index, across_number,
              across_clues, number_places());
}

void Game::show_down_clue() {
    if (!geometry.clue_panels) return;
    show_clue(screen, down_clue_row, down_clue_colour, down_index, down_number, down_clues,
              number_places());
}

void Game::update_clue_panels() {
    across_number_of();
    show_across_clue();
    down_number_of();
    show_down_clue();
    if (panel_shows_clues) show_panel_text();
}

}  // namespace tavik
