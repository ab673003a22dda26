#pragma once
// A first-in, first-out queue kept in one vector: what is taken from the
// front is dropped once the queue is empty (or once it is most of the
// vector), so the memory stays that of the most queued at once. The queues
// of key presses need nothing more, and a vector's code is a fraction of a
// deque's in the page's download.

#include <cstddef>
#include <utility>
#include <vector>

namespace tavik {

template <typename T>
class Fifo {
  public:
    bool empty() const { return head_ == items_.size(); }
    size_t size() const { return items_.size() - head_; }
    const T& front() const { return items_[head_]; }
    void push_back(T item) { items_.push_back(std::move(item)); }
    template <typename... Args>
    void emplace_back(Args&&... args) {
        items_.emplace_back(std::forward<Args>(args)...);
    }
    void pop_front() {
        ++head_;
        if (head_ == items_.size()) {
            clear();
        } else if (head_ >= 64 && head_ * 2 >= items_.size()) {
            items_.erase(items_.begin(), items_.begin() + std::ptrdiff_t(head_));
            head_ = 0;
        }
    }
    void clear() {
        items_.clear();
        head_ = 0;
    }
    auto begin() const { return items_.begin() + std::ptrdiff_t(head_); }
    auto end() const { return items_.end(); }

  private:
    std::vector<T> items_;
    size_t head_ = 0;
};

}  // namespace tavik
