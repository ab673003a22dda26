#include "core/errors.h"

namespace tavik {

std::string_view error_message(int code) {
    switch (code) {
        case error_code::illegal_function_call:
            return "Illegal function call";
        case error_code::type_mismatch:
            return "Type mismatch";
        case error_code::bad_file_number:
            return "Bad file name or number";
        case error_code::file_not_found:
            return "File not found";
        case error_code::input_past_end:
            return "Input past end of file";
        case error_code::bad_file_name:
            return "Bad file name";
        case error_code::path_not_found:
            return "Path not found";
        case error_code::device_io_error:
            return "Device I/O error";
        case error_code::disk_full:
            return "Disk full";
        case error_code::too_many_files:
            return "Too many files";
        case error_code::access_error:
            return "Path/File access error";
        default:
            return "Unprintable error";
    }
}

void ErrorTrap::raise(int code) {
    last_error_ = static_cast<float>(code);
    if (installed_) return;
    if (pre_trap_) pre_trap_(code, error_message(code));
    throw ProgramEnd{0};
}

}  // namespace tavik
