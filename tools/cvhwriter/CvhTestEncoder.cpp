/*
 * Builds lottery history files in memory. The game readers turn CSV draw lists into date-sorted
 * tCvhGame values. EncodeCvh packs a game's draws under one encoding behind a 256-byte header.
 * EncodeCvhFile keeps the smallest version-2 result. EncodeCvh first walks the draws once to get
 * each draw's day step from the previous date and the largest value a packed field must hold,
 * which fixes the bit width; it then writes unpacked records or a bit stream and fills the header.
 * When no encoding fits the whole game, EncodeCvhFile binary-searches the longest tail of newest
 * draws that still fits, and each reader sorts its draws so EncodeCvh never sees them out of
 * order.
 */
#include "CvhTestEncoder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/DateUtils.h"

namespace tavo::test {

namespace {

// Writes v as two bytes, low byte first, at s[at] and s[at+1]; s must already be long enough and
// bits above 16 are dropped, e.g. 0x1234 gives 0x34 then 0x12.
void Put16(std::string& s, std::size_t at, unsigned v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Writes a length byte and then the text, so a name of up to maxLength characters takes
// maxLength+1 bytes; e.g. 29 characters at offset 12 end at byte 41, just before byte 42.
void PutShortString(std::string& s, std::size_t at, const std::string& text, std::size_t maxLength) {
  if (text.size() > maxLength) throw std::invalid_argument("name too long: " + text);
  s[at] = static_cast<char>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) s[at + 1 + i] = text[i];
}

// Unpacks year-1950 from bits 9 and up, the month from bits 5 to 8 and the day from bits 0 to 4,
// and passes them to EncodeDate; the encoder subtracts two such results to get a draw's step.
int DayNumber(tPackedDate d) { return EncodeDate(((d >> 9) & 0x7F) + 1950, (d >> 5) & 0x0F, d & 0x1F); }

// Counts the bits needed to hold v, at least one: 0 and 1 give 1, 5 gives 3, 255 gives 8.
int BitsFor(unsigned v) {
  int bits = 1;
  while ((v >> bits) != 0) ++bits;
  return bits;
}

// Appends values to a byte string one bit at a time. With lsbFirst each byte fills from bit 0
// upward and each value goes low bit first; otherwise bytes fill from bit 7 down and values go
// high bit first. A trailing partial byte keeps zero padding.
class tBitWriter {
 public:
  explicit tBitWriter(bool lsbFirst) : lsbFirst_(lsbFirst) {}
  void Put(unsigned value, int width) {
    for (int i = 0; i < width; ++i) {
      // With width 3 and value 6 (binary 110), LSB-first emits 0,1,1 and MSB-first emits 1,1,0.
      const int bit = lsbFirst_ ? (value >> i) & 1 : (value >> (width - 1 - i)) & 1;
      PutBit(bit);
    }
  }
  void PutBit(int bit) {
    // A fresh zero byte starts at every byte boundary, so Bytes() holds exactly ceil(pos_/8)
    // bytes.
    if (pos_ % 8 == 0) bytes_.push_back(0);
    if (bit) bytes_.back() = static_cast<char>(bytes_.back() | (lsbFirst_ ? 1 << (pos_ % 8) : 0x80 >> (pos_ % 8)));
    ++pos_;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  bool lsbFirst_;
  std::string bytes_;
  // Bits written so far; the next bit's place in the last byte is pos_ % 8.
  std::size_t pos_ = 0;
};

// Splits on commas outside double quotes. Quote characters toggle that state and are dropped,
// carriage returns are dropped, and an empty line still yields one empty field.
std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.push_back(field);
      field.clear();
    } else if (c != '\r') {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

// Skips the first line and then empty lines and lone carriage returns; throws std::runtime_error
// when the file cannot be opened.
std::vector<std::vector<std::string>> ReadCsv(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line))
    if (!line.empty() && line != "\r") rows.push_back(SplitCsv(line));
  return rows;
}

// Reads whitespace-separated integers until the first non-number; the cast cuts each to 8 bits, so
// the readers' count checks are what catch a short or malformed list.
std::vector<std::uint8_t> NumbersOf(const std::string& text) {
  std::vector<std::uint8_t> numbers;
  std::istringstream in(text);
  int n;
  while (in >> n) numbers.push_back(static_cast<std::uint8_t>(n));
  return numbers;
}

// "m/d/yyyy".
tPackedDate UsDate(const std::string& text) {
  // Fields that fail to parse stay 0; slash swallows each separator character, whatever it is.
  int m = 0, d = 0, y = 0;
  char slash;
  std::istringstream in(text);
  in >> m >> slash >> d >> slash >> y;
  return PackDate(y, m, d);
}

// Stable, so draws sharing a date keep their read order, which Take5Game relies on.
void SortByDate(std::vector<tCvhDraw>& draws) {
  std::stable_sort(draws.begin(), draws.end(), [](const tCvhDraw& a, const tCvhDraw& b) { return a.Date < b.Date; });
}

}  // namespace

