/*
 * Puts the program's print model on Qt. It maps stored font and colour records to Qt fonts and
 * colours. tQtPrintCanvas draws through the device's painter and caches the font built from the
 * current record. tQtPrintDevice wraps one QPrinter, either a native printer or PDF output.
 * BeginDoc, NewPage and EndDoc or Abort must come in that order. PDF output goes to a temporary
 * file that replaces the target only when it was written whole. The printer list is gathered on a
 * background thread with a deadline, so a stalled print system cannot block the caller.
 */
#include "gui/QtPrinter.h"

#include <QFontDatabase>
#include <QHash>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/Errors.h"
#include "files/uLogging.h"
#include "platform/FileLocks.h"
#include "platform/PosixFiles.h"
#include "platform/QtText.h"
#include "platform/TempFiles.h"
#include "platform/UserDialogs.h"

namespace tavo {

// Only table names are mapped, ignoring case, and only when the replacement family is installed.
// Whether it is installed is asked once per family and then cached. Any other name, or an
// uninstalled replacement, comes back unchanged.
QString PrintFontFamily(const std::string& name) {
  struct tMap {
    const char* Name;
    const char* Family;
  };
  // Metric-compatible or close free families for the Windows fonts of the printouts.
  static constexpr tMap kMap[] = {
      {"Tahoma", "DejaVu Sans"},
      {"Verdana", "DejaVu Sans"},
      {"Segoe UI", "DejaVu Sans"},
      {"MS Sans Serif", "Liberation Sans"},
      {"Arial", "Liberation Sans"},
      {"Helvetica", "Liberation Sans"},
      {"Arial Narrow", "Liberation Sans Narrow"},
      {"Times New Roman", "Liberation Serif"},
      {"Times", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"Courier", "Liberation Mono"},
  };
  const QString given = ToQString(name);
  for (const tMap& m : kMap) {
    if (given.compare(QLatin1String(m.Name), Qt::CaseInsensitive) != 0) continue;
    const QString family = QLatin1String(m.Family);
    static QHash<QString, bool> installed;  // the font database is slow to ask
    auto it = installed.find(family);
    if (it == installed.end()) it = installed.insert(family, QFontDatabase::hasFamily(family));
    if (it.value()) return family;
    break;
  }
  return given;
}

QFont FontRecToFont(const tFontRec& rec, int dpiY) {
  QFont font(PrintFontFamily(rec.Name));
  font.setBold(rec.Style & tFontRec::fsBold);
  font.setItalic(rec.Style & tFontRec::fsItalic);
  font.setUnderline(rec.Style & tFontRec::fsUnderline);
  font.setStrikeOut(rec.Style & tFontRec::fsStrikeOut);
  // A size of 0 keeps QFont's default size.
  if (rec.Size > 0) {
    font.setPointSize(rec.Size);
  } else if (rec.Size < 0) {
    // A cell height of -Size points: the pixel size whose ascent plus descent fills it.
    const double cell = std::fabs(static_cast<double>(rec.Size)) * (dpiY > 0 ? dpiY : 96) / 72.0;
    const int cellPixels = std::max(1, static_cast<int>(std::lround(cell)));
    font.setPixelSize(cellPixels);
    const double measured = QFontMetricsF(font).height();
    if (measured > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(cellPixels * cellPixels / measured))));
  }
  return font;
}

