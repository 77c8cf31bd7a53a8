// The recording's samples kept for the dataset's trials, the trials made from them, and the
// fingerprint that tells whether a trial still stores what it was made with.
#include "dataset/megdata/RecordedTrials.h"

#include "afx/Archive.h"
#include "afx/ByteOrder.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

// ---- Sample bytes -----------------------------------------------------------------------------

namespace {
std::atomic<bool> g_mapping{true};

// A read of mapped bytes in progress on this thread: a bus error at an address inside them (a
// page past the end of a file truncated under the mapping) lands back where the read began.
struct BusGuard {
  sigjmp_buf jump;
  const unsigned char* first = nullptr;
  const unsigned char* end = nullptr;
  BusGuard* outer = nullptr;
};
thread_local BusGuard* t_busGuard = nullptr;
struct sigaction g_previousBus {};

void onBusError(int signal, siginfo_t* info, void* context) {
  const auto* at = static_cast<const unsigned char*>(info->si_addr);
  for (BusGuard* g = t_busGuard; g; g = g->outer)
    if (at >= g->first && at < g->end) siglongjmp(g->jump, 1);
  // Not a guarded read: the signal does what it did before.
  if ((g_previousBus.sa_flags & SA_SIGINFO) && g_previousBus.sa_sigaction) {
    g_previousBus.sa_sigaction(signal, info, context);
    return;
  }
  if (!(g_previousBus.sa_flags & SA_SIGINFO) && g_previousBus.sa_handler != SIG_DFL &&
      g_previousBus.sa_handler != SIG_IGN) {
    g_previousBus.sa_handler(signal);
    return;
  }
  ::signal(SIGBUS, SIG_DFL);
  ::raise(SIGBUS);
}

void installBusGuard() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction act {};
    act.sa_sigaction = onBusError;
    act.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&act.sa_mask);
    ::sigaction(SIGBUS, &act, &g_previousBus);
  });
}

size_t pageSize() {
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}
}  // namespace

void CSampleBytes::setMapping(bool on) { g_mapping = on; }

