/*
 * Builds test inputs in the alert and versions file formats, each a small header followed by
 * zlib-deflated text. An alert file starts with a header holding the tag CVAL and a 32-bit
 * little-endian length, and the whole file is then scrambled with the alert key. A versions file
 * has a plain tag and a masked hex length and is not scrambled.
 */
#include "AlertFileWriter.h"

#include <zlib.h>

#include "core/Format.h"
#include "core/QorUtilsBytes.h"
#include "web/AlertFile.h"
#include "web/uCVvers.h"

namespace tavo {

namespace {

std::string Deflate(const std::string& text) {
  // The buffer is sized by compressBound, zlib's largest possible output, then cut to the length
  // compress2 reports; level 9 is maximum compression.
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string z(size, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
            static_cast<uLong>(text.size()), 9);
  z.resize(size);
  return z;
}

}  // namespace

std::string ScrambleAlertBytes(const std::string& head47AndPayload) {
  std::string out = head47AndPayload;
  KeyScramble(BuildAlertKey(), out);
  return out;
}

std::string PackAlertFile(const std::string& text, std::int64_t announced) {
  std::string head(kAlertHeadLength, '\0');
  head.replace(0, 4, "CVAL");
  // A negative announced length means the real text length; a non-negative one lets a test
  // announce a length that differs from the payload.
  const std::uint32_t n = static_cast<std::uint32_t>(announced < 0 ? static_cast<std::int64_t>(text.size()) : announced);
  for (int i = 0; i < 4; ++i) head[kAlertLengthOffset + static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
  return ScrambleAlertBytes(head + Deflate(text));
}

std::string PackVersionsFile(const std::string& text) {
  return "#CVV" + Format("%.8x", {static_cast<std::uint32_t>(text.size()) ^ kVersionsLengthMask}) + Deflate(text);
}

}  // namespace tavo
