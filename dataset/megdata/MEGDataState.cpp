// The trial slots and the per-channel flags of a dataset.
#include "dataset/megdata/MEGDataState.h"

#include "afx/Reorder.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <unordered_set>

// ---- Trial slots ------------------------------------------------------------------------------

namespace {

// The check's switch: -1 until first asked, then 0 or 1.
std::atomic<int> g_unloadCheck{-1};

// The trials kept by the check in every dataset, for wasUnloaded.
std::mutex g_unloadedLock;
// The set is shared by all datasets and threads, so g_unloadedLock must be held for as long as the
// returned reference is used.
std::unordered_set<const CMDTrialqv*>& unloadedTrials() {
  static std::unordered_set<const CMDTrialqv*> trials;
  return trials;
}

// How many unloaded trials a dataset keeps under the check before the oldest goes.
constexpr size_t kUnloadedKept = 64;

// NaN spreads through arithmetic, so a result computed from an unloaded trial's samples shows
// itself instead of looking plausible.
void poison(double* values, INT64 count) {
  if (!values) return;
  std::fill(values, values + count, std::numeric_limits<double>::quiet_NaN());
}

}  // namespace

// An unloaded trial kept by the check: the trial without its channels, and the channels.
struct CTrialSlots::Unloaded {
  std::unique_ptr<CMDTrialqv> trial;
  CTrialChannels channels;
  ~Unloaded() {
    {
      // The address leaves the set before the trial is deleted. Otherwise a new trial allocated at
      // the same address could be reported as unloaded.
      std::lock_guard<std::mutex> hold(g_unloadedLock);
      unloadedTrials().erase(trial.get());
    }
    trial.reset();  // before the channels, which parts of the trial may still name
  }
};

