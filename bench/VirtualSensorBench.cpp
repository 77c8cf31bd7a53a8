// Running statistics of virtual sensor channels beside scipy.stats on the same values, and the
// store and load of a virtual wave set archive beside a raw write and read of as many bytes, all
// in one run.
//
// Statistics: SORAVEX_VS_CHANNELS x SORAVEX_VS_SAMPLES pushes (default 300 x 600000) into one
// CRunStatistic per channel, then one pooled accumulation by operator+= over the channels; scipy
// computes skew and kurtosis (bias=False) and var (ddof=1) of each channel and of all the values
// at once. The values are made by the same integer formula on both sides, so both see the same
// doubles, and every result is compared at rtol 1e-10.
//
// Archive: a set of SORAVEX_VS_WAVE_CHANNELS channels (default 300) whose working and raw samples
// together fill about SORAVEX_VS_WAVE_MB megabytes (default 226), stored into a file with one
// fsync and loaded back; the peer writes the same number of bytes with write() plus fsync and
// reads them with read(), in the same folder (SORAVEX_VS_DIR, default the temporary folder).
// Then the same for a set of complex spectra of about SORAVEX_VS_SPCTM_MB megabytes (default 226).
// Each side reports its best of SORAVEX_VS_ROUNDS rounds (default 5), the rounds interleaved.
#include "PythonPeer.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "dsp/math/statistic/RunStatistic.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

long long envCount(const char* name, long long fallback) {
  const char* v = std::getenv(name);
  const long long n = v ? std::atoll(v) : fallback;
  return n > 0 ? n : fallback;
}

std::string folder() {
  const char* v = std::getenv("SORAVEX_VS_DIR");
  return v ? v : std::filesystem::temp_directory_path().string();
}

// The value of sample i of channel c: a cubed uniform hash, skewed and heavy-tailed so that
// neither the skewness nor the kurtosis is near zero. The Python side uses the same formula.
inline double valueAt(int64_t c, int64_t i) {
  const uint64_t k = (static_cast<uint64_t>(i) * 2654435761ull + static_cast<uint64_t>(c) * 40503ull) & 0xffffffffull;
  const double u = static_cast<double>(k) / 4294967296.0;
  return u * u * u * (1.0 + 0.001 * static_cast<double>(c));
}

const char* kMakeValues =
    "import numpy as np\n"
    "i = np.arange(S, dtype=np.int64)\n"
    "a = np.empty((C, S))\n"
    "for c in range(C):\n"
    "    u = ((i * 2654435761 + c * 40503) & 0xffffffff) / 4294967296.0\n"
    "    a[c] = u * u * u * (1.0 + 0.001 * c)\n";

struct Moments {
  double var = 0, skew = 0, kurt = 0;
};

bool closeTo(double ours, double peer, double rtol = 1e-10) {
  return std::fabs(ours - peer) <= rtol * std::fabs(peer) || ours == peer;
}

