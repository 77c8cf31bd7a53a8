// The spectral-magnitude channel-by-channel scan beside its peers in the same run: the wavelet
// analyser's spectra of 144 sensors x 2000 samples at 30 frequencies (7 cycles, 1250 Hz; the rows
// whose kernel lies in the window) against mne.time_frequency.tfr_array_morlet of the same shape,
// and the magnitude product scan
// (12 strongest sensors per voxel, 144 pairs, the 3 x 3 source covariance per voxel, row and
// frequency; 6665 voxels, 50 time rows, 10 frequencies) on 1 thread and on all cores (at most 8)
// against MNE's DICS (make_dics and apply_dics_csd at 10 frequencies on the 144 CTF sensors, a
// sphere and a 6 mm grid); prints times, ratios and whether both thread counts give the same bits.
#include "bench/PythonPeer.h"
#include "afxui/Ui.h"
#include "afxui/UserInput.h"
#include "analysis/spectral_post/micro_setting/DlgMicroCwtSettings.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_spectrum_mag_cxc/MEGVlmScanSpctmMagCxC.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/ForwardChnl.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int64_t kSensors = 144;
constexpr int64_t kVoxels = 6665;
constexpr int64_t kSamples = 2000;
constexpr double kRate = 1250.0;

int cores() { return static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency()))); }

double next(uint64_t& s) {
  s ^= s << 13, s ^= s >> 7, s ^= s << 17;
  return static_cast<double>(s >> 11) * 0x1p-53 - 0.5;
}

struct Rig {
  CMDataForwardqv fwd;
  CMDTrialqv trial;
  bool ok = false;
  Rig() {
    CGrid3D grid;
    grid.width = kVoxels;
    grid.height = grid.depth = 1;
    grid.step = 6.0;
    grid.endX = grid.step * kVoxels;
    grid.endY = grid.endZ = grid.step;
    if (!fwd.initFwdPosGrd(&grid)) return;
    fwd.fwChnl = new CForwardChnlqv;
    fwd.fwChnl->records = new CForwardC0SnsCoilsqv[kSensors];
    fwd.fwChnl->numChnl = fwd.fwChnl->numMea = kSensors;
    fwd.numSns = kSensors;
    if (!fwd.initVoxSnsLfx(kVoxels, kSensors, 3)) return;
    uint64_t seed = 88172645463325252ull;
    for (int64_t v = 0; v < kVoxels; ++v)
      for (int64_t j = 0; j < kSensors; ++j) {
        CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
        r.chnlID = r.snsID = j;
        for (int k = 0; k < 3; ++k) r.lf[k] = next(seed);
      }
    if (!trial.allocateChannels(static_cast<int>(kSensors))) return;
    for (int64_t j = 0; j < kSensors; ++j) {
      double* x = new double[kSamples];
      for (int64_t t = 0; t < kSamples; ++t) x[t] = next(seed);
      trial.getChannel(static_cast<int>(j))->setSizeData(kSamples, x);
    }
    ok = true;
  }
};

Rig& rig() {
  static Rig r;
  return r;
}

// The scan engine with the rig's lead fields: the rig has no sensor geometry for the forward model
// to compute them from, and the lead fields are not what this measures.
struct GivenLeadFieldsEngine : CMEGVlmScanSpctmMagCxCqv {
  GivenLeadFieldsEngine() {
    m_leadFields = [](CMEGSpctmMagCxCSrcPrcsqv& p) { return p.fwdData != nullptr && p.fwdData->getVoxSnsLfx() != nullptr ? 1 : 0; };
  }
};

