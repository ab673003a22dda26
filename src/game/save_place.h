#pragma once
// Where a puzzle's save lies: its names, the folders saves are kept in, and
// which file a start reads and the next save writes. `find` touches no
// file: the game's reader looks at each file through `Look`.
//
// The built-in puzzle's save is `tavik9.sav`. A puzzle file's is
// `tavik-XXXXXXXX.sav`, the first eight hexadecimal digits of its identity
// hash; where that name holds another puzzle's save (eight digits can be
// shared), it is left as it is and this puzzle's save goes beside it under
// the whole hash, `tavik-` and 64 digits.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/save_codec.h"
#include "platform/file_system.h"
#include "puzzle/puzzle.h"

namespace tavik::saves {

struct Folders {
    std::string builtin;  // tavik9.sav's folder, "" for the current directory
    std::string puzzles;  // the folder of puzzle files' saves, the same way
    // Where earlier versions kept puzzle files' saves: read when `puzzles`
    // has none, and moved from at the next save. Unset where it is `puzzles`
    // itself or there is no such place.
    std::optional<std::string> earlier;
};

// The folders of a run: every save in `chosen` where the user named a
// folder (--save-dir); else tavik9.sav in the current directory and puzzle
// files' saves in `data` (the user's data folder, "" where there is none),
// found also in the current directory, where earlier versions kept them.
Folders folders_for(const std::string& chosen, const std::string& data);

// NAME in FOLDER ("" is the current directory: NAME alone).
std::string in_folder(std::string_view folder, std::string_view name);

// The file beside tavik9.sav that keeps the built-in puzzle's marks when it
// plays with solver keys (save_codec::encode_beside), in the same folder.
inline constexpr std::string_view builtin_marks = "tavik9.marks";

// The SHA-256 of the puzzle's identity as 64 hex digits, "" for the
// built-in puzzle; `owner` is what its save must be.
std::string identity_hash(const puzzle::Puzzle& puzzle);
save_codec::Owner owner_of(const puzzle::Puzzle& puzzle, size_t cells);

// tavik-XXXXXXXX.sav and the longer tavik-<64 digits>.sav of a hash.
std::string short_name(std::string_view hash);
std::string long_name(std::string_view hash);

// What the reader made of one file.
struct Look {
    enum class Kind {
        missing,     // no file of that name
        unreadable,  // there, but it could not be read (the reader says so)
        empty,       // there and holding nothing
        read,
    };
    Kind kind = Kind::missing;
    std::string bytes;            // for a file read: what it held
    save_codec::Verdict verdict;  // and what that is
};
using Looker = std::function<Look(const std::string& name)>;

struct Place {
    std::optional<save_codec::Save> save;  // the board found, if any
    std::string read_from;                 // the file it came from
    std::string write_to;                  // where the next save goes
    std::string folder;                    // the folder it goes in ("" for the current one)
    std::string name;                      // its name there
    // An earlier place's file and what it held, removed once the save is
    // written while it still holds that.
    std::string move_from, moved;
    std::vector<std::string> said;  // one line for each file refused and left as it is
};

// Looks for the save of the puzzle `owner` names, in order: for a puzzle
// file its long name, then its short name, then the short name in the
// earlier place.
Place find(const Folders& folders, const save_codec::Owner& owner, const Looker& look);

// The files `find` chooses, each read through `files` without a word, for
// an entry point that must name the save before the game starts (the
// page's buttons and its journal): the start then chooses the same ones,
// unless a file changes between the two.
Place find_in(FileSystem& files, const Folders& folders, const save_codec::Owner& owner);

}  // namespace tavik::saves
