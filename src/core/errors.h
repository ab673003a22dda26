#pragma once
// The one program-wide error trap and the end of the program.
//
// Every operation that refuses its arguments or fails calls `ErrorTrap::raise`
// with its numeric code and then returns without effect. Once the trap is
// installed the code is only recorded in `last_error` and the caller goes on;
// before that, the failure's message is shown, one key is awaited and the
// program ends (the pre-trap handler does the showing and waiting).

#include <functional>
#include <stdexcept>
#include <string_view>

namespace tavik {

namespace error_code {
inline constexpr int illegal_function_call = 5;
inline constexpr int type_mismatch = 13;
inline constexpr int bad_file_number = 52;
inline constexpr int file_not_found = 53;
inline constexpr int input_past_end = 62;
inline constexpr int bad_file_name = 64;
inline constexpr int path_not_found = 76;
// Host failures of the save file that have no closer code above.
inline constexpr int device_io_error = 57;
inline constexpr int disk_full = 61;
inline constexpr int too_many_files = 67;
inline constexpr int access_error = 75;
}  // namespace error_code

// The message that goes with a code ("Illegal function call", ...).
std::string_view error_message(int code);

// Thrown to unwind to the entry point when the program ends; nothing deep
// inside the program calls exit(). The last screen stays as drawn.
struct ProgramEnd {
    int exit_status = 0;
};

class ErrorTrap {
  public:
    // Shows the message of a failure that happened before the trap was
    // installed and waits for one key. Set by whoever wires the program.
    using PreTrapHandler = std::function<void(int code, std::string_view message)>;

    void install() { installed_ = true; }
    bool installed() const { return installed_; }

    // Records a failure. Returns normally when the trap is installed; before
    // that it runs the pre-trap handler and throws ProgramEnd.
    void raise(int code);

    float last_error() const { return last_error_; }
    void set_pre_trap_handler(PreTrapHandler handler) { pre_trap_ = std::move(handler); }

  private:
    bool installed_ = false;
    float last_error_ = 0.0f;
    PreTrapHandler pre_trap_;
};

}  // namespace tavik