// The vectors otherwise grow only when a slot is used. Growing both to the slot count here means
// that a later put, setOrigin or setWritten within that count needs no memory for them; false
// means it was not available.
bool CTrialSlots::reserveAll() {
  if (!m_block || m_count <= 0) return true;
  try {
    if (m_loaded.size() < static_cast<size_t>(m_count)) m_loaded.resize(static_cast<size_t>(m_count));
    if (m_places.size() < static_cast<size_t>(m_count)) m_places.resize(static_cast<size_t>(m_count));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

CTrialSlots::CTrialSlots() = default;
// Defined here because destroying the kept trials needs the full type of Unloaded, which only this
// source has.
CTrialSlots::~CTrialSlots() {
  m_loaded.clear();
  m_unloaded.clear();
}

void CTrialSlots::setUnloadCheck(bool on) { g_unloadCheck.store(on ? 1 : 0); }

// The environment is read on first use only, and just the exact value "1" turns the check on.
bool CTrialSlots::unloadCheck() {
  int on = g_unloadCheck.load();
  if (on < 0) {
    const char* env = std::getenv("SORAVEX_CHECK_UNLOADED_TRIALS");
    on = env && std::strcmp(env, "1") == 0 ? 1 : 0;
    int unset = -1;
    // If another thread or setUnloadCheck has set the switch meanwhile, the exchange fails, puts
    // that value into unset, and it wins over the environment.
    if (!g_unloadCheck.compare_exchange_strong(unset, on)) on = unset;
  }
  return on == 1;
}

// Only the address is compared, never followed, so a pointer to a deleted trial may be asked
// about. Trials already dropped from the kept ones are no longer known.
bool CTrialSlots::wasUnloaded(const CMDTrialqv* trial) {
  std::lock_guard<std::mutex> hold(g_unloadedLock);
  return trial && unloadedTrials().count(trial) != 0;
}

void CTrialSlots::unload(int slot) { retire(take(slot)); }

// Ends the life of a trial taken from its slot. Without the check it is deleted on return; with
// it, the channels are moved out, their samples overwritten and the trial kept, so that a stale
// pointer still meets an existing object.
void CTrialSlots::retire(std::unique_ptr<CMDTrialqv> trial) {
  if (!trial || !unloadCheck()) return;  // deleted
  std::unique_ptr<Unloaded> kept(new (std::nothrow) Unloaded);
  // Without memory for the record the trial is simply deleted, as if the check were off.
  if (!kept) return;
  trial->moveChannelsTo(kept->channels);
  kept->channels.forEach([](CMDChannelqv& channel) {
    poison(channel.getDataWave(), channel.getTotalSample());
    poison(channel.getBkData(), channel.getBkDataSample());
  });
  {
    // The lock is confined to this block because the erase below may run ~Unloaded, which takes
    // the same non-recursive mutex and would deadlock.
    std::lock_guard<std::mutex> hold(g_unloadedLock);
    unloadedTrials().insert(trial.get());
  }
  kept->trial = std::move(trial);
  // Oldest first: with 64 kept, the 65th pushes out the front one, whose destructor also removes
  // it from the set.
  if (m_unloaded.size() >= kUnloadedKept) m_unloaded.erase(m_unloaded.begin());
  m_unloaded.push_back(std::move(kept));
}

CMDTrialqv* CTrialSlots::at(int slot) const {
  // m_loaded may be shorter than m_count; slots past its end are valid but empty.
  if (!m_block || slot < 0 || slot >= m_count || static_cast<size_t>(slot) >= m_loaded.size()) return nullptr;
  return m_loaded[static_cast<size_t>(slot)].get();
}

int CTrialSlots::slotOf(const CMDTrialqv* trial) const {
  // Empty slots hold null, so searching for null would find one of them.
  if (!trial) return -1;
  for (size_t i = 0; i < m_loaded.size(); ++i)
    if (m_loaded[i].get() == trial) return static_cast<int>(i);
  return -1;
}

void CTrialSlots::reset(int count, bool block) {
  m_loaded.clear();
  m_places.clear();
  m_count = std::max(count, 0);
  m_block = block;
}

// Shrinking deletes the trials beyond the new count. Growing only raises the count, and the
// vectors follow when a slot is filled.
bool CTrialSlots::resize(int count) {
  if (count < 0) return false;
  if (m_loaded.size() > static_cast<size_t>(count)) m_loaded.resize(static_cast<size_t>(count));
  if (m_places.size() > static_cast<size_t>(count)) m_places.resize(static_cast<size_t>(count));
  // Without a block before, the slots are all empty.
  if (!m_block) {
    m_loaded.clear();
    m_places.clear();
  }
  m_count = count;
  m_block = count > 0;
  return true;
}

bool CTrialSlots::put(int slot, std::unique_ptr<CMDTrialqv> trial) {
  if (!m_block || slot < 0 || slot >= m_count) return false;
  if (static_cast<size_t>(slot) >= m_loaded.size()) {
    // A slot past the end is already empty, so storing null there needs no growth.
    if (!trial) return true;
    m_loaded.resize(static_cast<size_t>(slot) + 1);
  }
  std::unique_ptr<CMDTrialqv>& held = m_loaded[static_cast<size_t>(slot)];
  if (held.get() == trial.get()) {
    // Both pointers own the same trial here; without the release the parameter's destructor would
    // delete what the slot still holds.
    trial.release();  // already this slot's
    return true;
  }
  // The trial it replaces (a copy the dataset read while the trial was lent out, or one made
  // again) goes as an unloaded one does.
  std::unique_ptr<CMDTrialqv> replaced = std::move(held);
  held = std::move(trial);
  retire(std::move(replaced));
  return true;
}

// Empties the slot but keeps its number, origin and fingerprint, unlike erase, which removes the
// slot.
std::unique_ptr<CMDTrialqv> CTrialSlots::take(int slot) {
  if (!at(slot)) return nullptr;
  return std::move(m_loaded[static_cast<size_t>(slot)]);
}

CMDTrialqv* CTrialSlots::release(int slot) { return take(slot).release(); }

// Trials and places are erased together so that they stay aligned; later slots move down by one,
// so erasing slot 2 turns slot 3 into slot 2 and indexes held elsewhere must follow.
void CTrialSlots::erase(int slot) {
  if (!m_block || slot < 0 || slot >= m_count) return;
  if (static_cast<size_t>(slot) < m_loaded.size()) m_loaded.erase(m_loaded.begin() + slot);
  if (static_cast<size_t>(slot) < m_places.size()) m_places.erase(m_places.begin() + slot);
  --m_count;
}

// A slot without an entry counts as coming from a file, which is why setOrigin can skip making one
// for it.
CTrialSlots::Origin CTrialSlots::origin(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= m_places.size()) return Origin::file;
  return m_places[static_cast<size_t>(slot)].origin;
}

int CTrialSlots::recordedIndex(int slot) const {
  if (origin(slot) != Origin::recording) return -1;
  // No range check is needed: origin answers recording only for a slot that has an entry.
  return m_places[static_cast<size_t>(slot)].recorded;
}

unsigned long long CTrialSlots::written(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= m_places.size()) return 0;
  return m_places[static_cast<size_t>(slot)].written;
}

void CTrialSlots::setWritten(int slot, unsigned long long fingerprint) {
  if (!m_block || slot < 0 || slot >= m_count) return;
  if (static_cast<size_t>(slot) >= m_places.size()) m_places.resize(static_cast<size_t>(slot) + 1);
  m_places[static_cast<size_t>(slot)].written = fingerprint;
}

void CTrialSlots::setOrigin(int slot, Origin origin, int recordedIndex) {
  if (!m_block || slot < 0 || slot >= m_count) return;
  if (static_cast<size_t>(slot) >= m_places.size()) {
    if (origin == Origin::file) return;
    m_places.resize(static_cast<size_t>(slot) + 1);
  }
  // The whole entry is replaced, which also sets the fingerprint back to 0, so setWritten has to
  // come after setOrigin.
  m_places[static_cast<size_t>(slot)] = Place{origin, origin == Origin::recording ? recordedIndex : -1, 0};
}

