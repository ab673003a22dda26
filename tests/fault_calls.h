#pragma once
// POSIX calls that reach the real files, except one chosen step, which fails
// with a chosen errno. Tests run as root, so permissions cannot be relied on
// to make a step fail; this can make any of them fail.

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/posix_file_system.h"

namespace tavik::testing {

class FaultCalls final : public PosixCalls {
  public:
    enum class Step { none, open_read, read, create, write, flush, close, rename, count };

    // Fails the `nth` call (1-based) of `step` with `error`.
    void fail(Step step, int error, int nth = 1) {
        step_ = step;
        error_ = error;
        nth_ = nth;
    }
    // Reads deliver at most this many bytes each, so the reader's loop is used.
    size_t read_piece = size_t(-1);
    // Writes take at most this many bytes each, as a slow device does.
    size_t write_piece = size_t(-1);

    int open_read(const std::string& name, int& fd) override {
        if (hit(Step::open_read)) return error_;
        return real_.open_read(name, fd);
    }
    int read(int fd, char* buffer, size_t size, size_t& got) override {
        got = 0;
        if (hit(Step::read)) return error_;
        return real_.read(fd, buffer, std::min(size, read_piece), got);
    }
    int create_exclusive(const std::string& name, int& fd) override {
        if (hit(Step::create)) return error_;
        return real_.create_exclusive(name, fd);
    }
    // A failing write gets half of its bytes out first, as a full disk does.
    int write(int fd, const char* data, size_t size, size_t& written) override {
        if (hit(Step::write)) {
            real_.write(fd, data, size / 2, written);
            written = 0;
            return error_;
        }
        return real_.write(fd, data, std::min(size, write_piece), written);
    }
    int flush(int fd) override {
        if (hit(Step::flush)) return error_;
        return real_.flush(fd);
    }
    // A failing close still releases the descriptor, as it does on Linux.
    int close(int fd) override {
        const int result = real_.close(fd);
        if (hit(Step::close)) return error_;
        return result;
    }
    int rename(const std::string& from, const std::string& to) override {
        if (hit(Step::rename)) return error_;
        return real_.rename(from, to);
    }
    int remove(const std::string& name) override { return real_.remove(name); }
    int sync_directory(const std::string& directory) override {
        return real_.sync_directory(directory);
    }
    long process_id() override { return real_.process_id(); }

    int calls(Step step) const { return counts_[int(step)]; }

  private:
    bool hit(Step step) {
        const int count = ++counts_[int(step)];
        return step == step_ && count == nth_;
    }

    PosixCalls& real_ = posix_calls();
    Step step_ = Step::none;
    int error_ = 0;
    int nth_ = 1;
    int counts_[int(Step::count)] = {};
};

}  // namespace tavik::testing
