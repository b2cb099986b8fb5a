/*
 * Drives the save-wheel dialog: the constructor copies the wheel's flags, the autoname settings
 * and the name's history prefix, the setters keep the description within the room the prefix
 * leaves, and Save writes the joined name to the wheel.
 */
#include "app/SaveWheelModel.h"

#include <algorithm>

#include "core/QorUtilsText.h"
#include "engine/uWheel.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"
#include "store/uSavedWheels.h"

namespace tavo {

// Matches are found in lower-cased copies and the text between them is copied from the original,
// so its case is kept; e.g. "SW-12 sw-3" with "sw-" replaced by "W" gives "W12 W3", and matches
// never overlap because the search resumes after each one.
std::string ReplaceIgnoringCase(const std::string& text, const std::string& oldText, const std::string& newText) {
  if (oldText.empty()) return text;
  const std::string lowText = LowerCase(text);
  const std::string lowOld = LowerCase(oldText);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = lowText.find(lowOld); at != std::string::npos; at = lowText.find(lowOld, from)) {
    out.append(text, from, at - from);
    out += newText;
    from = at + oldText.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

tSaveWheelModel::tSaveWheelModel(tFilteredWheel& wheel, tConfigdata& config) : wheel_(wheel), config_(config) {
  retrievable_ = wheel.Retrievable();
  retrievableVisible_ = wheel.HasFilters();
  autoName_ = config.SWAutoName();
  pattern_ = config.SWPattern();
  const std::string& name = wheel.Name();
  const auto brace = name.find('}');
  // Keeps the "}" itself: "{A.cvh} x" gives the prefix "{A.cvh}"; a name without one gives none.
  prefix_ = brace == std::string::npos ? std::string() : name.substr(0, brace + 1);
  if (autoName_) SetDescription(config.NextAutoName());
}

int tSaveWheelModel::MaxDescription() const {
  // The blank Save puts between prefix and description counts too: a 7-character prefix takes 8.
  const int used = prefix_.empty() ? 0 : static_cast<int>(prefix_.size()) + 1;
  return std::max(0, kSavedWheelNameMax - used);
}

void tSaveWheelModel::SetDescription(const std::string& text) {
  description_ = text.substr(0, static_cast<std::size_t>(MaxDescription()));
}

void tSaveWheelModel::SetAutoName(bool on) {
  autoName_ = on;
  // Stored at once, so closing the dialog without Save keeps the setting.
  config_.SetSWAutoName(on);
  SetDescription(on ? config_.NextAutoName() : std::string());
}

std::string tSaveWheelModel::AutoNameCaption() const { return "Autoname Saved Wheels \"" + pattern_ + "\""; }

bool tSaveWheelModel::ChangePattern() {
  std::string text = pattern_;
  if (!UserDialogs().InputText("Change Autoname Pattern", "Enter the pattern you want to use:", text)) return false;
  if (text.empty() || text == pattern_) return false;
  const std::string old = pattern_;
  pattern_ = text;
  config_.SetSWPattern(text);
  SetDescription(ReplaceIgnoringCase(description_, old, text));
  return true;
}

void tSaveWheelModel::Save() {
  config_.CheckAutoNumber(description_);
  wheel_.SetName(prefix_.empty() ? description_ : prefix_ + " " + description_);
  // A wheel without filters has no box, and keeps its flag as it was.
  if (retrievableVisible_) wheel_.SetRetrievable(retrievable_);
  config_.IncSWNumber();
}

}  // namespace tavo
