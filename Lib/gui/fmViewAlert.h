#pragma once
// The viewer of the saved messages from the maker, which also stores a message just
// downloaded: one message at a time with "<" and ">" to page, delete (to the trash) and
// links that open in the desktop's browser or mail program.
#include <QDialog>
#include <string>

#include "web/AlertMessages.h"

class QLabel;
class QPushButton;
class QWidget;

namespace tavo {

class TRichEditURL;

class TViewAlertForm : public QDialog {
  Q_OBJECT
 public:
  // ProgramPath: the running program (empty: the real one), which decides the folder.
  explicit TViewAlertForm(QWidget* parent = nullptr, const std::string& programPath = {});

  // Saves the text as the named message when both are given, shows the viewer modally
  // and hands back the newest saved message's file name. The data folder is not used.
  static void Execute(const std::string& name, const std::string& text, const std::string& dataDir,
                      std::string& newest);

  void Setup(const std::string& name, const std::string& text);
  void ShowMessageAt();
  tAlertViewerModel& Model() { return model_; }
  // A link of the message was clicked.
  void UrlClick(const QString& url);

  TRichEditURL* rtfEdit;
  QPushButton* btnPrev;
  QPushButton* BtnNext;
  QPushButton* btnDelete;
  QPushButton* BtnClose;
  QLabel* lbHyperLink;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOut();

  tAlertViewerModel model_;
  QWidget* inner_;
  QWidget* footer_;
};

}  // namespace tavo
