/*
 * Formats a wheel's combinations as CR LF text and streams it through a tTextOutput in large
 * buffered writes. WriteWheelTextTo takes its figures from PlanWheelText and walks the
 * combinations with a tCursor. It writes each page's headings and rows into a tBuffer, one
 * combination at a time through tComboFormat. When each line holds one combination of two-digit
 * numbers, tLineTemplate writes whole runs of lines from a single template instead. Progress is
 * checked every kReportEvery combinations, and a cancel or failed write ends the run.
 * WriteWheelTextFile puts this behind an atomic file replace, and WriteWheelText adds logging,
 * messages, opening the file and the clipboard copy.
 */
#include "app/WheelTextWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>

#include "core/DateUtils.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/Lottery.h"
#include "engine/uWheel.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "platform/Clock.h"
#include "platform/FileLocks.h"
#include "platform/PosixFiles.h"
#include "platform/RunProgress.h"
#include "platform/UserDialogs.h"

namespace tavo {

namespace {

// The least buffer capacity, 1 MiB; template runs are also sized so their bytes, slack included,
// never exceed it.
constexpr std::size_t kChunk = std::size_t{1} << 20;
// Combinations between two reports to the progress window.
constexpr std::int64_t kReportEvery = 2048;
// A gap between two kept ordinals up to this is walked rather than unranked.
constexpr std::uint32_t kWalkGap = 16;

// Two ASCII digits for each value 0..99, with value v at Text[2v] (7 gives "07"); built at compile
// time.
struct tTwoDigitTable {
  std::array<char, 200> Text{};
  constexpr tTwoDigitTable() {
    for (int v = 0; v < 100; ++v) {
      Text[2 * v] = static_cast<char>('0' + v / 10);
      Text[2 * v + 1] = static_cast<char>('0' + v % 10);
    }
  }
};
constexpr tTwoDigitTable kTwoDigits;

// Decimal digits of V, at least 1: 0 and 9 give 1, 100 gives 3.
int DigitCount(std::int64_t v) {
  int d = 1;
  while (v >= 10) {
    v /= 10;
    ++d;
  }
  return d;
}

// V right-aligned in Width characters (wider when it needs more).
char* PutRight(char* p, std::int64_t v, int width) {
  // Digits are collected last first in tmp, where 19 digits cover any int64; then the padding and
  // the digits are written, so PutRight(p, 42, 5) writes "   42". Returns the end of what was
  // written, with no terminator.
  char tmp[20];
  int len = 0;
  do {
    tmp[len++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  for (int i = len; i < width; ++i) *p++ = ' ';
  while (len > 0) *p++ = tmp[--len];
  return p;
}

// Below 100 always two digits with a leading zero; larger values in full.
std::string TwoDigitText(unsigned v) {
  if (v < 100) return std::string(&kTwoDigits.Text[2 * v], 2);
  return std::to_string(v);
}

// The buffered side of a tTextOutput: lines are formatted in place, and the buffer goes
// out in large pieces.
class tBuffer {
 public:
  // The capacity is at least twice the longest line, so Room for one line of that size always fits
  // after a flush.
  tBuffer(tTextOutput& out, std::size_t longestLine)
      : out_(out), capacity_(std::max(kChunk, 2 * longestLine)), data_(new char[capacity_]) {}
  // Room for N bytes at the end (N at most half the capacity).
  char* Room(std::size_t n) {
    // Flushing empties the buffer, so the room is there as long as N is at most the capacity.
    if (capacity_ - used_ < n) Flush();
    return data_.get() + used_;
  }
  // Takes the end pointer left after writing into Room; the bytes up to it join the buffer.
  void Done(char* end) { used_ = static_cast<std::size_t>(end - data_.get()); }
  void Put(std::string_view s) {
    // Copies S in pieces, flushing whenever the buffer is full, so strings of any length are
    // accepted.
    while (!s.empty()) {
      if (used_ == capacity_) Flush();
      const std::size_t n = std::min(s.size(), capacity_ - used_);
      std::memcpy(data_.get() + used_, s.data(), n);
      used_ += n;
      s.remove_prefix(n);
    }
  }
  void Line(std::string_view s) {
    Put(s);
    Put("\r\n");
  }
  bool Flush() {
    // After one failed Write, ok_ stays false: later flushes drop their bytes but still empty the
    // buffer, so writing goes on and the failure shows in Ok and in the final Flush.
    if (used_ > 0 && ok_) ok_ = out_.Write(std::string_view(data_.get(), used_));
    used_ = 0;
    return ok_;
  }
  bool Ok() const { return ok_; }

 private:
  tTextOutput& out_;
  std::size_t capacity_;
  std::unique_ptr<char[]> data_;
  std::size_t used_ = 0;
  bool ok_ = true;
};

// Walks the combinations of the export in order from any position: a full wheel by its
// successor, a filtered one by its kept ordinals. Values are indexes 1..n into the
// wheel's numbers.
class tCursor {
 public:
  // An empty result list stands for the unfiltered wheel, where position p is ordinal p.
  tCursor(int n, int k, const tCardinalArray& results, std::int64_t count)
      : n_(n), k_(k), results_(results.empty() ? nullptr : &results), count_(count) {}
  void Seek(std::int64_t position) {
    position_ = position;
    changed_ = 0;
    // Positions outside 1..count only record the position and leave the combination as it was;
    // changed_ 0 marks every element as new.
    if (position < 1 || position > count_) return;
    ordinal_ = results_ ? (*results_)[static_cast<std::size_t>(position - 1)] : static_cast<std::uint32_t>(position);
    CombinationAt(n_, k_, index_, ordinal_);
  }
  void Next() {
    ++position_;
    if (position_ > count_) return;
    if (!results_) {
      // NextCombination's result is clamped to 0, and the smallest first-changed index since the
      // last TakeChanged is kept.
      changed_ = std::min(changed_, std::max(0, NextCombination(index_, n_, k_)));
      return;
    }
    const std::uint32_t next = (*results_)[static_cast<std::size_t>(position_ - 1)];
    // Close ordinals are reached by stepping the successor, so 5 to 9 takes four steps; a backward
    // or wider jump unranks the ordinal directly and marks all elements new.
    if (next > ordinal_ && next - ordinal_ <= kWalkGap) {
      for (std::uint32_t i = ordinal_; i < next; ++i)
        changed_ = std::min(changed_, std::max(0, NextCombination(index_, n_, k_)));
    } else {
      CombinationAt(n_, k_, index_, next);
      changed_ = 0;
    }
    ordinal_ = next;
  }
  // The combinations from here on that differ from this one in the last value alone,
  // this one included.
  std::int64_t RunLength() const {
    // Left counts this combination and those after it. Room is how many values the last place can
    // still take: n 10 with last index 7 gives 4 (7 to 10).
    const std::int64_t left = count_ - position_ + 1;
    const std::int64_t room = n_ - index_[static_cast<std::size_t>(k_ - 1)] + 1;
    if (!results_) return std::min(left, room);
    std::int64_t run = 1;
    // A filtered run goes on while the kept ordinals from this position's entry rise by exactly
    // one each.
    const std::uint32_t* at = results_->data() + position_ - 1;
    while (run < std::min(left, room) && at[run] == ordinal_ + run) ++run;
    return run;
  }
  // Steps within a run (Steps less than RunLength()).
  void Advance(std::int64_t steps) {
    // Only the last index and the counters move; changed_ is untouched because the earlier
    // elements stay.
    index_[static_cast<std::size_t>(k_ - 1)] = static_cast<std::uint8_t>(index_[static_cast<std::size_t>(k_ - 1)] + steps);
    ordinal_ += static_cast<std::uint32_t>(steps);
    position_ += steps;
  }
  // The first element changed since the last TakeChanged (k: none but maybe the last).
  int TakeChanged() {
    const int c = changed_;
    // Resetting to k means that, until the next move, nothing before the last place is new.
    changed_ = k_;
    return c;
  }
  const tCombination& Index() const { return index_; }
  std::int64_t Position() const { return position_; }

 private:
  int n_, k_;
  const tCardinalArray* results_;
  std::int64_t count_;
  std::int64_t position_ = 0;
  std::uint32_t ordinal_ = 0;
  int changed_ = 0;
  tCombination index_{};
};

// One combination's text.
struct tComboFormat {
  int K = 0;
  const std::uint8_t* Numbers = nullptr;  // Numbers[1..n]
  char Sep = ',';
  bool HasSep = true;
  bool LineNumbers = false;
  // Line numbers and sums are right-aligned to their width; PutRight widens the field when a value
  // needs more.
  int NumWidth = 0;
  bool Sums = false;
  int SumWidth = 0;

  std::size_t MaxLength() const {
    // An upper bound on what Put writes: a line number of at most 20 characters or NumWidth plus a
    // separator, each number at most three digits plus a separator, and the sum likewise.
    return (LineNumbers ? std::max(NumWidth, 20) + 1 : 0) + 4 * static_cast<std::size_t>(K) +
           (Sums ? std::max(SumWidth, 20) + 1 : 0);
  }
  char* Put(char* p, const tCombination& index, std::int64_t position) const {
    // Writes the line number, the numbers in index order and their sum, with the separator between
    // fields when there is one. Returns the end; it adds no margin and no line end.
    if (LineNumbers) {
      p = PutRight(p, position, NumWidth);
      if (HasSep) *p++ = Sep;
    }
    int sum = 0;
    for (int j = 0; j < K; ++j) {
      const unsigned v = Numbers[index[static_cast<std::size_t>(j)]];
      sum += static_cast<int>(v);
      if (v < 100) {
        std::memcpy(p, &kTwoDigits.Text[2 * v], 2);
        p += 2;
      } else {
        p = PutRight(p, v, 0);
      }
      if (HasSep && j + 1 < K) *p++ = Sep;
    }
    if (Sums) {
      if (HasSep) *p++ = Sep;
      p = PutRight(p, sum, SumWidth);
    }
    return p;
  }
};

// One combination a line, every number of two digits: the lines of a run (the same
// combination but the last value) come from one template, the line before them, with
// only the last number, the sum and the line number written anew.
class tLineTemplate {
 public:
  tLineTemplate(const tComboFormat& format, const std::string& margin) : f_(format), margin_(margin) {
    // Column layout of the template line: with margin 2, no line numbers or sums, K 6 and
    // separator ',', step is 3, first 2, last 17, and length 21 with CR LF. text_ gets kSlack
    // spare bytes for the fast copy.
    step_ = 2 + (f_.HasSep ? 1 : 0);
    first_ = static_cast<int>(margin.size()) + (f_.LineNumbers ? f_.NumWidth + (f_.HasSep ? 1 : 0) : 0);
    last_ = first_ + step_ * (f_.K - 1);
    sum_ = last_ + 2 + (f_.HasSep ? 1 : 0);
    length_ = (f_.Sums ? sum_ + f_.SumWidth : last_ + 2) + 2;
    text_.assign(static_cast<std::size_t>(length_) + kSlack, ' ');
  }
  // The template suits this wheel: numbers of two digits, sums within their width.
  static bool Suits(const tComboFormat& format, int n) {
    std::vector<int> numbers(format.Numbers + 1, format.Numbers + 1 + n);
    // Every number in Numbers[1..n] must be below 100, so each takes exactly two characters.
    if (std::any_of(numbers.begin(), numbers.end(), [](int v) { return v >= 100; })) return false;
    if (!format.Sums) return true;
    // The highest possible sum is that of the K largest numbers; its digits must fit SumWidth so
    // that sums never widen the line.
    std::sort(numbers.rbegin(), numbers.rend());
    const int highest = std::accumulate(numbers.begin(), numbers.begin() + std::min(n, format.K), 0);
    return DigitCount(highest) <= format.SumWidth;
  }
  std::size_t Length() const { return static_cast<std::size_t>(length_); }
  // Room a run's lines take in the buffer beyond their own bytes.
  static constexpr std::size_t kSlack = 32;

  // Writes Count lines from P on: the cursor's combination at line number Position and
  // the next Count - 1 values of the last place. Elements from Changed on are new since
  // the last call.
  char* Put(char* p, const tCombination& index, int changed, std::int64_t position, std::int64_t count) {
    // The first call formats the whole line once. Changed is then set to 0, so every element is
    // written again below, matching what the format already wrote.
    if (!built_) {
      std::memcpy(text_.data(), margin_.data(), margin_.size());
      char* end = f_.Put(text_.data() + margin_.size(), index, position);
      end[0] = '\r';
      end[1] = '\n';
      built_ = true;
      changed = 0;
    }
    const int k1 = f_.K - 1;
    // Only the elements that moved since the last call are rewritten into the template; the last
    // one is written per line below.
    for (int j = changed; j < k1; ++j)
      std::memcpy(&text_[static_cast<std::size_t>(first_ + step_ * j)],
                  &kTwoDigits.Text[2 * f_.Numbers[index[static_cast<std::size_t>(j)]]], 2);
    int head = 0;
    if (f_.Sums)
      for (int j = 0; j < k1; ++j) head += f_.Numbers[index[static_cast<std::size_t>(j)]];
    // Within a run the last index rises by one per line, so last[i] is the number for line i.
    const std::uint8_t* last = f_.Numbers + index[static_cast<std::size_t>(k1)];
    const std::size_t length = static_cast<std::size_t>(length_), at = static_cast<std::size_t>(last_);
    // Copying a fixed kSlack bytes runs past the line's end into space the next line overwrites.
    // This is why the caller's room adds kSlack and text_ holds length + kSlack bytes.
    if (length <= kSlack && !f_.LineNumbers && !f_.Sums) {
      // The common case: one fixed copy of the line and the last number.
      char line[kSlack];
      std::memcpy(line, text_.data(), kSlack);
      for (std::int64_t i = 0; i < count; ++i, p += length) {
        std::memcpy(p, line, kSlack);
        std::memcpy(p + at, &kTwoDigits.Text[2 * last[i]], 2);
      }
      return p;
    }
    // Line numbers and sums differ from line to line, so each copy gets them rewritten at their
    // fixed columns.
    for (std::int64_t i = 0; i < count; ++i, p += length) {
      std::memcpy(p, text_.data(), length);
      std::memcpy(p + at, &kTwoDigits.Text[2 * last[i]], 2);
      if (f_.LineNumbers) PutRight(p + margin_.size(), position + i, f_.NumWidth);
      if (f_.Sums) PutRight(p + sum_, head + last[i], f_.SumWidth);
    }
    return p;
  }

 private:
  const tComboFormat& f_;
  const std::string& margin_;
  int step_ = 0, first_ = 0, last_ = 0, sum_ = 0, length_ = 0;
  std::string text_;
  bool built_ = false;
};

std::int64_t SaturatedProduct(std::int64_t a, std::int64_t b) {
  // For positive A and B, the product is capped at the int64 maximum when it would overflow.
  if (a != 0 && b > std::numeric_limits<std::int64_t>::max() / a) return std::numeric_limits<std::int64_t>::max();
  return a * b;
}

// Zero or negative N gives no blanks, so an overlong heading simply runs past the line width.
std::string Blanks(std::int64_t n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }

// A heading line: the margin, the left text, blanks up to the line width, the right text.
std::string HeadingLine(const tExportRules& rules, const std::string& left, const std::string& right) {
  // Fill is negative when the texts are wider than the line, and Blanks then adds nothing.
  const std::int64_t fill = static_cast<std::int64_t>(rules.LineWidth) - rules.Margin -
                            static_cast<std::int64_t>(left.size()) - static_cast<std::int64_t>(right.size());
  return Blanks(rules.Margin) + left + Blanks(fill) + right;
}

class tFileOutput final : public tTextOutput {
 public:
  // Passes each write to the atomic file writer and returns its result.
  explicit tFileOutput(tAtomicFileWriter& file) : file_(file) {}
  bool Write(std::string_view bytes) override { return file_.Write(bytes); }

 private:
  tAtomicFileWriter& file_;
};

}  // namespace

std::vector<std::string> YourNumbersLines(const tFilteredWheel& wheel, int lineWidth) {
  const tWheelDef& def = wheel.Definition();
  // The count is clamped to 0..99. The first number always goes on the line; a later one that
  // would make the line longer than lineWidth - 3 starts a new line of 14 blanks. With width 20,
  // "Your Numbers: 01" is 16 long and "-02" would make 19 > 17, so 02 starts the next line. With
  // no numbers, the single line is the bare label.
  const int n = std::clamp(def.NumberCount, 0, 99);
  std::vector<std::string> lines;
  std::string line = "Your Numbers: ";
  bool placed = false;
  for (int i = 1; i <= n; ++i) {
    const std::string text = TwoDigitText(def.Numbers[static_cast<std::size_t>(i)]);
    if (!placed) {
      line += text;
      placed = true;
    } else if (static_cast<std::int64_t>(line.size() + 1 + text.size()) > static_cast<std::int64_t>(lineWidth) - 3) {
      lines.push_back(line);
      line = std::string(14, ' ') + text;
    } else {
      line += '-';
      line += text;
    }
  }
  lines.push_back(line);
  return lines;
}

tWheelTextPlan PlanWheelText(const tFilteredWheel& wheel, tExportRules rules) {
  // The rules are taken by value and limited, so the plan uses the same limits as the writer.
  LimitExportRules(rules);
  const tWheelDef& def = wheel.Definition();
  const int k = def.PickSize;
  tWheelTextPlan plan;
  plan.Count = std::max<std::int64_t>(0, wheel.CombinationCount());
  plan.NumWidth = DigitCount(plan.Count);
  // The highest number is clamped to k..99 before HighestSum gives the sum width.
  const int largest = std::clamp<int>(wheel.HighestNumber(), k, 99);
  plan.SumWidth = DigitCount(HighestSum(k, largest));
  if (rules.Has(erMultiColumn)) {
    // Per combination this allows three characters a number, plus the line number and two, plus
    // the sum and three, when those are on. With k 6 and neither on, that is 18, so LineWidth 80
    // and margin 0 give 4 columns; there is at least one.
    plan.ColWidth = 3 * k + (rules.Has(erLineNumbers) ? plan.NumWidth + 2 : 0) +
                    (rules.Has(erSums) ? plan.SumWidth + 3 : 0);
    plan.Columns = std::max(1, (rules.LineWidth - rules.Margin) / plan.ColWidth);
  }
  if (rules.Has(erYourNrs)) plan.YourNumbers = YourNumbersLines(wheel, rules.LineWidth);
  if (rules.Has(erColHeadings)) {
    const std::string sep = SeparatorText(rules);
    std::string one = rules.Has(erLineNumbers) ? "Line" + sep : std::string();
    // One column's headings are Line, B1..Bk and Sum, each followed by the separator. The trailing
    // separator is dropped, and the set is repeated per column, joined by the separator.
    for (int j = 1; j <= k; ++j) one += "B" + std::to_string(j) + sep;
    if (rules.Has(erSums)) one += "Sum" + sep;
    if (!sep.empty() && !one.empty() && one.back() == sep[0]) one.pop_back();
    for (int c = 0; c < plan.Columns; ++c) plan.ColumnHeadings += (c > 0 ? sep : std::string()) + one;
  }
  // A page holds at most LinesPerPage lines: the two heading lines, on the first page the
  // your-numbers block and the column headings, and the rows; the blocks of a
  // multi-column export are sized from it whether or not pages are marked. Without
  // paging, a multi-column block is one line.
  if (rules.LinesPerPage > 0) {
    const std::int64_t heading = rules.Has(erPageHeadings) ? 2 : 0;
    const std::int64_t firstOnly = static_cast<std::int64_t>(plan.YourNumbers.size()) +
                                   (rules.Has(erColHeadings) ? 1 : 0);
    // LinesPerPage 60 with page headings, two your-numbers lines and column headings gives 58 rows
    // on later pages and 55 on the first; neither falls below 1.
    plan.PageRows = std::max<std::int64_t>(1, rules.LinesPerPage - heading);
    plan.FirstPageRows = std::max<std::int64_t>(1, rules.LinesPerPage - heading - firstOnly);
  } else if (rules.Has(erMultiColumn)) {
    plan.PageRows = plan.FirstPageRows = 1;
  }
  return plan;
}

tExportResult WriteWheelTextTo(const tFilteredWheel& wheel, const tExportRules& rulesIn, tTextOutput& out,
                               tRunProgress* progress) {
  tExportRules rules = rulesIn;
  LimitExportRules(rules);
  const tWheelTextPlan plan = PlanWheelText(wheel, rules);
  const tWheelDef& def = wheel.Definition();
  const int k = def.PickSize;
  const int n = def.NumberCount;
  // The sizes are range-checked only when there are combinations to write.
  if (plan.Count > 0) {
    CheckRange(k, 1, kMaxBinomialK, "WriteWheelText pick size");
    CheckRange(n, k, kMaxBinomialN, "WriteWheelText count of numbers");
  }

  const std::string sep = SeparatorText(rules);
  tComboFormat format;
  format.K = k;
  format.Numbers = def.Numbers.data();
  format.HasSep = !sep.empty();
  // Only the first character of the separator text goes between fields.
  format.Sep = format.HasSep ? sep[0] : ' ';
  format.LineNumbers = rules.Has(erLineNumbers);
  format.NumWidth = plan.NumWidth;
  format.Sums = rules.Has(erSums);
  format.SumWidth = plan.SumWidth;

  const bool multi = rules.Has(erMultiColumn);
  const bool paging = rules.LinesPerPage > 0;
  const bool headings = rules.Has(erPageHeadings);
  const bool formFeeds = paging && rules.Has(erPageFooters);
  const std::string margin(static_cast<std::size_t>(rules.Margin), ' ');
  // The longest line is the margin, each column's combination with its trailing blank, and CR LF;
  // the buffer is sized from it.
  const std::size_t lineMax =
      margin.size() + static_cast<std::size_t>(plan.Columns) * (format.MaxLength() + 1) + 2;
  tBuffer buffer(out, lineMax);
  std::optional<tLineTemplate> lines;
  // The template serves only single-column output, and only when the wheel's numbers and sums fit
  // the two-digit layout.
  if (!multi && plan.Count > 0 && tLineTemplate::Suits(format, n)) lines.emplace(format, margin);
  // The most lines of a run that go into the buffer at once.
  const std::int64_t runFits =
      lines ? std::max<std::int64_t>(1, static_cast<std::int64_t>((kChunk - tLineTemplate::kSlack) / lines->Length()))
            : 1;

  std::string wheelText = Format("Wheel: %d%d0%.2d%s in %d%s Comb",
                                 {k, k, n, def.PowerCount > 0 ? "-" + std::to_string(def.PowerCount) : std::string(),
                                  plan.Count, wheel.HasFilters() ? " Filtered" : ""});
  const std::string reText = "Re: " + wheel.Name();
  const std::string printedText = "Printed: " + DateToStr(Now());

  if (progress) {
    progress->SetTexts("Exporting Wheel", "Writing Combination:", "(Combinations %d to %d)");
    // The progress range is 1..Count, at least 1, so an empty wheel still has a range.
    progress->Start(1, static_cast<std::int32_t>(std::max<std::int64_t>(1, plan.Count)));
  }
  std::int64_t sinceReport = 0;
  bool cancelled = false;
  // After each combination: reports now and then; false ends the run.
  auto tick = [&](std::int64_t position) {
    // sinceReport counts combinations. Only every kReportEvery-th call checks the buffer and the
    // progress, so a failed write or a cancel is noticed at most that many combinations late.
    if (++sinceReport < kReportEvery) return true;
    sinceReport = 0;
    if (!buffer.Ok()) return false;
    // A true from Progress is taken as a cancel, and cancelled then stays set.
    if (progress && progress->Progress(static_cast<std::int32_t>(position))) cancelled = true;
    return !cancelled;
  };

  tCursor sequence(n, k, wheel.Results(), plan.Count);
  if (plan.Count > 0) sequence.Seek(1);
  std::vector<tCursor> columns;
  std::int64_t position = 1;
  bool first = true;
  int page = 0;
  // The loop runs at least once, so an empty wheel still gets its headings and your-numbers block;
  // its page has no rows, so the unseeked cursor is never read.
  do {
    ++page;
    // Page headings go on every page when paging, otherwise only at the top.
    if (headings && (paging || first)) {
      buffer.Line(HeadingLine(rules, wheelText, "Page " + std::to_string(page)));
      buffer.Line(HeadingLine(rules, reText, printedText));
    }
    if (first) {
      for (const std::string& line : plan.YourNumbers) buffer.Line(line);
      if (rules.Has(erColHeadings)) buffer.Line(plan.ColumnHeadings);
    }
    const std::int64_t rows = first ? plan.FirstPageRows : plan.PageRows;
    const std::int64_t remaining = plan.Count - position + 1;
    // Rows 0 means no limit, so the page takes all that remain; otherwise rows times columns,
    // saturated.
    const std::int64_t onPage =
        rows == 0 ? remaining : std::min(remaining, SaturatedProduct(rows, plan.Columns));

    if (lines) {
      // Run by run; the report falls on the combinations it falls on line by line.
      for (std::int64_t i = 0; i < onPage; ++i) {
        // A run is capped by the cursor's run, the page, the next report and the buffer. This
        // keeps each report on the same combination as line-by-line writing: with sinceReport 2040
        // the run is capped at 8, leaving 2047, and tick makes it 2048.
        const std::int64_t run = std::min({sequence.RunLength(), onPage - i, kReportEvery - sinceReport, runFits});
        const std::size_t bytes = static_cast<std::size_t>(run) * lines->Length() + tLineTemplate::kSlack;
        // TakeChanged is read before Advance and Next, which record the moves for the next run.
        buffer.Done(lines->Put(buffer.Room(bytes), sequence.Index(), sequence.TakeChanged(), position + i, run));
        // The cursor is moved to the run's last line and then on by Next; i and the reported line
        // number then refer to that last line.
        sequence.Advance(run - 1);
        sinceReport += run - 1;
        i += run - 1;
        sequence.Next();
        // A false tick, from a cancel or a failed buffer, leaves the loop; the check after the
        // page then ends the export.
        if (!tick(position + i)) break;
      }
    } else if (!multi) {
      for (std::int64_t i = 0; i < onPage; ++i) {
        // lineMax is at most half the buffer, so Room never has to split a line.
        char* p = buffer.Room(lineMax);
        std::memcpy(p, margin.data(), margin.size());
        p = format.Put(p + margin.size(), sequence.Index(), position + i);
        *p++ = '\r';
        *p++ = '\n';
        buffer.Done(p);
        sequence.Next();
        if (!tick(position + i)) break;
      }
    } else if (rows == 1 || plan.Columns == 1) {
      // Each line continues where the one before ended.
      for (std::int64_t i = 0; i < onPage && !cancelled && buffer.Ok();) {
        char* p = buffer.Room(lineMax);
        std::memcpy(p, margin.data(), margin.size());
        p += margin.size();
        // A line takes Columns combinations when each block is one line, otherwise one; each
        // combination is followed by a blank.
        const std::int64_t end = std::min(onPage, i + (rows == 1 ? plan.Columns : 1));
        bool go = true;
        for (; i < end && go; ++i) {
          p = format.Put(p, sequence.Index(), position + i);
          *p++ = ' ';
          sequence.Next();
          go = tick(position + i);
        }
        *p++ = '\r';
        *p++ = '\n';
        buffer.Done(p);
        // A stop still ends the line with CR LF before leaving.
        if (!go) break;
      }
    } else {
      // The block fills column by column: line r holds the combinations r, r + rows, ...
      // of the page, each column read from its own cursor.
      const std::int64_t lines = std::min(rows, onPage);
      const int used = static_cast<int>(std::min<std::int64_t>(plan.Columns, (onPage + rows - 1) / rows));
      // Each column gets a copy of the page cursor, seeked to its first combination; the copies
      // share the result list.
      columns.assign(static_cast<std::size_t>(used), sequence);
      for (int c = 0; c < used; ++c) columns[static_cast<std::size_t>(c)].Seek(position + c * rows);
      bool go = true;
      for (std::int64_t r = 0; r < lines && go; ++r) {
        char* p = buffer.Room(lineMax);
        std::memcpy(p, margin.data(), margin.size());
        p += margin.size();
        for (int c = 0; c < used; ++c) {
          const std::int64_t offset = r + c * rows;
          if (offset >= onPage) break;
          tCursor& cursor = columns[static_cast<std::size_t>(c)];
          p = format.Put(p, cursor.Index(), position + offset);
          *p++ = ' ';
          cursor.Next();
          // After a stop the rest of the line is still written, but no further lines follow.
          // Reports here follow the column order, not the line numbers.
          if (go && !tick(position + offset)) go = false;
        }
        *p++ = '\r';
        *p++ = '\n';
        buffer.Done(p);
      }
      // The block did not move the main cursor, so it is seeked to the next page's first
      // combination.
      if (position + onPage <= plan.Count) sequence.Seek(position + onPage);
    }
    // Leaves before the page is counted or gets its form feed.
    if (cancelled || !buffer.Ok()) break;
    position += onPage;
    // A form feed follows every page, including the last.
    if (formFeeds) buffer.Put("\f");
    first = false;
  } while (position <= plan.Count);

  // A cancel returns without flushing, so bytes still buffered are dropped.
  if (cancelled) return tExportResult::Cancelled;
  // A write failure anywhere in the run shows here, since ok_ stays false once set.
  if (!buffer.Flush()) return tExportResult::Failed;
  if (progress) progress->Progress(static_cast<std::int32_t>(std::max<std::int64_t>(1, plan.Count)));
  // A cancel seen at the final report still turns a complete run into Cancelled.
  return progress && progress->Cancelled() ? tExportResult::Cancelled : tExportResult::Written;
}

tExportResult WriteWheelTextFile(const tFilteredWheel& wheel, const tExportRules& rules, const std::string& fileName,
                                 tRunProgress* progress, std::string& error) {
  // Output goes through tAtomicFileWriter as Begin, the writes, then Commit. A cancel or any
  // failure calls Abandon, and on failure Error comes from the writer's result.
  tAtomicFileWriter file;
  if (!file.Begin(fileName)) {
    error = ReplaceFailureText(file.Result());
    return tExportResult::Failed;
  }
  tFileOutput output(file);
  const tExportResult result = WriteWheelTextTo(wheel, rules, output, progress);
  if (result == tExportResult::Cancelled) {
    file.Abandon();
    return result;
  }
  // A failed commit is handled like a failed write.
  if (result == tExportResult::Failed || !file.Commit()) {
    error = ReplaceFailureText(file.Result());
    file.Abandon();
    return tExportResult::Failed;
  }
  return tExportResult::Written;
}

tExportResult WriteWheelText(const tFilteredWheel& wheel, const tExportRules& rules, const std::string& fileName,
                             tUserDialogs& dialogs, std::unique_ptr<tRunProgress> progress) {
  // The progress window is freed before any log or dialog. Only a Written result goes on to
  // opening and copying, and their outcome does not change the result.
  std::string error;
  const tExportResult result = WriteWheelTextFile(wheel, rules, fileName, progress.get(), error);
  progress.reset();
  if (result == tExportResult::Cancelled) {
    LogFmt("Export: cancelled; %s left as it was.", {fileName});
    return result;
  }
  if (result == tExportResult::Failed) {
    LogFmt("Export: writing %s failed: %s.", {fileName, error});
    tMessageRequest request;
    request.Text = "The wheel could not be exported to " + fileName + ": " + error + ".";
    request.Detail = "A file of that name that was there before has been left as it was.";
    request.Icon = tDialogIcon::Error;
    dialogs.ShowMessage(request);
    return result;
  }
  LogFmt("Export: %d combinations written to %s.", {wheel.CombinationCount(), fileName});
  // Opening is tried only when the file exists; if no program opens it, this is logged and the
  // user is told where the text is.
  if (rules.Has(erNotepad) && FileExists(fileName) && !dialogs.OpenDocument(fileName)) {
    Log("Export: no program opened the exported file.");
    tMessageRequest request;
    request.Text = "No program could be found to show the exported text. It was written to " + fileName + ".";
    request.Icon = tDialogIcon::Information;
    dialogs.ShowMessage(request);
  }
  if (rules.Has(erClipboard) && FileExists(fileName)) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(fileName, ec);
    std::string text;
    bool copied = false;
    // The text is copied only when the size is known, the file reads within kExportedTextLimit and
    // the clipboard accepts it. Otherwise the size is logged and the user is told the text stays
    // in the file.
    if (!ec) copied = ReadWholeFile(fileName, text, kExportedTextLimit) && dialogs.SetClipboardText(text);
    tMessageRequest request;
    request.Icon = tDialogIcon::Information;
    if (copied) {
      request.Text = "Exported text is on the clipboard";
    } else {
      LogFmt("Export: %s not copied to the clipboard (%d bytes).", {fileName, static_cast<std::int64_t>(size)});
      request.Text = "The exported text is too large for the clipboard and has not been copied. It is in the file " +
                     fileName + ".";
    }
    dialogs.ShowMessage(request);
  }
  return tExportResult::Written;
}

}  // namespace tavo
