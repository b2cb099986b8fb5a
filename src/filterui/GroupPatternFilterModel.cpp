/*
 * Classifies combinations of kinds 5 to 8 into code indexes, counts them over random samples and
 * past draws, and turns the sampled counts into a proposed set of patterns. A tGroupPatternData is
 * built from a filter record, and its constructor samples through Classify, which runs the
 * record's own filter test on a private copy and reads the index from LastValue. BuildRows
 * rebuilds that data on every call, adds draw counts through CountDraw when draws are counted, and
 * maps each usable display row to a code index and its text. CalcDefaults and Propose both pass
 * the sampled counts to GroupPatternProposal, which walks the indexes by falling count.
 */
#include "filterui/GroupPatternFilterModel.h"

#include <utility>

#include "core/Errors.h"
#include "core/Format.h"
#include "filterui/FilterProposals.h"

namespace tavo {

namespace {

// Display rows 1 to 15 take their text from the kind's own table, and later rows take it from
// kSharedTexts, which holds kPatternCount - 15 entries.
constexpr int kOwnRows = 15;

// Display rows 1 to 15 of each kind.
const std::array<const char*, kOwnRows> kNeighborTexts = {
    "<b>0</b> [no Neighbors]",
    "<b>2</b> [05-06]",
    "<b>3</b> [05-06-07]",
    "<b>4</b> [05-06-07-08]",
    "<b>(2+2)</b> [05-06-10-11]",
    "<b>5</b> [05-06-07-08-09]",
    "<b>(3+2)</b> [05-06-07-11-12]",
    "<b>6</b> [05-06-07-08-09-10]",
    "<b>(4+2)</b> [05-06-07-08-11-12]",
    "<b>(3+3)</b> [05-06-07-11-12-13]",
    "<b>(2+2)+2</b> [05-06-15-16-31-32]",
    "<b>7</b> [05-06-07-08-09-10-11]",
    "<b>(5+2)</b> [05-06-07-08-09-34-35]",
    "<b>(4+3)</b> [05-06-07-08-34-35-36]",
    "<b>(3+2+2)</b> [05-06-07-34-35-44-45]",
};

const std::array<const char*, kOwnRows> kLastDigitTexts = {
    "<b>0</b> [no Same Last Digits]",
    "<b>2</b> [05-25]",
    "<b>3</b> [02-12-22]",
    "<b>4</b> [02-12-22-32]",
    "<b>2+2</b> [02-12-33-43]",
    "<b>5</b> [01-11-21-31-41]",
    "<b>(3+2)</b> [02-12-22-31-41]",
    "<b>6</b> [01-11-21-31-41-51]",
    "<b>(4+2)</b> [01-11-21-31-32-42]",
    "<b>(3+3)</b> [01-11-21-23-33-43]",
    "<b>(2+2+2)</b> [02-12-13-23-34-44]",
    "<b>7</b> [01-11-21-31-41-51-61]",
    "<b>(5+2)</b> [01-11-21-31-41-42-52]",
    "<b>(4+3)</b> [01-11-21-31-32-42-52]",
    "<b>(3+2+2)</b> [01-11-21-22-32-33-43]",
};

const std::array<const char*, kOwnRows> kFirstDigitTexts = {
    "<b>0</b> [no Same 1st Digits]",
    "<b>2</b> [05-09]",
    "<b>3</b> [02-06-09]",
    "<b>4</b> [01-03-06-08]",
    "<b>(2+2)</b> [05-09-10-12]",
    "<b>5</b> [01-02-04-07-09]",
    "<b>(3+2)</b> [02-05-07-11-19]",
    "<b>6</b> [01-02-04-05-07-09]",
    "<b>(4+2)</b> [01-02-07-08-11-17]",
    "<b>(3+3)</b> [02-05-09-11-15-19]",
    "<b>(2+2+2)</b> [02-06-12-16-31-37]",
    "<b>7</b> [03-04-05-06-07-08-09]",
    "<b>(5+2)</b> [05-06-07-08-09-34-35]",
    "<b>(4+3)</b> [05-06-07-08-34-35-36]",
    "<b>(3+2+2)</b> [05-06-07-34-35-44-45]",
};

const std::array<const char*, kOwnRows> kMultipleTexts = {
    "<b>0</b> [no repeats]",
    "<b>2</b> [05-25]",
    "<b>3</b> [02-12-22]",
    "<b>4</b> [03-09-21-27]",
    "<b>(2+2)</b> [03-09-10-20]",
    "<b>5</b> [05-15-20-30-45]",
    "<b>(3+2)</b> [05-10-15-22-44]",
    "<b>6</b>",
    "<b>(4+2)</b> [05-15-20-25-26-52]",
    "<b>(3+3)</b> [05-10-15-16-32-48]",
    "<b>(2+2+2)</b>",
    "<b>7</b>",
    "<b>(5+2)</b>",
    "<b>(4+3)</b>",
    "<b>(3+2+2)</b>",
};

// Display rows 16 to 41, the same in the four kinds.
const std::array<const char*, kPatternCount - kOwnRows> kSharedTexts = {
    "<b>8</b>",          "<b>(6+2)</b>",   "<b>(5+3)</b>",   "<b>(4+4)</b>",     "<b>(4+2+2)</b>",
    "<b>(3+3+2)</b>",    "<b>(2+2+2+2)</b>", "<b>9</b>",     "<b>(7+2)</b>",     "<b>(6+3)</b>",
    "<b>(5+4)</b>",      "<b>(5+2+2)</b>", "<b>(4+3+2)</b>", "<b>(3+3+3)</b>",   "<b>(3+2+2+2)</b>",
    "<b>10</b>",         "<b>(8+2)</b>",   "<b>(7+3)</b>",   "<b>(6+4)</b>",     "<b>(6+2+2)</b>",
    "<b>(5+5)</b>",      "<b>(5+3+2)</b>", "<b>(4+4+2)</b>", "<b>(4+3+3)</b>",   "<b>(4+2+2+2)</b>",
    "<b>(3+3+2+2)</b>",
};

// Picks the kind's table for GroupPatternText; any kind other than the four raises a range error.
const std::array<const char*, kOwnRows>& OwnTexts(int kind) {
  switch (kind) {
    case ftNeighbors:
      return kNeighborTexts;
    case ftLastDig:
      return kLastDigitTexts;
    case ftFirstDig:
      return kFirstDigitTexts;
    case ftMultiples:
      return kMultipleTexts;
    default:
      RaiseRangeError("GroupPatternText: kind outside 5..8");
  }
}

// Maps pick sizes 3..10 to entries 0..7 of kPatternRowsForPick, so pick size 6 reads entry 3. Any
// other size raises before a sample is drawn.
int UsableFor(int pickSize) {
  CheckRange(pickSize, 3, 10, "tGroupPatternData pick size");
  return kPatternRowsForPick[static_cast<std::size_t>(pickSize - 3)];
}

// The proposal's quicksort, as it is: its order on equal counts decides which patterns
// are taken.
void SortByFallingCount(std::array<int, kPatternCount>& list, const tGroupPatternData::tCounts& counts, int lo,
                        int hi) {
  auto count = [&](int position) { return counts[static_cast<std::size_t>(list[static_cast<std::size_t>(position)])]; };
  // The pivot value is read before any swap, because the swaps can move the element at the middle
  // position.
  const std::uint32_t pivot = count((lo + hi) / 2);
  int i = lo;
  int j = hi;
  do {
    while (count(i) > pivot) ++i;
    while (count(j) < pivot) --j;
    if (i <= j) {
      std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  // Each side is recursed only when it holds two or more positions.
  if (lo < j) SortByFallingCount(list, counts, lo, j);
  if (i < hi) SortByFallingCount(list, counts, i, hi);
}

}  // namespace

// The row is checked first, then the kind's table is fetched even for shared rows. An unknown kind
// therefore raises for row 16 as well. Row 16 returns kSharedTexts[0], "<b>8</b>".
std::string GroupPatternText(int kind, int displayRow) {
  CheckRange(displayRow, 1, kPatternCount, "GroupPatternText row");
  const auto& own = OwnTexts(kind);
  if (displayRow <= kOwnRows) return own[static_cast<std::size_t>(displayRow - 1)];
  return kSharedTexts[static_cast<std::size_t>(displayRow - kOwnRows - 1)];
}

// usable_ is computed in the initializer, so a bad pick size raises before any drawing. When the
// drawer cannot draw, samples_ stays 0 and every count stays zero, which CalcDefaults and Propose
// treat as nothing to propose.
tGroupPatternData::tGroupPatternData(const tFilterRec& filter, tRandom& random)
    : copy_(filter), usable_(UsableFor(filter.PickSize)) {
  tSampleDrawer drawer(filter.MaxNumber, filter.PickSize, random);
  if (!drawer.CanDraw()) return;
  tCombination c;
  for (int i = 0; i < kSamples; ++i) {
    drawer.Next(c);
    ++sampled_[static_cast<std::size_t>(Classify(c))];
  }
  samples_ = kSamples;
}

tGroupPatternData::tGroupPatternData(const tFilterRec& filter, const tCounts& sampled)
    : copy_(filter), usable_(UsableFor(filter.PickSize)), sampled_(sampled) {
  // The sample count is the sum of the given counts, so counts summing to 0 behave like an
  // undrawable field.
  for (std::uint32_t c : sampled) samples_ += c;
}

int tGroupPatternData::Classify(const tCombination& combination) {
  // The four tests read no history.
  static const tFilterContext kNoHistory;
  // Only the side effect on copy_.LastValue is used; whether the test rejects is ignored.
  FilterRejects(copy_, combination, kNoHistory);
  CheckRange(copy_.LastValue, 0, kPatternCount - 1, "tGroupPatternData code index");
  return copy_.LastValue;
}

void tGroupPatternData::CountDraw(const std::uint8_t* main, int count) {
  tCombination c{};
  // A negative count gives an empty combination. At most 25 numbers are copied, and the slots
  // after them stay zero.
  const int n = count < 0 ? 0 : (count > 25 ? 25 : count);
  for (int i = 0; i < n; ++i) c[static_cast<std::size_t>(i)] = main[i];
  ++draws_[static_cast<std::size_t>(Classify(c))];
}

std::array<int, kPatternCount> PatternsByFallingCount(const tGroupPatternData::tCounts& counts) {
  std::array<int, kPatternCount> list{};
  for (int i = 0; i < kPatternCount; ++i) list[static_cast<std::size_t>(i)] = i;
  SortByFallingCount(list, counts, 0, kPatternCount - 1);
  return list;
}

// An index is included unless the step is Stop, and the walk ends after any step other than Take.
// Only a taken index adds to the running total, so with counts 3000 and 2500 taken, 5500 is the
// total passed when the third index is judged.
tNumberSet GroupPatternProposal(const tGroupPatternData::tCounts& counts, std::int64_t target) {
  tNumberSet set;
  std::int64_t s = 0;
  for (int index : PatternsByFallingCount(counts)) {
    const std::int64_t n = counts[static_cast<std::size_t>(index)];
    const tNearnessStep step = NearnessStep(s, n, target);
    if (step != tNearnessStep::Stop) set.Include(index);
    if (step != tNearnessStep::Take) break;
    s += n;
  }
  return set;
}

tGroupPatternFilterModel::~tGroupPatternFilterModel() = default;

void tGroupPatternFilterModel::CalcDefaults(tFilterRec& filter, const tFilterDialogEnv& env) {
  // A field without combinations returns before sampling, leaving Choices unchanged.
  if (CombinationsOrZero(filter.MaxNumber, filter.PickSize) <= 0) return;
  const tGroupPatternData data(filter, env.Generator());
  if (data.SampleCount() == 0) return;
  // The target defaults to 7000 of the 10000 samples.
  filter.Choices = GroupPatternProposal(data.SampledCounts());
}

void tGroupPatternFilterModel::BuildRows(std::vector<tPatternRow>& rows) {
  // New samples are drawn from the dialog's generator on each build, so shares can change between
  // builds.
  data_ = std::make_unique<tGroupPatternData>(Working(), Env().Generator());
  if (CountDraws()) ForEachDraw([this](const std::uint8_t* main, int count) { data_->CountDraw(main, count); });
  const int kind = Working().FilterType;
  // Only the first UsablePatterns display rows are listed, each mapped to its code index through
  // kPatternRowToIndex.
  for (int row = 1; row <= data_->UsablePatterns(); ++row) {
    const int index = kPatternRowToIndex[static_cast<std::size_t>(row - 1)];
    tPatternRow r;
    r.Pattern = index;
    r.Text = "  " + GroupPatternText(kind, row) + " ";
    // The share is taken against kSamples, so 2350 sampled combinations show as 23.5.
    r.AllShare = data_->Sampled(index) * 100.0 / tGroupPatternData::kSamples;
    r.Draws = data_->Draws(index);
    rows.push_back(std::move(r));
  }
}

std::string tGroupPatternFilterModel::ColumnTitle() const {
  switch (Working().FilterType) {
    case ftNeighbors:
      return "  Neighbors";
    case ftLastDig:
      return " Last Digits";
    case ftFirstDig:
      return " First Digits";
    default:
      // Every kind other than 5, 6 and 7 gets this title.
      return " Repeated Multiples";
  }
}

std::string tGroupPatternFilterModel::DefaultHint() const {
  return Working().FilterType == ftLastDig ? "Set Recomended Settings" : "Set recommended settings.";
}

std::string tGroupPatternFilterModel::AllComboText() const {
  return Format("Blue Column refers to of all possible combinations of %d Numbers.", {Working().MaxNumber});
}

void tGroupPatternFilterModel::Propose() {
  // Nothing is proposed before BuildRows has created the data, or when no sample was drawn.
  if (data_ && data_->SampleCount() > 0) Working().Choices = GroupPatternProposal(data_->SampledCounts());
}

}  // namespace tavo
