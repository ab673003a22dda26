#pragma once
// Files in the page's localStorage: a stored file is one entry under its own
// name holding the file's exact bytes in base64, so the save file is the
// same bytes as the desktop game's. An entry is replaced in one step or not
// at all: storage that is full or denied keeps the old entry as it was.

#include "platform/file_system.h"

namespace tavik {

// The page's storage as the game's file system; its failures are told in
// the storage's own words.
FileSystem& local_storage_file_system();

}  // namespace tavik