std::shared_ptr<const CSampleBytes> CSampleBytes::mapFile(const CString& path) {
  if (!g_mapping) return nullptr;
  const int fd = ::open(afx::nativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* at = MAP_FAILED;
  if (::fstat(fd, &st) == 0 && st.st_size > 0)
    at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
  if (at == MAP_FAILED) {
    ::close(fd);
    return nullptr;
  }
  std::shared_ptr<CSampleBytes> bytes(new (std::nothrow) CSampleBytes());
  if (!bytes) {
    ::munmap(at, static_cast<size_t>(st.st_size));
    ::close(fd);
    return nullptr;
  }
  bytes->m_data = static_cast<const unsigned char*>(at);
  bytes->m_size = static_cast<size_t>(st.st_size);
  bytes->m_mapped = true;
  bytes->m_fd = fd;
  bytes->m_path = path;
  bytes->m_mtimeSeconds = static_cast<long long>(st.st_mtim.tv_sec);
  bytes->m_mtimeNanoseconds = st.st_mtim.tv_nsec;
  installBusGuard();
  return bytes;
}

std::shared_ptr<const CSampleBytes> CSampleBytes::hold(std::vector<unsigned char> held) {
  std::shared_ptr<CSampleBytes> bytes(new (std::nothrow) CSampleBytes());
  if (!bytes) return nullptr;
  bytes->m_held = std::move(held);
  bytes->m_data = bytes->m_held.data();
  bytes->m_size = bytes->m_held.size();
  return bytes;
}

CSampleBytes::~CSampleBytes() {
  if (m_mapped) ::munmap(const_cast<unsigned char*>(m_data), m_size);
  if (m_fd >= 0) ::close(m_fd);
}

bool CSampleBytes::asMapped() const {
  struct stat st {};
  return ::fstat(m_fd, &st) == 0 && static_cast<size_t>(st.st_size) == m_size &&
         static_cast<long long>(st.st_mtim.tv_sec) == m_mtimeSeconds && st.st_mtim.tv_nsec == m_mtimeNanoseconds;
}

bool CSampleBytes::refuse() const {
  m_changed.store(true, std::memory_order_release);
  // Said once, where it is shown: a read whose messages are kept (a comparison, a helper thread)
  // leaves it to the next read that is refused in the open.
  if (!CHeldMessages::Holding() && !m_told.exchange(true)) {
    CString text;
    text.Format("%s has changed since it was opened: its samples are not read. Close the recording and open it again.",
                m_path.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
  return false;
}

bool CSampleBytes::guarded(void (*reader)(void* context), void* context) const {
  if (!m_mapped) {
    reader(context);
    return true;
  }
  // Checked before the read, so that a file rewritten in place is not read at all, and after it,
  // so that one rewritten while it was read is not taken either.
  if (changed() || !asMapped()) return refuse();
  BusGuard guard;
  guard.first = m_data;
  guard.end = m_data + (m_size + pageSize() - 1) / pageSize() * pageSize();
  guard.outer = t_busGuard;
  if (sigsetjmp(guard.jump, 1) != 0) {
    t_busGuard = guard.outer;
    return refuse();
  }
  t_busGuard = &guard;
  reader(context);
  t_busGuard = guard.outer;
  return asMapped() || refuse();
}

bool CSampleBytes::copy(size_t offset, size_t n, void* out) const {
  if (offset > m_size || n > m_size - offset) return false;
  if (n == 0) return true;
  return read([&] { std::memcpy(out, m_data + offset, n); });
}

void CSampleBytes::done(size_t offset, size_t bytes) const {
  if (!m_mapped || offset >= m_size) return;
  const size_t page = pageSize();
  const size_t end = std::min(m_size, offset + bytes);
  // Whole pages inside the range only: a page shared with a neighbour may still be wanted.
  const size_t first = (offset + page - 1) / page * page;
  const size_t last = end / page * page;
  if (last > first) ::madvise(const_cast<unsigned char*>(m_data) + first, last - first, MADV_DONTNEED);
}

size_t sampleWidth(CSampleType type) {
  switch (type) {
    case CSampleType::int16LE:
    case CSampleType::int16BE:
    case CSampleType::uint16LE: return 2;
    case CSampleType::int24LE: return 3;
    case CSampleType::int32LE:
    case CSampleType::int32BE:
    case CSampleType::float32LE:
    case CSampleType::float32BE: return 4;
    case CSampleType::float64LE:
    case CSampleType::float64BE: return 8;
  }
  return 0;
}

INT64 CRecordedTrial::samples() const {
  INT64 n = 0;
  for (const CSampleRun& r : runs) n += r.samples;
  return n;
}

namespace {

// The value of type V in the sizeof(V) bytes at p, stored little-endian as this machine keeps it.
template <class V>
inline V fromLittleEndian(const unsigned char* p) {
  V v;
  std::memcpy(&v, p, sizeof(V));
  return v;
}

// One stored value as the double the readers make of it.
template <CSampleType T>
inline double valueAt(const unsigned char* p) {
  if constexpr (T == CSampleType::int16LE) {
    return static_cast<double>(fromLittleEndian<int16_t>(p));
  } else if constexpr (T == CSampleType::uint16LE) {
    return static_cast<double>(fromLittleEndian<uint16_t>(p));
  } else if constexpr (T == CSampleType::int16BE) {
    return static_cast<double>(afx::fromBigEndian<int16_t>(p));
  } else if constexpr (T == CSampleType::int24LE) {
    const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                           static_cast<uint32_t>(p[2]) << 16);
    return static_cast<double>(v >= 0x800000 ? v - 0x1000000 : v);
  } else if constexpr (T == CSampleType::int32LE) {
    return static_cast<double>(fromLittleEndian<int32_t>(p));
  } else if constexpr (T == CSampleType::int32BE) {
    return static_cast<double>(afx::fromBigEndian<int32_t>(p));
  } else if constexpr (T == CSampleType::float32LE) {
    return static_cast<double>(fromLittleEndian<float>(p));
  } else if constexpr (T == CSampleType::float32BE) {
    return static_cast<double>(afx::fromBigEndian<float>(p));
  } else if constexpr (T == CSampleType::float64LE) {
    return fromLittleEndian<double>(p);
  } else {
    return afx::fromBigEndian<double>(p);
  }
}

template <CSampleType T, INT64 Step>
void convertAt(double* out, const unsigned char* from, INT64 n, INT64 step, double scale) {
  const INT64 s = Step > 0 ? Step : step;
  if (scale == 1.0) {
    for (INT64 i = 0; i < n; ++i) out[i] = valueAt<T>(from + i * s);
  } else {
    for (INT64 i = 0; i < n; ++i) out[i] = valueAt<T>(from + i * s) * scale;
  }
}

template <CSampleType T>
void convert(double* out, const unsigned char* from, INT64 n, INT64 step, double scale) {
  // Samples next to each other, the common case, with the step known to the compiler.
  constexpr INT64 width = (T == CSampleType::int16LE || T == CSampleType::int16BE ||
                           T == CSampleType::uint16LE)                                  ? 2
                          : T == CSampleType::int24LE                                    ? 3
                          : (T == CSampleType::float64LE || T == CSampleType::float64BE) ? 8
                                                                                         : 4;
  if (step == width)
    convertAt<T, width>(out, from, n, step, scale);
  else
    convertAt<T, 0>(out, from, n, step, scale);
}

void convertRun(CSampleType type, double* out, const unsigned char* from, INT64 n, INT64 step, double scale) {
  switch (type) {
    case CSampleType::int16LE: convert<CSampleType::int16LE>(out, from, n, step, scale); break;
    case CSampleType::int16BE: convert<CSampleType::int16BE>(out, from, n, step, scale); break;
    case CSampleType::int24LE: convert<CSampleType::int24LE>(out, from, n, step, scale); break;
    case CSampleType::int32LE: convert<CSampleType::int32LE>(out, from, n, step, scale); break;
    case CSampleType::int32BE: convert<CSampleType::int32BE>(out, from, n, step, scale); break;
    case CSampleType::float32LE: convert<CSampleType::float32LE>(out, from, n, step, scale); break;
    case CSampleType::float32BE: convert<CSampleType::float32BE>(out, from, n, step, scale); break;
    case CSampleType::float64LE: convert<CSampleType::float64LE>(out, from, n, step, scale); break;
    case CSampleType::float64BE: convert<CSampleType::float64BE>(out, from, n, step, scale); break;
    case CSampleType::uint16LE: convert<CSampleType::uint16LE>(out, from, n, step, scale); break;
  }
}

// Bytes first .. first + n - 1 of the run of `channels` channels: from its first byte to the end
// of its last sample.
size_t runExtent(const CSampleRun& r, int channels, size_t width) {
  if (r.samples <= 0 || channels <= 0) return 0;
  return static_cast<size_t>(channels - 1) * static_cast<size_t>(r.channelStep) +
         static_cast<size_t>(r.samples - 1) * static_cast<size_t>(r.sampleStep) + width;
}

// A channel of a run this long goes from memory as soon as it is read; shorter ones go with
// their trial.
constexpr size_t kChannelReleased = size_t(1) << 20;
// Reading a mapped page makes the system map the pages around it that are in the file cache as
// well, within an aligned window of up to this size.
constexpr size_t kFaultAround = size_t(64) << 10;

// The pages that hold any of the bytes go, the first and last too; with `around` every page of
// the aligned windows a read of them can have mapped.
void releasePages(const CSampleBytes& bytes, size_t offset, size_t n, bool around) {
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const size_t unit = around ? std::max(page, kFaultAround) : page;
  const size_t first = offset / unit * unit;
  const size_t end = (offset + n + unit - 1) / unit * unit;
  bytes.done(first, end - first);
}

// One recorded trial as the source of its channels' samples and backups: values first ..
// first + n - 1 of a channel are its stored values times the channel's scale, made by the same
// code whenever they are asked for, so they come out the same bit for bit.
class CRecordedBackup : public CChannelBackupSource {
 public:
  // `used`: the channels of the trial that are made (the first ones).
  CRecordedBackup(const CRecordedTrial& trial, int used, std::vector<double> scales)
      : m_trial(trial), m_used(used), m_scales(std::move(scales)) {}

  double scale(int channel) const {
    return channel >= 0 && static_cast<size_t>(channel) < m_scales.size() ? m_scales[static_cast<size_t>(channel)] : 1.0;
  }

  // `release`: the pages of a long channel stored in one piece go once it is read to the end of
  // its run (those it shares with its neighbours too: a page read again comes from the file
  // cache).
  // False when the recording's file changed under its mapping.
  bool read(int channel, INT64 first, INT64 n, double* out, bool release) const {
    return m_trial.bytes->read([&] { readRuns(channel, first, n, out, release); });
  }

  void readRuns(int channel, INT64 first, INT64 n, double* out, bool release) const {
    const size_t width = sampleWidth(m_trial.type);
    const double factor = scale(channel);
    INT64 runFirst = 0;  // the trial's sample at which the run starts
    for (const CSampleRun& r : m_trial.runs) {
      if (n <= 0) break;
      const INT64 runEnd = runFirst + r.samples;
      if (first < runEnd) {
        const INT64 from = first - runFirst;
        const INT64 k = std::min(n, r.samples - from);
        const size_t start = r.offset + static_cast<size_t>(channel) * static_cast<size_t>(r.channelStep);
        convertRun(m_trial.type, out, m_trial.bytes->data() + start + static_cast<size_t>(from * r.sampleStep), k,
                   r.sampleStep, factor);
        const size_t bytes = static_cast<size_t>(r.samples) * width;
        if (release && static_cast<size_t>(r.sampleStep) == width && from + k == r.samples && bytes >= kChannelReleased)
          releasePages(*m_trial.bytes, start, bytes, false);
        // A channel read alone from interleaved runs reads the pages of every channel; they stay
        // until the last channel is read (releasing them piece by piece made every channel fault
        // the whole trial in again from the file cache: 25 s to save an 800 MB FIF). They are
        // clean file pages, which the system takes back under memory pressure.
        out += k;
        first += k;
        n -= k;
      }
      runFirst = runEnd;
    }
  }

  bool fill(int channel, INT64 first, INT64 n, double* out) const override {
    if (channel < 0 || channel >= m_used || first < 0 || n <= 0) return n <= 0;
    const int served = fillFromSweep(channel, first, n, out);
    if (served < 0) {
      std::fill(out, out + n, 0.0);
      return false;
    }
    if (served == 0 && !read(channel, first, n, out, true)) {
      std::fill(out, out + n, 0.0);
      return false;
    }
    // The trial's pages go when its last channel is read to the end, as the channels are read
    // in turn when the trial is written or made.
    if (channel == m_used - 1 && first + n == m_trial.samples()) releaseTrial();
    return true;
  }

  // Every page of the trial's runs and those mapped around them.
  void releaseTrial() const {
    const size_t width = sampleWidth(m_trial.type);
    for (const CSampleRun& r : m_trial.runs) releasePages(*m_trial.bytes, r.offset, runExtent(r, m_trial.channels, width), true);
  }

 private:
  // The channels of a trial read whole one after another (a save, a fingerprint, the backups
  // made in turn) from interleaved runs would each read every byte of the runs. Once a thread
  // shows such a sweep (channel c from its first sample, right after channel c - 1 to its
  // last), the next channels are converted a group at a time into that thread's cache, every
  // channel of a short stretch of samples while those bytes are in cache, as a trial is made;
  // the values are the same bit for bit. Sources are told apart by a serial number, never
  // reused, so a cache cannot outlive its source's identity.
  struct SweepCache {
    uint64_t source = 0;  // 0: none
    int firstChannel = 0, channels = 0;
    INT64 samples = 0;
    std::vector<double> values;
    // The last read of a whole channel in progress on this thread.
    uint64_t lastSource = 0;
    int lastChannel = -1;
    INT64 lastEnd = -1;
    void clear() {
      source = 0;
      channels = 0;
      std::vector<double>().swap(values);
    }
  };
  static SweepCache& sweepCache() {
    thread_local SweepCache cache;
    return cache;
  }
  static constexpr size_t kSweepBytes = size_t(32) << 20;

  bool interleaved() const {
    const size_t width = sampleWidth(m_trial.type);
    for (const CSampleRun& r : m_trial.runs)
      if (r.samples > 0 && static_cast<size_t>(r.sampleStep) != width) return true;
    return false;
  }

  // 1 when the values came from the sweep's cache, 0 when the caller reads them itself, -1 when
  // the recording changed under its mapping.
  int fillFromSweep(int channel, INT64 first, INT64 n, double* out) const {
    const INT64 total = m_trial.samples();
    if (total <= 0 || first + n > total) return 0;
    SweepCache& cache = sweepCache();
    const bool cached = cache.source == m_serial && channel >= cache.firstChannel &&
                        channel < cache.firstChannel + cache.channels && cache.samples == total;
    const bool following = cache.lastSource == m_serial;
    const bool sweeping =
        first == 0 && channel > 0 && following && cache.lastChannel == channel - 1 && cache.lastEnd == total;
    const bool continuing = following && cache.lastChannel == channel && cache.lastEnd == first;
    cache.lastSource = m_serial;
    cache.lastChannel = first == 0 || continuing ? channel : -1;
    cache.lastEnd = first + n;
    if (!cached && !sweeping) return 0;
    if (!cached) {
      const int group =
          static_cast<int>(std::min<size_t>(64, kSweepBytes / (sizeof(double) * static_cast<size_t>(total))));
      if (group < 2 || !interleaved()) return 0;
      const int count = std::min(group, m_used - channel);
      cache.clear();
      try {
        cache.values.resize(static_cast<size_t>(count) * static_cast<size_t>(total));
      } catch (const std::bad_alloc&) {
        return 0;
      }
      if (!convertGroup(channel, count, cache.values.data(), total)) {
        cache.clear();
        return -1;
      }
      cache.source = m_serial;
      cache.firstChannel = channel;
      cache.channels = count;
      cache.samples = total;
    }
    const double* from =
        cache.values.data() + static_cast<size_t>(channel - cache.firstChannel) * static_cast<size_t>(total);
    std::copy(from + first, from + first + n, out);
    if (channel == cache.firstChannel + cache.channels - 1 && first + n == total) cache.clear();
    return 1;
  }

  // Channels first .. first + count - 1 of the whole trial into `out` (count rows of the trial's
  // samples); false when the recording changed under its mapping.
  bool convertGroup(int firstChannel, int count, double* out, INT64 total) const {
    const unsigned char* data = m_trial.bytes->data();
    const size_t width = sampleWidth(m_trial.type);
    return m_trial.bytes->read([&] {
      INT64 at = 0;
      for (const CSampleRun& r : m_trial.runs) {
        const bool contiguous = static_cast<size_t>(r.sampleStep) == width;
        const INT64 block = contiguous ? r.samples : kSweepBlock;
        for (INT64 s = 0; s < r.samples; s += block) {
          const INT64 m = std::min(block, r.samples - s);
          for (int k = 0; k < count; ++k) {
            const int c = firstChannel + k;
            convertRun(m_trial.type, out + static_cast<size_t>(k) * static_cast<size_t>(total) + at + s,
                       data + r.offset + static_cast<size_t>(c) * static_cast<size_t>(r.channelStep) +
                           static_cast<size_t>(s) * static_cast<size_t>(r.sampleStep),
                       m, r.sampleStep, scale(c));
          }
        }
        at += r.samples;
      }
    });
  }
  static constexpr INT64 kSweepBlock = 512;

  CRecordedTrial m_trial;
  int m_used = 0;
  std::vector<double> m_scales;
  const uint64_t m_serial = nextSerial();
  static uint64_t nextSerial() {
    static std::atomic<uint64_t> serial{0};
    return ++serial;
  }
};

// Samples of an interleaved run converted at a time, all channels of them before the next: a
// few hundred kB of a 300-channel recording, which stay in cache while every channel reads them.
constexpr INT64 kInterleavedBlock = 128;

// Whether every sample of every channel of the run lies inside `size` bytes.
bool runInside(const CSampleRun& r, int channels, size_t width, size_t size) {
  if (r.samples <= 0 || channels <= 0 || r.channelStep < 0 || r.sampleStep < 0) return r.samples == 0;
  const __int128 last = static_cast<__int128>(r.offset) + static_cast<__int128>(channels - 1) * r.channelStep +
                        static_cast<__int128>(r.samples - 1) * r.sampleStep + width;
  return last <= static_cast<__int128>(size);
}

// Writes the trial's archive into `file`; false when the trial refuses or the archive throws.
bool storeTrial(CMDTrialqv& trial, CFile& file) {
  try {
    CArchive ar(&file, CArchive::store);
    if (!trial.serializeqv(ar)) return false;
    ar.Close();
  } catch (const CException&) {
    return false;
  }
  return true;
}

// A new trial read from archive bytes; null when memory fails, the trial refuses or the archive
// throws.
std::unique_ptr<CMDTrialqv> loadTrial(const std::vector<unsigned char>& bytes) {
  std::unique_ptr<CMDTrialqv> made(new (std::nothrow) CMDTrialqv());
  if (!made) return nullptr;
  try {
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    if (!made->serializeqv(ar)) return nullptr;
    ar.Close();
  } catch (const CException&) {
    return nullptr;
  }
  return made;
}

}  // namespace

// ---- Recorded trials --------------------------------------------------------------------------

bool CRecordedTrials::setModel(CMDTrialqv& model) {
  CMemFile file;
  if (!storeTrial(model, file)) return false;
  m_model = file.Detach();
  return true;
}

bool CRecordedTrials::sameModel(CMDTrialqv& model, const std::vector<double>& scales) const {
  if (m_model.empty() || scales != m_scales) return false;
  CMemFile file;
  return storeTrial(model, file) && file.Detach() == m_model;
}

bool CRecordedTrials::setTrial(int index, CRecordedTrial trial) {
  if (index < 0 || !trial.bytes) return false;
  const size_t width = sampleWidth(trial.type);
  for (const CSampleRun& r : trial.runs)
    if (!runInside(r, trial.channels, width, trial.bytes->size())) return false;
  if (static_cast<size_t>(index) >= m_trials.size()) m_trials.resize(static_cast<size_t>(index) + 1);
  m_trials[static_cast<size_t>(index)] = std::move(trial);
  return true;
}

const CRecordedTrial* CRecordedTrials::trial(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_trials.size() || !m_trials[static_cast<size_t>(index)].bytes)
    return nullptr;
  return &m_trials[static_cast<size_t>(index)];
}

void CRecordedTrials::setIdentity(int index, const CTrialIdentity& identity) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= m_identities.size()) m_identities.resize(static_cast<size_t>(index) + 1);
  m_identities[static_cast<size_t>(index)] = identity;
}

