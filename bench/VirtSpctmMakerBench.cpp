// The virtual spectrum maker (beams of the 90 strongest sensors, a unit-gain DICS filter per
// virtual sensor and frequency, the linear complex estimate) at the maker dialog's defaults: the
// 7 x 4 x 7 = 196 positions of its default grid, a window of T 600 time points by F 40
// frequencies, real and imaginary parts, on the CTF test recording's MEG channels
// ($SORAVEX_TESTDATA). Beside it, in the same run, NumPy doing the same arithmetic on the same
// shapes (np.argpartition for the beam pick, einsum cross-spectra, batched solves, einsum
// application), on 1 thread and on all cores (at most 8). Prints the estimated output size
// first and refuses to run when it would not fit in memory; then the times and the ratios.
#include "bench/PythonPeer.h"

#include "afx/MessageBox.h"
#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/MEGReaderFace.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGMakerVirtChnlSpctm.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

// Times whole maker runs over synthetic noise spectra placed on the trial of a real recording,
// then times one further run phase by phase and sets the whole-run times against a generated
// Python script. A single Setup holds the recording, the grid and the window for everything here.
// The order in main matters: the size check precedes the filling of the spectra, and the peer
// starts after the benchmarks, because they leave behind the seconds for the ratios and the sensor
// count that sizes the script's arrays.
constexpr int kTimes = 600, kFreqs = 40;

// hardware_concurrency may return 0 when the count is unknown, so the result is held between 1 and
// 8: 0 gives 1, 6 gives 6, 32 gives 8.
int cores() { return static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency()))); }

// Xorshift generator: the caller keeps the state, which must not be zero, since zero would stay
// zero. The top 53 bits scaled by 2^-53 fill [0, 1), so the result lies in [-0.5, 0.5).
double next(uint64_t& s) {
  s ^= s << 13, s ^= s >> 7, s ^= s << 17;
  return static_cast<double>(s >> 11) * 0x1p-53 - 0.5;
}

// Loads the recording and builds the grid once for the whole process. A failed constructor leaves
// its reason in error, and trial may then be null, so error must be checked before other methods
// are used. trial points into the dataset that data owns.
struct Setup {
  std::filesystem::path folderPath;
  CDocument doc;
  std::unique_ptr<CMEGDataqv> data;
  CMDTrialqv* trial = nullptr;
  CVirtSnsPOXlistqv list;
  int channels = 0;
  std::string error;

  ~Setup() {
    // The error_code overload does not throw for a file system error, which matters in a
    // destructor. After an early return folderPath is still empty and nothing is removed.
    std::error_code ignored;
    std::filesystem::remove_all(folderPath, ignored);
  }
  Setup() {
    const char* folder = std::getenv("SORAVEX_TESTDATA");
    if (!folder || !*folder) {
      error = "SORAVEX_TESTDATA is not set: the bench runs on the CTF test recording";
      return;
    }
    // The reader keeps the trial files beside the document.
    folderPath = std::filesystem::temp_directory_path() / ("soravex-virt-spctm-bench-" + std::to_string(::getpid()));
    // The process id in the name keeps simultaneous runs apart, and the folder has to exist before
    // the reader is given the document.
    std::filesystem::create_directories(folderPath);
    doc.SetPathName(CString((folderPath / "Session.meg").string()), false);
    CPtrArray datasets;
    CMEGReaderFaceqv reader;
    const std::string ds = std::string(folder) + "/ctf/somMDYO-18av.ds";
    if (reader.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &datasets, &doc, nullptr) != 1 ||
        datasets.GetSize() != 1) {
      error = "cannot read " + ds;
      return;
    }
    data.reset(static_cast<CMEGDataqv*>(datasets[0]));
    trial = data->getTrialqv(-1);
    if (!trial) {
      error = "the recording has no trial";
      return;
    }
    // The dialog's default grid: x -30..30, y 60..90, z -30..30 in steps of 10.
    int k = 1;
    // Steps of 10 are exact in double, so the <= bounds include both ends. z runs fastest:
    // VirtSrc1 is (-30, 60, -30), VirtSrc2 is (-30, 60, -20) and VirtSrc8 is (-30, 70, -30).
    for (double x = -30; x <= 30; x += 10)
      for (double y = 60; y <= 90; y += 10)
        for (double z = -30; z <= 30; z += 10) {
          auto* p = new CVirtSnsParamqv;
          p->name.Format("VirtSrc%d", k++);
          const double at[3] = {x, y, z};
          p->setChannelLOciDir(at, nullptr);
          list.Add(p);
        }
  }

  // The output estimate of a run on this trial, and whether it fits.
  bool estimate(CMEGMakerVirtChnlSpctm08Trial& m) {
    configure(m, 1);
    const double mb = m.estimateOutputBytes() / 1048576.0;
    std::printf("estimated output: %lld virtual spectra of %d x %d x 2 doubles, %.1f MB per run\n",
                static_cast<long long>(list.GetSize()), kTimes, kFreqs, mb);
    if (!m.outputFits()) {
      std::printf("the output would not fit in memory: not run\n");
      return false;
    }
    // Channel spectra: 2 planes of kTimes x kFreqs on every channel.
    const double inputMb = 2.0 * trial->getTotalChannel() * kTimes * kFreqs * sizeof(double) / 1048576.0;
    std::printf("channel spectra: %d channels, %.1f MB\n", trial->getTotalChannel(), inputMb);
    return true;
  }

  // Writes the same noise on every run, because the seed is fixed, with values within 5e-14 of
  // zero. Channels that are missing or cannot get their space are skipped and draw no numbers.
  void fill() {
    CSpctmTrialqv* s = trial->getSpctmTrial(true, 0);
    s->setSpctmTimePtFreqPt(kTimes, kFreqs, 1);
    s->m_analysisFlag[0] = 1;
    uint64_t seed = 88172645463325252ull;
    for (int c = 0; c < trial->getTotalChannel(); ++c) {
      CMDChannelqv* ch = trial->getChannel(c);
      CSpctmChnlqv* sp = ch ? ch->getSpctmChnl(true, 0) : nullptr;
      if (!sp || !sp->initSpctmSpace(kTimes, kFreqs, 0, 1, 0)) continue;
      for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kTimes * kFreqs; ++i) sp->getSpctmDataPtr(p)[i] = 1e-13 * next(seed);
      ++channels;
    }
  }

  // Both ends of the window are inclusive, hence the minus ones: 0..599 is 600 time points. The
  // maker receives plain pointers into this object, so Setup has to outlive it.
  void configure(CMEGMakerVirtChnlSpctm08Trial& m, int threads) {
    m.dataset = data.get();
    m.trial = trial;
    m.virtSnsList = &list;
    m.timeStart = 0;
    m.timeEnd = kTimes - 1;
    m.freqStart = 0;
    m.freqEnd = kFreqs - 1;
    m.threads = threads;
  }
};

