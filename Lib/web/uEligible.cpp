/*
 * Works out which of the maker's products are installed here, and whether an alert entry from the
 * versions file applies to this machine. ComputeProductInventory looks for each table row's file
 * in the folders its search kind names, then adds rows whose files desktop shortcuts point at,
 * giving a bit set indexed by row. ProductInventory keeps that set once it is computed;
 * SetInventoryPlaces changes the places searched and drops the kept set. AlertEligible reads an
 * entry's date window and its all, none and one-of code lists, turns the codes into sets through
 * the table, and compares them with the inventory to give the alert's file name or nothing.
 */
#include "web/uEligible.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "core/Format.h"
#include "core/QorUtilsDates.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "platform/Clock.h"
#include "platform/KnownFolders.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {

using S = tProductSearch;

// The maker's product list. This program's row is real; the others stand in for the
// maker's other programs until their files are known.
const std::array<tProduct, kProductCount> kProducts = {{
    {"Tavo", "nessatavo.exe", "t", S::Folders, true, nullptr},
    {"Ambrine", "ambrine.exe", "a", S::Folders, true, nullptr},
    {"Kestrin", "hupdater/cvhhttp.exe", "k", S::Folders, false, nullptr},
    {"Runvale", "runvale.exe", "r", S::Folders, false, nullptr},
    {"NZ Suite", "nzmenu.exe", "n", S::FixedNz, false, nullptr},
    {"Product 5", "product5.exe", "5", S::Folders, true, nullptr},
    {"Product 6", "product6.exe", "6", S::Folders, true, nullptr},
    {"Product 7", "product7.exe", "7", S::Folders, true, nullptr},
    {"Product 8", "product8.exe", "8", S::Folders, false, "product8"},
    {"Product 9", "product9.dat", "9", S::FixedCorvanta, false, nullptr},
    {"Product 10", "data10/product10.dat", "b", S::Drive, false, nullptr},
    {"Product 11", "product11.exe", "b*", S::Folders, false, nullptr},
    {"Product 12", "product12.exe", "b+", S::Folders, false, nullptr},
    {"Product 13", "product13.dat", "b#", S::Drive, false, nullptr},
    {"Product 14", "product14.exe", "c", S::Folders, false, nullptr},
    {"Product 15", "product15.exe", "c*", S::Folders, false, nullptr},
    {"Product 16", "product16.exe", "c+", S::Folders, false, nullptr},
    {"Product 17", "product17.exe", "d", S::Folders, false, nullptr},
    {"Product 18", "product18.dat", "e", S::Drive, false, nullptr},
    {"Product 19", "product19.exe", "f", S::Folders, false, nullptr},
    {"Product 20", "product20.exe", "g", S::Folders, false, nullptr},
}};

// The places given to SetInventoryPlaces; when empty, DefaultInventoryPlaces is used.
std::optional<tInventoryPlaces>& PlacesOverride() {
  static std::optional<tInventoryPlaces> places;
  return places;
}

// The inventory once computed. A value of 0 means not yet computed, so a machine with none of the
// products has it computed again on each call.
tProductSet& KeptInventory() {
  static tProductSet kept = 0;
  return kept;
}

// The relative path below the folder exists, each part matched ignoring case.
bool ExistsIn(const std::string& folder, const std::string& relative) {
  // An empty folder matches nothing rather than being read as the current folder.
  if (folder.empty()) return false;
  std::string at = AddBackslash(folder);
  std::string rest = relative;
  while (!rest.empty()) {
    std::string part;
    SplitHead(rest, "/", part);
    // Empty parts, as from a leading or doubled "/", are skipped.
    if (part.empty()) continue;
    std::string found;
    // The exact name is tried first. Only when it is absent is the folder listed and each name
    // compared ignoring case, so "Data10" on disk matches "data10". A missing folder sets ec and
    // ends the scan with nothing found.
    if (fs::exists(at + part)) {
      found = part;
    } else {
      std::error_code ec;
      for (fs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (SameText(name, part)) {
          found = name;
          break;
        }
      }
    }
    if (found.empty()) return false;
    at += found;
    if (!rest.empty()) at += "/";
  }
  std::error_code ec;
  // The last part must be a regular file; a folder with that name does not count.
  return fs::is_regular_file(at, ec);
}

