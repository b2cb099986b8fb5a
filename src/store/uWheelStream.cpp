/*
 * Encodes and decodes the single-wheel stream: a header (magic, version, saved date as raw double
 * bits, pick size with the retrievable flag in its high bit, counts of numbers, power numbers,
 * highest number and filters, and the result count), then a length byte and the numbers, one
 * fixed-size record per filter, and last the 4-byte result ordinals, least significant byte first.
 * Saving goes wheel → WheelStreamData → EncodeWheelStream. Loading goes bytes →
 * DecodeWheelStreamHead (every field checked) → DecodeWheelStream (results) →
 * ApplyWheelStreamData. The file and istream readers take their sizes from the header and grow
 * only as bytes arrive. Two reader entries register both load paths for single-wheel files.
 */
#include "store/uWheelStream.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <limits>
#include <sstream>

#include "core/ByteOrder.h"
#include "core/DateUtils.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/Lottery.h"
#include "engine/uWheel.h"
#include "files/uLogging.h"
#include "store/WheelFormats.h"

namespace tavo {

namespace {

// Passed to SetFiltersCameBy, so a loaded wheel records which of the two paths brought its
// filters.
const tFilterWay kWheelFileWay("a single-wheel file");
const tFilterWay kWheelStreamWay("a single-wheel stream");

// Bytes before the results: the header, the length byte, the numbers and the filter records. With
// 6 numbers and 2 filters that is kWheelStreamHeaderSize + 1 + 6 + 2 * kStreamFilterRecSize.
std::size_t FixedPartLength(std::size_t n, std::size_t filters) {
  return kWheelStreamHeaderSize + 1 + n + kStreamFilterRecSize * filters;
}

// The in-memory record of a stored one: no owner, WheelSize and LastValue 0.
tFilterRec FilterRecOf(const tStreamFilterRec& r) {
  tFilterRec f;
  f.FilterType = static_cast<tFiltType>(r.FilterType);
  f.PickSize = r.PickSize;
  f.MaxNumber = r.MaxNumber;
  f.Low = r.Low;
  f.High = r.High;
  f.xback = r.xback;
  f.Choices.bits = r.Choices;
  f.Omitted = r.Omitted;
  f.Tested = r.Tested;
  f.HistOmitted = r.HistOmitted;
  f.HistTested = r.HistTested;
  return f;
}

}  // namespace

std::uint64_t WheelStreamLength(const tWheelStreamData& data) {
  return FixedPartLength(data.Numbers.size(), data.Filters.size()) + 4ull * data.Results.size();
}

std::string EncodeWheelStream(const tWheelStreamData& data) {
  // Pick size is limited to 127 because bit 0x80 of its byte carries Retrievable. The other counts
  // each go into one byte. The result count must fit the 32-bit header field.
  CheckRange(data.PickSize, 0, 127, "SaveToStream: pick size does not fit");
  CheckRange(data.NumberCount, 0, 255, "SaveToStream: count of numbers does not fit");
  CheckRange(data.PowerCount, 0, 255, "SaveToStream: count of power numbers does not fit");
  CheckRange(data.MaxNumber, 0, 255, "SaveToStream: highest number does not fit");
  CheckRange(data.Filters.size(), 0u, 255u, "SaveToStream: count of filters does not fit");
  CheckRange(data.Numbers.size(), 0u, 255u, "SaveToStream: numbers do not fit");
  CheckRange(data.Results.size(), 0u, std::numeric_limits<std::uint32_t>::max(), "SaveToStream: too many results");

  std::string out;
  out.reserve(WheelStreamLength(data));
  PutU32(out, kWheelStreamMagic);
  PutU16(out, kWheelStreamVersion);
  PutU64(out, std::bit_cast<std::uint64_t>(data.Date));
  // Pick size 6 on a retrievable wheel is written as 0x86; the decoder splits it back with & 0x7F
  // and & 0x80.
  PutU8(out, static_cast<unsigned>(data.PickSize) | (data.Retrievable ? 0x80u : 0u));
  PutU8(out, data.NumberCount);
  PutU8(out, data.PowerCount);
  PutU8(out, data.MaxNumber);
  PutU8(out, data.Filters.size());
  // Up to here the header takes 4 + 2 + 8 + 1 + 1 + 1 + 1 + 1 + 4 = 23 bytes; the numbers' length
  // byte follows.
  PutU32(out, static_cast<std::uint32_t>(data.Results.size()));

  PutU8(out, data.Numbers.size());
  out += data.Numbers;

  for (const tStreamFilterRec& f : data.Filters) {
    PutU8(out, f.FilterType);
    PutU8(out, f.PickSize);
    PutU8(out, f.MaxNumber);
    PutU16(out, f.Low);
    PutU16(out, f.High);
    PutU8(out, f.xback);
    out.append(reinterpret_cast<const char*>(f.Choices.data()), f.Choices.size());
    PutU32(out, static_cast<std::uint32_t>(f.Omitted));
    PutU32(out, static_cast<std::uint32_t>(f.Tested));
    PutU32(out, static_cast<std::uint32_t>(f.HistOmitted));
    PutU32(out, static_cast<std::uint32_t>(f.HistTested));
  }

  if (!data.Results.empty()) {
    const std::size_t at = out.size();
    out.resize(at + 4 * data.Results.size());
    // On a little-endian host the ordinals are copied in one block. Elsewhere each one is written
    // lowest byte first, so the bytes on disk are the same on any host.
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out.data() + at, data.Results.data(), 4 * data.Results.size());
    } else {
      char* p = out.data() + at;
      for (std::uint32_t r : data.Results)
        for (int i = 0; i < 4; ++i) *p++ = static_cast<char>(r >> (8 * i));
    }
  }
  return out;
}