// Built on the first call, which main makes after installing the message handler. As a static it
// is destroyed at normal exit, also after main returns 1, and that removes the temporary folder.
Setup& setup() {
  static Setup s;
  return s;
}

// Seconds of the whole run by thread count. On a single-core machine both benchmark arguments are
// 1 and share one entry.
std::map<int, double> ours;
int64_t forwardSensors = 0;

void BM_VirtSpctmMaker(benchmark::State& state) {
  Setup& s = setup();
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CMEGMakerVirtChnlSpctm08Trial m;
    s.configure(m, threads);
    CFaceVirtChnlSpctmqv* set = s.trial->getFaceVirtChnlSpctmqv(0);
    // Earlier results are dropped before the inner clock starts, so the seconds kept in ours do
    // not include the cleaning.
    if (set) set->cleanVirtSpctm();
    const auto start = std::chrono::steady_clock::now();
    if (!m.startVirtSpctmCmp()) state.SkipWithError("the run failed");
    ours[threads] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (const CVirtSpctmBeamStore* b = m.getDataInvs(0)) forwardSensors = b->forwardSensors;
  }
  // Where the time goes: the same steps one by one.
  CMEGMakerVirtChnlSpctm08Trial m;
  s.configure(m, threads);
  m.updateMEGdata();
  auto now = [] { return std::chrono::steady_clock::now(); };
  auto t0 = now();
  const bool fwd = m.doAllFwd4VirtSns();
  auto t1 = now();
  // The && chain stops at the first step that fails. The later phases are then skipped and the
  // line printed below is marked as failed.
  const bool beams = fwd && m.inv01posSnsLf4BeamLfnxFwd() && m.inv02InitSrcSnsLfd4MomBcmp() && m.wts01posSnsBcm4Mom();
  auto t2 = now();
  CFaceVirtChnlSpctmqv* set = s.trial->getFaceVirtChnlSpctmqv(0);
  if (set) set->cleanVirtSpctm();
  const bool trial = beams && m.trialVirtSns(s.trial);
  auto t3 = now();
  auto sec = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
  std::printf("%d thread(s): lead fields %.3f s, beams %.3f s, trial %.3f s%s\n", threads, sec(t0, t1), sec(t1, t2),
              sec(t2, t3), trial ? "" : " (failed)");
}