// The low byte holds red, the next green and the third blue. Any higher bits are ignored.
QColor ColorRefToQColor(tColorRef color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

// Alpha is dropped.
tColorRef QColorToColorRef(const QColor& color) {
  return static_cast<tColorRef>(color.red()) | (static_cast<tColorRef>(color.green()) << 8) |
         (static_cast<tColorRef>(color.blue()) << 16);
}

tFontRec FontToFontRec(const QFont& font, const QColor& color) {
  tFontRec rec;
  rec.Name = FromQString(font.family());
  int size = font.pointSize();
  // Pixel sizes are turned into points at 96 dpi, so 16 pixels gives 12 points. The stored size is
  // always zero or positive, so reading the record back always takes the point branch.
  if (size <= 0 && font.pixelSize() > 0) size = static_cast<int>(std::lround(font.pixelSize() * 72.0 / 96.0));
  rec.Size = std::abs(size);
  rec.Style = 0;
  if (font.bold()) rec.Style |= tFontRec::fsBold;
  if (font.italic()) rec.Style |= tFontRec::fsItalic;
  if (font.underline()) rec.Style |= tFontRec::fsUnderline;
  if (font.strikeOut()) rec.Style |= tFontRec::fsStrikeOut;
  rec.Color = QColorToColorRef(color);
  return rec;
}

// ---- canvas

tQtPrintCanvas::~tQtPrintCanvas() = default;

const QFont& tQtPrintCanvas::CurrentQFont() {
  const int dpi = device_ ? device_->logicalDpiY() : 96;
  // The cached font is rebuilt when the record, device or its vertical dpi changes. The metrics
  // are dropped with it because they measure the old font on the old device.
  if (!cachedFont_ || cachedDevice_ != device_ || cachedDpi_ != dpi || !(cachedRec_ == Font())) {
    cachedMetrics_.reset();
    cachedFont_ = std::make_unique<QFont>(FontRecToFont(Font(), dpi));
    cachedRec_ = Font();
    cachedDevice_ = device_;
    cachedDpi_ = dpi;
  }
  return *cachedFont_;
}

const QFontMetrics& tQtPrintCanvas::Metrics() {
  const QFont& font = CurrentQFont();
  // The metrics are built once per cached font, for the device, so widths come in device pixels.
  if (!cachedMetrics_) cachedMetrics_ = std::make_unique<QFontMetrics>(font, device_);
  return *cachedMetrics_;
}

QPainter& tQtPrintCanvas::ActivePainter() const {
  CheckAssert(painter_ != nullptr && painter_->isActive(), "Printing: the document is not started");
  return *painter_;
}

int tQtPrintCanvas::TextWidth(const std::string& text) { return Metrics().horizontalAdvance(ToQString(text)); }

int tQtPrintCanvas::TextHeight(const std::string&) {
  // Ascent plus descent, as the window system measures any text's height.
  return Metrics().height();
}

// y is the text's top edge. QPainter places text by its baseline, so the ascent is added.
void tQtPrintCanvas::DrawText(int x, int y, const std::string& text) {
  QPainter& p = ActivePainter();
  p.setFont(CurrentQFont());
  p.setPen(ColorRefToQColor(Font().Color));
  p.drawText(QPoint(x, y + Metrics().ascent()), ToQString(text));
}

void tQtPrintCanvas::DrawLine(int x1, int y1, int x2, int y2) {
  QPainter& p = ActivePainter();
  QPen pen(ColorRefToQColor(PenColor()));
  pen.setWidth(1);
  p.setPen(pen);
  p.drawLine(x1, y1, x2, y2);
}

// right and bottom are exclusive: the fill spans right-left by bottom-top pixels.
void tQtPrintCanvas::DrawFill(int left, int top, int right, int bottom) {
  ActivePainter().fillRect(QRect(left, top, right - left, bottom - top), ColorRefToQColor(BrushColor()));
}

void tQtPrintCanvas::DrawImage(int x, int y, int width, int height, const QImage& image) {
  ActivePainter().drawImage(QRect(x, y, width, height), image);
}

// ---- the printer list

namespace {

tPrinterListing QtPrinterListing() {
  tPrinterListing listing;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) listing.Names.push_back(FromQString(name));
  listing.Default = FromQString(QPrinterInfo::defaultPrinterName());
  return listing;
}

// Shared by callers and the listing thread, and guarded by Mutex. Started and Finished number the
// listings, so a waiter knows when the one it waited for has ended.
struct tPrinterListState {
  std::mutex Mutex;
  std::condition_variable Done;
  std::function<tPrinterListing()> Lister;
  tPrinterListing Last;
  bool Listed = false;
  bool Running = false;
  bool Overdue = false;  // the running listing has kept a caller waiting its deadline
  std::uint64_t Started = 0, Finished = 0;  // listings started and ended
};

tPrinterListState& PrinterListState() {
  // Never freed: a listing that the print system holds up may outlive the program's end.
  static auto* state = new tPrinterListState;
  return *state;
}

}  // namespace

// Clears the cache, so the next ListedPrinters call runs a listing with the new lister.
void SetPrinterLister(std::function<tPrinterListing()> lister) {
  tPrinterListState& s = PrinterListState();
  const std::lock_guard<std::mutex> lock(s.Mutex);
  s.Lister = std::move(lister);
  s.Listed = false;
  s.Last = {};
}

