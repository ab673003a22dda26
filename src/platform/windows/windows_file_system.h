#pragma once
// The file system over the Windows calls, with the promises of every file
// system of the game: a bounded read of a regular file, and a replace that
// leaves the old file or the new one and nothing else. Names are UTF-8,
// relative to the current directory; '/' and '\' both part directories.
//
// A failure is told as the errno the game knows it by (a missing file is
// ENOENT, a full disk ENOSPC), and `describe` gives it in Windows' own
// words. A Windows error without an errno of its own keeps its code, above
// `windows_error_base`.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tavik {

inline constexpr int windows_error_base = 0x10000;

class WindowsFileSystem final : public FileSystem {
  public:
    ReadOutcome read_file(const std::string& name, size_t limit) override;
    ReplaceOutcome replace_file(const std::string& name, std::string_view contents) override;
    int make_folder(const std::string& name) override;
    int remove_file(const std::string& name) override;
    std::string describe(int error) const override;
};

// The errno that a Windows error code (GetLastError) stands for.
int errno_of_windows_error(unsigned long code);

FileSystem& windows_file_system();

// The name in UTF-8 as the wide name the Windows calls take; false for one
// that is no UTF-8 or holds a NUL.
bool widen(const std::string& name, std::wstring& wide);
// A wide name back in UTF-8.
std::string narrow(const std::wstring& wide);

// Where this user's data of the game is kept: %APPDATA%\tavik, "" when
// APPDATA is not set.
std::string user_data_folder();

}  // namespace tavik