bool IsCalendarDate(tDateTime date) {
  // Computed once. The range runs from 1 Jan of year 1 up to the end of 31 Dec 9999.
  static const double first = EncodeDate(1, 1, 1);
  static const double end = EncodeDate(9999, 12, 31) + 1.0;
  return date >= first && date < end;  // false for NaN
}

bool DecodeWheelStreamHead(std::string_view bytes, tWheelStreamData& data, std::size_t& fixed,
                           std::uint32_t& results, std::string& reason) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  auto fail = [&](const char* why) {
    reason = why;
    return false;
  };
  // The header and the numbers' length byte must be present before any field is read.
  if (size < kWheelStreamHeaderSize + 1) return fail("stream too short");
  if (GetU32(p) != kWheelStreamMagic) return fail("not a wheel stream");
  // Only version 0 is refused; any other version is read with this same layout.
  if (GetU16(p + 4) == 0) return fail("version 0");

  tWheelStreamData d;
  d.Date = std::bit_cast<double>(GetU64(p + 6));
  d.PickSize = p[14] & 0x7F;
  d.Retrievable = (p[14] & 0x80) != 0;
  d.NumberCount = p[15];
  d.PowerCount = p[16];
  d.MaxNumber = p[17];
  const std::size_t filterCount = p[18];
  const std::uint32_t resultCount = GetU32(p + 19);
  const std::size_t length = p[kWheelStreamHeaderSize];

  // The date, pick size and counts are all checked before any length is derived from them, so the
  // derived sizes stay small.
  if (!IsCalendarDate(d.Date)) return fail("saved date outside the calendar");
  if (d.PickSize < 3 || d.PickSize > 10) return fail("pick size outside 3 to 10");
  if (d.NumberCount > 99 || d.NumberCount < d.PickSize) return fail("count of numbers outside pick size to 99");
  if (length != static_cast<std::size_t>(d.NumberCount)) return fail("length of numbers differs from their count");
  // At least one number of each pick must be a non-power number.
  if (d.PowerCount >= d.PickSize) return fail("too many power numbers");

  // The filter count comes straight from a byte, so it is at most 255; the size check covers every
  // filter record before any is read.
  const std::size_t fixedLength = FixedPartLength(length, filterCount);
  if (size < fixedLength) return fail("stream too short");
  d.Numbers.assign(bytes.substr(kWheelStreamHeaderSize + 1, length));
  // Power numbers first, then the others, each part ascending; every number once, within
  // the game's highest (0 is one: the number range can start at 0, and such wheels are saved).
  std::array<bool, 100> seen{};
  for (std::size_t i = 0; i < d.Numbers.size(); ++i) {
    const unsigned v = static_cast<unsigned char>(d.Numbers[i]);
    if (v > 99 || v > static_cast<unsigned>(d.MaxNumber)) return fail("number above the highest number");
    if (seen[v]) return fail("number twice");
    seen[v] = true;
    // The ascending check restarts where the other numbers begin. With PowerCount 1, the numbers
    // 7, 2, 5, 9 pass: at i = 1 there is no comparison with 7.
    if (i > 0 && i != static_cast<std::size_t>(d.PowerCount) && v < static_cast<unsigned char>(d.Numbers[i - 1]))
      return fail("numbers not ascending");
  }

  d.Filters.resize(filterCount);
  // Each filter record is read from fixed offsets. The four counters are stored unsigned and read
  // back as signed 32-bit values.
  const unsigned char* f = p + kWheelStreamHeaderSize + 1 + length;
  for (tStreamFilterRec& r : d.Filters) {
    r.FilterType = GetU8(f);
    r.PickSize = GetU8(f + 1);
    r.MaxNumber = GetU8(f + 2);
    r.Low = GetU16(f + 3);
    r.High = GetU16(f + 5);
    r.xback = GetU8(f + 7);
    std::memcpy(r.Choices.data(), f + 8, r.Choices.size());
    r.Omitted = static_cast<std::int32_t>(GetU32(f + 21));
    r.Tested = static_cast<std::int32_t>(GetU32(f + 25));
    r.HistOmitted = static_cast<std::int32_t>(GetU32(f + 29));
    r.HistTested = static_cast<std::int32_t>(GetU32(f + 33));
    // IsValidFilterRec fills Reason itself when it refuses a record.
    if (!IsValidFilterRec(FilterRecOf(r), &reason)) return false;
    f += kStreamFilterRecSize;
  }

  // Power numbers are fixed in every combination, so only the rest are chosen. Pick 6 of 20 with 1
  // power gives Combinations(19, 5) = 11628.
  d.Total = Combinations(d.NumberCount - d.PowerCount, d.PickSize - d.PowerCount);
  if (d.Total > std::numeric_limits<std::int32_t>::max()) return fail("wheel too large");
  if (resultCount > d.Total) return fail("more results than the wheel holds");

  // The outputs are written only on success; on failure Data, Fixed and Results keep their old
  // values.
  fixed = fixedLength;
  results = resultCount;
  data = std::move(d);
  return true;
}

