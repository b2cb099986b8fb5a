#pragma once
// The maker's alert files as served: scrambled with the alert key, a 47-byte head that
// holds the unpacked length at offset 4 (32-bit little-endian), then a zlib stream of
// the message text (rich text, optionally followed by a parameter tail).
#include <cstddef>
#include <cstdint>
#include <string>

namespace tavo {

inline constexpr std::size_t kAlertKeyLength = 50;
inline constexpr std::size_t kAlertHeadLength = 47;
inline constexpr std::size_t kAlertLengthOffset = 4;
// Longest message text accepted, announced or inflated (as for the versions text).
inline constexpr std::uint32_t kMaxAlertTextLength = 16u * 1024 * 1024;

// 50 bytes of 0 to 255 drawn from a generator of its own with a fixed seed; the site's
// writer uses the same key. The program-wide generator is left untouched.
std::string BuildAlertKey();

// The message text of an alert file as served; empty when the file is shorter than the
// head, announces or inflates to more than kMaxAlertTextLength, or does not inflate.
std::string UnpackAlertFile(const std::string& served);

}  // namespace tavo