CTrialIdentity CRecordedTrials::identity(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_identities.size()) return CTrialIdentity();
  return m_identities[static_cast<size_t>(index)];
}

std::unique_ptr<CMDTrialqv> CRecordedTrials::makeModel() const {
  if (m_model.empty()) return nullptr;
  return loadTrial(m_model);
}

std::unique_ptr<CMDTrialqv> CRecordedTrials::make(int index, const CTrialIdentity& identity) const {
  std::unique_ptr<CMDTrialqv> made = makeModel();
  if (!made) return nullptr;
  if (const CRecordedTrial* from = trial(index)) {
    const INT64 n = from->samples();
    const size_t width = sampleWidth(from->type);
    const int channels = n > 0 ? std::min(from->channels, made->getTotalChannel()) : 0;
    // The channels' backups are their samples as made here: they are made again from the
    // recording when something needs them, not held beside the samples.
    std::shared_ptr<const CRecordedBackup> source;
    if (channels > 0) {
      try {
        source = std::make_shared<const CRecordedBackup>(*from, channels, m_scales);
      } catch (const std::bad_alloc&) {
        return nullptr;
      }
    }
    std::vector<std::unique_ptr<double[]>> values(static_cast<size_t>(std::max(channels, 0)));
    std::vector<double> scales(values.size(), 1.0);
    for (int c = 0; c < channels; ++c) {
      if (!made->getChannel(c)) continue;
      values[static_cast<size_t>(c)].reset(new (std::nothrow) double[static_cast<size_t>(n)]);
      if (!values[static_cast<size_t>(c)]) return nullptr;
      if (static_cast<size_t>(c) < m_scales.size()) scales[static_cast<size_t>(c)] = m_scales[static_cast<size_t>(c)];
    }
    const unsigned char* data = from->bytes->data();
    INT64 at = 0;
    const bool read = from->bytes->read([&] {
      for (const CSampleRun& r : from->runs) {
        if (static_cast<size_t>(r.sampleStep) == width) {
          // Each channel of the run in one piece, read once; then the pages of all of them go in
          // one call, since each call costs the whole process a pass over its page tables.
          for (int c = 0; c < channels; ++c) {
            if (!values[static_cast<size_t>(c)]) continue;
            const size_t start = r.offset + static_cast<size_t>(c) * static_cast<size_t>(r.channelStep);
            convertRun(from->type, values[static_cast<size_t>(c)].get() + at, data + start, r.samples, r.sampleStep,
                       scales[static_cast<size_t>(c)]);
          }
          if (r.samples > 0 && channels > 0)
            from->bytes->done(r.offset, static_cast<size_t>(channels - 1) * static_cast<size_t>(r.channelStep) +
                                            static_cast<size_t>(r.samples) * width);
        } else {
          // Read at wider steps (interleaved channels, or every n-th sample of a channel): every
          // channel of a short stretch of samples while those bytes are in cache, so that the run
          // is read once and not once a channel; then all its bytes go, from the first channel's
          // first sample to the last channel's last.
          for (INT64 s = 0; s < r.samples; s += kInterleavedBlock) {
            const INT64 m = std::min(kInterleavedBlock, r.samples - s);
            const unsigned char* block = data + r.offset + static_cast<size_t>(s) * static_cast<size_t>(r.sampleStep);
            for (int c = 0; c < channels; ++c)
              if (values[static_cast<size_t>(c)])
                convertRun(from->type, values[static_cast<size_t>(c)].get() + at + s,
                           block + static_cast<size_t>(c) * static_cast<size_t>(r.channelStep), m, r.sampleStep,
                           scales[static_cast<size_t>(c)]);
          }
          if (r.samples > 0)
            from->bytes->done(r.offset, static_cast<size_t>(from->channels - 1) * static_cast<size_t>(r.channelStep) +
                                            static_cast<size_t>(r.samples - 1) * static_cast<size_t>(r.sampleStep) +
                                            width);
        }
        at += r.samples;
      }
    });
    if (!read) return nullptr;
    // Short channels lie on pages shared with others, and the system maps pages around those
    // read: all of the trial's go once all are read.
    if (source) source->releaseTrial();
    for (int c = 0; c < channels; ++c) {
      CMDChannelqv* channel = made->getChannel(c);
      if (!channel) continue;
      if (channel->setSizeData(n, values[static_cast<size_t>(c)].release(), source, c) != n) return nullptr;
    }
    // The finish acts on samples (and on the units that go with their scaling): a trial still
    // without them is the bare model, which a reader filling it in memory finishes itself.
    if (m_finish && !m_finish(*made)) return nullptr;
  }
  made->setTrialIdentity(identity);
  return made;
}

