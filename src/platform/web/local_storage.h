#pragma once
// Files in the page's localStorage: a stored file is one entry under its own
// name holding the file's exact bytes in base64, so the save file is the
// same bytes as the desktop game's. An entry is replaced in one step or not
// at all: storage that is full or denied keeps the old entry as it was.

#include <string>

#include "platform/file_system.h"

namespace tavik {

// The page's storage as the game's file system.
FileSystem& local_storage_file_system();

// What a storage failure means, in a few words for the page's message line.
std::string storage_failure(int error);

// The words for the last store that failed since the start; "" if none did.
std::string last_store_failure();

}  // namespace tavik
