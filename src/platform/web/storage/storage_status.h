#pragma once
// What a call on the browser's storage came to: the one table of the codes
// the page's JavaScript returns (browser.js keeps the same names and
// numbers, which a test holds to this table), the errno the game knows each
// by, and the words the page and the game say it in.

#include <optional>
#include <span>
#include <string_view>

namespace tavik {

enum class StorageStatus : int {
    done = 0,
    // No entry of that name.
    missing = 1,
    // The browser does not let the page use its storage.
    denied = 2,
    // The storage for the page is full.
    full = 3,
    // The entry holds no base64.
    damaged = 4,
    // Another tab saved the entry since this program read it, and the
    // player chose to keep that tab's.
    kept = 5,
};

struct StorageStatusInfo {
    StorageStatus status;
    // Its name in the JavaScript's table.
    std::string_view name;
    // The errno a failure of this kind is, for the game (0 for done).
    int error;
    // What the page and the game say of it.
    std::string_view words;
};

// Every status, in the order of their codes.
std::span<const StorageStatusInfo> storage_statuses();

// The row of a code the JavaScript returned; none for a code not in the
// table.
std::optional<StorageStatusInfo> storage_status(int code);

// The errno of a code (a code not in the table is storage denied).
int storage_errno(int code);

// The words for an errno of the table; none for another.
std::optional<std::string_view> storage_words(int error);

}  // namespace tavik
