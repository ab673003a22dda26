#include "platform/web/storage/storage_status.h"

#include <array>
#include <cerrno>

namespace tavik {

namespace {

constexpr std::array<StorageStatusInfo, 6> statuses{{
    {StorageStatus::done, "done", 0, ""},
    {StorageStatus::missing, "missing", ENOENT,
     "nothing is saved yet (end a game with Esc and answer Y)"},
    {StorageStatus::denied, "denied", EACCES, "this browser does not let the page use its storage"},
    {StorageStatus::full, "full", ENOSPC, "the browser's storage for this page is full"},
    {StorageStatus::damaged, "damaged", EIO, "the browser's stored copy is damaged"},
    {StorageStatus::kept, "kept", ECANCELED, "another tab saved since; its board stays"},
}};

}  // namespace

std::span<const StorageStatusInfo> storage_statuses() {
    return statuses;
}

std::optional<StorageStatusInfo> storage_status(int code) {
    for (const StorageStatusInfo& row : statuses)
        if (int(row.status) == code) return row;
    return std::nullopt;
}

int storage_errno(int code) {
    const auto row = storage_status(code);
    return row ? row->error : EACCES;
}

std::optional<std::string_view> storage_words(int error) {
    if (error == 0) return std::nullopt;
    for (const StorageStatusInfo& row : statuses)
        if (row.error == error) return row.words;
    return std::nullopt;
}

}  // namespace tavik
