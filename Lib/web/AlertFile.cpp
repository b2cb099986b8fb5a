#include "web/AlertFile.h"

#include <zlib.h>

#include <algorithm>

#include "core/QorUtilsBytes.h"
#include "platform/Random.h"

namespace tavo {

namespace {

constexpr std::uint32_t kAlertKeySeed = 0x61C8E3B5u;
// The output grows in steps of this size, never by the announced length alone.
constexpr std::size_t kInflateStep = 64 * 1024;

}  // namespace

std::string BuildAlertKey() {
  tLcgRandom random(kAlertKeySeed);
  std::string key(kAlertKeyLength, '\0');
  for (char& c : key) c = static_cast<char>(random.NextBelow(256));
  return key;
}

std::string UnpackAlertFile(const std::string& served) {
  if (served.size() < kAlertHeadLength) return {};
  std::string data = served;
  KeyUnscramble(BuildAlertKey(), data);
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])); };
  const std::size_t at = kAlertLengthOffset;
  const std::uint32_t announced = byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24;
  if (announced > kMaxAlertTextLength) return {};

  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return {};
  zs.next_in = reinterpret_cast<Bytef*>(data.data() + kAlertHeadLength);
  zs.avail_in = static_cast<uInt>(data.size() - kAlertHeadLength);
  std::string text;
  // The announced length is only the first output size; what the stream holds decides.
  text.resize(std::min<std::size_t>(std::max<std::size_t>(announced, 1), kInflateStep));
  std::size_t produced = 0;
  int rc = Z_OK;
  while (rc == Z_OK) {
    if (produced == text.size()) {
      if (text.size() >= kMaxAlertTextLength + std::size_t{1}) break;
      text.resize(std::min<std::size_t>(text.size() + kInflateStep, kMaxAlertTextLength + std::size_t{1}));
    }
    zs.next_out = reinterpret_cast<Bytef*>(text.data() + produced);
    zs.avail_out = static_cast<uInt>(text.size() - produced);
    rc = inflate(&zs, Z_NO_FLUSH);
    produced = text.size() - zs.avail_out;
    if (rc == Z_BUF_ERROR && zs.avail_out > 0) break;  // input ended before the stream did
    if (rc == Z_BUF_ERROR) rc = Z_OK;                   // room was short: grow and go on
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END || produced > kMaxAlertTextLength) return {};
  text.resize(produced);
  return text;
}

}  // namespace tavo
