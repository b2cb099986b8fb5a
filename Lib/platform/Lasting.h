#pragma once
// Storage of static duration whose object is never destroyed. What a line logged while the
// program ends through exit() reads (the log's name and lock, the clock, the format
// settings) lives in it, so that line finds it whole whatever order the other objects of
// static storage end in.
#include <new>
#include <utility>

namespace tavo {

template <class T>
class tLasting {
 public:
  template <class... Args>
  explicit tLasting(Args&&... args) {
    ::new (static_cast<void*>(bytes_)) T(std::forward<Args>(args)...);
  }
  // Trivial: nothing is registered to run at exit.
  ~tLasting() = default;
  tLasting(const tLasting&) = delete;
  tLasting& operator=(const tLasting&) = delete;

  T& operator*() { return *std::launder(reinterpret_cast<T*>(bytes_)); }
  const T& operator*() const { return *std::launder(reinterpret_cast<const T*>(bytes_)); }
  T* operator->() { return &**this; }
  const T* operator->() const { return &**this; }

 private:
  alignas(T) unsigned char bytes_[sizeof(T)];
};

}  // namespace tavo