// Inverse of DayNumber's unpacking; e.g. 1982-06-12 gives (32<<9)|(6<<5)|12 = 16384+192+12 =
// 16588. Only years 1950 to 2077 fit the 7 year bits.
tPackedDate PackDate(int year, int month, int day) {
  return static_cast<tPackedDate>(((year - 1950) << 9) | (month << 5) | day);
}

// Any version other than 3 gets ".cvh".
std::string CvhFileName(const std::string& base, int version) { return base + (version == 3 ? ".anz" : ".cvh"); }

// Output is the 256-byte header, the packed draw data and optionally 232 zero bytes. Throws on
// out-of-order draws, a value wider than the field, a Scheme2 draw with a repeated or out-of-pool
// number, or a count or size beyond the header's fields.
std::string EncodeCvh(const tCvhGame& game, const tCvhEncodeOptions& options) {
  const int numbers = game.MainCount + game.BonusCount;
  const std::size_t count = game.Draws.size();
  // With no draws and no BaseDate the base is 0.
  const tPackedDate base = game.BaseDate != 0 ? game.BaseDate : (count ? game.Draws.front().Date : 0);

  // The date steps and the largest value a field has to hold.
  std::vector<unsigned> steps;
  unsigned largest = 0;
  tPackedDate running = base;
  for (const tCvhDraw& draw : game.Draws) {
    // The step is the day difference from the previous draw (from the base for the first), so a
    // draw two days after its predecessor stores 2; a negative step means the list was not sorted.
    const int step = DayNumber(draw.Date) - DayNumber(running);
    if (step < 0) throw std::invalid_argument("draws out of date order");
    steps.push_back(static_cast<unsigned>(step));
    largest = std::max(largest, static_cast<unsigned>(step));
    running = draw.Date;
    // Scheme2 stores numbers as bitmap positions, so only steps bound its width; the other
    // encodings also cover every number and, for Scheme1Extra, the Extra byte.
    if (options.Encoding != tCvhEncoding::Scheme2) {
      for (std::uint8_t n : draw.Main) largest = std::max<unsigned>(largest, n);
      for (std::uint8_t n : draw.Bonus) largest = std::max<unsigned>(largest, n);
      if (options.Encoding == tCvhEncoding::Scheme1Extra) largest = std::max<unsigned>(largest, draw.Extra);
    }
  }
  // e.g. largest 49 gives 6 bits, since 49 < 64; a given Width must still pass the check below.
  const int width = options.Width ? options.Width : BitsFor(largest);
  // Unpacked writes whole bytes and is exempt; a packed width above 8, or a given Width too narrow
  // for the largest value, is rejected.
  if (options.Encoding != tCvhEncoding::Unpacked && (width > 8 || largest >= (1u << width)))
    throw std::invalid_argument("a value does not fit the bit width");

  std::string packed;
  std::uint8_t flags = 0;
  if (options.Encoding == tCvhEncoding::Unpacked) {
    for (const tCvhDraw& draw : game.Draws) {
      // Each record is numbers+3 bytes: the date low then high, Extra, then MainCount main and
      // BonusCount bonus slots. A draw with fewer numbers leaves zeros, and surplus numbers are
      // cut off.
      std::string record(static_cast<std::size_t>(numbers + 3), '\0');
      Put16(record, 0, draw.Date);
      record[2] = static_cast<char>(draw.Extra);
      for (std::size_t i = 0; i < draw.Main.size() && i < static_cast<std::size_t>(game.MainCount); ++i)
        record[3 + i] = static_cast<char>(draw.Main[i]);
      for (std::size_t i = 0; i < draw.Bonus.size() && i < static_cast<std::size_t>(game.BonusCount); ++i)
        record[3 + game.MainCount + i] = static_cast<char>(draw.Bonus[i]);
      packed += record;
    }
  } else if (options.Encoding == tCvhEncoding::Scheme2) {
    // The flag byte is 0x40 ORed with the width here, 0x80 ORed with it for Scheme1Extra, the bare
    // width for Scheme1 and 0 for Unpacked.
    flags = static_cast<std::uint8_t>(0x40 | width);
    // The bitmap length comes from the last pool's MaxMain, so every draw is checked against the
    // newest pool; with no pools any drawn number throws.
    const int poolMax = game.Pools.empty() ? 0 : game.Pools.back().MaxMain;
    tBitWriter bits(true);
    for (std::size_t d = 0; d < count; ++d) {
      std::vector<bool> drawn(static_cast<std::size_t>(poolMax) + 1, false);
      std::vector<std::uint8_t> all = game.Draws[d].Main;
      all.insert(all.end(), game.Draws[d].Bonus.begin(), game.Draws[d].Bonus.end());
      for (std::uint8_t n : all) {
        // Main and bonus numbers are checked together: one outside 1..poolMax, or repeated, has no
        // distinct bit.
        if (n < 1 || n > poolMax || drawn[n]) throw std::invalid_argument("draw not representable as a bitmap");
        drawn[n] = true;
      }
      // Per draw: the step in width bits, low bit first, then poolMax bits where bit k-1 is set
      // when number k was drawn. E.g. width 3 and poolMax 39 take 42 bits per draw, and the stream
      // pads to a whole byte only at the end.
      bits.Put(steps[d], width);
      for (int k = 1; k <= poolMax; ++k) bits.PutBit(drawn[static_cast<std::size_t>(k)] ? 1 : 0);
    }
    packed = bits.Bytes();
  } else {
    const bool extra = options.Encoding == tCvhEncoding::Scheme1Extra;
    flags = static_cast<std::uint8_t>((extra ? 0x80 : 0) | width);
    tBitWriter bits(false);
    for (std::size_t d = 0; d < count; ++d) {
      const tCvhDraw& draw = game.Draws[d];
      bits.Put(steps[d], width);
      if (extra) bits.Put(draw.Extra, width);
      // Per draw: the step, the optional Extra, then exactly MainCount and BonusCount fields, high
      // bit first, with missing numbers written as 0. E.g. width 6 with 6 main and 1 bonus gives 8
      // fields, 48 bits, 6 bytes.
      for (int i = 0; i < game.MainCount; ++i) bits.Put(i < static_cast<int>(draw.Main.size()) ? draw.Main[i] : 0, width);
      for (int i = 0; i < game.BonusCount; ++i) bits.Put(i < static_cast<int>(draw.Bonus.size()) ? draw.Bonus[i] : 0, width);
    }
    packed = bits.Bytes();
  }

  // Fixed 256 bytes; offsets not set below stay zero.
  std::string h(256, '\0');
  h[0] = 'C';
  h[1] = 'V';
  h[2] = 'H';
  // A nonzero OwnVersionByte replaces byte 3 only; the layout and limits below still follow
  // Version.
  h[3] = static_cast<char>(options.OwnVersionByte ? options.OwnVersionByte : options.Version);
  // The count's low 16 bits go at 4. Version 3 adds the high 16 bits at 6, the packed size's third
  // byte at 236 and SecondCount's high half at 237.
  Put16(h, 4, count & 0xFFFF);
  if (options.Version == 3) {
    Put16(h, 6, (count >> 16) & 0xFFFF);
    if (packed.size() > 0xFFFFFF) throw std::invalid_argument("packed data too large");
    h[236] = static_cast<char>((packed.size() >> 16) & 0xFF);
    Put16(h, 237, (game.SecondCount >> 16) & 0xFFFF);
  } else {
    // Version 2 has only the 16-bit fields, so anything larger is rejected rather than truncated.
    if (count > 0xFFFF || packed.size() > 0xFFFF || game.SecondCount > 0xFFFF)
      throw std::invalid_argument("too large for a version-2 file");
  }
  // Bytes 8 and 10 hold the base date and the last draw's date.
  Put16(h, 8, base);
  Put16(h, 10, count ? game.Draws.back().Date : 0);
  PutShortString(h, 12, game.Name, 29);
  h[42] = static_cast<char>(game.GameFlags);
  h[43] = static_cast<char>(game.DrawSize);
  h[44] = static_cast<char>(game.MainCount);
  h[45] = static_cast<char>(game.BonusCount);
  // Ten entries fill 47..76 at three bytes each (From date, MaxMain) and 106..115 with MaxBonus;
  // FirstDraw follows at 77, so an eleventh entry would overlap it.
  if (game.Pools.size() > 10) throw std::invalid_argument("more than ten pool entries");
  h[46] = static_cast<char>(game.Pools.size());
  for (std::size_t k = 0; k < game.Pools.size(); ++k) {
    Put16(h, 47 + 3 * k, game.Pools[k].From);
    h[49 + 3 * k] = static_cast<char>(game.Pools[k].MaxMain);
    h[106 + k] = static_cast<char>(game.Pools[k].MaxBonus);
  }
  Put16(h, 77, static_cast<std::uint16_t>(game.FirstDraw));
  h[116] = static_cast<char>(game.CatalogueByte);
  PutShortString(h, 204, game.BonusName, 30);
  h[235] = game.Dead ? 0x02 : 0;
  for (int i = 0; i < 8; ++i) h[243 + i] = static_cast<char>(game.Weights[i]);
  // Bytes 251 and 253 hold the low halves of the packed size and SecondCount; byte 255 holds the
  // flag byte.
  Put16(h, 251, packed.size() & 0xFFFF);
  Put16(h, 253, game.SecondCount & 0xFFFF);
  h[255] = static_cast<char>(flags);

  std::string file = h + packed;
  if (options.NumberGroups) file += std::string(232, '\0');
  return file;
}