// ---- Current trial ----------------------------------------------------------------------------

namespace {
// Head of this thread's chain of index overrides, innermost first.
thread_local CCurrentTrial::CThreadIndex* t_threadIndex = nullptr;
}

CCurrentTrial::CThreadIndex::CThreadIndex(const CCurrentTrial& owner, int start)
    : m_owner(&owner), m_index(start), m_outer(t_threadIndex) {
  t_threadIndex = this;
}

// Restores the enclosing override, so these objects must end on the thread that made them and in
// reverse order, as scoped locals do.
CCurrentTrial::CThreadIndex::~CThreadIndex() { t_threadIndex = m_outer; }

// Finds where the current index lives for the calling thread: the innermost override made for this
// object, else the shared index. Overrides of other datasets in the chain are passed over, so
// nesting two datasets keeps their indexes apart.
int* CCurrentTrial::place() const {
  for (CThreadIndex* b = t_threadIndex; b != nullptr; b = b->m_outer)
    if (b->m_owner == this) return &b->m_index;
  return &m_index;
}

// ---- Per-channel flags ------------------------------------------------------------------------

namespace {

// `count` values, or null when the memory is not there.
std::unique_ptr<int[]> newValues(int count) {
  // The values are not initialised; fit and assign fill them before use, and make does so only
  // when asked.
  return std::unique_ptr<int[]>(new (std::nothrow) int[static_cast<size_t>(count)]);
}

}  // namespace

bool CChannelFlags::isSet(Kind kind, int channel) const {
  const int* v = m_values[kind].get();
  return v && channel >= 0 && channel < m_count && v[channel] != 0;
}

int CChannelFlags::set(Kind kind, int channel, int value) {
  int* v = m_values[kind].get();
  if (!v || channel < 0 || channel >= m_count) return 0;
  v[channel] = value;
  return 1;
}

int CChannelFlags::setAll(Kind kind, int value) {
  int* v = m_values[kind].get();
  if (!v || m_count <= 0) return 0;
  std::fill(v, v + m_count, value);
  return 1;
}

// All kinds move together, so each channel keeps its own flags at its new position.
void CChannelFlags::reorder(int from, int to, bool move) {
  if (from < 0 || to < 0 || from >= m_count || to >= m_count || from == to) return;
  for (auto& values : m_values)
    if (int* v = values.get()) afx::moveOrSwap(v, from, to, move);
}

// Flags survive only if the count matches and all kinds are present; otherwise every kind starts
// again from its initial values, even those that existed.
bool CChannelFlags::fit(int channels) {
  if (channels == m_count &&
      std::all_of(std::begin(m_values), std::end(m_values), [](const auto& v) { return v != nullptr; }))
    return true;
  // The new arrays are made first, so that a failed allocation leaves the flags as they were.
  std::unique_ptr<int[]> made[kinds];
  for (auto& m : made) {
    m = newValues(channels);
    if (!m) return false;
  }
  // In the order of the kinds, as in assign: good and shown start set, selected and acquisition
  // start cleared.
  const int initial[kinds] = {1, 1, 0, 0};
  for (int k = 0; k < kinds; ++k) {
    std::fill(made[k].get(), made[k].get() + channels, initial[k]);
    m_values[k] = std::move(made[k]);
  }
  m_count = channels;
  return true;
}

// Replaces all kinds at once. A null source leaves its kind without an array, so isSet then
// answers false for it; a failed allocation changes nothing, since the new arrays are installed
// only after all are made.
bool CChannelFlags::assign(int channels, const int* goodValues, const int* shownValues, const int* selectedValues,
                           const int* acquisitionValues) {
  if (channels < 0) return false;
  const int* from[kinds] = {goodValues, shownValues, selectedValues, acquisitionValues};
  std::unique_ptr<int[]> made[kinds];
  for (int k = 0; k < kinds; ++k) {
    if (!from[k]) continue;
    made[k] = newValues(channels);
    if (!made[k]) return false;
    std::copy(from[k], from[k] + channels, made[k].get());
  }
  for (int k = 0; k < kinds; ++k) m_values[k] = std::move(made[k]);
  m_count = channels;
  return true;
}

// Replaces one kind and returns its array for the caller to fill, or null if memory ran out, the
// old values being gone by then. m_count stays as it is, and isSet and set go by it.
int* CChannelFlags::make(Kind kind, int channels, bool cleared) {
  m_values[kind].reset();
  m_values[kind] = newValues(channels);
  if (m_values[kind] && cleared) std::fill(m_values[kind].get(), m_values[kind].get() + channels, 0);
  return m_values[kind].get();
}

void CChannelFlags::clear() {
  for (auto& v : m_values) v.reset();
  m_count = 0;
}