// ---- Fingerprint ------------------------------------------------------------------------------

namespace {

// A file that keeps nothing of what is written to it but a running hash of the bytes, the same
// however the writes are split.
class CFingerprintFile : public CFile {
 public:
  BOOL Open(const CString&, UINT, CFileException* = nullptr) override { return FALSE; }
  void Close() override {}
  void Abort() override {}
  size_t Read(void*, size_t) override { return 0; }
  void Write(const void* buffer, size_t count) override {
    const unsigned char* p = static_cast<const unsigned char*>(buffer);
    m_length += count;
    while (count > 0 && m_partial != 0) {
      m_word |= static_cast<unsigned long long>(*p++) << (8 * m_partial);
      --count;
      if (++m_partial == 8) {
        mix(m_word);
        m_word = 0;
        m_partial = 0;
      }
    }
    while (count >= 8) {
      unsigned long long w;
      std::memcpy(&w, p, 8);
      mix(w);
      p += 8;
      count -= 8;
    }
    while (count > 0) {
      m_word |= static_cast<unsigned long long>(*p++) << (8 * m_partial++);
      --count;
    }
  }
  ULONGLONG Seek(LONGLONG, UINT) override { return m_length; }
  ULONGLONG GetLength() const override { return m_length; }
  void SetLength(ULONGLONG) override {}
  ULONGLONG GetPosition() const override { return m_length; }
  void Flush() override {}
  bool IsOpen() const override { return true; }

