#pragma once
// Writer of lottery history files in each encoding (unpacked records, scheme 1 fixed-width
// fields, scheme 2 pool bitmaps), and readers of the real draw lists of data/draws/. The
// tests link tavo_cvh_testencoder to make histories; the build's history tool links it to
// make the history files the program carries. The program itself never links it.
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
// Lotto Max: 7 of 49 (50 from 14 May 2019) and one bonus from the same pool; the main
// draws only (the extra draws of a day are left out).
tCvhGame LottoMaxGame(const std::filesystem::path& dataDir);
// Mega Millions: 5 main numbers and the Mega Ball from its own pool, with its field
// changes as pool entries (52/52, 56/46 from 22 June 2005, 75/15 from 19 October 2013,
// 70/25 from 28 October 2017).
tCvhGame MegaMillionsGame(const std::filesystem::path& dataDir);
// New York Take 5: 5 of 39; the midday draw (from 2021) before the evening draw of a day.
tCvhGame Take5Game(const std::filesystem::path& dataDir);
// Cash 4 Life: 5 of 60 and the Cash Ball, 1 of 4, from its own pool.
tCvhGame Cash4LifeGame(const std::filesystem::path& dataDir);

// ---- The history files made from the real draws.
// One game of data/draws/ with the base name its history file gets: a state or country
// code and the pick size and field, so the catalogue files it under its state or country.
struct tDefaultHistory {
  std::string BaseName;
  tCvhGame Game;
};
// Every game of data/draws/ that a ".cvh" file holds.
std::vector<tDefaultHistory> DefaultHistories(const std::filesystem::path& dataDir);

// A ".cvh" (version 2) file of the game: the smallest encoding that holds its draws. A
// history longer than a version-2 file holds (65,535 bytes of draw data) keeps its newest
// draws. kept receives the count of draws written; they are the game's last draws.
std::string EncodeCvhFile(const tCvhGame& game, std::size_t* kept = nullptr);

}  // namespace tavo::test
