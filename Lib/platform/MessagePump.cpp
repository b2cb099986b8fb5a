#include "platform/MessagePump.h"

#include <QCoreApplication>

namespace tavo {

void ProcessMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace tavo
