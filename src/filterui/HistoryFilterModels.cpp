/*
 * Back-tests and bound handling for the dialogs of kinds 13 to 16. Kind 13 builds one
 * tInPastCounter from the history in Init and recounts its effect for the current high bound on
 * every Refresh. Kind 14 builds tLastXHistoryData once, proposes from it, and copies the union for
 * the chosen depth into the record before back-testing. Every step and typed-value handler changes
 * the working record and then calls Refresh, which writes the boxes under the updating flag and
 * then recomputes the effect; the typed handlers return early while that flag is set.
 */
#include "filterui/HistoryFilterModels.h"

#include <algorithm>
#include <bit>

#include "core/Format.h"
#include "core/QorUtilsBytes.h"
#include "core/QorUtilsText.h"
#include "engine/uBacktest.h"
#include "files/uLogging.h"
#include "history/cvhu.h"
#include "platform/Random.h"

namespace tavo {

namespace {

// A key of up to nine 7-bit numbers uses at most 63 bits, so its top bit is clear and this
// all-ones value can mark an empty slot.
constexpr std::uint64_t kEmptySlot = ~std::uint64_t{0};
// Subsets per draw up to which the hash table is used; a subset key holds up to nine
// numbers of seven bits.
constexpr std::int64_t kMostSubsets = 64;
// Bounds the size of the index array used in SubsetKeys.
constexpr int kMostSubsetSize = 9;

std::int64_t Binomial(int n, int k) {
  if (k < 0 || k > n) return 0;
  std::int64_t r = 1;
  // Each step leaves r equal to C(n - k + i, i), so the division is exact. For C(6,3) this gives
  // 4, then 10, then 20.
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// The keys of every size-subset of the ascending numbers, seven bits per number.
void SubsetKeys(const std::vector<std::uint8_t>& numbers, int size, std::vector<std::uint64_t>& keys) {
  keys.clear();
  const int n = static_cast<int>(numbers.size());
  if (size > n || size <= 0) return;
  int index[kMostSubsetSize];
  for (int i = 0; i < size; ++i) index[i] = i;
  for (;;) {
    std::uint64_t key = 0;
    for (int i = 0; i < size; ++i) key = (key << 7) | numbers[static_cast<std::size_t>(index[i])];
    keys.push_back(key);
    int i = size - 1;
    while (i >= 0 && index[i] == n - size + i) --i;
    if (i < 0) return;
    ++index[i];
    for (int j = i + 1; j < size; ++j) index[j] = index[j - 1] + 1;
  }
}

// Multiplies the key and keeps its top bits bits, giving a slot in 0..2^bits - 1.
std::size_t Slot(std::uint64_t key, int bits) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

// The dialog's generator serves the random back-test, which draws from the program's.
class tRandomForCall {
 public:
  // Installs the given generator as the program's until destruction; a null generator leaves the
  // program's in place.
  explicit tRandomForCall(tRandom* random) : previous_(&ProgramRandom()), swap_(random != nullptr) {
    if (swap_) SetProgramRandom(random);
  }
  ~tRandomForCall() {
    if (swap_) SetProgramRandom(previous_);
  }
  tRandomForCall(const tRandomForCall&) = delete;
  tRandomForCall& operator=(const tRandomForCall&) = delete;

 private:
  tRandom* previous_;
  bool swap_;
};

}  // namespace

// ---- tInPastCounter

tInPastCounter::tInPastCounter(const tDrawsView& d) {
  // An empty view leaves sorted_ empty, and Count then returns zeros.
  if (d.Empty()) return;
  const int main = std::max(d.mainCount, 0);
  for (int i = d.first; i <= d.last; ++i) {
    const std::uint8_t* m = d.Main(i);
    std::vector<std::uint8_t> numbers(m, m + main);
    std::sort(numbers.begin(), numbers.end());
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    for (std::size_t j = 0; j < numbers.size(); ++j) {
      const std::uint8_t v = numbers[j];
      // A repeated number or one of 128 or above switches every count to the number-by-number
      // path. Such a number gets no mask bit.
      if (v >= 128 || (j > 0 && numbers[j - 1] == v)) plain_ = false;
      if (v < 64)
        low |= std::uint64_t{1} << v;
      else if (v < 128)
        high |= std::uint64_t{1} << (v - 64);
    }
    masks_.push_back(low);
    masks_.push_back(high);
    sorted_.push_back(std::move(numbers));
  }
}

tInPastEffect tInPastCounter::Count(int high) const {
  if (sorted_.empty()) return {};
  if (!plain_) return CountByNumbers(high);
  // A draw is omitted when it shares high + 1 numbers with a retained draw. If that exceeds the
  // draw size, nothing can be omitted.
  const int size = high + 1;
  const int main = static_cast<int>(sorted_.front().size());
  if (size > main) return {0, Draws()};
  // Main 6 with high 2 needs C(6,3) = 20 subsets per draw and uses the table. Main 20 with high 4
  // needs 15504 subsets and falls back to masks.
  if (size <= kMostSubsetSize && Binomial(main, size) <= kMostSubsets) return CountBySubsets(size);
  return CountByMasks(high);
}

tInPastEffect tInPastCounter::CountBySubsets(int size) const {
  tInPastEffect e;
  std::int64_t keyCount = 0;
  for (const auto& numbers : sorted_) keyCount += Binomial(static_cast<int>(numbers.size()), size);
  // The table is the smallest power of two, at least 16, above twice the key count. It is
  // therefore at most half full and every probe reaches an empty slot. 2000 keys give 4096 slots.
  int bits = 4;
  while ((std::int64_t{1} << bits) < 2 * keyCount + 1) ++bits;
  table_.assign(std::size_t{1} << bits, kEmptySlot);
  const std::size_t mask = table_.size() - 1;
  std::vector<std::uint64_t> keys;
  for (const auto& numbers : sorted_) {
    ++e.Tested;
    SubsetKeys(numbers, size, keys);
    bool found = false;
    // Lookups run before inserts, so an omitted draw adds none of its subsets and is not retained.
    for (std::uint64_t key : keys) {
      for (std::size_t s = Slot(key, bits); table_[s] != kEmptySlot; s = (s + 1) & mask)
        if (table_[s] == key) {
          found = true;
          break;
        }
      if (found) break;
    }
    if (found) {
      ++e.Omitted;
      continue;
    }
    for (std::uint64_t key : keys) {
      std::size_t s = Slot(key, bits);
      while (table_[s] != kEmptySlot && table_[s] != key) s = (s + 1) & mask;
      table_[s] = key;
    }
  }
  return e;
}

tInPastEffect tInPastCounter::CountByMasks(int high) const {
  tInPastEffect e;
  std::vector<std::uint64_t> retained;
  retained.reserve(masks_.size());
  for (std::size_t i = 0; i < masks_.size(); i += 2) {
    ++e.Tested;
    const std::uint64_t a = masks_[i];
    const std::uint64_t b = masks_[i + 1];
    bool omitted = false;
    for (std::size_t r = 0; r < retained.size(); r += 2)
      if (std::popcount(a & retained[r]) + std::popcount(b & retained[r + 1]) > high) {
        omitted = true;
        break;
      }
    if (omitted) {
      ++e.Omitted;
    } else {
      retained.push_back(a);
      retained.push_back(b);
    }
  }
  return e;
}

tInPastEffect tInPastCounter::CountByNumbers(int high) const {
  tInPastEffect e;
  // The pointers stay valid because sorted_ is not changed during the loop.
  std::vector<const std::vector<std::uint8_t>*> retained;
  for (const auto& numbers : sorted_) {
    ++e.Tested;
    bool omitted = false;
    for (const auto* r : retained)
      if (CountMatches(numbers.data(), r->data(), numbers.size(), r->size()) > high) {
        omitted = true;
        break;
      }
    if (omitted)
      ++e.Omitted;
    else
      retained.push_back(&numbers);
  }
  return e;
}

// ---- tLastXHistoryData

tLastXHistoryData::tLastXHistoryData(const tFilterRec& filter, const tFilterDialogEnv& env)
    : highest_(filter.PickSize) {
  const int m = filter.MaxNumber;
  // Both arrays start with M entries and grow by 10 whenever depths_ reaches their size.
  inDraws_.resize(static_cast<std::size_t>(m));
  distinct_.resize(static_cast<std::size_t>(m));
  if (const tCvh* h = env.History()) {
    const tDrawsView d = DrawsOf(*h);
    if (!d.Empty()) {
      const int main = std::max(d.mainCount, 0);
      tNumberSet seen;
      int count = 0;
      // Each depth stores the union so far, so entry j covers the last j + 1 draws walked.
      for (int i = d.last; count < m && i > d.first; --i) {
        const std::uint8_t* numbers = d.Main(i);
        for (int j = 0; j < main; ++j) seen.Include(numbers[j]);
        count = seen.Count();
        if (depths_ == static_cast<int>(inDraws_.size())) {
          inDraws_.resize(inDraws_.size() + 10);
          distinct_.resize(distinct_.size() + 10);
        }
        inDraws_[static_cast<std::size_t>(depths_)] = seen;
        distinct_[static_cast<std::size_t>(depths_)] = count;
        ++depths_;
      }
    }
  }
  // Arrays longer than the depths are cut to depths + 1. With M 49 and 8 depths, 49 entries become
  // 9.
  const std::size_t keep = static_cast<std::size_t>(depths_) + 1;
  if (inDraws_.size() > keep) {
    inDraws_.resize(keep);
    distinct_.resize(keep);
  }
}

// ---- tHistoryFilterModel

void tHistoryFilterModel::Refresh() {
  // Typed handlers return early while the flag is set, so box writes made here do not feed back
  // into the record.
  updating_ = true;
  if (WriteBoxes) WriteBoxes();
  updating_ = false;
  Effect();
}

std::string tHistoryFilterModel::WouldOmit(std::int32_t omitted, std::int32_t tested, const char* word) {
  // No tested drawings gives 0 %, avoiding a division by zero. 12 of 480 gives 2.5 %.
  const double share = tested > 0 ? omitted * 100.0 / tested : 0.0;
  return Format("Would omit %.1n%% (%d/%d) of %s drawings.", {share, omitted, tested, word});
}

std::string tHistoryFilterModel::WouldOmitText() const {
  return WouldOmit(Working().HistOmitted, Working().HistTested, "actual");
}

std::string tHistoryFilterModel::WouldOmitWidest() const {
  // Passing tested as omitted gives the 100 % text.
  return WouldOmit(Working().HistTested, Working().HistTested, "actual");
}

bool tHistoryFilterModel::MainCountMatches() const {
  const tCvh* h = History();
  return h != nullptr && h->MainCount() == Working().PickSize;
}

// ---- kind 13

tInPastFilterModel::~tInPastFilterModel() = default;

void tInPastFilterModel::CalcDefaults(tFilterRec& filter, const tFilterDialogEnv&) {
  filter.Low = 0;
  // High is pick size minus one, but never below 0.
  filter.High = static_cast<std::uint16_t>(std::max(filter.PickSize - 1, 0));
}

void tInPastFilterModel::Init() {
  // Without a history counter_ stays null, and Effect reports zeros.
  if (const tCvh* h = History()) counter_ = std::make_unique<tInPastCounter>(DrawsOf(*h));
  ProposeIfNew();
  Refresh();
}

void tInPastFilterModel::SetHigh(std::int32_t v) {
  Working().High = static_cast<std::uint16_t>(v);
  // Lowering High below Low pulls Low down with it.
  if (Working().Low > Working().High) Working().Low = Working().High;
}

void tInPastFilterModel::HighUp() {
  // Raising High cannot break Low <= High, so High is set without SetHigh.
  if (High() < HighMax()) Working().High = static_cast<std::uint16_t>(High() + 1);
  Refresh();
}

void tInPastFilterModel::HighDown() {
  if (High() > 0) SetHigh(High() - 1);
  Refresh();
}

void tInPastFilterModel::TypedHigh(std::string_view text) {
  if (Updating()) return;
  // Typed values are clamped to 0..pick size.
  SetHigh(std::clamp(ParseInt(text), 0, HighMax()));
  Refresh();
}

void tInPastFilterModel::Effect() { effect_ = counter_ ? counter_->Count(High()) : tInPastEffect{}; }

std::string tInPastFilterModel::IncommonText() const {
  return Format("in common with any past drawing of %s.", {GameName()});
}

std::string tInPastFilterModel::EffectOnText() const { return Format("Effect of this filter on %s:", {GameName()}); }

std::string tInPastFilterModel::WouldOmitText() const { return WouldOmit(effect_.Omitted, effect_.Tested, "actual"); }

std::string tInPastFilterModel::WouldOmitWidest() const { return WouldOmit(effect_.Tested, effect_.Tested, "actual"); }

// ---- kinds 14 and 15: the bounds

void tContainsFilterModel::LowUp() {
  // With Low and High both 3 and pick size 6, LowUp moves both to 4.
  if (Low() < BoundMax()) SetLow(Low() + 1);
  if (High() < Low()) SetHigh(Low());
  Refresh();
}

void tContainsFilterModel::LowDown() {
  if (Low() > 0) SetLow(Low() - 1);
  Refresh();
}

void tContainsFilterModel::HighUp() {
  if (High() < BoundMax()) SetHigh(High() + 1);
  Refresh();
}

void tContainsFilterModel::HighDown() {
  if (High() > 0) SetHigh(High() - 1);
  // With Low and High both 2, HighDown gives 1, below Low, so High wraps to the pick size.
  if (High() < Low()) SetHigh(BoundMax());
  Refresh();
}

void tContainsFilterModel::TypedLow(std::string_view text) {
  if (Updating()) return;
  SetLow(std::clamp(ParseInt(text), 0, BoundMax()));
  if (High() < Low()) SetHigh(Low());
  Refresh();
}

void tContainsFilterModel::TypedHigh(std::string_view text) {
  if (Updating()) return;
  SetHigh(std::clamp(ParseInt(text), 0, BoundMax()));
  // A typed High below Low pulls Low down to it.
  if (Low() > High()) SetLow(High());
  Refresh();
}

// ---- kind 14

tLastXFilterModel::~tLastXFilterModel() = default;

void tLastXFilterModel::ProposeLastX(tFilterRec& f, const tLastXHistoryData& data) {
  const int k = f.PickSize;
  f.Low = static_cast<std::uint16_t>(k / 2);
  f.High = static_cast<std::uint16_t>(k);
  // For M 49 the half is 25, so x is the first depth whose union holds at least 25 numbers.
  const std::int32_t half = (f.MaxNumber + 1) / 2;
  // The depth is capped at 255 because xback is a byte.
  const int depths = std::min(data.Depths(), 255);
  for (int x = 1; x <= depths; ++x) {
    if (data.Distinct()[static_cast<std::size_t>(x - 1)] >= half) {
      f.xback = static_cast<std::uint8_t>(x);
      f.Choices = data.InDraws()[static_cast<std::size_t>(x - 1)];
      return;
    }
  }
  // When no depth reaches the half, Choices keeps its earlier value.
  const int x = std::min(data.Depths() + 1, 255);
  f.xback = static_cast<std::uint8_t>(x);
  LogFmt("LastHistoryform.error afilter.xback = %d. length(adata.fInDraws) = %d",
         {x, static_cast<std::int32_t>(data.InDraws().size())});
}

void tLastXFilterModel::CalcDefaults(tFilterRec& filter, const tFilterDialogEnv& env) {
  const tLastXHistoryData data(filter, env);
  ProposeLastX(filter, data);
}

// Without data the upper bound is 0.
std::int32_t tLastXFilterModel::XMax() const { return std::min(data_ ? data_->Depths() : 0, 255); }

void tLastXFilterModel::Init() {
  data_ = std::make_unique<tLastXHistoryData>(Working(), Env());
  ProposeIfNew();
  Refresh();
}

void tLastXFilterModel::Propose() {
  if (data_) ProposeLastX(Working(), *data_);
}

void tLastXFilterModel::XUp() {
  if (X() < XMax()) Working().xback = static_cast<std::uint8_t>(X() + 1);
  Refresh();
}

void tLastXFilterModel::XDown() {
  // x stays in 1..XMax, since the array index below is X - 1.
  if (X() > 1) Working().xback = static_cast<std::uint8_t>(X() - 1);
  Refresh();
}

std::string tLastXFilterModel::NumbersText() const {
  // A depth within the statistics shows its distinct count; any other depth shows the size of the
  // record's set.
  const std::int32_t n =
      DepthShown() ? data_->Distinct()[static_cast<std::size_t>(X() - 1)] : Working().Choices.Count();
  return Format("(%d numbers)", {n});
}

std::string tLastXFilterModel::EffectOnText() const {
  if (HistoryUsable()) return Format("Effect of this range on %s:", {GameName()});
  const std::string data = Format("random %d/%d data", {Working().PickSize, Working().MaxNumber});
  return Format("Effect of this range on %s:", {data});
}

std::string tLastXFilterModel::WouldOmitText() const {
  return WouldOmit(Working().HistOmitted, Working().HistTested, HistoryUsable() ? "actual" : "simulated");
}

std::string tLastXFilterModel::WouldOmitWidest() const {
  return WouldOmit(Working().HistTested, Working().HistTested, HistoryUsable() ? "actual" : "simulated");
}

void tLastXFilterModel::Effect() {
  // A depth beyond the statistics leaves the set as it was.
  if (DepthShown()) Working().Choices = data_->InDraws()[static_cast<std::size_t>(X() - 1)];
  // Both back-tests prepare the record (counters, and the set from the draws) first.
  const tFilterContext x = Env().Context();
  if (HistoryUsable()) {
    // Random back-testing draws from the program's generator. The guard swaps in the dialog's
    // generator for this call and restores the previous one when the branch ends.
    BacktestFilter(Working(), x);
  } else {
    tRandomForCall random(Env().Random);
    BacktestFilterRandom(Working(), kRandomSamples, x);
  }
}

// ---- kind 15

void tInLastFilterModel::CalcDefaults(tFilterRec& filter, const tFilterDialogEnv&) {
  filter.Low = 0;
  // Low 0 and high k keep every combination.
  filter.High = filter.PickSize;
}

void tInLastFilterModel::Init() {
  ProposeIfNew();
  Refresh();
}

std::string tInLastFilterModel::EffectOnText() const { return Format("Effect of this range on %s:", {GameName()}); }

void tInLastFilterModel::Effect() { BacktestFilter(Working(), Env().Context()); }

// ---- kind 16

void tMultiHitFilterModel::CalcDefaults(tFilterRec& filter, const tFilterDialogEnv&) {
  // These defaults leave Low unchanged.
  filter.High = 3;
  filter.xback = 10;
}

void tMultiHitFilterModel::Init() {
  ProposeIfNew();
  Refresh();
}

void tMultiHitFilterModel::HitsUp() {
  if (High() < kHitsMax) SetHigh(High() + 1);
  Refresh();
}

void tMultiHitFilterModel::HitsDown() {
  if (High() > 0) SetHigh(High() - 1);
  Refresh();
}

void tMultiHitFilterModel::XUp() {
  if (X() < kXMax) SetX(X() + 1);
  Refresh();
}

void tMultiHitFilterModel::XDown() {
  if (X() > 0) SetX(X() - 1);
  Refresh();
}

void tMultiHitFilterModel::TypedHits(std::string_view text) {
  if (Updating()) return;
  SetHigh(std::clamp(ParseInt(text), 0, kHitsMax));
  Refresh();
}

void tMultiHitFilterModel::TypedX(std::string_view text) {
  if (Updating()) return;
  SetX(std::clamp(ParseInt(text), 0, kXMax));
  Refresh();
}

std::string tMultiHitFilterModel::EffectOnText() const { return Format("Effect of this filter on %s:", {GameName()}); }

void tMultiHitFilterModel::Effect() {
  const tFilterContext x = Env().Context();
  // Without a usable history the record is only prepared, and EffectVisible hides the effect line.
  if (HistoryUsable())
    BacktestFilter(Working(), x);
  else
    PrepareFilter(Working(), x);
}

}  // namespace tavo
