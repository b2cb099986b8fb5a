#pragma once
// Test-only writer of lottery history files in each encoding (unpacked records, scheme 1
// fixed-width fields, scheme 2 pool bitmaps), and readers of the real draw lists in the
// shared test data. Other test folders link tavo_cvh_testencoder.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "history/cvhFormat.h"

namespace tavo::test {

struct tCvhDraw {
  tPackedDate Date = 0;
  std::uint8_t Extra = 0;
  std::vector<std::uint8_t> Main;
  std::vector<std::uint8_t> Bonus;
};

struct tCvhPool {
  tPackedDate From = 0;
  std::uint8_t MaxMain = 0;
  std::uint8_t MaxBonus = 0;
};

enum class tCvhEncoding { Unpacked, Scheme1, Scheme1Extra, Scheme2 };

struct tCvhGame {
  std::string Name = "Test Lotto";
  std::string BonusName;
  int DrawSize = 6;
  int MainCount = 6;
  int BonusCount = 0;
  std::uint8_t GameFlags = 0;
  std::vector<tCvhPool> Pools;
  std::int16_t FirstDraw = 0;
  std::array<std::uint8_t, 8> Weights{};
  std::uint32_t SecondCount = 0;
  std::uint8_t CatalogueByte = 0;
  bool Dead = false;
  // 0: the first draw's date (its step is then 0).
  tPackedDate BaseDate = 0;
  std::vector<tCvhDraw> Draws;
};

struct tCvhEncodeOptions {
  tCvhEncoding Encoding = tCvhEncoding::Unpacked;
  int Version = 2;        // 2 (".cvh" widths) or 3 (".anz" widths)
  int OwnVersionByte = 0; // header byte 3; 0: the same as Version
  int Width = 0;          // bits per packed field; 0: the fewest that hold every value
  bool NumberGroups = false;  // append a 232-byte block of zeros
};

// The whole file. Raises std::invalid_argument for draws the encoding cannot hold.
std::string EncodeCvh(const tCvhGame& game, const tCvhEncodeOptions& options);
// The file name for a version: ".cvh" for 2, ".anz" for 3.
std::string CvhFileName(const std::string& base, int version);

tPackedDate PackDate(int year, int month, int day);

// Real draws of the shared test data (folder draws/ of TestDataDir), in date order.
// Canada Lotto 6/49: 6 of 49 and one bonus from the same pool (4,210 draws).
tCvhGame Canada649Game(const std::filesystem::path& dataDir);
// Powerball: 5 main numbers and the Powerball from its own pool, with its field changes
// as pool entries (59/39 from 2010, 59/35 from 15 January 2012, 69/26 from 7 October 2015).
tCvhGame PowerballGame(const std::filesystem::path& dataDir);
// New York Pick 10: 20 numbers drawn of 80.
tCvhGame Pick10Game(const std::filesystem::path& dataDir);

}  // namespace tavo::test
