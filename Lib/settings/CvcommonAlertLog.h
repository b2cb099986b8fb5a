#pragma once
// The handled state of the maker's alerts kept in [messagelog] of the shared settings
// file, read and written through its own object (its file, lock and atomic write).
#include <string>

#include "web/uCVvers.h"

namespace tavo {

class tCvcommon;

inline constexpr char MessageLogSection[] = "messagelog";

class tCvcommonAlertLog final : public tAlertLog {
 public:
  explicit tCvcommonAlertLog(tCvcommon& cvcommon) : cvcommon_(cvcommon) {}
  std::string ReadValue(const std::string& name) override;
  bool WriteValue(const std::string& name, const std::string& value) override;

 private:
  tCvcommon& cvcommon_;
};

}  // namespace tavo
