#include "gui/QtUserDialogs.h"

#include "gui/FolderPicker.h"
#include "gui/WindowHelpers.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <QStringList>
#include <QUrl>

namespace tavo {

namespace {
// The program's texts break lines with "\r", "\r\n" or "\n", as Windows' boxes take them.
QString BoxText(const std::string& text) {
  QString s = ToQString(text);
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}
// A width at which a window manager's title bar shows the whole caption beside its icon
// and buttons (kept within the screen).
int TitleFitWidth(const QWidget& window) {
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  int width = QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + 160;
  if (const QScreen* screen = window.screen()) width = std::min(width, screen->availableGeometry().width());
  return width;
}

// Runs a box over its owner and gives the owner the keyboard back: without a window
// manager nothing else activates it once the box is gone, and its keys (F3 after Find)
// would go nowhere.
int ExecOverOwner(QDialog& box) {
  const QPointer<QWidget> owner = box.parentWidget() ? box.parentWidget()->window() : nullptr;
  const int result = box.exec();
  if (owner && owner->isVisible()) owner->activateWindow();
  return result;
}
}  // namespace

tDialogResult tQtUserDialogs::ShowMessage(const tMessageRequest& request) {
  QMessageBox box(DialogOwner());
  box.setWindowTitle(ToQString(request.Caption.empty() ? AppTitle() : request.Caption));
  // The program's messages are plain text, and many quote a file's or a user's text.
  box.setTextFormat(Qt::PlainText);
  box.setText(BoxText(request.Text));
  if (!request.Detail.empty()) box.setInformativeText(BoxText(request.Detail));
  for (QLabel* label : box.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  switch (request.Icon) {
    case tDialogIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case tDialogIcon::Information: box.setIcon(QMessageBox::Information); break;
    case tDialogIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case tDialogIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case tDialogIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  QMessageBox::StandardButtons buttons;
  switch (request.Buttons) {
    case tDialogButtons::Ok: buttons = QMessageBox::Ok; break;
    case tDialogButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case tDialogButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case tDialogButtons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case tDialogButtons::RetryCancel: buttons = QMessageBox::Retry | QMessageBox::Cancel; break;
  }
  box.setStandardButtons(buttons);
  switch (request.Default) {
    case tDialogResult::Ok: box.setDefaultButton(QMessageBox::Ok); break;
    case tDialogResult::Cancel: box.setDefaultButton(QMessageBox::Cancel); break;
    case tDialogResult::Yes: box.setDefaultButton(QMessageBox::Yes); break;
    case tDialogResult::No: box.setDefaultButton(QMessageBox::No); break;
    case tDialogResult::Retry: box.setDefaultButton(QMessageBox::Retry); break;
  }
  // A caption wider than the message gets its room: the box sizes itself by its contents
  // (laid out anew by each setter above), so a spacer as wide as the title carries the width.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(TitleFitWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                  0, 1, grid->columnCount());
  switch (ExecOverOwner(box)) {
    case QMessageBox::Yes: return tDialogResult::Yes;
    case QMessageBox::No: return tDialogResult::No;
    case QMessageBox::Cancel: return tDialogResult::Cancel;
    case QMessageBox::Retry: return tDialogResult::Retry;
    default: return tDialogResult::Ok;
  }
}

bool tQtUserDialogs::InputText(const std::string& caption, const std::string& prompt, std::string& value) {
  return InputLimitedText(caption, prompt, value, -1);
}

bool tQtUserDialogs::InputLimitedText(const std::string& caption, const std::string& prompt, std::string& value,
                                      int maxLength) {
  QInputDialog box(DialogOwner());
  box.setWindowTitle(ToQString(caption));
  box.setLabelText(BoxText(prompt));
  box.setTextValue(ToQString(value));
  // The box's layout sizes it by its controls: the edit carries the width. It takes what
  // the program's 8-bit files keep, up to the length asked for.
  if (auto* edit = box.findChild<QLineEdit*>()) {
    edit->setMinimumWidth(TitleFitWidth(box) - 40);
    edit->setValidator(new tStorableTextValidator(maxLength, edit));
  }
  if (ExecOverOwner(box) != QDialog::Accepted) return false;
  value = FromQString(box.textValue());
  return true;
}

bool tQtUserDialogs::OpenDocument(const std::string& pathOrUrl) {
  const QString target = ToQString(pathOrUrl);
  const QUrl url = target.contains("://") || target.startsWith("mailto:") ? QUrl(target) : QUrl::fromLocalFile(target);
  return QDesktopServices::openUrl(url);
}

bool tQtUserDialogs::StartProgram(const std::string& program, const std::vector<std::string>& args) {
  QStringList list;
  for (const auto& arg : args) list << ToQString(arg);
  return QProcess::startDetached(ToQString(program), list);
}

bool tQtUserDialogs::SaveFileName(const std::string& caption, const std::string& filter, std::string& path,
                                  const std::string& defaultSuffix) {
  QFileDialog dialog(DialogOwner(), ToQString(caption), ToQString(path), ToQString(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The dialog adds the suffix before its overwrite question.
  if (!defaultSuffix.empty()) dialog.setDefaultSuffix(ToQString(defaultSuffix));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = FromQString(dialog.selectedFiles().first());
  return true;
}

bool tQtUserDialogs::OpenFileName(const std::string& caption, const std::string& filter, std::string& path) {
  const QString chosen =
      QFileDialog::getOpenFileName(DialogOwner(), ToQString(caption), ToQString(path), ToQString(filter));
  if (chosen.isEmpty()) return false;
  path = FromQString(chosen);
  return true;
}

bool tQtUserDialogs::BrowseFolder(const std::string& caption, std::string& folder, const tFolderAcceptTest& accept) {
  TFolderPickerDialog dialog(DialogOwner(), ToQString(caption), ToQString(folder), accept);
  if (dialog.exec() != QDialog::Accepted) return false;
  folder = FromQString(dialog.ChosenFolder());
  return true;
}

bool tQtUserDialogs::SetClipboardText(const std::string& text) {
  if (text.size() > kClipboardTextCap) return false;
  QGuiApplication::clipboard()->setText(ToQString(text));
  return true;
}

std::string tQtUserDialogs::ClipboardText() {
  std::string text = FromQString(QGuiApplication::clipboard()->text());
  if (text.size() > kClipboardTextCap) text.resize(kClipboardTextCap);
  return text;
}

}  // namespace tavo