// A cached list is returned unless fresh is asked for. While a listing that already missed a
// deadline is running, callers get the last list without waiting. Otherwise a detached thread
// lists the printers, at most one at a time. The caller waits up to the deadline for the listing
// it started or found running.
tPrinterListing ListedPrinters(bool fresh) {
  tPrinterListState& s = PrinterListState();
  std::unique_lock<std::mutex> lock(s.Mutex);
  if (s.Listed && !fresh) return s.Last;
  if (s.Running && s.Overdue) return s.Last;
  if (!s.Running) {
    s.Running = true;
    s.Overdue = false;
    const std::uint64_t number = ++s.Started;
    // The thread gets its own copy of the lister, so changes made under the lock after the thread
    // starts do not reach the running call.
    std::function<tPrinterListing()> lister = s.Lister ? s.Lister : QtPrinterListing;
    std::thread([lister, number] {
      tPrinterListing listing = lister();
      tPrinterListState& state = PrinterListState();
      {
        const std::lock_guard<std::mutex> done(state.Mutex);
        // A lister changed meanwhile (tests) makes this listing stale.
        if (number == state.Started) {
          state.Last = std::move(listing);
          state.Listed = true;
        }
        state.Running = false;
        state.Finished = number;
      }
      state.Done.notify_all();
    }).detach();
  }
  const std::uint64_t awaited = s.Started;
  // The predicate guards against spurious wakeups. On a timeout, Overdue makes later callers
  // return at once until that listing ends. The returned list may then be empty if no listing has
  // ever finished.
  if (!s.Done.wait_for(lock, std::chrono::milliseconds(kPrinterListDeadlineMs),
                       [&] { return s.Finished >= awaited; })) {
    s.Overdue = true;
    LogFmt("Printing: the print system has not listed its printers within %d ms; the printers listed before are offered",
           {kPrinterListDeadlineMs});
  }
  return s.Last;
}

// ---- printer

tQtPrintDevice::tQtPrintDevice() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), canvas_(printer_.get()) {
  // The printer named as default when there is one, else the first listed, or PDF when none are
  // listed.
  SelectPrinter(DefaultPrinter());
}

tQtPrintDevice::tQtPrintDevice(tMeasureOnly)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), canvas_(printer_.get()), measureOnly_(true) {
  // The measuring device is set to PDF output, and BeginDoc refuses to print on it.
  SelectPrinter(kPdfPrinterName);
}

tQtPrintDevice::~tQtPrintDevice() {
  if (painter_) painter_->end();
}

// PDF output is always offered when the print system lists no printer.
std::vector<std::string> tQtPrintDevice::PrinterNames() {
  std::vector<std::string> names = ListedPrinters().Names;
  if (names.empty()) names.push_back(kPdfPrinterName);
  return names;
}

std::string tQtPrintDevice::DefaultPrinter() {
  const std::string name = ListedPrinters().Default;
  if (!name.empty()) return name;
  return PrinterNames().front();
}

// Copies the printer choice, page layout and colour mode. This is refused while a document is
// being printed.
void tQtPrintDevice::TakeSetupOf(tQtPrintDevice& other) {
  CheckAssert(!Printing(), "Printer changed while printing");
  if (other.current_ != current_) SelectPrinter(other.current_);
  printer_->setPageLayout(other.printer_->pageLayout());
  printer_->setColorMode(other.printer_->colorMode());
}

void tQtPrintDevice::SelectPrinter(const std::string& name) {
  CheckAssert(!Printing(), "Printer changed while printing");
  if (name == kPdfPrinterName) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    // The PDF goes to pdfFile_, which may still be empty here. BeginDoc refuses to start until it
    // is set.
    printer_->setOutputFileName(ToQString(pdfFile_));
  } else {
    printer_->setOutputFormat(QPrinter::NativeFormat);
    printer_->setPrinterName(ToQString(name));
  }
  current_ = name;
}

void tQtPrintDevice::SetPdfFileName(const std::string& path) {
  pdfFile_ = path;
  if (IsPdf()) printer_->setOutputFileName(ToQString(path));
}

// Reads back what a print dialog set directly on the QPrinter, so current_ and pdfFile_ match it
// again.
void tQtPrintDevice::TakeDialogChoice() {
  if (printer_->outputFormat() == QPrinter::PdfFormat) {
    current_ = kPdfPrinterName;
    pdfFile_ = FromQString(printer_->outputFileName());
  } else {
    current_ = FromQString(printer_->printerName());
  }
}

