#pragma once
// The program's hint window: every tooltip of the application shows in the font and
// colours of the hint settings, wraps at a fifth of the screen width, and follows the
// settings' pause and duration.
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "settings/uBaseData.h"

namespace tavo {

// The pop-up of one hint.
class tCusHintWindow : public QLabel {
 public:
  explicit tCusHintWindow(QWidget* owner = nullptr);
  // Applies the settings in force (font, colours, width limit of the screen at Pos) and
  // shows Text near Pos.
  void ShowHint(const QPoint& globalPos, const QString& text);
  // Screen width div 5 of the screen at Pos.
  static int MaxHintWidth(const QPoint& globalPos);
};

// Installs the application-wide tooltip handler (again: the settings are re-applied).
void InstallHintWindow();
// Switches every hint on or off.
void SetHintsEnabled(bool on);
// Whether hints are shown (they are until switched off).
bool HintsEnabled();
// The window of the hint on screen, else null.
tCusHintWindow* ActiveHintWindow();

// The base settings object's hint host for this platform.
class tQtHintHost final : public tHintHost {
 public:
  void SetHintsEnabled(bool on) override { tavo::SetHintsEnabled(on); }
  void InstallHintWindow() override { tavo::InstallHintWindow(); }
};

}  // namespace tavo
