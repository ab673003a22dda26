#include "puzzle/files/puzzle_files.h"

namespace tavik::puzzle {

PuzzleFile read_puzzle_file(FileSystem& files, const std::string& path) {
    const ReadOutcome read = files.read_file(path, max_file_size + 1);
    PuzzleFile file;
    if (read.open_error != 0) {
        file.error = "cannot open it: " + files.describe(read.open_error);
    } else if (read.read_error != 0) {
        file.error = "cannot read it: " + files.describe(read.read_error);
    } else if (!read.at_end || read.bytes.size() > max_file_size) {
        file.error = "the file is larger than any crossword (over " +
                     std::to_string(max_file_size) + " bytes)";
    } else {
        return read_puzzle(read.bytes);
    }
    return file;
}

std::string export_puzzle(FileSystem& files, const std::string& path, const Puzzle& puzzle,
                          Fill fill) {
    const Written written = write_puzzle(puzzle, fill, path);
    if (!written.ok()) return "cannot write it: " + written.error;
    const ReplaceOutcome replaced = files.replace_file(path, written.bytes);
    if (replaced.error != 0)
        return std::string("cannot write it (") + replaced.step +
               "): " + files.describe(replaced.error);
    return "";
}

}  // namespace tavik::puzzle
