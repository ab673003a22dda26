#pragma once
// The game's error codes for what went wrong with a file, from the errno
// values that the file-system seam reports.

namespace tavik {

// The game's error code for a host errno. Of these only 52, 53 and 64 make
// the reader skip the restore; every other failure of the open is handled
// like a file that could not be read (nothing restored either).
int error_code_for(int error);

}  // namespace tavik
