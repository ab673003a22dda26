#pragma once
// POSIX calls that reach the real files, except one chosen step, which fails
// with a chosen errno. Tests run as root, so permissions cannot be relied on
// to make a step fail; this can make any of them fail.

#include <algorithm>
#include <cerrno>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/posix/posix_file_system.h"

namespace tavik::testing {

class FaultCalls final : public PosixCalls {
  public:
    enum class Step {
        none,
        open_read,
        read,
        create_anonymous,
        link,
        create,
        permissions,
        set_permissions,
        write,
        flush,
        close,
        rename,
        list,
        count
    };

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
    // A file system without anonymous files.
    bool no_anonymous_files = false;
    // Process ids that count as no longer running.
    std::set<long> dead;
    // Called before each step is made (or failed), to look at the files then.
    std::function<void(Step)> before;

    int open_read(const std::string& name, int& fd) override {
        if (hit(Step::open_read)) return error_;
        return real_.open_read(name, fd);
    }
    int read(int fd, char* buffer, size_t size, size_t& got) override {
        got = 0;
        if (hit(Step::read)) return error_;
        return real_.read(fd, buffer, std::min(size, read_piece), got);
    }
    int create_anonymous(const std::string& directory, int& fd) override {
        if (hit(Step::create_anonymous)) return error_;
        if (no_anonymous_files) return EOPNOTSUPP;
        return real_.create_anonymous(directory, fd);
    }
    int link_anonymous(int fd, const std::string& name) override {
        if (hit(Step::link)) return error_;
        return real_.link_anonymous(fd, name);
    }
    int create_exclusive(const std::string& name, int& fd) override {
        if (hit(Step::create)) return error_;
        return real_.create_exclusive(name, fd);
    }
    int resolve_links(const std::string& name, std::string& target) override {
        return real_.resolve_links(name, target);
    }
    int permissions(const std::string& name, unsigned& mode) override {
        if (hit(Step::permissions)) return error_;
        return real_.permissions(name, mode);
    }
    int set_permissions(int fd, unsigned mode) override {
        if (hit(Step::set_permissions)) return error_;
        return real_.set_permissions(fd, mode);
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
        const bool fails = hit(Step::close);
        const int result = real_.close(fd);
        return fails ? error_ : result;
    }
    int rename(const std::string& from, const std::string& to) override {
        if (hit(Step::rename)) return error_;
        return real_.rename(from, to);
    }
    int remove(const std::string& name) override { return real_.remove(name); }
    int make_directory(const std::string& name, unsigned mode) override {
        return real_.make_directory(name, mode);
    }
    int sync_directory(const std::string& directory) override {
        return real_.sync_directory(directory);
    }
    int list_directory(const std::string& directory, std::vector<std::string>& names) override {
        if (hit(Step::list)) return error_;
        return real_.list_directory(directory, names);
    }
    long process_id() override { return real_.process_id(); }
    bool process_exists(long id) override {
        return dead.count(id) == 0 && real_.process_exists(id);
    }

    int calls(Step step) const { return counts_[int(step)]; }

  private:
    bool hit(Step step) {
        if (before) before(step);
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
