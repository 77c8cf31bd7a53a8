// The sound analysis library against its NumPy/SciPy peers in the same run
// (bench/SoundSpectrumPeer.py): the FFT of 2^16 real points (goal under 5 ms and no slower than
// np.fft.fft), the Kaiser FIR of order 320 over 10 s of 44.1 kHz stereo (goal under 0.3 s and
// faster than scipy.signal.lfilter), and the band filter of 1.5 s of sound, with the whole-hertz
// resynthesis it replaced (N (N - 1) sine/cosine pairs per channel) timed on a slice of outputs.
#include "PythonPeer.h"
#include "stimulus/sound/sound_process/FFTqv.h"
#include "stimulus/sound/sound_process/KaiserFilterqv.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

WAVEFORMATEX pcm(WORD ch, DWORD rate) {
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.nChannels = ch;
  w.nSamplesPerSec = rate;
  w.nBlockAlign = static_cast<WORD>(ch * 2);
  w.nAvgBytesPerSec = rate * w.nBlockAlign;
  w.wBitsPerSample = 16;
  return w;
}

std::vector<int16_t> noise(size_t n, uint32_t seed) {
  std::vector<int16_t> v(n);
  for (auto& s : v) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<int16_t>(static_cast<int>(seed >> 16) % 40000 - 20000);
  }
  return v;
}

// The replaced resynthesis: out[n] = sum over bins j of cos(n w_j) Re - sin(n w_j) Im, with
// whole-hertz bin frequencies, for `outputs` of the n samples.
double oldResynthesisSeconds(uint32_t n, uint32_t rate, uint32_t outputs) {
  std::vector<double> re(n, 1e-3), im(n, 1e-3), out(outputs, 0.0);
  const auto t = std::chrono::steady_clock::now();
  for (uint32_t s = 0; s < outputs; ++s) {
    double acc = 0;
    for (uint32_t j = 1; j < n; ++j) {
      const double f = j <= n / 2 ? static_cast<double>(uint64_t(j) * rate / n) : -static_cast<double>(uint64_t(n - j) * rate / n);
      const double w = 2 * M_PI * f / rate;
      acc += std::cos(s * w) * re[j] - std::sin(s * w) * im[j];
    }
    out[s] = acc;
  }
  const double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  volatile double sink = out[outputs - 1];
  (void)sink;
  return sec;
}

}  // namespace

int main() {
  // FFT of 2^16 real points.
  const uint32_t n = 1u << 16;
  std::vector<double> x(n), re(n), im(n);
  const std::vector<int16_t> xs = noise(n, 7);
  for (uint32_t i = 0; i < n; ++i) x[i] = xs[i];
  CFFTqvx fft;
  const double fftSec = bench::medianSeconds([&] { fft.fft_double(n, true, x.data(), nullptr, re.data(), im.data()); }, 31);

  // Kaiser FIR, order 320: low pass 1000 Hz, 60 dB, 500 Hz transition at 44.1 kHz.
  CKaiserFilterqvx kaiser;
  kaiser.setRate(44100);
  kaiser.setPassHigh(1000);
  kaiser.setAttenuation(60);
  kaiser.setTransition(500);
  kaiser.setFilterType(1);
  const int order = kaiser.estimateOrder();
  kaiser.design();
  const std::vector<int16_t> stereo = noise(2 * 441000, 11);
  CSoundBankx sound;
  const double firSec = bench::medianSeconds(
      [&] {
        char* p = static_cast<char*>(std::malloc(stereo.size() * 2));
        std::memcpy(p, stereo.data(), stereo.size() * 2);
        sound.setNewSndData(p, static_cast<uint32_t>(stereo.size() * 2), pcm(2, 44100));
        kaiser.filterSound(&sound);
      },
      5);

  // Band filter of 1.5 s mono at 44.1 kHz (66,150 frames, padded to 2^17).
  const std::vector<int16_t> mono = noise(66150, 13);
  const uint32_t low = 300, high = 3000;
  const double bandSec = bench::medianSeconds(
      [&] {
        CFFTqvx f;
        std::free(f.doSndDataReverse(static_cast<uint32_t>(mono.size() * 2), reinterpret_cast<const char*>(mono.data()),
                                     pcm(1, 44100), &low, &high));
      },
      11);
  const uint32_t slice = 64;
  const double oldSec = oldResynthesisSeconds(65536, 44100, slice) * (65536.0 / slice);

  std::map<std::string, std::string> lines;
  std::string reason;
  std::map<std::string, double> peer;
  if (bench::peerLines("import runpy; runpy.run_path('" SORAVEX_BENCH_DIR "/SoundSpectrumPeer.py', run_name='__main__')",
                       lines, reason))
    for (const auto& [k, v] : lines) peer[k] = std::atof(v.c_str());

  std::printf("Sound analysis: one thread, medians\n\n%-58s %12s %12s\n", "", "ours ms", "peer ms");
  auto row = [&](const char* what, double ours, const char* key) {
    if (peer.count(key))
      std::printf("%-58s %12.3f %12.3f  (%.2fx)\n", what, ours * 1e3, peer[key] * 1e3, peer[key] / ours);
    else
      std::printf("%-58s %12.3f %12s\n", what, ours * 1e3, "-");
  };
  row("FFT 2^16 real points / np.fft.fft(x)/N", fftSec, "fft");
  std::printf("  (Kaiser order %d)\n", order);
  row("Kaiser FIR, 10 s stereo 44.1 kHz / scipy lfilter", firSec, "fir");
  row("Band filter 1.5 s mono 44.1 kHz / NumPy fft-zero-ifft", bandSec, "band");
  std::printf("%-58s %12.0f  (estimated from %u of 65,536 outputs)\n", "Replaced whole-hertz resynthesis, 2^16 frames",
              oldSec * 1e3, slice);
  if (!reason.empty()) std::printf("\nPeer: %s\n", reason.c_str());
  const bool fftMet = fftSec < 5e-3 && (!peer.count("fft") || fftSec <= peer["fft"]);
  const bool firMet = firSec < 0.3 && (!peer.count("fir") || firSec < peer["fir"]);
  std::printf("\nGoal FFT (under 5 ms, no slower than NumPy): %s\nGoal FIR (under 0.3 s, faster than SciPy): %s\n",
              fftMet ? "met" : "not met", firMet ? "met" : "not met");
  return 0;
}
