#include "game/file_errors.h"

#include <cerrno>

#include "core/errors.h"

namespace tavik {

int error_code_for(int error) {
    switch (error) {
        case ENOENT:
            return error_code::file_not_found;
        case ENAMETOOLONG:
        case EINVAL:
            return error_code::bad_file_name;
        case EBADF:
            return error_code::bad_file_number;
        case ENOTDIR:
        case ELOOP:
            return error_code::path_not_found;
        case ENOSPC:
#ifdef EDQUOT  // not on Windows
        case EDQUOT:
#endif
            return error_code::disk_full;
        case EMFILE:
        case ENFILE:
            return error_code::too_many_files;
        case EIO:
            return error_code::device_io_error;
        default:
            return error_code::access_error;  // EACCES, EPERM, EROFS, EISDIR, EEXIST, ...
    }
}

}  // namespace tavik