// The date is yyyy-mm-dd in column 3, six main numbers are in columns 4 to 9 and the bonus is in
// 10; std::stoi or row.at throw on a malformed or short row.
tCvhGame Canada649Game(const std::filesystem::path& dataDir) {
  tCvhGame game;
  game.Name = "Lotto 6/49";
  game.DrawSize = 6;
  game.MainCount = 6;
  game.BonusCount = 1;
  game.Pools = {{PackDate(1982, 6, 12), 49, 0}};
  for (const auto& row : ReadCsv(dataDir / "draws/canada-649/649.csv")) {
    tCvhDraw draw;
    const std::string& date = row.at(3);  // yyyy-mm-dd
    draw.Date = PackDate(std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)), std::stoi(date.substr(8, 2)));
    for (int i = 4; i < 10; ++i) draw.Main.push_back(static_cast<std::uint8_t>(std::stoi(row.at(i))));
    draw.Bonus.push_back(static_cast<std::uint8_t>(std::stoi(row.at(10))));
    game.Draws.push_back(draw);
  }
  SortByDate(game.Draws);
  return game;
}

// Column 0 holds an m/d/yyyy date and column 1 six numbers, the last being the bonus; any other
// count throws std::runtime_error.
tCvhGame PowerballGame(const std::filesystem::path& dataDir) {
  tCvhGame game;
  game.Name = "Powerball";
  game.DrawSize = 5;
  game.MainCount = 5;
  game.BonusCount = 1;
  game.GameFlags = 0x40;
  game.Pools = {{PackDate(2010, 2, 3), 59, 39}, {PackDate(2012, 1, 15), 59, 35}, {PackDate(2015, 10, 7), 69, 26}};
  for (const auto& row : ReadCsv(dataDir / "draws/new-york/Lottery_Powerball_Winning_Numbers__Beginning_2010.csv")) {
    tCvhDraw draw;
    draw.Date = UsDate(row.at(0));
    std::vector<std::uint8_t> all = NumbersOf(row.at(1));
    if (all.size() != 6) throw std::runtime_error("Powerball row without six numbers");
    draw.Main.assign(all.begin(), all.begin() + 5);
    draw.Bonus.push_back(all[5]);
    game.Draws.push_back(draw);
  }
  SortByDate(game.Draws);
  return game;
}

