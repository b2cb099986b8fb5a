#pragma once
// Which of the maker's programs are installed here, and whether an alert entry applies to
// this computer today: its date window and its rules on the programs that must, must not
// or may be installed.
#include <array>
#include <cstdint>
#include <string>

namespace tavo {

// A set of rows of the product table: bit i for row i.
using tProductSet = std::uint32_t;

inline constexpr int kProductCount = 21;
inline constexpr tProductSet kAllProducts = (1u << kProductCount) - 1;

// How a product's file is looked for.
enum class tProductSearch {
  Folders,        // the candidate folders (the ambrine data folder, the program's folder, its parent, ...)
  Drive,          // the program's parent folder and the drive's nz folders
  FixedCorvanta,  // "corvanta/" at the drive's root
  FixedNz,        // "nz/" at the drive's root
};

struct tProduct {
  const char* Name;
  const char* File;  // below the folder searched, possibly in one sub-folder
  const char* Code;  // one or two characters, unique, lower case
  tProductSearch Search;
  bool Shortcut;       // also recognised by a desktop shortcut's target
  const char* Marker;  // a word that names the program in a shortcut's target, or null
};

const std::array<tProduct, kProductCount>& ProductTable();

// The places the inventory looks at. Folders end in "/"; the drive's root is "/".
struct tInventoryPlaces {
  std::string ProgramPath;   // the running program's file
  std::string ProgramFiles;  // the installation prefix
  std::string CommonDocs;
  std::string Desktop;
  std::string DriveRoot = "/";
};
// The running program and the special folders in force.
tInventoryPlaces DefaultInventoryPlaces();
// Other places for the inventory (tests); nullptr restores the defaults. Either way the
// kept inventory is forgotten.
void SetInventoryPlaces(const tInventoryPlaces* places);

// The products installed, computed once and kept; an empty set is computed again at the
// next request.
tProductSet ProductInventory();
tProductSet ComputeProductInventory(const tInventoryPlaces& places);

// "any" anywhere gives every row, else "none" anywhere the empty set; else the rows of the
// blank-separated codes that are known.
tProductSet ProductSetFromCodes(const std::string& codes);
// The row of a code (exact, case-sensitive, searched from the last row down); -1 when unknown.
int ProductIndexOfCode(const std::string& code);
// The row a shortcut's (lower-cased) target stands for, or -1.
int ProductOfShortcut(const std::string& target);
// The set as a comma list of its rows counted from 1.
std::string ProductSetText(tProductSet set);

// FileName := the entry's lower-cased name + ".dat" when the alert applies today (the
// clock in force), else empty. The entry is "name=date,days,caption,all,none,one"; its
// fields are split honouring double quotes. An entry whose quotes do not pair up never
// applies: the rules behind an open quote cannot be told from the caption.
void AlertEligible(const std::string& entry, std::string& fileName);

}  // namespace tavo
