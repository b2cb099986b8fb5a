/*
 * Each document step is passed to the program's printer, SystemPrinter().
 */
#include "gui/common/PrintDocument.h"

#include "gui/QtPrinter.h"

namespace tavo {

bool tSystemPrintDocument::BeginDoc() { return SystemPrinter().BeginDoc(); }
void tSystemPrintDocument::NewPage() { SystemPrinter().NewPage(); }
void tSystemPrintDocument::EndDoc() { SystemPrinter().EndDoc(); }
void tSystemPrintDocument::Abort() { SystemPrinter().Abort(); }

}  // namespace tavo