int statisticsBench() {
  const int64_t channels = envCount("SORAVEX_VS_CHANNELS", 300);
  const int64_t count = envCount("SORAVEX_VS_SAMPLES", 600000);
  std::printf("statistics: %lld channels x %lld samples = %.3g pushes\n", static_cast<long long>(channels),
              static_cast<long long>(count), static_cast<double>(channels * count));

  CRunStatistic::setAdjustSample(1);
  CRunStatistic::setExcessKurtosis(1);
  CRunStatistic::setSampleEffect(0);
  CRunStatistic::setSqrtSmaple(0);

  std::vector<Moments> perChannel(static_cast<size_t>(channels));
  Moments pooled;
  double pushSeconds = 0, mergeSeconds = 0;
  {
    std::vector<double> values(static_cast<size_t>(channels * count));
    for (int64_t c = 0; c < channels; ++c)
      for (int64_t i = 0; i < count; ++i) values[static_cast<size_t>(c * count + i)] = valueAt(c, i);

    std::vector<CRunStatistic> stats(static_cast<size_t>(channels));
    auto start = Clock::now();
    for (int64_t c = 0; c < channels; ++c) {
      CRunStatistic& s = stats[static_cast<size_t>(c)];
      const double* row = values.data() + c * count;
      for (int64_t i = 0; i < count; ++i) s.Push(row[i]);
      perChannel[static_cast<size_t>(c)] = {s.Variance(), s.Skewness(), s.Kurtosis()};
    }
    pushSeconds = since(start);

    start = Clock::now();
    CRunStatistic total;
    for (const CRunStatistic& s : stats) total += s;
    pooled = {total.Variance(), total.Skewness(), total.Kurtosis()};
    mergeSeconds = since(start);
  }  // the values are freed before the peer makes its own copy

  std::ostringstream script;
  script << "import time, sys\nfrom scipy import stats\nC = " << channels << "\nS = " << count << "\n"
         << kMakeValues
         << "t = time.perf_counter()\n"
            "v = a.var(axis=1, ddof=1)\n"
            "g1 = stats.skew(a, axis=1, bias=False)\n"
            "g2 = stats.kurtosis(a, axis=1, bias=False)\n"
            "tc = time.perf_counter() - t\n"
            "t = time.perf_counter()\n"
            "pv = a.var(ddof=1)\n"
            "p1 = stats.skew(a, axis=None, bias=False)\n"
            "p2 = stats.kurtosis(a, axis=None, bias=False)\n"
            "tp = time.perf_counter() - t\n"
            "print('seconds', tc, tp)\n"
            "print('pooled', repr(float(pv)), repr(float(p1)), repr(float(p2)))\n"
            "for c in range(C): print('channel', repr(float(v[c])), repr(float(g1[c])), repr(float(g2[c])))\n";
  std::string output;
  if (!bench::runPython(script.str(), output)) {
    std::printf("  ours: per channel %.3f s, pooled merge %.6f s; scipy not available\n", pushSeconds, mergeSeconds);
    return 0;
  }
  std::istringstream in(output);
  std::string key;
  double peerChannels = 0, peerPooled = 0;
  Moments peerPool;
  std::vector<Moments> peer;
  while (in >> key) {
    if (key == "seconds") {
      in >> peerChannels >> peerPooled;
    } else if (key == "pooled") {
      in >> peerPool.var >> peerPool.skew >> peerPool.kurt;
    } else if (key == "channel") {
      Moments m;
      in >> m.var >> m.skew >> m.kurt;
      peer.push_back(m);
    }
  }
  int mismatches = 0;
  double worst = 0;
  auto compare = [&](const Moments& a, const Moments& b, const char* what, int64_t c) {
    const double pairs[3][2] = {{a.var, b.var}, {a.skew, b.skew}, {a.kurt, b.kurt}};
    for (const auto& p : pairs) {
      worst = std::max(worst, std::fabs(p[0] - p[1]) / std::fabs(p[1]));
      if (!closeTo(p[0], p[1])) {
        if (++mismatches <= 5)
          std::printf("  MISMATCH %s %lld: ours %.17g scipy %.17g\n", what, static_cast<long long>(c), p[0], p[1]);
      }
    }
  };
  if (peer.size() != perChannel.size()) {
    std::printf("  scipy gave %zu channels, expected %zu\n", peer.size(), perChannel.size());
    ++mismatches;
  } else {
    for (size_t c = 0; c < peer.size(); ++c) compare(perChannel[c], peer[c], "channel", static_cast<int64_t>(c));
  }
  compare(pooled, peerPool, "pooled", -1);
  std::printf("  per channel (var, skew, kurtosis): ours %.3f s, scipy %.3f s, scipy/ours %.2f (goal >= 2)\n",
              pushSeconds, peerChannels, peerChannels / pushSeconds);
  std::printf("  pooled: ours pushes + merge %.3f s (merge %.6f s), scipy on all values %.3f s, scipy/ours %.2f "
              "(goal >= 2)\n",
              pushSeconds + mergeSeconds, mergeSeconds, peerPooled, peerPooled / (pushSeconds + mergeSeconds));
  std::printf("  values: %s at rtol 1e-10 (worst relative difference %.2e)\n", mismatches ? "DIFFER" : "agree", worst);
  return mismatches ? 1 : 0;
}

// ---- Archive ----

