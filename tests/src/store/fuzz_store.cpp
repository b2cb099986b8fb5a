// libFuzzer target for the saved-wheels store, its journal and its backups. The first
// byte chooses what the rest is:
//   0  the store file: it opens when the format's rule takes it, else goes aside as ".bad"
//      byte for byte and a blank store starts; every wheel it lists loads and shows its
//      texts; a wheel saved into it is there when it is opened again.
//   1  a journal beside a good store (its file identity and checksum filled in unless
//      bits 6 and 7 say otherwise): it is played back whole or discarded, never half
//      applied, and the journal is gone afterwards.
//   2  a backup restored over a good store: a refused restore leaves store and backup
//      unchanged; an accepted one was a valid file and opens. Either way no temporary
//      is left beside the store, and one a killed process left there is gone.
#include <dirent.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "StoreTestHelpers.h"
#include "core/ByteOrder.h"
#include "core/DateUtils.h"
#include "engine/uWheel.h"
#include "platform/TempFiles.h"
#include "store/uSavedWheels.h"
#include "store/uWheelStream.h"

namespace {

using namespace tavo;
namespace fz = tavo::fuzz;

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// A store of two wheels as the tests make it (the clock is fixed, so always the same).
const std::string& GoodStore() {
  static const std::string bytes = [] {
    const std::string file = fz::ScratchFile("seed.sw");
    {
      tSavedWheels s(file);
      auto a = test::MakeWheel(6, 20, 0, 0, 14);
      a->SetName("A");
      auto b = test::MakeWheel(6, 24, 0, 4, 1);
      b->SetName("B");
      b->SetRetrievable(true);
      s.SaveWheel(*a);
      s.SaveWheel(*b);
    }
    return fz::ReadFile(file).value_or(std::string());
  }();
  return bytes;
}

// The same store in the version-259 form (80-byte records without the count of filters).
std::string As259(const std::string& store) {
  std::string out = store;
  const std::uint16_t count = GetU16(out.data() + 6);
  const std::uint32_t at = GetU32(out.data() + 8);
  std::string index;
  for (std::uint16_t i = 0; i < count; ++i) {
    std::string rec = out.substr(at + 84u * i, 84);
    rec.erase(68, 4);
    index += rec;
  }
  out.resize(at);
  out += index;
  out[4] = static_cast<char>(259 & 0xFF);
  out[5] = static_cast<char>(259 >> 8);
  return out;
}

// The journal a change leaves when it stops right after the journal is on disk.
std::string JournalOf(const std::string& store, const std::function<void(tSavedWheels&)>& change, int stopAt) {
  const std::string file = fz::ScratchFile("journal.sw");
  fz::WriteFile(file, store);
  {
    tSavedWheels s(file);
    SetStoreStepHook([stopAt](int step, const std::string&) {
      return step == stopAt ? tStoreStepAction::Crash : tStoreStepAction::Continue;
    });
    try {
      change(s);
    } catch (const tSimulatedCrash&) {
    }
    SetStoreStepHook({});
  }
  const std::optional<std::string> journal = fz::ReadFile(file + ".journal");
  fz::BeginInput();
  return !journal ? std::string() : journal->substr(0, journal->size() - 8);  // without its checksum
}

void CheckOpenStore(tSavedWheels& s) {
  FUZZ_CHECK(s.Ok());
  for (int i = 0; i < s.Count(); ++i) {
    (void)DateToStr(s.SavedDate(i));
    auto w = test::MakeWheel(3, 4, 0, 0, 0);
    FUZZ_CHECK(s.LoadWheel(*w, i));
    FUZZ_CHECK(w->SavedIndex() == i + 1);
    (void)w->SavedText();
    (void)w->Title();
  }
}

void StoreFile(const std::string& bytes) {
  const std::string file = fz::ScratchFile("fuzz.sw");
  fz::WriteFile(file, bytes);
  std::string reason;
  const bool valid = ValidateSavedWheelsBytes(bytes, reason);
  int count = 0;
  {
    tSavedWheels s(file);
    CheckOpenStore(s);
    count = s.Count();
    const std::optional<std::string> bad = fz::ReadFile(file + ".bad");
    if (bad) {
      FUZZ_CHECK(bad == bytes);
      FUZZ_CHECK(!valid);
      FUZZ_CHECK(count == 0);
    } else if (!bytes.empty()) {  // an empty file is a new store
      FUZZ_CHECK(valid);
      FUZZ_CHECK(count == GetU16(bytes.data() + 6));
    }
    if (bytes.size() % 4 == 0) {
      auto w = test::MakeWheel(6, 10, 1, 2, 5);
      FUZZ_CHECK(s.SaveWheel(*w));
      ++count;
    }
  }
  tSavedWheels again(file);
  CheckOpenStore(again);
  FUZZ_CHECK(again.Count() == count);
  FUZZ_CHECK(!fz::ReadFile(file + ".journal"));
}

void Journal(std::uint8_t how, const std::string& body) {
  const std::string file = fz::ScratchFile("fuzz.sw");
  const std::string& good = GoodStore();
  fz::WriteFile(file, good);
  std::string journal = body;
  struct stat st{};
  FUZZ_CHECK(::stat(file.c_str(), &st) == 0);
  if (!(how & 0x80) && journal.size() >= 24) {
    std::string id;
    PutU64(id, static_cast<std::uint64_t>(st.st_dev));
    PutU64(id, static_cast<std::uint64_t>(st.st_ino));
    journal.replace(8, 16, id);
  }
  if (!(how & 0x40)) PutU64(journal, Fnv1a(journal));
  fz::WriteFile(file + ".journal", journal);

  // What the file must hold afterwards: the journal played back whole, or untouched.
  std::string expected = good;
  tJournal decoded;
  const bool replays = DecodeJournal(journal, decoded) && decoded.Device == static_cast<std::uint64_t>(st.st_dev) &&
                       decoded.Inode == static_cast<std::uint64_t>(st.st_ino);
  if (replays) {
    if (decoded.OldLength > (1u << 20)) return;  // a sparse giant: not worth the memory here
    for (const auto& [offset, bytes] : decoded.Regions) {
      if (expected.size() < offset + bytes.size()) expected.resize(offset + bytes.size(), '\0');
      expected.replace(offset, bytes.size(), bytes);
    }
    expected.resize(decoded.OldLength, '\0');
  }
  // Opening keeps what the format's rule takes.
  std::string reason;
  const bool valid = ValidateSavedWheelsBytes(expected, reason) || expected.empty();
  {
    tSavedWheels s(file);
    CheckOpenStore(s);
    FUZZ_CHECK(!fz::ReadFile(file + ".journal"));
    if (valid) {
      FUZZ_CHECK(!fz::ReadFile(file + ".bad"));
      if (!replays) FUZZ_CHECK(fz::ReadFile(file) == good);
    } else {
      FUZZ_CHECK(fz::ReadFile(file + ".bad") == expected);
    }
  }
}

// A temporary of the store's, whoever made it, is beside it.
bool TemporaryBeside(const std::string& file) {
  const auto slash = file.find_last_of('/');
  const std::string folder = file.substr(0, slash + 1);
  const std::string base = file.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  bool found = false;
  while (const dirent* e = ::readdir(dir)) found = found || TemporaryOwner(e->d_name, base) != 0;
  ::closedir(dir);
  return found;
}

void Restore(const std::string& backup) {
  const std::string file = fz::ScratchFile("fuzz.sw");
  const std::string backupName = fz::ScratchFile("fuzz.swbak");
  const std::string& good = GoodStore();
  fz::WriteFile(file, good);
  fz::WriteFile(backupName, backup);
  // Left by a killed process: no process has the largest id.
  fz::WriteFile(TemporaryNameFor(file, 0x7fffffff, 0), "left behind");
  std::string reason;
  const bool valid = ValidateSavedWheelsBytes(backup, reason);
  tSavedWheels s(file);
  FUZZ_CHECK(s.Count() == 2);
  const bool restored = s.Restore(backupName);
  FUZZ_CHECK(!TemporaryBeside(file));
  if (!restored) {
    FUZZ_CHECK(!valid);
    FUZZ_CHECK(fz::ReadFile(file) == good);
    FUZZ_CHECK(fz::ReadFile(backupName) == backup);
    FUZZ_CHECK(s.Ok() && s.Count() == 2);
    return;
  }
  FUZZ_CHECK(valid);
  FUZZ_CHECK(fz::ReadFile(backupName) == backup);
  CheckOpenStore(s);
  FUZZ_CHECK(s.Count() == GetU16(backup.data() + 6));
}

}  // namespace