void tQtPrintDevice::SetColorMode(bool color) { printer_->setColorMode(color ? QPrinter::Color : QPrinter::GrayScale); }

void tQtPrintDevice::SetPortrait(bool portrait) {
  printer_->setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

bool tQtPrintDevice::Portrait() const { return printer_->pageLayout().orientation() == QPageLayout::Portrait; }

void tQtPrintDevice::SetTitle(const std::string& title) { printer_->setDocName(ToQString(title)); }

int tQtPrintDevice::DpiX() { return printer_->logicalDpiX(); }
int tQtPrintDevice::DpiY() { return printer_->logicalDpiY(); }

// The printable area's offset inside the paper, in device pixels.
int tQtPrintDevice::OffsetX() {
  return qRound(printer_->pageRect(QPrinter::DevicePixel).left() - printer_->paperRect(QPrinter::DevicePixel).left());
}

int tQtPrintDevice::OffsetY() {
  return qRound(printer_->pageRect(QPrinter::DevicePixel).top() - printer_->paperRect(QPrinter::DevicePixel).top());
}

// Width and height are those of the whole paper, not only the printable area.
int tQtPrintDevice::PageWidth() { return qRound(printer_->paperRect(QPrinter::DevicePixel).width()); }
int tQtPrintDevice::PageHeight() { return qRound(printer_->paperRect(QPrinter::DevicePixel).height()); }

namespace {

// A PDF ends with its trailer; one cut short by a full disk does not.
bool PdfIsWhole(int fd) {
  // The last 1024 bytes, or the whole file if it is shorter, are searched for the PDF end marker.
  // Files under 8 bytes, or ones that cannot be read, count as not whole.
  struct stat st{};
  if (::fstat(fd, &st) != 0 || st.st_size < 8) return false;
  const std::size_t tail = static_cast<std::size_t>(std::min<off_t>(st.st_size, 1024));
  std::string end(tail, '\0');
  if (!PreadAll(fd, end.data(), tail, static_cast<std::uint64_t>(st.st_size) - tail)) return false;
  return end.find("%%EOF") != std::string::npos;
}

void TellPdfNotWritten(const std::string& file, const std::string& reason) {
  LogFmt("Printing: PDF file %s not written: %s", {file, reason});
  tMessageRequest request;
  request.Text = "The PDF file " + file + " could not be written: " + reason + ".";
  request.Detail = "A file of that name that was there before has been left as it was.";
  request.Icon = tDialogIcon::Error;
  UserDialogs().ShowMessage(request);
}

}  // namespace

// For PDF output, the printer writes into a new temporary file beside the target. An existing
// target that is not a plain file, such as a folder or a FIFO, is refused before anything is
// created.
bool tQtPrintDevice::BeginDoc() {
  CheckAssert(!measureOnly_, "The counting printer does not print");
  CheckAssert(!Printing(), "Document already started");
  if (IsPdf() && pdfFile_.empty()) return false;
  if (IsPdf()) {
    struct stat target{};
    if (::stat(pdfFile_.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
      TellPdfNotWritten(pdfFile_, "it is not a plain file");
      return false;
    }
    RemoveStaleTemporaries(pdfFile_);
    const int fd = CreateTemporaryBeside(pdfFile_, 0666, pdfTemp_);
    if (fd < 0) {
      TellPdfNotWritten(pdfFile_, std::strerror(errno));
      pdfTemp_.clear();
      return false;
    }
    // When KeptFileMode gives a mode for the target, the temporary gets it, so the renamed file
    // keeps it.
    if (const std::optional<mode_t> mode = KeptFileMode(pdfFile_)) (void)::fchmod(fd, *mode);
    ::close(fd);
    printer_->setOutputFileName(ToQString(pdfTemp_));
  }
  auto painter = std::make_unique<QPainter>();
  // If the painter cannot start, the empty temporary is removed again through FinishPdf.
  if (!painter->begin(printer_.get())) {
    if (IsPdf()) FinishPdf(false);
    return false;
  }
  painter_ = std::move(painter);
  // The canvas draws through this same painter until EndDoc or Abort takes it back.
  canvas_.SetPainter(painter_.get());
  return true;
}

// The printer's output name goes back to the target first, whatever happens after. The temporary
// replaces the target only if it was painted, reopens, ends with the PDF marker, syncs, closes and
// renames. On any failure the temporary is removed and the target stays as it was. The printer is
// renewed, and only after a painted job fails is the user told the reason.
bool tQtPrintDevice::FinishPdf(bool painted) {
  const std::string temp = pdfTemp_;
  pdfTemp_.clear();
  printer_->setOutputFileName(ToQString(pdfFile_));
  if (temp.empty()) return false;
  if (!painted) {
    ::unlink(temp.c_str());
    RenewPrinter();
    return false;
  }
  std::string reason;
  const int fd = OpenRegularFile(temp, O_RDWR);
  if (fd < 0) {
    reason = std::strerror(errno);
  } else {
    if (!PdfIsWhole(fd)) reason = "the document was not written whole (is the disk full?)";
    else if (FsyncNoIntr(fd) != 0) reason = std::strerror(errno);
    if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
  }
  if (reason.empty() && ::rename(temp.c_str(), pdfFile_.c_str()) != 0) reason = std::strerror(errno);
  if (!reason.empty()) {
    ::unlink(temp.c_str());
    RenewPrinter();
    TellPdfNotWritten(pdfFile_, reason);
    return false;
  }
  (void)SyncFolder(pdfFile_);
  return true;
}

// The fresh QPrinter keeps only the page layout, colour mode, title and printer choice. All other
// settings start from a new printer's defaults. The canvas is pointed at the new device, and its
// font cache rebuilds because the device changed.
void tQtPrintDevice::RenewPrinter() {
  const QPageLayout layout = printer_->pageLayout();
  const QPrinter::ColorMode color = printer_->colorMode();
  const QString title = printer_->docName();
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setPageLayout(layout);
  printer_->setColorMode(color);
  printer_->setDocName(title);
  canvas_.SetDevice(printer_.get());
  SelectPrinter(current_);
}

void tQtPrintDevice::NewPage() {
  CheckAssert(Printing(), "Printing: the document is not started");
  printer_->newPage();
}

bool tQtPrintDevice::EndDoc() {
  CheckAssert(Printing(), "Printing: the document is not started");
  // The canvas lets go of the painter before the painter is destroyed. Whether end succeeded
  // decides whether a PDF replaces its target.
  canvas_.SetPainter(nullptr);
  const bool ended = painter_->end();
  painter_.reset();
  if (IsPdf()) return FinishPdf(ended);
  return ended;
}

// Does nothing when no document has been started.
void tQtPrintDevice::Abort() {
  if (!Printing()) return;
  printer_->abort();
  canvas_.SetPainter(nullptr);
  painter_->end();
  painter_.reset();
  // A PDF engine cannot abort; the unfinished file is not left behind, the old one stays.
  if (IsPdf()) FinishPdf(false);
}

bool tQtPrintDevice::TrialJob() {
  if (IsPdf()) {
    if (pdfFile_.empty()) return false;
    struct stat st{};
    const bool existed = ::lstat(pdfFile_.c_str(), &st) == 0;
    // Only a plain file, and one that a FIFO in its place cannot hold up.
    const int fd = OpenRegularFile(pdfFile_, O_WRONLY | O_CREAT | O_APPEND);
    if (fd < 0) return false;
    ::close(fd);
    if (!existed) ::unlink(pdfFile_.c_str());
    return true;
  }
  // A job started and aborted would still reach the spooler here; the printer's
  // validity is the check.
  const std::vector<std::string> names = PrinterNames();
  // The current printer must be valid and still be listed.
  return printer_->isValid() && std::find(names.begin(), names.end(), current_) != names.end();
}

tQtPrintDevice& SystemPrinter() {
  // Never freed: the QPrinter must not be destroyed after the application object.
  static tQtPrintDevice* printer = new tQtPrintDevice();
  return *printer;
}

// Each call copies the system printer's current choice, layout and colour mode, so measurements
// follow what will be printed.
tQtPrintDevice& CountingPrinter() {
  static tQtPrintDevice* printer = new tQtPrintDevice(tQtPrintDevice::tMeasureOnly{});
  printer->TakeSetupOf(SystemPrinter());
  return *printer;
}

void SetPrinterColorMode(bool color) { SystemPrinter().SetColorMode(color); }

}  // namespace tavo
