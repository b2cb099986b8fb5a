// libFuzzer target for the settings store: any bytes, loaded as the ini file, saved and
// loaded again, give the same sections, keys and values; every typed reader answers
// without throwing, and a date it reads can be shown. A value written (line breaks and
// all) adds one key and holds no line break; one key set in the file's text changes that
// line alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "FuzzSupport.h"
#include "core/DateUtils.h"
#include "core/QorUtilsText.h"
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

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// The lines of a text with their ends.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t p = 0;
  while (p < text.size()) {
    std::size_t e = text.find_first_of("\r\n", p);
    if (e == std::string::npos) e = text.size();
    else e += (text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ? 2 : 1;
    lines.push_back(text.substr(p, e - p));
    p = e;
  }
  return lines;
}

// A value written, whatever it holds, is one line of the file: reading the file again
// gives the keys it had and the one written, holding the value as the store keeps it.
void WriteKeepsTheKeySet(const std::string& bytes, const std::string& value) {
  tMemIniFile ini("");
  ini.SetText(bytes);
  std::vector<tKeyValue> expected = Contents(ini);
  ini.WriteString("Fuzz", "written", value);
  const std::string stored = TrimBlanks(IniLineText(value));
  const auto it = std::find_if(expected.begin(), expected.end(), [](const tKeyValue& kv) {
    return SameText(kv.section, "Fuzz") && SameText(kv.key, "written");
  });
  if (it != expected.end()) {
    it->key = "written";
    it->value = stored;
  } else {
    std::string section = "Fuzz";
    for (const std::string& name : ini.ReadSections())
      if (SameText(name, "Fuzz")) section = name;
    expected.push_back({section, "written", stored});
  }
  tMemIniFile back("");
  back.SetText(ini.GetText());
  std::vector<tKeyValue> now = Contents(back);
  const auto order = [](const tKeyValue& x, const tKeyValue& y) {
    return std::tie(x.section, x.key, x.value) < std::tie(y.section, y.key, y.value);
  };
  std::sort(expected.begin(), expected.end(), order);
  std::sort(now.begin(), now.end(), order);
  FUZZ_CHECK(now == expected);
  for (const tKeyValue& kv : now) FUZZ_CHECK(!HasLineBreak(kv.value));
}

// One key set in the file's text: every other line stays byte for byte, the store reads
// the value, and every other key keeps its value.
void SetInTextKeepsTheRest(const std::string& bytes, const std::string& value) {
  const std::string out = SetIniValueInText(bytes, "Fuzz", "written", value);
  const std::vector<std::string> a = LinesOf(bytes), b = LinesOf(out);
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  FUZZ_CHECK(a.size() - head - tail <= 1);  // at most the key's line changed
  FUZZ_CHECK(b.size() - head - tail <= 3);  // or a line end, a section and the key added
  tMemIniFile before(""), after("");
  before.SetText(bytes);
  after.SetText(out);
  FUZZ_CHECK(after.ReadString("Fuzz", "written", "<missing>") == TrimBlanks(IniLineText(value)));
  for (const tKeyValue& kv : Contents(before))
    if (!(SameText(kv.section, "Fuzz") && SameText(kv.key, "written")))
      FUZZ_CHECK(after.ReadString(kv.section, kv.key, "<missing>") == kv.value);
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

  // A value taken from the input's last bytes, line breaks and all.
  const std::string value = bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 40));
  WriteKeepsTheKeySet(bytes, value);
  SetInTextKeepsTheRest(bytes, value);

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