bool ResultOrdinalsAscending(std::string_view bytes, std::int64_t total, std::uint32_t& previous) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // Ordinals are 1-based and strictly ascending: Previous starts at 0, so 0 fails. With Total 10,
  // 1, 4, 10 passes, while 4, 4 or 11 fails. Previous carries over between calls, so results can
  // be checked in parts.
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    const std::uint32_t r = GetU32(p + at);
    if (r <= previous || r > total) return false;
    previous = r;
  }
  return true;
}

bool DecodeWheelStream(std::string_view bytes, tWheelStreamData& data, std::size_t& used, std::string& reason) {
  tWheelStreamData d;
  std::size_t fixed = 0;
  std::uint32_t resultCount = 0;
  if (!DecodeWheelStreamHead(bytes, d, fixed, resultCount, reason)) return false;
  // Size >= Fixed was already checked by the head decoder. Dividing the remainder by 4 compares
  // whole ordinals and never multiplies the untrusted count.
  if ((bytes.size() - fixed) / 4 < resultCount) {
    reason = "stream too short";
    return false;
  }
  // Checked where they lie before they are copied: damaged results cost no memory.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::uint32_t previous = 0;
  if (!ResultOrdinalsAscending(bytes.substr(fixed, 4ull * resultCount), d.Total, previous)) {
    reason = "result ordinals not ascending within the wheel";
    return false;
  }
  // Results is sized only after the stream is known to hold all its ordinals.
  d.Results.resize(resultCount);
  if constexpr (std::endian::native == std::endian::little) {
    if (resultCount) std::memcpy(d.Results.data(), p + fixed, 4ull * resultCount);
  } else {
    for (std::uint32_t i = 0; i < resultCount; ++i) d.Results[i] = GetU32(p + fixed + 4ull * i);
  }

  used = fixed + 4ull * resultCount;
  data = std::move(d);
  return true;
}

// Repeats just enough of the head checks to give the whole stream's length from its first bytes.
// Returns 0 for any head that fails them; the date, highest number and filters are not checked
// here.
std::uint64_t WheelStreamLengthOfHead(std::string_view head) {
  if (head.size() < kWheelStreamHeaderSize + 1) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(head.data());
  const int k = p[14] & 0x7F, n = p[15], power = p[16];
  if (GetU32(p) != kWheelStreamMagic || GetU16(p + 4) == 0 || k < 3 || k > 10 || n > 99 || n < k ||
      p[kWheelStreamHeaderSize] != n || power >= k)
    return 0;
  const std::int64_t total = Combinations(n - power, k - power);
  const std::uint32_t results = GetU32(p + 19);
  if (total > std::numeric_limits<std::int32_t>::max() || results > total) return 0;
  return FixedPartLength(static_cast<std::size_t>(n), p[18]) + 4ull * results;
}