// Column 1's numbers are sorted ascending, but their count is not checked.
tCvhGame Pick10Game(const std::filesystem::path& dataDir) {
  tCvhGame game;
  game.Name = "Pick 10";
  game.DrawSize = 10;
  game.MainCount = 20;
  game.Pools = {{PackDate(1987, 1, 12), 80, 0}};
  for (const auto& row : ReadCsv(dataDir / "draws/new-york/Lottery_Pick_10_Winning_Numbers__Beginning_1987.csv")) {
    tCvhDraw draw;
    draw.Date = UsDate(row.at(0));
    draw.Main = NumbersOf(row.at(1));
    std::sort(draw.Main.begin(), draw.Main.end());
    game.Draws.push_back(draw);
  }
  SortByDate(game.Draws);
  return game;
}

tCvhGame LottoMaxGame(const std::filesystem::path& dataDir) {
  tCvhGame game;
  game.Name = "Lotto Max";
  game.DrawSize = 7;
  game.MainCount = 7;
  game.BonusCount = 1;
  game.Pools = {{PackDate(2009, 9, 25), 49, 0}, {PackDate(2019, 5, 14), 50, 0}};
  for (const auto& row : ReadCsv(dataDir / "draws/canada-649/LOTTOMAX.csv")) {
    // Only rows whose column 2 is "0" are kept; the seven main numbers are in columns 4 to 10 and
    // the bonus is in 11.
    if (row.at(2) != "0") continue;  // an extra draw of the same day
    tCvhDraw draw;
    const std::string& date = row.at(3);  // yyyy-mm-dd
    draw.Date = PackDate(std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)), std::stoi(date.substr(8, 2)));
    for (int i = 4; i < 11; ++i) draw.Main.push_back(static_cast<std::uint8_t>(std::stoi(row.at(i))));
    draw.Bonus.push_back(static_cast<std::uint8_t>(std::stoi(row.at(11))));
    game.Draws.push_back(draw);
  }
  SortByDate(game.Draws);
  return game;
}

