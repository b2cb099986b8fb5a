/*
 * Replaces getaddrinfo in the program it is linked into: a name ending in kHangingSuffix waits on
 * a flag and a condition variable guarded by gMutex until SetLookupsHang(false) or 30 s pass, then
 * fails with EAI_NONAME; any other name goes on to the next getaddrinfo in link order. gHung
 * counts the lookups blocked now, so a test can wait until one hangs before it releases it.
 */
#include "HangingResolver.h"

#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace tavo::test {
namespace {

constexpr const char* kHangingSuffix = ".hang.test";

std::mutex gMutex;
std::condition_variable gChanged;
bool gHang = false;
int gHung = 0;

bool IsHangingName(const char* node) {
  if (!node) return false;
  const size_t length = std::strlen(node);
  const size_t suffix = std::strlen(kHangingSuffix);
  // The suffix alone does not count: ".hang.test" has length equal to the suffix, but
  // "a.hang.test" matches.
  return length > suffix && std::strcmp(node + length - suffix, kHangingSuffix) == 0;
}

}  // namespace

void SetLookupsHang(bool hang) {
  {
    std::lock_guard<std::mutex> lock(gMutex);
    gHang = hang;
  }
  // Waiters re-check gHang under the lock, so notifying after it is released still wakes them.
  gChanged.notify_all();
}

int HungLookups() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gHung;
}

}  // namespace tavo::test

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** res) {
  using namespace tavo::test;
  if (IsHangingName(node)) {
    std::unique_lock<std::mutex> lock(gMutex);
    ++gHung;
    // The predicate is checked first, so with hanging off a hanging name fails at once without
    // blocking.
    gChanged.wait_for(lock, std::chrono::seconds(30), [] { return !gHang; });
    --gHung;
    return EAI_NONAME;
  }
  using tGetAddrInfo = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
  // RTLD_NEXT skips this definition and finds the C library's; static means it is looked up once.
  static const auto real = reinterpret_cast<tGetAddrInfo>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return real ? real(node, service, hints, res) : EAI_FAIL;
}