// Fields of a comma list, double-quoted stretches kept whole (quotes kept).
std::vector<std::string> SplitQuoted(const std::string& text) {
  // There is always one field to start with, so empty text gives one empty field. Example:
  // a,"b,c",d gives a, "b,c" and d.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

}  // namespace

const std::array<tProduct, kProductCount>& ProductTable() { return kProducts; }

tInventoryPlaces DefaultInventoryPlaces() {
  tInventoryPlaces places;
  places.ProgramPath = ExeFileName();
  places.ProgramFiles = ProgramFilesDir();
  places.CommonDocs = CommonDocsDir();
  places.Desktop = AddBackslash(DesktopFolder());
  return places;
}

void SetInventoryPlaces(const tInventoryPlaces* places) {
  if (places)
    PlacesOverride() = *places;
  else
    PlacesOverride().reset();
  // Every change of places drops the kept set, so the next ProductInventory computes with the new
  // places.
  KeptInventory() = 0;
}

tProductSet ProductInventory() {
  tProductSet& kept = KeptInventory();
  if (kept == 0) kept = ComputeProductInventory(PlacesOverride() ? *PlacesOverride() : DefaultInventoryPlaces());
  return kept;
}

tProductSet ComputeProductInventory(const tInventoryPlaces& places) {
  // DefaultInventoryPlaces leaves DriveRoot empty, so the fixed places fall below "/".
  const std::string root = AddBackslash(places.DriveRoot.empty() ? std::string("/") : places.DriveRoot);
  const std::string P = AddBackslash(places.ProgramFiles) + "corvanta/";
  const std::string program = ExtractFilePath(places.ProgramPath);
  const std::string parent = program.empty() ? std::string() : ParentDir(program);
  const std::string A = AddBackslash(places.CommonDocs) + "corvanta/ambrine/";
  const std::string M = root + "corvanta/nz/";
  const std::string N = root + "nz/";
  const std::string self = BaseNameLower(places.ProgramPath);

  tProductSet set = 0;
  for (int i = 0; i < kProductCount; ++i) {
    const tProduct& row = kProducts[static_cast<std::size_t>(i)];
    const std::string f = row.File;
    bool installed = false;
    // The running program is installed: its file's base name is the row's.
    if (f.find(".exe") != std::string::npos && !self.empty() && BaseNameLower(f) == self) {
      installed = true;
    } else {
      switch (row.Search) {
        case S::FixedCorvanta: installed = ExistsIn(root + "corvanta/", f); break;
        case S::FixedNz: installed = ExistsIn(N, f); break;
        case S::Folders:
          // The folders are tried in this order and the first hit ends the search. Without a
          // program path, program and parent are empty and find nothing.
          for (const std::string& folder : {A, program, parent, M, P})
            if (ExistsIn(folder, f)) {
              installed = true;
              break;
            }
          break;
        case S::Drive: installed = ExistsIn(parent, f) || ExistsIn(N, f) || ExistsIn(M, f); break;
      }
    }
    // Bit i stands for row i of the table.
    if (installed) set |= 1u << i;
  }

  // Shortcuts on the desktop: the .desktop files first, then the .pif files.
  if (!places.Desktop.empty()) {
    // The target of each shortcut, lower-cased, is matched to a row by ProductOfShortcut.
    // Shortcuts without a readable target are skipped.
    for (const char* mask : {"*.desktop", "*.pif"}) {
      std::error_code ec;
      std::vector<std::string> files;
      for (fs::directory_iterator it(places.Desktop, ec), end; !ec && it != end; it.increment(ec))
        if (MatchesMask(it->path().filename().string(), mask)) files.push_back(it->path().string());
      for (const std::string& file : files) {
        const std::string target = ShortcutTarget(file);
        if (target.empty()) continue;
        const int row = ProductOfShortcut(LowerCase(target));
        if (row >= 0) set |= 1u << row;
      }
    }
  }
  return set;
}

