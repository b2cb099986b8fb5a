#pragma once
// The settings store: an ini file held in memory with a current section, writes that
// remove a key instead of storing its default, and window placement.
// Form of the file: "[Section]" lines, each followed by "key=value" lines (no blanks
// around "="), an empty line after each section, CRLF line ends. Section and key order
// is kept as first written; names are compared ignoring ASCII case.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/FileLocks.h"
#include "platform/PosixFiles.h"

namespace tavo {

// The unit's error; the store itself never raises it.
class EConfig : public std::runtime_error {
 public:
  EConfig() : std::runtime_error("Current Section is not opened.") {}
  explicit EConfig(const std::string& message) : std::runtime_error(message) {}
};

// What the placement routines need of a window (the windows adapt their widgets).
class tFormPlacementTarget {
 public:
  virtual ~tFormPlacementTarget() = default;
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool IsMaximized() const = 0;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual void Maximize() = 0;
};

// A text as one line of the file can hold it: every control character (CR and LF among
// them) becomes a blank, so that no value, key or section name written starts a line.
std::string IniLineText(std::string_view text);

// No settings file of the maker's programs comes near this: a few thousand sections.
inline constexpr tReadLimit kIniFileLimit{"ini file", 8u << 20};

// The whole file; false when it exists and cannot be read or is larger than
// kIniFileLimit (a missing file gives an empty text).
bool ReadIniFileText(const std::string& fileName, std::string& text);

// Whether Text may be written as the ini file FileName: no larger than its reader takes
// (kIniFileLimit). A larger one is logged as not written and gives false (errno EFBIG), so
// that no writer leaves a file its reader refuses.
bool IniTextFits(const std::string& fileName, std::string_view text);

// The text of an ini file with one key set, every other byte kept: the line from which
// the store reads the key (its first in the section) gets Value after its "="; a missing
// key becomes a line after the section's last line, a missing section goes at the end.
// New lines end as the text's first line does (CRLF in a text without one).
std::string SetIniValueInText(const std::string& text, const std::string& section, const std::string& key,
                              const std::string& value);

// The in-memory ini file.
class tMemIniFile {
 public:
  explicit tMemIniFile(std::string fileName);
  virtual ~tMemIniFile() = default;
  tMemIniFile(const tMemIniFile&) = delete;
  tMemIniFile& operator=(const tMemIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }
  // Replaces the contents by the parsed text; bad lines are kept as far as they can be.
  void SetText(const std::string& text);
  // The contents in the file's form.
  std::string GetText() const;
  // Loads FileName when it exists; false when it exists and cannot be read.
  bool LoadFromFile();

  virtual std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // Section, key and value are written as IniLineText makes them.
  virtual void WriteString(const std::string& section, const std::string& key, const std::string& value);
  virtual std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t def) const;
  virtual void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);
  virtual bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  virtual void WriteBool(const std::string& section, const std::string& key, bool value);
  // Bytes as hexadecimal digit pairs.
  virtual std::string ReadBinaryStream(const std::string& section, const std::string& key) const;
  virtual void WriteBinaryStream(const std::string& section, const std::string& key, const std::string& bytes);
  // Floats are written with "." and read with "." or the locale's separator.
  virtual double ReadFloat(const std::string& section, const std::string& key, double def) const;
  virtual void WriteFloat(const std::string& section, const std::string& key, double value);
  // Dates in the locale's short date form, times as "hh:nn:ss"; a text that is no valid
  // date or time reads as the default.
  virtual tDateTime ReadDate(const std::string& section, const std::string& key, tDateTime def) const;
  virtual tDateTime ReadDateTime(const std::string& section, const std::string& key, tDateTime def) const;
  virtual tDateTime ReadTime(const std::string& section, const std::string& key, tDateTime def) const;
  virtual void WriteDate(const std::string& section, const std::string& key, tDateTime value);
  virtual void WriteDateTime(const std::string& section, const std::string& key, tDateTime value);
  virtual void WriteTime(const std::string& section, const std::string& key, tDateTime value);
  // Key names of a section, in file order.
  virtual std::vector<std::string> ReadSection(const std::string& section) const;
  virtual std::vector<std::string> ReadSections() const;
  // Names below Section ("Section\Sub"), without the prefix.
  virtual std::vector<std::string> ReadSubSections(const std::string& section) const;
  // The section's lines as "key=value".
  virtual std::vector<std::string> ReadSectionValues(const std::string& section) const;
  virtual void EraseSection(const std::string& section);
  virtual void DeleteKey(const std::string& section, const std::string& key);
  // Writes the file; false when it could not be written.
  virtual bool UpdateFile();
  virtual bool ValueExists(const std::string& section, const std::string& key) const;
  virtual bool SectionExists(const std::string& section) const;

 protected:
  struct tSection {
    std::string Name;
    std::vector<std::string> Lines;  // "key=value", or a line without "=" kept as read
  };
  tSection* FindSection(const std::string& name);
  const tSection* FindSection(const std::string& name) const;
  static int FindKey(const tSection& section, const std::string& key);

  std::string fileName_;
  std::vector<tSection> sections_;
};

