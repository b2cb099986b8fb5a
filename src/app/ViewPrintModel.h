#pragma once
// The wheel viewer without widgets: the list's geometry, scrolling and mouse-wheel steps,
// the rows one paint shows (read by random access, so a paint costs its visible rows
// only), the numbers header, the step each action returns, the Win Info and Test Drive
// refusals and the save flow.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/WheelStep.h"
#include "print/PrintSettings.h"

namespace tavo {

class tConfigdata;
class tFilteredWheel;

// The saved-wheels store as the viewer's save flow sees it.
class tWheelStore {
 public:
  virtual ~tWheelStore() = default;
  virtual bool HasRoomFor(const tFilteredWheel& wheel) = 0;
  // Bytes the wheel takes in the store.
  virtual std::uint64_t SpaceNeeded(const tFilteredWheel& wheel) = 0;
  // Free bytes of the file system that holds the store's folder.
  virtual std::uint64_t FreeBytes() = 0;
  virtual std::string Folder() = 0;
  // False when the store refused or failed (it has told the user).
  virtual bool SaveWheel(tFilteredWheel& wheel) = 0;
};

// The store of the settings object, opened on first use.
class tConfigWheelStore final : public tWheelStore {
 public:
  explicit tConfigWheelStore(tConfigdata& config) : config_(config) {}
  bool HasRoomFor(const tFilteredWheel& wheel) override;
  std::uint64_t SpaceNeeded(const tFilteredWheel& wheel) override;
  std::uint64_t FreeBytes() override;
  std::string Folder() override;
  bool SaveWheel(tFilteredWheel& wheel) override;

 private:
  tConfigdata& config_;
};

// The save-wheel dialog: true when the user saved (the wheel then carries its name, and
// its automatic name has been counted).
using tSaveWheelDialog = std::function<bool(tFilteredWheel& wheel)>;

// Background of a list slot.
enum class tViewSlotFill { White, Yellow, Empty };
inline constexpr tColorRef kViewLightYellow = 0xC1FFFF;  // colour reference: blue C1
inline constexpr tColorRef kViewWhite = 0xFFFFFF;

struct tViewRow {
  int Top = 0;                // pixel row of the slot
  std::int64_t Index = 0;     // combination number from 1; 0 for an empty slot
  tViewSlotFill Fill = tViewSlotFill::Empty;
  std::string LineText;       // "1,234:"
  std::string Combination;    // "01-02-03-04-05-06"
  std::string SumText;        // "(21)"
};

enum class tScrollCode { LineUp, LineDown, PageUp, PageDown, Other };
// The list's keys: Up, Down, Page Up, Page Down, Home and End.
enum class tViewKey { LineUp, LineDown, PageUp, PageDown, Home, End };

class tViewPrintModel {
 public:
  static constexpr int kMargin = 3;
  using tTextWidth = std::function<int(const std::string&)>;

  explicit tViewPrintModel(tFilteredWheel& wheel);

  tFilteredWheel& Wheel() { return wheel_; }
  const tFilteredWheel& Wheel() const { return wheel_; }
  std::int64_t Count() const;

  // Opening: the paint box's text height, client height and a text measure.
  void Init(int textHeight, int clientHeight, const tTextWidth& textWidth);
  // A resize of the shown window: the row height becomes 7/6 of the text height.
  void Resize(int textHeight, int clientHeight);

  int RowHeight() const { return rowHeight_; }
  int RowsTop() const { return rowsTop_; }
  // Rows that fit, at least 1.
  int RowsVisible() const { return rowsVisible_; }
  int LineColumnWidth() const { return lineWidth_; }
  int CombinationColumnWidth() const { return combWidth_; }
  int X1() const { return kMargin; }
  int X2() const { return X1() + lineWidth_ + 10; }
  int X3() const { return X2() + combWidth_ + 10; }

  // The scroll bar: its maximum (set at opening) and whether it is enabled.
  int ScrollMax() const { return scrollMax_; }
  bool ScrollEnabled() const { return rowsVisible_ < scrollMax_; }
  // The bar's own steps: its arrows move two rows, its page areas RowsVisible rows.
  int BarSingleStep() const { return 2; }
  int BarPageStep() const { return rowsVisible_; }
  // A step from Position: lines by one, pages by RowsVisible - 1, within 0 .. ScrollMax.
  int Scroll(tScrollCode code, int position) const;
  // The mouse wheel: a page step, a line step with Shift.
  int MouseWheel(bool down, bool shift, int position) const;
  // A key on the list, from the rows shown at Position: lines by one, pages by
  // RowsVisible - 1, Home the first row, End the last full page; never past it, so each
  // key moves what is seen.
  int Key(tViewKey key, int position) const;

  // The first combination shown at a scroll position, from 0.
  std::int64_t TopOf(int position) const;
  // The RowsVisible slots of one paint at a scroll position.
  std::vector<tViewRow> PaintRows(int position);

  // The header: "Your %d numbers:", the numbers (a line break after every 33rd) and the
  // count of lines.
  std::string TitleText() const;
  std::string NumbersText() const;
  int HeaderLines() const;

  // The window's caption: the wheel's title, " (saved)" after a save here.
  std::string Caption() const { return caption_; }

  int Step() const { return step_; }
  void Modify() { step_ = wsPickNumbers; }
  void Filter() { step_ = wsFilterManager; }

  // Win Info only for a wheel without filters; otherwise the reason is shown.
  bool WinInfoAllowed() const;
  // Test Drive only with a history with drawings; otherwise the reason is shown.
  bool TestDriveAllowed(const tConfigdata& config) const;

  // The save flow; true when the wheel was stored.
  bool Save(tConfigdata& config, tWheelStore& store, const tSaveWheelDialog& dialog);
  // "Out of Disk Space": the text for a wheel that needs Bytes in a folder with Free.
  static std::string NoRoomText(std::uint64_t bytes, const std::string& folder, std::uint64_t freeBytes);
  // The space a wheel needs, as the message shows it.
  static std::string SpaceText(std::uint64_t bytes);

 private:
  void ComputeRowsVisible(int clientHeight);

  tFilteredWheel& wheel_;
  int step_ = wsEnd;
  int rowHeight_ = 1;
  int rowsTop_ = 0;
  int rowsVisible_ = 1;
  int lineWidth_ = 0;
  int combWidth_ = 0;
  int scrollMax_ = 1;
  std::string caption_;
};

}  // namespace tavo