tCvhGame MegaMillionsGame(const std::filesystem::path& dataDir) {
  tCvhGame game;
  game.Name = "Mega Millions";
  game.BonusName = "Mega Ball";
  game.DrawSize = 5;
  game.MainCount = 5;
  game.BonusCount = 1;
  game.GameFlags = 0x40;
  game.Pools = {{PackDate(2002, 5, 17), 52, 52},
                {PackDate(2005, 6, 22), 56, 46},
                {PackDate(2013, 10, 19), 75, 15},
                {PackDate(2017, 10, 28), 70, 25}};
  // Main numbers come from column 1 and the Mega Ball from column 2.
  for (const auto& row : ReadCsv(dataDir / "draws/new-york/Lottery_Mega_Millions_Winning_Numbers__Beginning_2002.csv")) {
    tCvhDraw draw;
    draw.Date = UsDate(row.at(0));
    draw.Main = NumbersOf(row.at(1));
    if (draw.Main.size() != 5) throw std::runtime_error("Mega Millions row without five numbers");
    draw.Bonus.push_back(static_cast<std::uint8_t>(std::stoi(row.at(2))));
    game.Draws.push_back(draw);
  }
  SortByDate(game.Draws);
  return game;
}

tCvhGame Take5Game(const std::filesystem::path& dataDir) {
  tCvhGame game;
  game.Name = "Take 5";
  game.DrawSize = 5;
  game.MainCount = 5;
  game.Pools = {{PackDate(1992, 1, 17), 39, 0}};
  for (const auto& row : ReadCsv(dataDir / "draws/new-york/Lottery_Take_5_Winning_Numbers__Beginning_1992.csv")) {
    // Midday (column 3) before evening (column 1); the stable sort keeps that order.
    for (std::size_t column : {std::size_t{3}, std::size_t{1}}) {
      // A missing or empty column is skipped, so a row yields zero, one or two draws.
      if (row.size() <= column || row[column].empty()) continue;
      tCvhDraw draw;
      draw.Date = UsDate(row.at(0));
      draw.Main = NumbersOf(row[column]);
      if (draw.Main.size() != 5) throw std::runtime_error("Take 5 row without five numbers");
      std::sort(draw.Main.begin(), draw.Main.end());
      game.Draws.push_back(draw);
    }
  }
  SortByDate(game.Draws);
  return game;
}

