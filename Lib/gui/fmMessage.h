#pragma once
// The notice that a new message from the maker is waiting: its subject and priority, and
// the choice to see it now, later, or never again.
#include <QDialog>
#include <string>

#include "web/AlertMessages.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace tavo {

class Tmessageform : public QDialog {
  Q_OBJECT
 public:
  explicit Tmessageform(QWidget* parent = nullptr);

  // Shows the notice modally: true for "Show Now"; DontShowAgain gets the check box. The
  // close box counts as "Show Later".
  static bool Execute(const std::string& windowCaption, const std::string& subject, bool& dontShowAgain,
                      int priority);

  void Setup(const std::string& windowCaption, const std::string& subject, int priority);
  const tNoticeChoice& Choice() const { return choice_; }

  QLabel* lbSubject;
  QLabel* lbPriority;
  QPushButton* BtnOK;
  QPushButton* btnCancel;
  QCheckBox* cbDNS;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  tNoticeChoice choice_;
};

}  // namespace tavo