// The pipeline's wavelet analyser set up for window 0 in its settings window, filled in as the
// user does it, one field at a time (the handler of a field reloads the others from the transform,
// so the fields are not written all at once): low to high Hz in `bands` linear steps, `cycles`
// cycles, the border of the lowest band; then Exit and the run check.
int setUpWavelets(CMEGSpctmMagCxCSrcPrcsqv& p, double low, double high, INT64 bands, double cycles) {
  namespace in = afxui::input;
  p.timeFreqMode = 0;
  if (!p.cwtAnalyser.setupCWT(kRate, p.windows[0].end - p.windows[0].begin + 1) || !p.cwtAnalyser.dialog) return 0;
  using D = CDlgMicroCwtSettings;
  D& d = *p.cwtAnalyser.dialog;
  CString text;
  bool typed = in::setCheck(d, D::IDC_BORDER_LF, 1);
  text.Format("%.15g", low);
  typed = typed && in::typeText(d, D::IDC_LOW, text);
  text.Format("%.15g", high);
  typed = typed && in::typeText(d, D::IDC_HIGH, text);
  text.Format("%lld", static_cast<long long>(bands));
  typed = typed && in::typeText(d, D::IDC_BANDS, text);
  text.Format("%.15g", cycles);
  typed = typed && in::typeText(d, D::IDC_SIGMA1, text);
  typed = typed && in::click(d, IDOK);
  return typed && p.cwtAnalyser.check4run(1);
}

double tfrSeconds = 0;
std::map<int, double> scanSeconds;
std::map<int, uint64_t> hashes;

uint64_t hashOf(const CVolumSourcImagqv& image) {
  const size_t n = static_cast<size_t>(image.getSizeWHD() * image.getDataPts4Voxel() * image.getTimeSliceTotal());
  const unsigned char* b = reinterpret_cast<const unsigned char*>(image.getTimeVoxelPt());
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n * sizeof(double); ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}

void BM_MorletSpectra(benchmark::State& state) {
  Rig& r = rig();
  CMEGSpctmMagCxCSrcPrcsqv p;
  p.autoConfirm = 1;
  p.fwdData = &r.fwd;
  p.windows[0].begin = 0;
  p.windows[0].end = kSamples - 1;
  if (!r.ok || !setUpWavelets(p, 10.0, 39.0, 30, 7.0)) {
    state.SkipWithError("set-up failed");
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!p.computeAllFwdSnsSpctm(&r.trial, 0)) state.SkipWithError("transform failed");
    tfrSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
}