void fillSet(CFaceVirtChnlWaveqv& set, int64_t channels, int64_t samplesPerChannel) {
  std::vector<double> row(static_cast<size_t>(samplesPerChannel));
  for (int64_t c = 0; c < channels; ++c) {
    for (int64_t i = 0; i < samplesPerChannel; ++i) row[static_cast<size_t>(i)] = valueAt(c, i) * 1e-9;
    auto* w = new CVirtChnlWaveqv;
    w->addData(samplesPerChannel, row.data());
    const CString name(("vs" + std::to_string(c)).c_str());
    w->rawName = name;
    w->showName = name;
    set.Add(w);
  }
  set.sampleRate = 1200.0;
}

// The time of store(path) with the file flushed to the disk, as the raw side's fsync.
template <class Store>
double timedStore(const std::string& path, bool& ok, Store&& store) {
  const auto start = Clock::now();
  ok = false;
  try {
    CFile f(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store);
    ok = store(ar) == 1;
    ar.Close();
    f.Flush();
    f.Close();
  } catch (const CException&) {
    ok = false;
  }
  return since(start);
}

template <class Load>
double timedLoad(const std::string& path, bool& ok, Load&& load) {
  const auto start = Clock::now();
  ok = false;
  try {
    CFile f(CString(path.c_str()), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    ok = load(ar) == 1;
  } catch (const CException&) {
    ok = false;
  }
  return since(start);
}

double rawWrite(const std::string& path, const std::vector<char>& bytes, bool& ok) {
  const auto start = Clock::now();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ok = fd >= 0;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  if (fd >= 0) {
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
  }
  return since(start);
}

// Into a new buffer, as a load makes new arrays for what it reads.
double rawRead(const std::string& path, size_t size, bool& ok, std::unique_ptr<char[]>& bytes) {
  const auto start = Clock::now();
  bytes.reset(new char[size]);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ok = fd >= 0;
  size_t done = 0;
  while (ok && done < size) {
    const ssize_t n = ::read(fd, bytes.get() + done, size - done);
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  if (fd >= 0) ::close(fd);
  return since(start);
}

// Best of a few rounds of store(ar) and load(ar) beside the raw write and read of as many bytes.
// load returns 1 when the loaded set is whole and keeps it until drop(), outside the timing, as
// the raw side keeps its buffer.
template <class Store, class Load, class Drop>
int compareWithRaw(const char* what, const std::string& suffix, Store&& store, Load&& load, Drop&& drop) {
  const int rounds = static_cast<int>(envCount("SORAVEX_VS_ROUNDS", 5));
  const std::string base = folder() + "/soravex_vs_bench_" + std::to_string(::getpid());
  const std::string ourPath = base + suffix, rawPath = base + ".raw";
  bool ok = false;
  timedStore(ourPath, ok, store);  // warms the allocator and the folder
  if (!ok) {
    std::printf("  %s: store failed\n", what);
    return 1;
  }
  const size_t fileBytes = static_cast<size_t>(std::filesystem::file_size(ourPath));
  std::printf("  %s: file %.1f MB in %s, best of %d\n", what, fileBytes / 1e6, folder().c_str(), rounds);
  std::vector<char> bytes(fileBytes);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131u);

  double ourStore = 1e30, ourLoad = 1e30, peerWrite = 1e30, peerRead = 1e30;
  int failures = 0;
  for (int r = 0; r < rounds; ++r) {
    bool a = false, b = false, c = false, d = false;
    ourStore = std::min(ourStore, timedStore(ourPath, a, store));
    peerWrite = std::min(peerWrite, rawWrite(rawPath, bytes, b));
    ourLoad = std::min(ourLoad, timedLoad(ourPath, c, load));
    drop();
    std::unique_ptr<char[]> read;
    peerRead = std::min(peerRead, rawRead(rawPath, bytes.size(), d, read));
    if (!a || !b || !c || !d) ++failures;
  }
  std::filesystem::remove(ourPath);
  std::filesystem::remove(rawPath);
  if (failures) std::printf("    %d rounds failed\n", failures);
  std::printf("    store + fsync: ours %.3f s, raw write + fsync %.3f s, ratio %.2f (goal <= 1.3)\n", ourStore, peerWrite,
              ourStore / peerWrite);
  std::printf("    load: ours %.3f s, raw read %.3f s, ratio %.2f (goal <= 1.3)\n", ourLoad, peerRead,
              ourLoad / peerRead);
  return failures ? 1 : 0;
}

int waveArchiveBench() {
  const int64_t channels = envCount("SORAVEX_VS_WAVE_CHANNELS", 300);
  const int64_t megabytes = envCount("SORAVEX_VS_WAVE_MB", 226);
  // Working and raw samples: 16 bytes per sample of a channel.
  const int64_t perChannel = megabytes * 1000 * 1000 / 16 / channels;
  std::printf("archive: wave set of %lld channels x %lld samples (working and raw)\n", static_cast<long long>(channels),
              static_cast<long long>(perChannel));
  CFaceVirtChnlWaveqv set;
  fillSet(set, channels, perChannel);
  std::unique_ptr<CFaceVirtChnlWaveqv> loaded;
  return compareWithRaw(
      "wave set", ".vsw", [&](CArchive& ar) { return set.serializeqv(ar); },
      [&](CArchive& ar) {
        loaded = std::make_unique<CFaceVirtChnlWaveqv>();
        return loaded->serializeqv(ar) == 1 && loaded->GetSize() == channels ? 1 : 0;
      },
      [&] { loaded.reset(); });
}

// A set of complex time-frequency spectra (real and imaginary tables of times x bands).
int spectrumArchiveBench() {
  const int64_t channels = envCount("SORAVEX_VS_SPCTM_CHANNELS", 300);
  const int64_t bands = envCount("SORAVEX_VS_SPCTM_BANDS", 60);
  const int64_t megabytes = envCount("SORAVEX_VS_SPCTM_MB", 226);
  const int64_t times = megabytes * 1000 * 1000 / 16 / channels / bands;
  std::printf("archive: spectrum set of %lld channels x %lld times x %lld bands (real and imaginary)\n",
              static_cast<long long>(channels), static_cast<long long>(times), static_cast<long long>(bands));
  CFaceVirtChnlSpctmqv set;
  for (int64_t c = 0; c < channels; ++c) {
    SpctmTable re = CVirtChnlSpctm::newBufferF2d(times, bands, false);
    SpctmTable im = CVirtChnlSpctm::newBufferF2d(times, bands, false);
    for (int64_t t = 0; t < times; ++t)
      for (int64_t f = 0; f < bands; ++f) {
        re[t][f] = valueAt(c, t * bands + f);
        im[t][f] = valueAt(c + 1000, t * bands + f);
      }
    auto s = std::make_unique<CVirtChnlSpctmqv>();
    s->addSpctmData2ChannelCWTri(re, im, times, bands, 0, 1, 0);
    s->setNameRawShow(CString(("vs" + std::to_string(c)).c_str()));
    CVirtChnlSpctm::freeBufferF2d(times, bands, re);
    CVirtChnlSpctm::freeBufferF2d(times, bands, im);
    set.addVirtChnlSpctm(std::move(s));
  }
  std::unique_ptr<CFaceVirtChnlSpctmqv> loaded;
  return compareWithRaw(
      "spectrum set", ".vsp", [&](CArchive& ar) { return set.serializeSpctmC(ar); },
      [&](CArchive& ar) {
        loaded = std::make_unique<CFaceVirtChnlSpctmqv>();
        return loaded->serializeSpctmC(ar);
      },
      [&] { loaded.reset(); });
}

}  // namespace

int main() {
  // A failed load or store reports through the message box; here it is printed.
  static std::set<std::string> shown;
  AfxSetMessageBoxHandler([](const CString& text, UINT) {
    if (shown.insert(text.toUtf8()).second) std::printf("  message: %s\n", text.toUtf8().c_str());
    return IDOK;
  });
  double load[3] = {0, 0, 0};
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = load[1] = load[2] = 0;
    std::fclose(f);
  }
  std::printf("load average at start: %.2f %.2f %.2f (%ld processors)\n", load[0], load[1], load[2],
              ::sysconf(_SC_NPROCESSORS_ONLN));
  int failed = statisticsBench();
  failed |= waveArchiveBench();
  failed |= spectrumArchiveBench();
  return failed;
}
