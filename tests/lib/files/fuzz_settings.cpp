// libFuzzer target for the settings store: any bytes, loaded as the ini file, saved and
// loaded again, give the same sections, keys and values; every typed reader answers
// without throwing, and a date it reads can be shown.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/DateUtils.h"
#include "files/cnfigini.h"

namespace {

using namespace tavo;

struct tKeyValue {
  std::string section, key, value;
  bool operator==(const tKeyValue&) const = default;
};

std::vector<tKeyValue> Contents(const tMemIniFile& ini) {
  std::vector<tKeyValue> out;
  for (const std::string& section : ini.ReadSections())
    for (const std::string& key : ini.ReadSection(section))
      out.push_back({section, key, ini.ReadString(section, key, "<missing>")});
  return out;
}

void ShowDate(tDateTime date) {
  if (date != -1) (void)DateToStr(date);
}

}  // namespace

// Settings files as the tests write them: sections, repeated keys, CR-only lines,
// placements, binary streams, dates and times, high characters.
std::vector<std::string> tavo::fuzz::Seeds() {
  return {
      "[Tavo]\r\nZeta=1\r\nalpha=two words\r\n\r\n[Printer]\r\nFont=Arial\r\n\r\n",
      "[Tavo]\r\nkey1 = spaced value \r\ndup=first\rdup=second\r\nno equals here\r\nhigh=\xE9\xFC\x80\r\n\r\n"
      "[Other]\r\nx=1\r\ny=2\r\n",
      "; comment\n[Main]\nPlacement=1,10,20,300,400\nBin=0A0BFF\nWhen=03/07/2026\nAt=09:05:04\nF=1.5\nB=1\n",
      "[A]\r\nx=\r\ny=1\r\n\r\n[B]\r\nz=\r\n\r\n[C]\r\nw=2\r\n\r\n[A]\r\nx=again\r\n",
      "[WinCheck]\r\nLast=a=b\r\n[ Spaced ]\r\n[]\r\n=novalue\r\n",
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavo::fuzz::BeginInput();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  tMemIniFile first("");
  first.SetText(bytes);
  const std::string saved = first.GetText();
  tMemIniFile second("");
  second.SetText(saved);
  FUZZ_CHECK(Contents(first) == Contents(second));
  FUZZ_CHECK(second.GetText() == saved);

  for (const tKeyValue& kv : Contents(first)) {
    (void)first.ReadInteger(kv.section, kv.key, 0);
    (void)first.ReadBool(kv.section, kv.key, false);
    (void)first.ReadFloat(kv.section, kv.key, 0);
    (void)first.ReadBinaryStream(kv.section, kv.key);
    ShowDate(first.ReadDate(kv.section, kv.key, -1));
    ShowDate(first.ReadDateTime(kv.section, kv.key, -1));
    ShowDate(first.ReadTime(kv.section, kv.key, -1));
    FUZZ_CHECK(first.ValueExists(kv.section, kv.key));
  }

  // The file's own road once in a while: written, read back by the store, the same.
  if (size % 16 == 0) {
    const std::string file = tavo::fuzz::ScratchFile("fuzz.ini");
    tavo::fuzz::WriteFile(file, bytes);
    std::vector<tKeyValue> before;
    {
      tConfig config(file);
      before = Contents(config);
      config.SetModified(false);
      FUZZ_CHECK(config.UpdateFile());
    }
    tConfig again(file);
    FUZZ_CHECK(Contents(again) == before);
  }
  return 0;
}
