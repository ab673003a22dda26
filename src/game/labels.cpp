#include "game/game.h"
// Placeholder bodies until this part of the game lands.
namespace tavik {
void Game::build_glyphs() {}
void Game::draw_clue_labels() {}
}  // namespace tavik
