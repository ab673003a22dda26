// Reading a file whole within a bound, and replacing one atomically, over
// the Windows calls. A file is open only within one of these two functions.
#include "platform/windows/windows_file_system.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tavik {

int errno_of_windows_error(unsigned long code) {
    switch (code) {
        case ERROR_SUCCESS:
            return 0;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EBUSY;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return EINVAL;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_CANT_RESOLVE_FILENAME:
            return ELOOP;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
        case ERROR_CRC:
        case ERROR_GEN_FAILURE:
        case ERROR_IO_DEVICE:
            return EIO;
        case ERROR_FILE_TOO_LARGE:
            return EFBIG;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        default:
            return code <= 0xFFFF ? windows_error_base + int(code) : EIO;
    }
}

bool widen(const std::string& name, std::wstring& wide) {
    wide.clear();
    if (name.empty()) return true;
    if (name.find('\0') != std::string::npos || name.size() > 0x7FFFFFFF) return false;
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                         int(name.size()), nullptr, 0);
    if (size <= 0) return false;
    wide.resize(size_t(size));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), int(name.size()),
                               wide.data(), size) == size;
}

std::string narrow(const std::wstring& wide) {
    if (wide.empty() || wide.size() > 0x7FFFFFFF) return "";
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0) return "";
    std::string text(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), text.data(), size, nullptr,
                        nullptr);
    return text;
}

namespace {

constexpr int name_attempts = 100;

int last_error() {
    return errno_of_windows_error(GetLastError());
}

// The name with its directory in full and '\' between the parts: a name
// relative to the current directory is taken as relative to it now, and
// every call later on gets the same full name.
bool full_name(std::wstring& name) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetFullPathNameW(name.c_str(), DWORD(full.size()), full.data(), nullptr);
        if (size == 0) return false;
        if (size < full.size()) {
            full.resize(size);
            name = std::move(full);
            return true;
        }
        full.resize(size);
    }
}

