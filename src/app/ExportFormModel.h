#pragma once
// The export dialog's rules without widgets: the options' captions (with their bold
// markup) and hints in the dialog's order, the separators, the number fields, which
// fields are enabled, and the rules the controls make.
#include <array>
#include <cstdint>
#include <string>

#include "app/ExportRules.h"

namespace tavo {

struct tExportOption {
  std::uint16_t Flag;
  const char* Caption;  // may hold "<b>" or "<B>" markup
  const char* Hint;
};

// The nine options in the dialog's order.
const std::array<tExportOption, 9>& ExportOptions();
// "Comma", "Dash", "Space", "Tab", "Nothing" (the separator codes 0 to 4).
const std::array<const char*, 5>& ExportSeparatorCaptions();

enum tExportNumberField { efLineWidth = 0, efMargin = 1, efLinesPerPage = 2 };
struct tExportField {
  const char* Label;
  const char* Hint;
};
const std::array<tExportField, 3>& ExportNumberFields();
// The greatest number a field takes: what the export keeps of a larger one.
std::int32_t ExportFieldLimit(int field);

inline constexpr const char* kExportFormCaption = "Export Wheel";
inline constexpr const char* kExportFormIntro = "Adjust these settings to control the layout of the exported text file.";
inline constexpr const char* kExportSeparatorLabel = "Separate numbers in each combination with a:";
inline constexpr int kExportFormHelp = 10590;

// The state the controls show.
class tExportFormModel {
 public:
  explicit tExportFormModel(const tExportRules& rules = {}) { Show(rules); }

  // The controls show the rules ("Nothing" for separator 4, "Comma" for any unknown code).
  void Show(const tExportRules& rules);
  // "Default".
  void Default() { Show(tExportRules{}); }

  bool Checked(std::uint16_t flag) const { return (flags_ & flag) != 0; }
  void SetChecked(std::uint16_t flag, bool on);
  int Separator() const { return separator_; }
  void SetSeparator(int code);
  const std::string& FieldText(int field) const { return texts_[static_cast<std::size_t>(field)]; }
  // Keeps the digits of the text only (the fields take nothing else).
  void SetFieldText(int field, const std::string& text);

  // "Lines Per Page:" while page headings or form feeds are checked; the line length
  // while several combinations per line are checked; the margin always.
  bool FieldEnabled(int field) const;

  // The rules of the controls: a field's text as a whole number, 0 when empty, and the
  // numbers kept where the writer can use them.
  tExportRules Rules() const;

 private:
  std::uint16_t flags_ = 0;
  int separator_ = esComma;
  std::array<std::string, 3> texts_;
};

}  // namespace tavo
