#include "game/save_place.h"

#include <cerrno>

#include "core/sha256.h"

namespace tavik::saves {

Folders folders_for(const std::string& chosen, const std::string& data) {
    if (!chosen.empty()) return {chosen, chosen, std::nullopt};
    if (data.empty()) return {};
    return {"", data, ""};
}

std::string in_folder(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    const char last = folder.back();
    const bool parted = last == '/' || last == '\\';
    return std::string(folder) + (parted ? "" : "/") + std::string(name);
}

std::string identity_hash(const puzzle::Puzzle& puzzle) {
    return puzzle.builtin ? std::string() : sha256_hex(puzzle::identity(puzzle));
}

save_codec::Owner owner_of(const puzzle::Puzzle& puzzle, size_t cells) {
    return {cells, identity_hash(puzzle)};
}

std::string short_name(std::string_view hash) {
    return "tavik-" + std::string(hash.substr(0, 8)) + ".sav";
}

std::string long_name(std::string_view hash) {
    return "tavik-" + std::string(hash) + ".sav";
}

Place find(const Folders& folders, const save_codec::Owner& owner, const Looker& look) {
    Place place;
    const auto goes_to = [&](const std::string& folder, std::string name) {
        place.write_to = in_folder(folder, name);
        place.folder = folder;
        place.name = std::move(name);
    };
    const auto take = [&](const std::string& file, const Look& found) {
        if (found.kind != Look::Kind::read || !found.verdict.ok()) return false;
        place.save = found.verdict.save;
        place.read_from = file;
        return true;
    };
    if (owner.puzzle.empty()) {
        goes_to(folders.builtin, "tavik9.sav");
        take(place.write_to, look(place.write_to));
        return place;
    }

    // The long name is this puzzle's alone: a file there is its save.
    const std::string own_name = long_name(owner.puzzle);
    const std::string own = in_folder(folders.puzzles, own_name);
    if (const Look found = look(own); found.kind != Look::Kind::missing) {
        goes_to(folders.puzzles, own_name);
        if (!take(own, found) && found.kind == Look::Kind::read)
            place.said.push_back(own + ": " + found.verdict.why + "; the next save replaces it");
        return place;
    }
    goes_to(folders.puzzles, short_name(owner.puzzle));
    const std::string shared = place.write_to;
    if (const Look found = look(shared); found.kind != Look::Kind::missing) {
        if (!take(shared, found) && found.kind == Look::Kind::read) {
            // Someone else's, or no one's that can be told: kept, and this
            // puzzle saves beside it.
            goes_to(folders.puzzles, own_name);
            place.said.push_back(shared + ": " + found.verdict.why +
                                 "; it stays as it is, and this puzzle is saved in " + own);
        }
        return place;
    }
    if (!folders.earlier) return place;
    const std::string earlier = in_folder(*folders.earlier, short_name(owner.puzzle));
    const Look found = look(earlier);
    if (take(earlier, found)) {
        place.move_from = earlier;
        place.moved = found.bytes;
    } else if (found.kind == Look::Kind::read) {
        place.said.push_back(earlier + ": " + found.verdict.why + "; it stays as it is");
    }
    return place;
}

Place find_in(FileSystem& files, const Folders& folders, const save_codec::Owner& owner) {
    return find(folders, owner, [&](const std::string& name) {
        const ReadOutcome read = files.read_file(name, save_codec::largest(owner) + 1);
        Look look;
        if (read.open_error == ENOENT) return look;
        if (read.open_error != 0 || read.read_error != 0) {
            look.kind = Look::Kind::unreadable;
        } else if (read.bytes.empty()) {
            look.kind = Look::Kind::empty;
        } else {
            look.kind = Look::Kind::read;
            look.bytes = read.bytes;
            look.verdict = save_codec::validate(read.bytes, read.at_end, owner);
        }
        return look;
    });
}

}  // namespace tavik::saves