  unsigned long long value() {
    if (m_partial != 0) mix(m_word ^ (static_cast<unsigned long long>(m_partial) << 56));
    mix(m_length);
    unsigned long long h = m_a ^ (m_b * 0x9E3779B97F4A7C15ull);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h | 1;  // never 0, which means "no fingerprint"
  }

 private:
  void mix(unsigned long long w) {
    m_a = (m_a ^ (w * 0x87C37B91114253D5ull));
    m_a = ((m_a << 31) | (m_a >> 33)) * 0x4CF5AD432745937Full;
    m_b = (m_b + w + (m_b << 6) + (m_b >> 2)) * 0xC2B2AE3D27D4EB4Full;
  }
  unsigned long long m_a = 0x243F6A8885A308D3ull;
  unsigned long long m_b = 0x13198A2E03707344ull;
  unsigned long long m_word = 0;
  unsigned m_partial = 0;
  ULONGLONG m_length = 0;
};

}  // namespace

unsigned long long trialFingerprint(CMDTrialqv& trial) {
  CFingerprintFile file;
  // A comparison that says nothing: a trial that cannot be written (its recording changed on
  // disk) has no fingerprint, and the writer's messages are not the user's concern here.
  CHeldMessages quiet;
  if (!storeTrial(trial, file)) return 0;
  return file.value();
}

std::unique_ptr<CMDTrialqv> copyOfTrial(CMDTrialqv& trial) {
  CMemFile file;
  if (!storeTrial(trial, file)) return nullptr;
  std::unique_ptr<CMDTrialqv> made = loadTrial(file.Detach());
  if (!made) return nullptr;
  made->setTrialIdentity(trial.getTrialIdentity());
  return made;
}
