/*
 * Keeps each alert value as a string under its name in the messagelog section of the shared
 * settings, reading empty when absent.
 */
#include "settings/CvcommonAlertLog.h"

#include "settings/uCvcommon.h"

namespace tavo {

std::string tCvcommonAlertLog::ReadValue(const std::string& name) {
  return cvcommon_.ReadString(MessageLogSection, name, "");
}

bool tCvcommonAlertLog::WriteValue(const std::string& name, const std::string& value) {
  return cvcommon_.WriteString(MessageLogSection, name, value);
}

}  // namespace tavo
