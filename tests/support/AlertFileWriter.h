#pragma once
// The site's side of the maker's files, for tests and for a writer of the site's files:
// alert files (zlib stream behind a 47-byte head, scrambled with the alert key) and the
// versions file ("#CVV", the masked length in eight hex digits, a zlib stream).
#include <cstdint>
#include <string>

namespace tavo {

// An alert file as served. Announced replaces the head's length field (-1: the text's length).
std::string PackAlertFile(const std::string& text, std::int64_t announced = -1);
// An alert file as served around a payload that is not a zlib stream of a text.
std::string ScrambleAlertBytes(const std::string& head47AndPayload);
// A packed versions file of the text.
std::string PackVersionsFile(const std::string& text);

}  // namespace tavo