bool LoadWheelFile(tFilteredWheel& wheel, const std::string& path) {
  std::string bytes;
  tWheelStreamData data;
  std::size_t used = 0;
  std::string reason;
  try {
    // The stream at its start is the file; what lies behind it is passed over unread.
    if (!ReadFilePart(path, bytes, kWheelStreamFileLimit, kWheelStreamHeaderSize + 1, WheelStreamLengthOfHead)) {
      // Set only when the part read fails; a refused stream sets Reason inside DecodeWheelStream.
      reason = std::strerror(errno);
    } else if (DecodeWheelStream(bytes, data, used, reason)) {
      // Releases the file's bytes before the wheel takes its own copy of the results, so both are
      // not held at once.
      bytes = std::string();  // the results are copied out: the file's bytes can go
      ApplyWheelStreamData(wheel, data, kWheelFileWay);
      return true;
    }
  } catch (const std::exception& e) {
    reason = e.what();
  }
  LogFmt("LoadWheelFile - %s refused: %s", {path, reason});
  return false;
}

bool WheelStreamResultCount(std::string_view header, std::uint32_t& count) {
  // Checks only the magic. The count is read with no other field checked.
  if (header.size() < kWheelStreamHeaderSize) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(header.data());
  if (GetU32(p) != kWheelStreamMagic) return false;
  count = GetU32(p + 19);
  return true;
}

bool ReadWheelStream(std::istream& in, tWheelStreamData& data, std::string& reason) {
  std::string buf(kWheelStreamHeaderSize + 1, '\0');
  // Grows the buffer only as the bytes arrive, so a damaged count cannot ask for more
  // memory than the stream holds.
  auto readMore = [&](std::uint64_t count) {
    while (count > 0) {
      // Reads in pieces of at most 1 MiB; a short read stops at once, so a stream that is cut off
      // never gets the whole claimed size allocated.
      const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(count, 1u << 20));
      const std::size_t at = buf.size();
      buf.resize(at + chunk);
      in.read(buf.data() + at, static_cast<std::streamsize>(chunk));
      if (static_cast<std::size_t>(in.gcount()) != chunk) return false;
      count -= chunk;
    }
    return true;
  };
  in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
  if (static_cast<std::size_t>(in.gcount()) != buf.size()) {
    reason = "stream too short";
    return false;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(buf.data());
  if (GetU32(p) != kWheelStreamMagic) {
    reason = "not a wheel stream";
    return false;
  }
  // Length byte and filter count come from one byte each, so this remaining fixed part is bounded.
  const std::size_t rest = FixedPartLength(p[kWheelStreamHeaderSize], p[18]) - buf.size();
  const std::uint64_t resultBytes = 4ull * GetU32(p + 19);
  if (!readMore(rest)) {
    reason = "stream too short";
    return false;
  }
  // A seekable stream too short for the results is refused before they are read.
  const std::streampos here = in.tellg();
  // A stream that cannot report its position (tellg gives -1) skips this check; it is then bounded
  // only by readMore.
  if (here != std::streampos(-1)) {
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    in.seekg(here);
    if (end != std::streampos(-1) && static_cast<std::uint64_t>(end - here) < resultBytes) {
      reason = "stream too short";
      return false;
    }
  }
  // Clears only failbit, which a failed seek may leave, so the result reads can go ahead; eofbit
  // and badbit stay.
  in.clear(in.rdstate() & ~std::ios::failbit);
  if (!readMore(resultBytes)) {
    reason = "stream too short";
    return false;
  }
  std::size_t used = 0;
  // The full decoder checks every field again, including the date, the numbers and the filters
  // that were only used for sizing above.
  return DecodeWheelStream(buf, data, used, reason);
}

tWheelStreamData WheelStreamData(const tFilteredWheel& wheel) {
  const tWheelDef& def = wheel.Definition();
  tWheelStreamData d;
  d.PickSize = def.PickSize;
  d.NumberCount = def.NumberCount;
  d.PowerCount = def.PowerCount;
  d.MaxNumber = def.MaxNumber;
  d.Retrievable = wheel.Retrievable();
  // Numbers[0] of the definition holds the count, and the numbers follow from index 1. The date is
  // left unset; SaveToStream stamps it.
  d.Numbers.assign(reinterpret_cast<const char*>(def.Numbers.data()) + 1, def.Numbers[0]);
  d.Filters.reserve(wheel.Filters().size());
  for (const tFilterRec& f : wheel.Filters()) {
    tStreamFilterRec r;
    r.FilterType = f.FilterType;
    r.PickSize = f.PickSize;
    r.MaxNumber = f.MaxNumber;
    r.Low = f.Low;
    r.High = f.High;
    r.xback = f.xback;
    r.Choices = f.Choices.bits;
    r.Omitted = f.Omitted;
    r.Tested = f.Tested;
    r.HistOmitted = f.HistOmitted;
    r.HistTested = f.HistTested;
    d.Filters.push_back(r);
  }
  d.Results = wheel.Results();
  d.Total = wheel.Total();
  return d;
}