tProductSet ProductSetFromCodes(const std::string& codes) {
  // "any" is checked before "none", and both as substrings anywhere in the text, so either one
  // overrides every code beside it.
  if (codes.find("any") != std::string::npos) return kAllProducts;
  if (codes.find("none") != std::string::npos) return 0;
  tProductSet set = 0;
  std::string rest = codes;
  while (!rest.empty()) {
    std::string code;
    // Codes are split on spaces and matched exactly; unknown codes are ignored. Example: "t b+"
    // gives rows 0 and 12, the set 1 + 4096 = 4097.
    SplitHead(rest, " ", code);
    if (code.empty()) continue;
    const int row = ProductIndexOfCode(code);
    if (row >= 0) set |= 1u << row;
  }
  return set;
}

int ProductIndexOfCode(const std::string& code) {
  // The search runs from the last row, so if two rows shared a code the later one would win.
  for (int i = kProductCount - 1; i >= 0; --i)
    if (code == kProducts[static_cast<std::size_t>(i)].Code) return i;
  return -1;
}

int ProductOfShortcut(const std::string& target) {
  // Rows with a marker are tried first, then rows marked for shortcuts by their file name alone.
  // In each pass the lowest row wins.
  for (int i = 0; i < kProductCount; ++i) {
    const char* marker = kProducts[static_cast<std::size_t>(i)].Marker;
    if (marker && target.find(marker) != std::string::npos) return i;
  }
  for (int i = 0; i < kProductCount; ++i) {
    const tProduct& row = kProducts[static_cast<std::size_t>(i)];
    if (row.Shortcut && target.find(ExtractFileName(row.File)) != std::string::npos) return i;
  }
  return -1;
}

std::string ProductSetText(tProductSet set) { return BitsToList(set); }

void AlertEligible(const std::string& entry, std::string& fileName) {
  // Cleared first, so every refusal below leaves the name empty.
  fileName.clear();
  const std::string e = LowerCase(entry);
  const auto eq = e.find('=');
  const std::string name = e.substr(0, eq);
  const std::string body = eq == std::string::npos ? std::string() : e.substr(eq + 1);
  // A quote left open would swallow the rules behind it: no reading of them is sure.
  if (std::count(body.begin(), body.end(), '"') % 2 != 0) {
    LogFmt("AlertEligible: <%s> refused, its quotes are unbalanced", {name});
    return;
  }
  const std::vector<std::string> fields = SplitQuoted(body);
  const auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
  const long long date = static_cast<long long>(MdyToDate(field(0)));
  const long long days = ParseInt(field(1));
  const long long today = Today();
  // A date that does not parse gives 0 and refuses the alert. Otherwise the alert runs from its
  // date through date + days inclusive, so date D with 7 days is shown from D to D+7.
  if (date == 0 || today < date || today > date + days) return;

  const tProductSet inventory = ProductInventory();
  LogFmt("AlertEligible: Inventory=%s", {ProductSetText(inventory)});
  // Field 2 is the caption.
  const tProductSet all = ProductSetFromCodes(field(3));
  const tProductSet none = ProductSetFromCodes(field(4));
  std::string rest;
  // Fields from 5 on are joined back with commas, so the one-of list keeps any commas it held.
  for (std::size_t i = 5; i < fields.size(); ++i) rest += (i > 5 ? "," : "") + fields[i];
  const tProductSet one = ProductSetFromCodes(rest);

  // The checks run in this order. First, all must be installed in full, so "any" here asks for
  // every product. Next, none may be installed at all. Last, at least one of the one-of list must
  // be installed, and an empty one-of list asks nothing. Example: all = {t}, inventory = {t, a},
  // none and one-of empty gives name + ".dat".
  if (all != 0 && (all & inventory) != all) {
    LogFmt("Missing one of RequireAll=%s", {ProductSetText(all)});
  } else if (none != 0 && (none & inventory) != 0) {
    LogFmt("Has ReqireNone: %s", {ProductSetText(none)});
  } else if (one == 0 || (one & inventory) != 0) {
    fileName = name + ".dat";
    LogFmt("Result = %s", {fileName});
  } else {
    LogFmt("Does not have ReqireOne: %s", {ProductSetText(one)});
  }
}

}  // namespace tavo