// Random arrays stand in for the spectra and lead fields, so only the times can be compared, not
// the values. For each source the script loads the diagonal with 5 % of the mean sensor power,
// drops the smallest of three eigenvalues when inverting, and takes the eigenvector of the largest
// remaining one as direction. It needs at least 90 sensors. An empty map means that Python could
// not run it.
std::map<std::string, double> peer(int64_t sensors, int64_t sources) {
  const std::string script =
      "import time, numpy as np\n"
      "from threadpoolctl import threadpool_limits\n"
      "C, S, B, T, F = " + std::to_string(sensors) + ", " + std::to_string(sources) + ", 90, " +
      std::to_string(kTimes) + ", " + std::to_string(kFreqs) + "\n"
      "rng = np.random.default_rng(0)\n"
      "zr = rng.standard_normal((C, T, F)); zi = rng.standard_normal((C, T, F))\n"
      "G = rng.standard_normal((S, C, 3))\n"
      "def run():\n"
      "    csd = (np.einsum('itf,jtf->fij', zr, zr, optimize=True) +\n"
      "           np.einsum('itf,jtf->fij', zi, zi, optimize=True)) / T\n"
      "    out = np.empty((S, T, F), complex)\n"
      "    eye = np.eye(B)\n"
      "    for s in range(S):\n"
      "        strength = np.sum(G[s] ** 2, axis=1)\n"
      "        r = np.argpartition(-strength, B - 1)[:B]\n"
      "        r = r[np.argsort(-strength[r])]\n"
      "        g = G[s][r]\n"
      "        cs = csd[:, r][:, :, r]\n"
      "        cs = cs + (0.05 * np.trace(cs, axis1=1, axis2=2) / B)[:, None, None] * eye\n"
      "        cig = np.linalg.solve(cs, np.broadcast_to(g, (F, B, 3)))\n"
      "        a = np.einsum('bk,fbl->fkl', g, cig)\n"
      "        e, u = np.linalg.eigh(a)\n"
      "        ai = np.einsum('fkr,fr,flr->fkl', u[:, :, 1:], 1 / e[:, 1:], u[:, :, 1:])\n"
      "        w3 = np.einsum('fkl,fbl->fkb', ai, cig)\n"
      "        d = np.linalg.eigh(ai)[1][:, :, -1]\n"
      "        w = np.einsum('fk,fkb->fb', d, w3)\n"
      "        out[s] = np.einsum('fb,btf->tf', w, zr[r]) + 1j * np.einsum('fb,btf->tf', w, zi[r])\n"
      "    return out\n"
      "for n in (1, " + std::to_string(cores()) + "):\n"
      "    with threadpool_limits(limits=n):\n"
      "        t = time.perf_counter(); run(); print(n, time.perf_counter() - t)\n";
  std::string output;
  if (!bench::runPython(script, output)) return {};
  return bench::namedSeconds(output);
}

}  // namespace

// One iteration per thread count, since each is a complete run, and wall-clock time because the
// work may be spread over several threads.
BENCHMARK(BM_VirtSpctmMaker)->Arg(1)->Arg(cores())->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Must be installed before setup() reads the recording, so that messages raised there are
  // printed too. Questions are answered with No.
  AfxSetMessageBoxHandler([](const CString& text, UINT) {
    std::printf("message: %s\n", afx::utf16ToUtf8(std::u16string_view(text.GetString(),
                                                                        static_cast<size_t>(text.GetLength())))
                                      .c_str());
    return IDNO;
  });
  Setup& s = setup();
  if (!s.error.empty()) {
    std::printf("%s\n", s.error.c_str());
    return 1;
  }
  CMEGMakerVirtChnlSpctm08Trial probe;
  // Asked before fill() so that a run whose output would not fit ends before the channel spectra
  // take memory.
  if (!s.estimate(probe)) return 1;
  s.fill();
  benchmark::RunSpecifiedBenchmarks();
  std::printf("virtual spectrum maker: %lld positions, %lld forward sensors (beams of 90), T %d x F %d x 2\n",
              static_cast<long long>(s.list.GetSize()), static_cast<long long>(forwardSensors), kTimes, kFreqs);
  const std::map<std::string, double> np = peer(forwardSensors, s.list.GetSize());
  for (const auto& [threads, seconds] : ours) {
    // The script prints the thread count as the name of each time, so the lookup uses the number
    // as text.
    auto it = np.find(std::to_string(threads));
    if (it == np.end()) {
      std::printf("%d thread(s): ours %.3f s; NumPy not available\n", threads, seconds);
      continue;
    }
    // Above 1 means the maker is faster: 2 s against 6 s for NumPy prints 3.00.
    std::printf("%d thread(s): ours %.3f s, NumPy %.3f s, NumPy / ours %.2f\n", threads, seconds, it->second,
                it->second / seconds);
  }
  benchmark::Shutdown();
  return 0;
}
