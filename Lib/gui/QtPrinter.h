#pragma once
// The program's printer over QPrinter and QPainter, the canvas over a Qt paint device,
// and the mapping of font records to installed fonts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>
#include <QFontMetrics>

#include "print/PrintCanvas.h"
#include "print/PrintSettings.h"

class QPaintDevice;
class QPainter;
class QPrinter;

namespace tavo {

// The entry offered when no printer is installed; printing then writes a PDF file.
inline constexpr const char* kPdfPrinterName = "Print to PDF file";

// The installed family that stands in for a font name of the printouts ("Tahoma",
// "Arial", ...); other names are kept.
QString PrintFontFamily(const std::string& name);
// A font from a record for a device of the given vertical resolution; a negative size
// is a cell height (ascent plus descent) of -size points, mapped to a pixel size.
QFont FontRecToFont(const tFontRec& font, int dpiY = 96);
QColor ColorRefToQColor(tColorRef color);
tColorRef QColorToColorRef(const QColor& color);
// The reverse of FontRecToFont; the size is the absolute point size.
tFontRec FontToFontRec(const QFont& font, const QColor& color);

// A canvas over a Qt paint device: measures in the device's resolution and draws with
// the painter that is active on it.
class tQtPrintCanvas final : public tPrintCanvas {
 public:
  explicit tQtPrintCanvas(QPaintDevice* device) : device_(device) {}
  void SetDevice(QPaintDevice* device) { device_ = device; }
  ~tQtPrintCanvas() override;
  void SetPainter(QPainter* painter) { painter_ = painter; }
  QPainter* Painter() const { return painter_; }

  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;

 protected:
  void DrawText(int x, int y, const std::string& text) override;
  void DrawLine(int x1, int y1, int x2, int y2) override;
  void DrawFill(int left, int top, int right, int bottom) override;
  void DrawImage(int x, int y, int width, int height, const QImage& image) override;

 private:
  // The current font and its metrics on the device, made again only when they change.
  const QFont& CurrentQFont();
  const QFontMetrics& Metrics();
  QPainter& ActivePainter() const;

  QPaintDevice* device_;
  QPainter* painter_ = nullptr;
  tFontRec cachedRec_;
  const QPaintDevice* cachedDevice_ = nullptr;
  int cachedDpi_ = 0;
  std::unique_ptr<QFont> cachedFont_;
  std::unique_ptr<QFontMetrics> cachedMetrics_;
};

// The printers the system lists and its default printer.
struct tPrinterListing {
  std::vector<std::string> Names;
  std::string Default;
};
// How long a caller waits for the print system to list its printers; a listing that
// takes longer goes on off the window's thread, and the names listed last are used.
inline constexpr int kPrinterListDeadlineMs = 2000;
// The printers as last listed, listed off the caller's thread. With fresh, or when none
// were listed yet, a listing is started (unless one runs) and waited for up to the
// deadline; a listing that has already kept a caller waiting that long is not waited for
// again.
tPrinterListing ListedPrinters(bool fresh = false);
// What lists the printers (Qt's printer information unless a test sets one); nullptr
// restores Qt's. The names listed so far are forgotten.
void SetPrinterLister(std::function<tPrinterListing()> lister);

// The program's printer: one of the printers Qt lists, or a PDF file when none is
// installed. Callers start the document, start pages and end it here.
class tQtPrintDevice final : public tPrintDevice {
 public:
  tQtPrintDevice();
  // A printer that never prints, on which pages are only measured (CountingPrinter).
  struct tMeasureOnly {};
  explicit tQtPrintDevice(tMeasureOnly);
  ~tQtPrintDevice() override;

  std::vector<std::string> PrinterNames() override;
  std::string CurrentPrinter() override { return current_; }
  void SelectPrinter(const std::string& name) override;
  void SetColorMode(bool color) override;
  void SetPortrait(bool portrait) override;
  void SetTitle(const std::string& title) override;
  int DpiX() override;
  int DpiY() override;
  int OffsetX() override;
  int OffsetY() override;
  int PageWidth() override;
  int PageHeight() override;
  tPrintCanvas& Canvas() override { return canvas_; }

  // The system's default printer; the PDF entry when none is installed.
  std::string DefaultPrinter();
  bool IsPdf() const { return current_ == kPdfPrinterName; }
  void SetPdfFileName(const std::string& path);
  const std::string& PdfFileName() const { return pdfFile_; }
  bool Portrait() const;
  // Takes the printer and file that the print set-up dialog chose on Printer().
  void TakeDialogChoice();

  // Starts the document; false when the printer cannot start a job. A PDF file is written
  // under a temporary name beside it and takes its name only when it was written whole.
  bool BeginDoc();
  void NewPage();
  // Ends the document; false (said to the user and logged, the old file left as it was)
  // when the PDF file could not be written.
  bool EndDoc();
  void Abort();
  bool Printing() const { return painter_ != nullptr; }
  // Starts a job and aborts it at once; false when it cannot start.
  bool TrialJob();

  QPrinter& Printer() { return *printer_; }

  // Takes the printer, the paper, the orientation and the colour of another printer
  // (the program's printer into the counting printer).
  void TakeSetupOf(tQtPrintDevice& other);

 private:
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  tQtPrintCanvas canvas_;
  // Finishes the PDF written under pdfTemp_: whole, synced, then renamed over the file.
  bool FinishPdf(bool painted);
  // A fresh QPrinter with the same choices: after a failed write Qt's PDF engine ignores
  // all later output.
  void RenewPrinter();

  std::string current_;
  std::string pdfFile_;
  std::string pdfTemp_;  // while a PDF document is printed
  bool measureOnly_ = false;
};

// The program's one printer (made on first use; needs the Qt application).
tQtPrintDevice& SystemPrinter();
// A printer of the program's printer's paper and resolution that never prints: the
// pages of a printout are counted on it, so that counting them for the print dialog's
// choices (orientation, colour, another printer) leaves the program's printer as it was.
// It takes the program's printer's set-up at each call.
tQtPrintDevice& CountingPrinter();

// Colour (true) or monochrome on the current printer.
void SetPrinterColorMode(bool color);

}  // namespace tavo