class tConfig : public tMemIniFile {
 public:
  // Makes sure the file's folder exists, loads the file when it exists. A file that is
  // there but cannot be read is kept beside it (KeptAs) and the store starts empty; when
  // it cannot be moved aside, the store never writes over it. Either way the user is told.
  explicit tConfig(const std::string& fileName);
  // When Modified: PurgeEmptyKeys (which writes the file).
  ~tConfig() override;

  std::string CurrentSection;
  bool Modified = false;
  bool DeleteDefaults = true;

  bool OpenSection(const std::string& section);
  bool HasCurrentSection() const { return !CurrentSection.empty(); }
  // UpdateFile; Modified goes off only when the file was written. True on success.
  bool Save();

  bool GetBool(const std::string& section, const std::string& key, bool def) const;
  std::int32_t GetInteger(const std::string& section, const std::string& key, std::int32_t def) const;
  std::string GetString(const std::string& section, const std::string& key, const std::string& def) const;
  bool GetCurBool(const std::string& key, bool def) const;
  std::int32_t GetCurInteger(const std::string& key, std::int32_t def) const;
  std::string GetCurString(const std::string& key, const std::string& def) const;
  bool KeyExists(const std::string& section, const std::string& key) const;
  bool CurKeyExists(const std::string& key) const;

  void WriteCurStringDef(const std::string& key, const std::string& value, const std::string& def);
  void WriteCurIntegerDef(const std::string& key, std::int32_t value, std::int32_t def);
  void WriteCurInt64Def(const std::string& key, std::int64_t value, std::int64_t def);
  void WriteCurBoolDef(const std::string& key, bool value, bool def);
  void WriteStringDef(const std::string& section, const std::string& key, const std::string& value, const std::string& def);
  void WriteIntegerDef(const std::string& section, const std::string& key, std::int32_t value, std::int32_t def);
  void WriteInt64Def(const std::string& section, const std::string& key, std::int64_t value, std::int64_t def);
  void WriteBoolDef(const std::string& section, const std::string& key, bool value, bool def);
  void WriteFloatDef(const std::string& section, const std::string& key, double value, double def);

  void ReadFormPlacement(const std::string& section, const std::string& key, tFormPlacementTarget* form);
  void ReadCurFormPlacement(const std::string& key, tFormPlacementTarget* form);
  void WriteFormPlacement(const std::string& section, const std::string& key, const tFormPlacementTarget* form);
  void WriteCurFormPlacement(const std::string& key, const tFormPlacementTarget* form);

  void DeleteDefault(const std::string& section, const std::string& key);
  // Removes keys with empty values and sections left without values, then UpdateFile.
  void PurgeEmptyKeys();
  void SetDeleteDefaults(bool value) { DeleteDefaults = value; }
  void SetModified(bool value) { Modified = value; }

  // Atomic write; a locked or read-only file, or a failed write, is logged (once per
  // store) and gives false, and the caller keeps Modified set.
  bool UpdateFile() override;
  // How the last write of the file went.
  const tReplaceResult& LastWrite() const { return lastWrite_; }
  // Where the file that could not be read was kept; empty when none was.
  const std::string& KeptAs() const { return keptAs_; }

 private:
  void KeepUnreadableFile(int error);

  bool failureLogged_ = false;
  bool leaveFile_ = false;  // the unreadable file could not be moved aside: never written over
  std::string keptAs_;
  tReplaceResult lastWrite_;
};

}  // namespace tavo