tCvhGame Cash4LifeGame(const std::filesystem::path& dataDir) {
  tCvhGame game;
  game.Name = "Cash 4 Life";
  game.BonusName = "Cash Ball";
  game.DrawSize = 5;
  game.MainCount = 5;
  game.BonusCount = 1;
  game.GameFlags = 0x40;
  game.Pools = {{PackDate(2014, 6, 16), 60, 4}};
  for (const auto& row : ReadCsv(dataDir / "draws/new-york/Lottery_Cash_4_Life_Winning_Numbers__Beginning_2014.csv")) {
    tCvhDraw draw;
    draw.Date = UsDate(row.at(0));
    draw.Main = NumbersOf(row.at(1));
    if (draw.Main.size() != 5) throw std::runtime_error("Cash 4 Life row without five numbers");
    draw.Bonus.push_back(static_cast<std::uint8_t>(std::stoi(row.at(2))));
    game.Draws.push_back(draw);
  }
  SortByDate(game.Draws);
  return game;
}

// The readers run in this order and each throws on an unreadable file, so one bad CSV stops the
// whole list.
std::vector<tDefaultHistory> DefaultHistories(const std::filesystem::path& dataDir) {
  std::vector<tDefaultHistory> list;
  list.push_back({"can0649", Canada649Game(dataDir)});
  list.push_back({"can0750", LottoMaxGame(dataDir)});
  list.push_back({"pb0569", PowerballGame(dataDir)});
  list.push_back({"mm0570", MegaMillionsGame(dataDir)});
  list.push_back({"ny1080", Pick10Game(dataDir)});
  list.push_back({"ny0539", Take5Game(dataDir)});
  list.push_back({"ny0560", Cash4LifeGame(dataDir)});
  return list;
}

namespace {

// The smallest version-2 file of the game, or false when no encoding holds its draws.
bool SmallestCvhFile(const tCvhGame& game, std::string& out) {
  // A version-2 header's count is read with 15 bits.
  if (game.Draws.size() > 0x7FFF) return false;
  // Tries Unpacked, Scheme1 and Scheme2 as version 2 with automatic width and keeps the smallest;
  // an encoding that throws std::invalid_argument is skipped, and Scheme1Extra is never tried.
  bool found = false;
  for (tCvhEncoding encoding : {tCvhEncoding::Unpacked, tCvhEncoding::Scheme1, tCvhEncoding::Scheme2}) {
    // A bitmap cannot tell bonus numbers from main numbers.
    if (encoding == tCvhEncoding::Scheme2 && game.BonusCount > 0) continue;
    tCvhEncodeOptions options;
    options.Encoding = encoding;
    options.Version = 2;
    try {
      std::string file = EncodeCvh(game, options);
      if (!found || file.size() < out.size()) out = std::move(file);
      found = true;
    } catch (const std::invalid_argument&) {
    }
  }
  return found;
}

// Copies the game with only its last count draws; count must not exceed the draw count. Steps
// restart from the first kept draw only when BaseDate is 0.
tCvhGame NewestDraws(const tCvhGame& game, std::size_t count) {
  tCvhGame tail = game;
  tail.Draws.assign(game.Draws.end() - static_cast<std::ptrdiff_t>(count), game.Draws.end());
  return tail;
}

}  // namespace

std::string EncodeCvhFile(const tCvhGame& game, std::size_t* kept) {
  std::string file;
  std::size_t count = game.Draws.size();
  // The whole game's smallest file is used when it fits; otherwise the longest fitting tail is
  // searched for.
  if (!SmallestCvhFile(game, file)) {
    // The largest count of newest draws that fits: fits(lo), !fits(hi).
    std::size_t lo = 0, hi = count;
    // lo is taken to fit and hi is known not to, with fitting assumed to be monotonic in the
    // count; e.g. 5000 draws settle in about 13 tries.
    while (hi - lo > 1) {
      const std::size_t mid = lo + (hi - lo) / 2;
      std::string candidate;
      if (SmallestCvhFile(NewestDraws(game, mid), candidate))
        lo = mid;
      else
        hi = mid;
    }
    count = lo;
    // This encode both produces the file and confirms lo; it throws when even the chosen tail
    // cannot be encoded, e.g. for a name over 29 characters.
    if (!SmallestCvhFile(NewestDraws(game, count), file)) throw std::invalid_argument("no encoding holds the game");
  }
  // kept is optional; it gets the full count when everything fit.
  if (kept) *kept = count;
  return file;
}

}  // namespace tavo::test