void BM_ProductScan(benchmark::State& state) {
  Rig& r = rig();
  const int threads = static_cast<int>(state.range(0));
  CMEGSpctmMagCxCSrcPrcsqv p;
  p.autoConfirm = 1;
  p.fwdData = &r.fwd;
  p.mdTrial = &r.trial;  // the trial scanned, without a data set to find it in
  p.scanMode = 1;
  p.cxcSubMode = 2;
  p.dataType = CMEGSpctmMagCxCSrcPrcsqv::kMagnitude;
  p.slotSensors[0] = 12;
  p.ampMatch.m_bPickSns = 0;  // every picked sensor scored, as the Source Match dialog sets it
  // The window widened by the wavelets' reach (the lowest band's border less one, each side: a
  // row takes 2 x border - 1 samples), so that its rows are samples 1000 to 1049.
  p.windows[0].begin = 0;
  p.windows[0].end = kSamples - 1;
  if (!r.ok || !setUpWavelets(p, 10.0, 19.0, 10, 7.0)) {
    state.SkipWithError("set-up failed");
    return;
  }
  const int64_t reach = p.getSpctmKBorder() - 1;
  p.windows[0].begin = 1000 - reach;
  p.windows[0].end = 1049 + reach;
  GivenLeadFieldsEngine engine;
  engine.setSettings(&p);
  engine.threads = threads;
  if (!setUpWavelets(p, 10.0, 19.0, 10, 7.0) || !engine.gridSrcScanInit()) {
    state.SkipWithError(("set-up failed: " + p.lastMessage.toUtf8()).c_str());
    return;
  }
  if (p.windows[0].timeCount != 50 || p.getSpctmKFreq() != 10) {
    state.SkipWithError("the scan's rows are not samples 1000 to 1049 at 10 frequencies");
    return;
  }
  for (auto _ : state) {
    std::unique_ptr<CVolumSourcImagqv> image(engine._voxelProduceStoreSelect(p.windows[0].timeCount));
    if (!image) {
      state.SkipWithError("no image");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    if (!engine.grdScanWav01TrlSrc_RealTime(&r.trial, 0, image.get())) state.SkipWithError("scan failed");
    scanSeconds[threads] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    hashes[threads] = hashOf(*image);
  }
}

std::map<std::string, double> peer() {
  const char* env = std::getenv("SORAVEX_TESTDATA");
  const std::string testdata = env != nullptr ? env : "../shared/testdata";
  const std::string script =
      "import time, numpy as np, mne\n"
      "from threadpoolctl import threadpool_limits\n"
      "mne.set_log_level('ERROR')\n"
      "rng = np.random.default_rng(0)\n"
      "x = rng.standard_normal((1, 144, 2000))\n"
      "with threadpool_limits(limits=1):\n"
      "    t = time.perf_counter(); mne.time_frequency.tfr_array_morlet(x, 1250.0, np.arange(10.0, 40.0), n_cycles=7.0, output='complex')\n"
      "    print('tfr_array_morlet', time.perf_counter() - t)\n"
      "raw = mne.io.read_raw_ctf('" + testdata + "/ctf/somMDYO-18av.ds', preload=False)\n"
      "raw.apply_gradient_compensation(0)\n"
      "info = mne.pick_info(raw.info, mne.pick_types(raw.info, meg='mag', ref_meg=False))\n"
      "sphere = mne.make_sphere_model(r0=(0.0, 0.0, 0.04), head_radius=0.09)\n"
      "src = mne.setup_volume_source_space(pos=6.0, sphere=(0.0, 0.0, 0.04, 0.08))\n"
      "fwd = mne.make_forward_solution(info, trans=None, src=src, bem=sphere, meg=True, eeg=False)\n"
      "n = len(info.ch_names)\n"
      "freqs = np.arange(10.0, 20.0)\n"
      "z = rng.standard_normal((10, n, 4 * n)) + 1j * rng.standard_normal((10, n, 4 * n))\n"
      "data = np.einsum('fit,fjt->fij', z, z.conj()) * 1e-26\n"
      "csd = mne.time_frequency.CrossSpectralDensity(data[:, np.triu_indices(n)[0], np.triu_indices(n)[1]].T, info.ch_names, freqs, 1)\n"
      "print('sources', fwd['nsource'])\n"
      "for k in (1, " + std::to_string(cores()) + "):\n"
      "    with threadpool_limits(limits=k):\n"
      "        t = time.perf_counter(); filt = mne.beamformer.make_dics(info, fwd, csd, reg=0.05, inversion='matrix', reduce_rank=True)\n"
      "        stc, f = mne.beamformer.apply_dics_csd(csd, filt)\n"
      "        print('dics/%d' % k, time.perf_counter() - t)\n";
  std::string output;
  if (!bench::runPython(script, output)) return {};
  return bench::namedSeconds(output);
}

}  // namespace

BENCHMARK(BM_MorletSpectra)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProductScan)->Arg(1)->Arg(cores())->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  // The wavelet analyser is set up in its settings window.
  afxui::startApplication(&argc, argv, false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const std::map<std::string, double> mne = peer();
  if (mne.count("tfr_array_morlet"))
    std::printf("Morlet spectra, 144 x 2000 x 30, 1 thread: ours %.3f s, MNE tfr_array_morlet %.3f s, ratio %.2f\n",
                tfrSeconds, mne.at("tfr_array_morlet"), tfrSeconds / mne.at("tfr_array_morlet"));
  else
    std::printf("Morlet spectra: ours %.3f s; MNE not available\n", tfrSeconds);
  for (const auto& [threads, seconds] : scanSeconds) {
    const std::string key = "dics/" + std::to_string(threads);
    if (mne.count(key))
      std::printf("product scan, %d thread(s): ours %.3f s, MNE make_dics + apply_dics_csd (10 frequencies) %.3f s, "
                  "ratio %.2f\n",
                  threads, seconds, mne.at(key), seconds / mne.at(key));
    else
      std::printf("product scan, %d thread(s): ours %.3f s; MNE DICS not available\n", threads, seconds);
  }
  if (mne.count("sources")) std::printf("MNE sources: %.0f\n", mne.at("sources"));
  if (hashes.size() == 2)
    std::printf("1 thread and %d threads bitwise equal: %s\n", cores(),
                hashes.begin()->second == hashes.rbegin()->second ? "yes" : "NO");
  benchmark::Shutdown();
  return 0;
}