bool is_directory(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Where the directory part of a name ends: after its last '/', '\' or the
// drive's ':', or 0 for a name in the current directory.
size_t directory_end(const std::wstring& name) {
    const size_t separator = name.find_last_of(L"/\\:");
    return separator == std::wstring::npos ? 0 : separator + 1;
}

// The temporary names of a file are "NAME.tmp-PID-N", PID the saving
// process's id and N a count; both are plain decimal numbers.
bool decimal(std::wstring_view digits, unsigned long limit, unsigned long& value) {
    if (digits.empty() || digits.size() > 10 || (digits[0] == L'0' && digits.size() > 1))
        return false;
    value = 0;
    for (const wchar_t c : digits) {
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + unsigned(c - L'0');
    }
    return value <= limit;
}

// The process id in a temporary name of `base`, or 0 when `entry` is none.
DWORD temporary_owner(std::wstring_view entry, std::wstring_view base) {
    const std::wstring_view tag = L".tmp-";
    if (entry.size() <= base.size() + tag.size() || entry.substr(0, base.size()) != base ||
        entry.substr(base.size(), tag.size()) != tag)
        return 0;
    entry.remove_prefix(base.size() + tag.size());
    const size_t dash = entry.find(L'-');
    unsigned long owner = 0, count = 0;
    if (dash == std::wstring_view::npos || !decimal(entry.substr(0, dash), 0xFFFFFFFF, owner) ||
        !decimal(entry.substr(dash + 1), name_attempts - 1, count))
        return 0;
    return DWORD(owner);
}

// Whether a process with this id runs (as whatever user).
bool process_exists(DWORD id) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD status = 0;
    const bool running = GetExitCodeProcess(process, &status) && status == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

// A save killed between creating its temporary file and moving it into
// place leaves that file behind. Its process no longer runs, so nothing will
// finish it: remove it. Another process's save in progress is left alone,
// and so is every name that is not exactly ours. Best effort.
void remove_stale_temporaries(const std::wstring& target) {
    const size_t end = directory_end(target);
    const std::wstring directory = target.substr(0, end);
    const std::wstring base = target.substr(end);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((target + L".tmp-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const DWORD owner = temporary_owner(found.cFileName, base);
        if (owner == 0 || is_directory(found.dwFileAttributes) || process_exists(owner)) continue;
        DeleteFileW((directory + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

bool write_all(HANDLE file, std::string_view data) {
    while (!data.empty()) {
        const DWORD size = DWORD(std::min<size_t>(data.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, data.data(), size, &written, nullptr)) return false;
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        data.remove_prefix(written);
    }
    return true;
}

// The attributes of the old file that the new one takes over (a read-only
// one is not replaced at all).
constexpr DWORD kept_attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Puts the complete temporary file in the old one's place in one step: a
// rename over it (MoveFileExW), done on the disk before it returns.
// (ReplaceFileW is no single step everywhere: some versions move the old
// file aside first, so that for a moment no file has its name, and leave a
// file of their own behind when they fail.)
ReplaceOutcome move_into_place(const std::wstring& temporary, const std::wstring& target) {
    if (MoveFileExW(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return {last_error(), "rename"};
}

bool is_read_only(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace

ReadOutcome WindowsFileSystem::read_file(const std::string& name, size_t limit) {
    ReadOutcome outcome;
    std::wstring wide;
    if (!widen(name, wide)) {
        outcome.open_error = EINVAL;
        return outcome;
    }
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A directory cannot be opened as a file at all.
        outcome.open_error =
            is_directory(GetFileAttributesW(wide.c_str())) ? EISDIR : errno_of_windows_error(code);
        return outcome;
    }
    // Only a file on a disk is read: a device (CON, NUL) or a pipe in its
    // place could keep the start waiting for bytes that never come.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        outcome.open_error = ENXIO;
        return outcome;
    }
    std::string& bytes = outcome.bytes;
    bytes.resize(limit);
    size_t total = 0;
    while (total < limit) {
        const DWORD size = DWORD(std::min<size_t>(limit - total, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + total, size, &got, nullptr)) {
            outcome.read_error = last_error();
            break;
        }
        if (got == 0) {
            outcome.at_end = true;
            break;
        }
        total += got;
    }
    bytes.resize(total);
    if (!CloseHandle(file)) outcome.close_error = last_error();
    return outcome;
}

// Whatever step fails, the old file stays as it was and the temporary file
// is gone again.
ReplaceOutcome WindowsFileSystem::replace_file(const std::string& name, std::string_view contents) {
    std::wstring target;
    if (!widen(name, target) || target.empty()) return {EINVAL, "create"};
    if (!full_name(target)) return {last_error(), "create"};
    remove_stale_temporaries(target);

    // A directory in the file's place stays; the save fails where a rename
    // over it would.
    const DWORD old_attributes = GetFileAttributesW(target.c_str());
    // A read-only save was protected by the player: it stays as it is.
    if (is_read_only(old_attributes)) return {read_only_file, "create"};
    DWORD attributes =
        old_attributes == INVALID_FILE_ATTRIBUTES ? 0 : old_attributes & kept_attributes;
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
    const std::wstring prefix = target + L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < name_attempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = prefix + std::to_wstring(attempt);
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes,
                           nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) return {last_error(), "create"};

    const auto abandon = [&](ReplaceOutcome failed, bool open) {
        if (open) CloseHandle(file);
        DeleteFileW(temporary.c_str());
        return failed;
    };
    if (!write_all(file, contents)) return abandon({last_error(), "write"}, true);
    if (!FlushFileBuffers(file)) return abandon({last_error(), "flush"}, true);
    if (!CloseHandle(file)) return abandon({last_error(), "close"}, false);
    if (is_directory(old_attributes)) return abandon({EISDIR, "rename"}, false);
    const ReplaceOutcome moved = move_into_place(temporary, target);
    if (moved.error != 0) DeleteFileW(temporary.c_str());
    return moved;
}

// Each folder on the way is made in turn where it can be; what counts is
// that the last is a folder at the end (the parts above may be a drive or a
// share's root, which cannot be made and need not be).
int WindowsFileSystem::make_folder(const std::string& name) {
    std::wstring wide;
    if (!widen(name, wide)) return EINVAL;
    DWORD code = ERROR_SUCCESS;
    for (size_t end = wide.find_first_of(L"/\\", 1);; end = wide.find_first_of(L"/\\", end + 1)) {
        const std::wstring folder = wide.substr(0, end);
        const wchar_t last = folder.empty() ? L'/' : folder.back();
        if (last != L'/' && last != L'\\' && last != L':')
            code = CreateDirectoryW(folder.c_str(), nullptr) ? ERROR_SUCCESS : GetLastError();
        if (end == std::wstring::npos) break;
    }
    if (code == ERROR_SUCCESS || is_directory(GetFileAttributesW(wide.c_str()))) return 0;
    return errno_of_windows_error(code);
}

int WindowsFileSystem::remove_file(const std::string& name) {
    std::wstring wide;
    if (!widen(name, wide) || wide.empty()) return EINVAL;
    if (is_read_only(GetFileAttributesW(wide.c_str()))) return read_only_file;
    return DeleteFileW(wide.c_str()) ? 0 : last_error();
}

std::string user_data_folder() {
    const wchar_t* data = _wgetenv(L"APPDATA");
    if (data == nullptr || data[0] == L'\0') return "";
    return narrow(data) + "\\tavik";
}

// The words Windows has for each failure, in English like the rest of the
// game's screen.
std::string WindowsFileSystem::describe(int error) const {
    switch (error) {
        case ENOENT:
            return "the system cannot find the file specified";
        case EACCES:
            return "access is denied";
        case EROFS:
            return "the media is write protected";
        case EBUSY:
            return "the process cannot access the file because it is being used by another "
                   "process";
        case ENOSPC:
            return "there is not enough space on the disk";
        case ENAMETOOLONG:
            return "the filename or extension is too long";
        case EINVAL:
            return "the filename, directory name, or volume label syntax is incorrect";
        case ENOTDIR:
            return "the directory name is invalid";
        case EMFILE:
            return "the system cannot open the file";
        case EEXIST:
            return "the file exists";
        case ELOOP:
            return "the name of the file cannot be resolved by the system";
        case ENOMEM:
            return "not enough memory resources are available to process this command";
        case EIO:
            return "the request could not be performed because of an I/O device error";
        case EFBIG:
            return "the file size exceeds the limit allowed and cannot be saved";
        case EXDEV:
            return "the system cannot move the file to a different disk drive";
        default:
            break;
    }
    if (error < windows_error_base) return FileSystem::describe(error);
    // Any other Windows error: the system's own message for its code.
    const DWORD code = DWORD(error - windows_error_base);
    char* text = nullptr;
    const DWORD flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    const DWORD length =
        FormatMessageA(flags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                       reinterpret_cast<char*>(&text), 0, nullptr);
    std::string words = length != 0 && text ? std::string(text, length) : std::string();
    if (text) LocalFree(text);
    while (!words.empty() &&
           (words.back() == '.' || std::isspace(static_cast<unsigned char>(words.back()))))
        words.pop_back();
    if (words.empty()) return "Windows error " + std::to_string(code);
    words[0] = char(std::tolower(static_cast<unsigned char>(words[0])));
    return words;
}

FileSystem& windows_file_system() {
    static WindowsFileSystem files;
    return files;
}

}  // namespace tavik