// Stores, journals and backups as the store's tests make them.
std::vector<std::string> tavo::fuzz::Seeds() {
  const std::string good = GoodStore();
  std::string blank;
  {
    tSavedWheels s(fz::ScratchFile("blank.sw"));
  }
  blank = fz::ReadFile(fz::ScratchFile("blank.sw")).value_or(std::string());
  std::vector<std::string> seeds;
  for (const std::string& store : {good, blank, As259(good)}) {
    seeds.push_back('\0' + store);
    seeds.push_back('\2' + store);
  }
  // A store whose bytes spell what a missing file once read as.
  seeds.push_back(std::string("\0<missing>", 10));
  auto save = [](tSavedWheels& s) {
    auto w = test::MakeWheel(6, 10, 1, 2, 5);
    s.SaveWheel(*w);
  };
  auto remove = [](tSavedWheels& s) { s.Delete(0); };
  auto rename = [](tSavedWheels& s) { s.Rename(1, "renamed"); };
  for (const auto& change : {std::function<void(tSavedWheels&)>(save), std::function<void(tSavedWheels&)>(remove),
                             std::function<void(tSavedWheels&)>(rename)})
    for (int stopAt : {3, 4}) {
      const std::string journal = JournalOf(good, change, stopAt);
      if (!journal.empty()) seeds.push_back('\1' + journal);
    }
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fz::BeginInput();
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: StoreFile(rest); break;
    case 1: Journal(data[0], rest); break;
    case 2: Restore(rest); break;
  }
  return 0;
}
