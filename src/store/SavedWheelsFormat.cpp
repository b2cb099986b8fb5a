/*
 * Reads, checks and writes the saved-wheels file's byte form through a caller's reader, so the
 * same checks serve a file on disk and bytes in memory. ParseHeaderAndIndex decodes the 24-byte
 * header, accepts version 260 or 259, bounds the index against the file size and decodes each
 * record, with 259 records taking the 80-byte decoder. CheckIndex then tests names, dates and blob
 * bounds. CheckSavedWheelsFile adds CheckBlob for each record, which compares the wheel stream in
 * its blob with the record. The encoders write only the 84-byte current layout.
 */
#include "store/SavedWheelsFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/Format.h"
#include "files/uLogging.h"
#include "store/uWheelStream.h"

namespace tavo {

// The reason chosen follows the failure: format for a wrong tag, version for any version other
// than 260 or 259, and damaged for a short or unreadable file or inconsistent offsets.
const char* const kSavedWheelsDamagedReason = "Saved wheel file is apparently damaged. ";
const char* const kSavedWheelsFormatReason = "Saved Wheel File is not proper Format. ";
const char* const kSavedWheelsVersionReason = "Sorry but the Saved Wheels file is not the correct verison. ";

namespace {

// Record part shared by both versions: offsets 0 to 67.
void DecodeRecordHead(const char* b, tSavedWheelRec& r) {
  // Read as unsigned, so bytes 128 to 255 give counts of 128 to 255 rather than negative values.
  const auto* p = reinterpret_cast<const unsigned char*>(b);
  r.PickSize = p[0];
  r.PowerCount = p[1];
  r.NumberCount = p[2];
  r.HighestNumber = p[3];
  // The date is stored as the raw bit pattern of the double at bytes 8 to 15, the name length at
  // byte 16 and the name at bytes 17 to 66.
  r.CombinationCount = static_cast<std::int32_t>(GetU32(b + 4));
  r.SavedDate = std::bit_cast<double>(GetU64(b + 8));
  // A length byte above 50 gives a 51-character name, which CheckIndex refuses.
  const std::size_t len = p[16];
  r.Name.assign(b + 17, std::min<std::size_t>(len, kSavedWheelNameMax + 1));
  r.Flags = p[67];
}

// Stops at the first bad record, and the reason names its 0-based position. The last test keeps
// every blob between the header and the index. For example, offset 24 with size 100 passes when
// the index starts at 124 but fails when it starts at 123.
bool CheckIndex(const std::vector<tSavedWheelRec>& index, std::uint32_t indexOffset, std::string& reason) {
  for (std::size_t i = 0; i < index.size(); ++i) {
    const tSavedWheelRec& r = index[i];
    if (r.Name.size() > static_cast<std::size_t>(kSavedWheelNameMax)) {
      reason = Format("record %d: name longer than 50 characters", {static_cast<int>(i)});
      return false;
    }
    if (!IsCalendarDate(r.SavedDate)) {
      reason = Format("record %d: saved date outside the calendar", {static_cast<int>(i)});
      return false;
    }
    if (r.BlobOffset < kSavedWheelsHeaderSize || r.BlobSize < kWheelStreamHeaderSize + 1 ||
        std::uint64_t{r.BlobOffset} + r.BlobSize > indexOffset) {
      reason = Format("record %d: blob outside the file", {static_cast<int>(i)});
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParseHeaderAndIndex(std::uint64_t fileSize, const tSavedWheelsReader& read, tSavedWheelsHeader& header,
                         std::vector<tSavedWheelRec>& index, std::string& reason) {
  std::string bytes;
  if (fileSize < kSavedWheelsHeaderSize || !read(0, kSavedWheelsHeaderSize, bytes)) {
    reason = kSavedWheelsDamagedReason;
    return false;
  }
  header = DecodeSavedWheelsHeader(bytes.data());
  if (std::memcmp(header.Tag.data(), kSavedWheelsTag, 4) != 0) {
    reason = kSavedWheelsFormatReason;
    return false;
  }
  if (header.Version != kSavedWheelsVersion && header.Version != 259) {
    reason = kSavedWheelsVersionReason;
    return false;
  }
  const std::uint32_t recSize = header.Version == 259 ? kSavedWheelRecSize259 : kSavedWheelRecSize;
  // Count is 16-bit, so the index takes at most 65,535 × 84 bytes. The 64-bit product and sum
  // below cannot overflow.
  const std::uint64_t indexBytes = std::uint64_t{header.Count} * recSize;
  // IndexSize is held to Count × 84 only in version 260; a 259 header's IndexSize is not checked.
  // For example, 3 records need IndexSize 252, and IndexOffset + 252 must not pass the file size.
  if ((header.Version == kSavedWheelsVersion && header.IndexSize != header.Count * kSavedWheelRecSize) ||
      header.IndexOffset < kSavedWheelsHeaderSize || header.IndexOffset + indexBytes > fileSize) {
    reason = kSavedWheelsDamagedReason;
    return false;
  }
  index.clear();
  // With Count 0 nothing is read, and the empty index passes CheckIndex.
  if (indexBytes > 0) {
    if (!read(header.IndexOffset, static_cast<std::size_t>(indexBytes), bytes)) {
      reason = kSavedWheelsDamagedReason;
      return false;
    }
    index.reserve(header.Count);
    for (std::size_t i = 0; i < header.Count; ++i)
      index.push_back(header.Version == 259 ? DecodeSavedWheelRec259(bytes.data() + i * recSize)
                                            : DecodeSavedWheelRec(bytes.data() + i * recSize));
  }
  std::string why;
  // The caller gets only the general damaged reason, while the log gets the record and the rule it
  // broke.
  if (!CheckIndex(index, header.IndexOffset, why)) {
    reason = kSavedWheelsDamagedReason;
    Log("SavedWheels - index refused: " + why);
    return false;
  }
  return true;
}

// For example, a version-260 header with IndexOffset 24 and Count 2 gives 24 + 168 = 192. A result
// of 0 marks bytes that are no saved-wheels file.
std::uint64_t SavedWheelsFileLength(std::string_view bytes) {
  if (bytes.size() < kSavedWheelsHeaderSize) return 0;
  const tSavedWheelsHeader h = DecodeSavedWheelsHeader(bytes.data());
  if (std::memcmp(h.Tag.data(), kSavedWheelsTag, 4) != 0 || (h.Version != kSavedWheelsVersion && h.Version != 259))
    return 0;
  const std::uint32_t recSize = h.Version == 259 ? kSavedWheelRecSize259 : kSavedWheelRecSize;
  return std::uint64_t{h.IndexOffset} + std::uint64_t{h.Count} * recSize;
}

// 4 tag bytes, two 16-bit fields and four 32-bit fields make the 24 bytes that
// DecodeSavedWheelsHeader reads back.
std::string EncodeSavedWheelsHeader(const tSavedWheelsHeader& h) {
  std::string out(h.Tag.data(), 4);
  PutU16(out, h.Version);
  PutU16(out, h.Count);
  PutU32(out, h.IndexOffset);
  PutU32(out, h.IndexSize);
  PutU32(out, h.Reserved);
  PutU32(out, h.FreedBytes);
  return out;
}

tSavedWheelsHeader DecodeSavedWheelsHeader(const char* b) {
  tSavedWheelsHeader h;
  std::memcpy(h.Tag.data(), b, 4);
  h.Version = GetU16(b + 4);
  h.Count = GetU16(b + 6);
  h.IndexOffset = GetU32(b + 8);
  h.IndexSize = GetU32(b + 12);
  h.Reserved = GetU32(b + 16);
  h.FreedBytes = GetU32(b + 20);
  return h;
}

// The name is cut to 50 characters and padded with zeros, so Flags always lands at byte 67. For
// "Lotto", byte 16 holds 5, bytes 17 to 21 hold the name and bytes 22 to 66 are zero.
std::string EncodeSavedWheelRec(const tSavedWheelRec& r) {
  std::string out;
  out.reserve(kSavedWheelRecSize);
  PutU8(out, r.PickSize);
  PutU8(out, r.PowerCount);
  PutU8(out, r.NumberCount);
  PutU8(out, r.HighestNumber);
  PutU32(out, static_cast<std::uint32_t>(r.CombinationCount));
  PutU64(out, std::bit_cast<std::uint64_t>(r.SavedDate));
  const std::string name = CutSavedWheelName(r.Name);
  PutU8(out, static_cast<unsigned>(name.size()));
  out += name;
  out.append(kSavedWheelNameMax - name.size(), '\0');
  PutU8(out, r.Flags);
  PutU32(out, static_cast<std::uint32_t>(r.FilterCount));
  PutU32(out, r.BlobSize);
  PutU32(out, r.Reserved);
  PutU32(out, r.BlobOffset);
  return out;
}

tSavedWheelRec DecodeSavedWheelRec(const char* b) {
  tSavedWheelRec r;
  DecodeRecordHead(b, r);
  r.FilterCount = static_cast<std::int32_t>(GetU32(b + 68));
  r.BlobSize = GetU32(b + 72);
  r.Reserved = GetU32(b + 76);
  r.BlobOffset = GetU32(b + 80);
  return r;
}

// Without the filter count, the version-259 tail starts at 68, 4 bytes earlier than in version
// 260. FilterCount 0 is what CheckBlob accepts for any number of filters.
tSavedWheelRec DecodeSavedWheelRec259(const char* b) {
  tSavedWheelRec r;
  DecodeRecordHead(b, r);
  r.FilterCount = 0;
  r.BlobSize = GetU32(b + 68);
  r.Reserved = GetU32(b + 72);
  r.BlobOffset = GetU32(b + 76);
  return r;
}

namespace {

// Result ordinals are checked a piece at a time: a blob costs no more memory than this.
constexpr std::size_t kResultsPiece = 1u << 20;

// Record i's blob holds a stream that can be read (as far as its record gives it, what
// lies behind the stream passed over), of the wheel the record describes.
bool CheckBlob(const tSavedWheelRec& rec, const tSavedWheelsReader& read, std::string& why) {
  // The byte after the stream header and byte 18 size the fixed part: the header, that byte, as
  // many bytes as it counts, and byte 18 times kStreamFilterRecSize. The second read is capped at
  // BlobSize, so a blob shorter than its fixed part is left to DecodeWheelStreamHead to refuse.
  std::string bytes;
  if (!read(rec.BlobOffset, kWheelStreamHeaderSize + 1, bytes)) {  // the index holds no shorter blob
    why = "the blob cannot be read";
    return false;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint64_t fixedLength =
      kWheelStreamHeaderSize + 1 + std::uint64_t{p[kWheelStreamHeaderSize]} + kStreamFilterRecSize * p[18];
  if (!read(rec.BlobOffset, static_cast<std::size_t>(std::min<std::uint64_t>(fixedLength, rec.BlobSize)), bytes)) {
    why = "the blob cannot be read";
    return false;
  }
  tWheelStreamData data;
  std::size_t fixed = 0;
  std::uint32_t results = 0;
  if (!DecodeWheelStreamHead(bytes, data, fixed, results, why)) return false;
  // Each result ordinal takes 4 bytes. For example, 800 bytes behind the fixed part hold at most
  // 200 results.
  if ((rec.BlobSize - fixed) / 4 < results) {
    why = "stream too short";
    return false;
  }
  // Previous carries from piece to piece, so the ascending order is also checked across piece
  // boundaries. One piece holds 262,144 ordinals.
  std::uint32_t previous = 0;
  for (std::uint64_t at = 0; at < 4ull * results; at += kResultsPiece) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kResultsPiece, 4ull * results - at));
    if (!read(rec.BlobOffset + fixed + at, count, bytes)) {
      why = "the blob cannot be read";
      return false;
    }
    if (!ResultOrdinalsAscending(bytes, data.Total, previous)) {
      why = "result ordinals not ascending within the wheel";
      return false;
    }
  }
  // The index shows the wheel as the stream holds it. A record converted from version 259
  // counts no filters; without results a wheel counts its total, or 0 when none passed.
  if (rec.PickSize != data.PickSize || rec.NumberCount != data.NumberCount || rec.PowerCount != data.PowerCount ||
      rec.HighestNumber != data.MaxNumber) {
    why = Format("the index gives pick %d, %d numbers, %d power numbers, highest %d; the wheel %d, %d, %d, %d",
                 {rec.PickSize, rec.NumberCount, rec.PowerCount, rec.HighestNumber, data.PickSize, data.NumberCount,
                  data.PowerCount, data.MaxNumber});
    return false;
  }
  if (rec.FilterCount != static_cast<std::int32_t>(data.Filters.size()) && rec.FilterCount != 0) {
    why = Format("the index gives %d filters, the wheel %d",
                 {rec.FilterCount, static_cast<int>(data.Filters.size())});
    return false;
  }
  // With results stored, the index count must equal them exactly. Without results, it may give the
  // wheel's total or 0.
  const bool countFits = results > 0 ? rec.CombinationCount == static_cast<std::int64_t>(results)
                                     : rec.CombinationCount == data.Total || rec.CombinationCount == 0;
  if (!countFits) {
    why = Format("the index gives %d combinations, the wheel %d results of %d",
                 {rec.CombinationCount, static_cast<int>(results), static_cast<int>(data.Total)});
    return false;
  }
  return true;
}

}  // namespace

bool CheckSavedWheelsFile(std::uint64_t fileSize, const tSavedWheelsReader& read, tSavedWheelsHeader& header,
                          std::vector<tSavedWheelRec>& index, std::string& reason) {
  if (!ParseHeaderAndIndex(fileSize, read, header, index, reason)) return false;
  // A version-259 file is converted in place: its 84-byte records must stay within reach.
  if (header.Version == 259 &&
      std::uint64_t{header.IndexOffset} + std::uint64_t{header.Count} * kSavedWheelRecSize > 0xFFFFFFFFull) {
    reason = kSavedWheelsDamagedReason;
    return false;
  }
  for (std::size_t i = 0; i < index.size(); ++i) {
    std::string why;
    if (!CheckBlob(index[i], read, why)) {
      reason = kSavedWheelsDamagedReason;
      // Wheels are counted from 1 here, while CheckIndex counts records from 0.
      LogFmt("SavedWheels - wheel %d refused: %s", {static_cast<int>(i + 1), why});
      return false;
    }
  }
  return true;
}

bool ValidateSavedWheelsBytes(std::string_view bytes, std::string& reason) {
  tSavedWheelsHeader header;
  std::vector<tSavedWheelRec> index;
  // Refuses any range that runs past the end. The check is written as a subtraction, so offset
  // plus count cannot overflow.
  auto read = [&](std::uint64_t offset, std::size_t count, std::string& out) {
    if (offset > bytes.size() || bytes.size() - offset < count) return false;
    out.assign(bytes.substr(static_cast<std::size_t>(offset), count));
    return true;
  };
  return CheckSavedWheelsFile(bytes.size(), read, header, index, reason);
}

std::string EncodeSavedWheelIndex(const std::vector<tSavedWheelRec>& index) {
  std::string out;
  out.reserve(index.size() * kSavedWheelRecSize);
  for (const tSavedWheelRec& r : index) out += EncodeSavedWheelRec(r);
  return out;
}

// Count 0 and IndexSize 0 agree, and with the index at 24 the blank file is just its header.
tSavedWheelsHeader BlankSavedWheelsHeader() {
  tSavedWheelsHeader h;
  std::memcpy(h.Tag.data(), kSavedWheelsTag, 4);
  h.Version = kSavedWheelsVersion;
  h.IndexOffset = kSavedWheelsHeaderSize;
  return h;
}

// Names of 50 characters or fewer come back unchanged. EncodeSavedWheelRec relies on this so that
// its padding length is never negative.
std::string CutSavedWheelName(const std::string& name) { return name.substr(0, kSavedWheelNameMax); }

}  // namespace tavo
