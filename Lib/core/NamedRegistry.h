#pragma once
// Things of one kind that the program names once, at namespace scope beside the code that has
// them (a printout, a way filters reach a wheel): All lists every one made, so that a test can
// go through them all and fail on one it does not cover.
#include <vector>

namespace tavo {

template <class T>
class tNamedRegistry {
 public:
  explicit tNamedRegistry(const char* name) : name_(name) { Entries().push_back(static_cast<const T*>(this)); }
  tNamedRegistry(const tNamedRegistry&) = delete;
  tNamedRegistry& operator=(const tNamedRegistry&) = delete;
  const char* Name() const { return name_; }
  static const std::vector<const T*>& All() { return Entries(); }

 private:
  static std::vector<const T*>& Entries() {
    static std::vector<const T*> entries;
    return entries;
  }
  const char* name_;
};

}  // namespace tavo