void ApplyWheelStreamData(tFilteredWheel& wheel, const tWheelStreamData& data, const tFilterWay& way) {
  tWheelDef def;
  def.PickSize = data.PickSize;
  def.NumberCount = data.NumberCount;
  def.PowerCount = data.PowerCount;
  def.MaxNumber = data.MaxNumber;
  // Every slot is filled with 127 before the count goes in slot 0 and the numbers after it, so
  // slots past the count hold 127.
  def.Numbers.fill(127);
  def.Numbers[0] = static_cast<std::uint8_t>(data.Numbers.size());
  std::memcpy(def.Numbers.data() + 1, data.Numbers.data(), data.Numbers.size());
  tFilterList filters;
  filters.reserve(data.Filters.size());
  for (const tStreamFilterRec& r : data.Filters) filters.push_back(FilterRecOf(r));
  // AssignLoaded runs first; the flag, date, cleared name and way are set after it. Callers that
  // keep a name, such as the saved-wheels store, set it afterwards.
  wheel.AssignLoaded(def, filters, data.Results);
  wheel.SetRetrievable(data.Retrievable);
  wheel.SetSavedDate(data.Date);
  wheel.SetName("");
  wheel.SetFiltersCameBy(way);
}

void SaveToStream(const tFilteredWheel& wheel, std::ostream& out) {
  tWheelStreamData data = WheelStreamData(wheel);
  // Each save is stamped with the current time, not a date the wheel already holds.
  data.Date = Now();
  const std::string bytes = EncodeWheelStream(data);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool LoadFromStream(tFilteredWheel& wheel, std::istream& in) {
  tWheelStreamData data;
  std::string reason;
  try {
    if (!ReadWheelStream(in, data, reason)) {
      LogFmt("LoadFromStream - stream refused: %s", {reason});
      return false;
    }
    ApplyWheelStreamData(wheel, data, kWheelStreamWay);
  } catch (const std::exception& e) {
    LogFmt("LoadFromStream - stream refused: %s", {e.what()});
    return false;
  }
  return true;
}

std::uint64_t StreamSizeEstimate(const tFilteredWheel& wheel) {
  // 24 covers the 23 header bytes the encoder writes plus the length byte; each number takes one
  // byte and each result four.
  return 49ull * static_cast<std::uint64_t>(wheel.FilterCount()) +
         static_cast<std::uint64_t>(wheel.Definition().NumberCount) + 24 + 4ull * wheel.Results().size();
}

std::string BinaryFileName(const tFilteredWheel& wheel) {
  const tWheelDef& def = wheel.Definition();
  // Pick 6, 20 numbers, 1 power, 42 combinations with filters gives "6201-42F.bsw". %.2d pads a
  // count of 9 numbers to "09".
  return Format("%d%.2d%d-%d%s.bsw", {def.PickSize, def.NumberCount, def.PowerCount, wheel.CombinationCount(),
                                      wheel.HasFilters() ? "F" : ""});
}

namespace {

// The readers of single-wheel files: View Saved Binary Wheel, and a stream from the
// file's first byte.
const tWheelFileReaderEntry kFileReader{{tWheelFormat::SingleWheel, "LoadWheelFile",
                                         [](const std::string& bytes, const tWheelFileReader::tMakeFile& makeFile) {
                                           // Writes the bytes to a file first, so the file path is
                                           // tested with its partial read. Only success or failure
                                           // is returned; the blank wheel is dropped.
                                           const std::string file = makeFile("wheel.bsw", bytes);
                                           tFilteredWheel wheel{tWheelDef{}};
                                           return LoadWheelFile(wheel, file);
                                         }}};
const tWheelFileReaderEntry kStreamReader{{tWheelFormat::SingleWheel, "LoadFromStream",
                                           [](const std::string& bytes, const tWheelFileReader::tMakeFile&) {
                                             // The same bytes go through the istream path, which
                                             // sizes its reads from the header and checks the
                                             // length by seeking.
                                             std::istringstream in(bytes);
                                             tFilteredWheel wheel{tWheelDef{}};
                                             return LoadFromStream(wheel, in);
                                           }}};

}  // namespace

}  // namespace tavo
