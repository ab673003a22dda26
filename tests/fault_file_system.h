#pragma once
// A file system that passes every call to the real one, except one chosen
// step, which fails with a chosen errno. Tests run as root, so permissions
// cannot be relied on to make a step fail; this can make any of them fail.

#include <cerrno>
#include <string>

#include "platform/file_system.h"

namespace tavik::testing {

class FaultFileSystem final : public FileSystem {
  public:
    enum class Step { none, open_read, read, create, write, flush, close, rename };

    // Fails the `nth` call (1-based) of `step` with `error`.
    void fail(Step step, int error, int nth = 1) {
        step_ = step;
        error_ = error;
        nth_ = nth;
    }

    int open_read(const std::string& name, int& fd) override {
        if (hit(Step::open_read)) return error_;
        return real_.open_read(name, fd);
    }
    int read(int fd, char* buffer, size_t size, size_t& got) override {
        if (hit(Step::read)) {
            got = 0;
            return error_;
        }
        return real_.read(fd, buffer, size, got);
    }
    int create_exclusive(const std::string& name, int& fd) override {
        if (hit(Step::create)) return error_;
        return real_.create_exclusive(name, fd);
    }
    // A failing write gets half of its bytes out first, as a full disk does.
    int write(int fd, const char* data, size_t size) override {
        if (hit(Step::write)) {
            real_.write(fd, data, size / 2);
            return error_;
        }
        return real_.write(fd, data, size);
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
    int sync_directory(const std::string& name) override { return real_.sync_directory(name); }

    int calls(Step step) const { return counts_[int(step)]; }

  private:
    bool hit(Step step) {
        const int count = ++counts_[int(step)];
        return step == step_ && count == nth_;
    }

    FileSystem& real_ = posix_file_system();
    Step step_ = Step::none;
    int error_ = 0;
    int nth_ = 1;
    int counts_[8] = {};
};

}  // namespace tavik::testing
