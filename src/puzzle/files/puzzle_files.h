#pragma once
// Puzzle files as the programs open them: through the file system each
// entry point chooses, so that a FIFO, a device or a folder given as the
// puzzle is refused at once, as the save's reader refuses them.

#include <string>

#include "platform/file_system.h"
#include "puzzle/puzzle.h"
#include "puzzle/writing.h"

namespace tavik::puzzle {

// The puzzle in the file at `path`, read no further than max_file_size + 1
// bytes; the error names what the file system or the reader found wrong.
PuzzleFile read_puzzle_file(FileSystem& files, const std::string& path);

// Writes the puzzle with the player's fill to `path`, in the format its name
// ends in (.puz or .ipuz), replacing the file as a whole or not at all; ""
// when it was written, else why not, in one line.
std::string export_puzzle(FileSystem& files, const std::string& path, const Puzzle& puzzle,
                          Fill fill);

}  // namespace tavik::puzzle
