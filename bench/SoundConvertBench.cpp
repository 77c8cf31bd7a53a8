// The sound format conversions of CSndDataConvertqv (8 to 16 bits, 16 to 8, mono to stereo,
// stereo to mono, 44100 to 22050 Hz with its low-pass) on 30 s of sound, against the same
// conversions as NumPy expressions in the same run (bench/SoundConvertPeer.py). Each run starts
// from a fresh copy of the input (not timed) and includes the new block's allocation. Goal: at
// least 200 M input samples per second and faster than NumPy.
#include "PythonPeer.h"
#include "stimulus/sound/sound_process/SndDataConvert.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRate = 44100;
// 30 s come to 1,323,000 frames, so the stereo inputs hold 2,646,000 samples each.
constexpr uint32_t kFrames = kRate * 30;
// An odd count, so that the sorted times have one middle element: index 9 / 2 = 4, with four runs
// on each side.
constexpr int kRuns = 9;

// Builds the header from channels and bits at the fixed rate. The block size has to be set before
// the byte rate, which is computed from it: pcm(2, 16) gives 2 * 16 / 8 = 4 bytes per frame and
// 44100 * 4 = 176400 bytes per second.
WAVEFORMATEX pcm(WORD channels, WORD bits) {
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.nChannels = channels;
  w.nSamplesPerSec = kRate;
  w.wBitsPerSample = bits;
  w.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  w.nAvgBytesPerSec = kRate * w.nBlockAlign;
  return w;
}

// Hands the sound its own malloc copy, so a conversion cannot alter the input vector that the
// later runs and cases start from.
void load(CSoundBankx& sound, const std::vector<char>& bytes, WAVEFORMATEX wfx) {
  char* p = static_cast<char*>(std::malloc(bytes.size()));
  std::memcpy(p, bytes.data(), bytes.size());
  sound.setNewSndData(p, static_cast<uint32_t>(bytes.size()), wfx);
}

// The output's samples summed about zero (8-bit ones less 128).
long long checksum(const CSoundBankx& sound) {
  const char* p = sound.getDataPointer();
  long long s = 0;
  if (sound.getAudioWaveDataWfx().wBitsPerSample == 8) {
    // The cast to unsigned comes first because plain char may be signed: byte 128 counts as 0,
    // byte 0 as -128 and byte 255 as 127.
    for (uint32_t i = 0; i < sound.getDataSize(); ++i) s += static_cast<unsigned char>(p[i]) - 128;
  } else {
    // Stops before a trailing odd byte, so a full 16-bit sample is there for each copy; memcpy
    // avoids any demand on the alignment of the block.
    for (uint32_t i = 0; i + 1 < sound.getDataSize(); i += 2) {
      int16_t v;
      std::memcpy(&v, p + i, 2);
      s += v;
    }
  }
  return s;
}

void save(const std::filesystem::path& file, const std::vector<char>& bytes) {
  // The temporary stream closes at the end of the statement, so the file is flushed before the
  // peer opens it.
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main() {
  // Noise-like 16-bit stereo, its 8-bit form, and 16-bit mono of as many samples.
  std::vector<char> stereo16(size_t{kFrames} * 4), stereo8(size_t{kFrames} * 2), mono16(size_t{kFrames} * 4);
  // A fixed start value makes the inputs, and with them the printed sums, the same on every run of
  // the bench.
  uint32_t x = 2024;
  for (size_t i = 0; i < size_t{kFrames} * 2; ++i) {
    x = x * 1664525u + 1013904223u;
    const auto v = static_cast<int16_t>(x >> 16);
    std::memcpy(&stereo16[2 * i], &v, 2);
    // Takes the top byte of the draw that also gave the 16-bit sample, so both stereo inputs come
    // from one sequence; the mono input uses a second draw.
    stereo8[i] = static_cast<char>((x >> 24) & 0xFF);
    x = x * 1664525u + 1013904223u;
    const auto m = static_cast<int16_t>(x >> 16);
    std::memcpy(&mono16[2 * i], &m, 2);
  }

  // One conversion to time. The key also names the peer's output line, so it must match the name
  // the Python script prints; the input is only pointed to and must outlive the table.
  struct Case {
    const char* key;
    const char* label;
    const std::vector<char>* input;
    WAVEFORMATEX wfx;
    std::function<int(CSndDataConvertqv&)> run;
  };
  const Case cases[] = {
      {"to16", "8 to 16 bits", &stereo8, pcm(2, 8), [](CSndDataConvertqv& c) { return c.sndDataBitSample8To16(0); }},
      {"to8", "16 to 8 bits", &stereo16, pcm(2, 16), [](CSndDataConvertqv& c) { return c.sndDataBitSample16To8(); }},
      {"mono2stereo", "mono to stereo", &mono16, pcm(1, 16), [](CSndDataConvertqv& c) { return c.sndDataChannel1to2(0); }},
      {"stereo2mono", "stereo to mono", &stereo16, pcm(2, 16), [](CSndDataConvertqv& c) { return c.sndDataChannel2to1(); }},
      {"rate22050", "44100 to 22050 Hz, low-pass", &stereo16, pcm(2, 16),
       [](CSndDataConvertqv& c) { return c.sndDataSampleRateTo22050(); }},
  };

  struct Result {
    double seconds = 0;
    long long sum = 0;
    size_t samples = 0;
  };
  std::map<std::string, Result> ours;
  for (const Case& c : cases) {
    std::vector<double> t;
    Result r;
    for (int i = 0; i < kRuns; ++i) {
      CSoundBankx sound;
      load(sound, *c.input, c.wfx);
      CSndDataConvertqv convert;
      convert.setSoundBank(&sound);
      // The clock starts after the copy is loaded and the converter attached, leaving only the
      // conversion call inside the timed span.
      const auto start = std::chrono::steady_clock::now();
      if (!c.run(convert)) std::printf("%s refused\n", c.label);
      t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      // Summed outside the timed span, and once only, as each run begins with the same input.
      if (i == 0) r.sum = checksum(sound);
    }
    std::sort(t.begin(), t.end());
    r.seconds = t[kRuns / 2];
    // Counts input samples, not output ones: 5,292,000 bytes at 16 bits and 2,646,000 bytes at 8
    // bits both give 2,646,000, which keeps the rates comparable between cases.
    r.samples = c.input->size() / (c.wfx.wBitsPerSample / 8);
    ours[c.key] = r;
  }

  // Prefers the memory-backed directory where there is one, which keeps disk access out of the
  // exchange with the peer.
  const std::filesystem::path dir =
      std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  const std::filesystem::path f16 = dir / "sound_convert_s16.raw", f8 = dir / "sound_convert_s8.raw",
                              fm = dir / "sound_convert_m16.raw";
  save(f16, stereo16);
  save(f8, stereo8);
  save(fm, mono16);
  std::ostringstream script;
  // Sets sys.argv before running the peer script, which thus gets the three paths as if from a
  // command line, in the order 16-bit stereo, 8-bit stereo, 16-bit mono.
  script << "import runpy, sys; sys.argv = ['SoundConvertPeer.py', '" << f16.string() << "', '" << f8.string()
         << "', '" << fm.string() << "']; runpy.run_path('" << SORAVEX_BENCH_DIR
         << "/SoundConvertPeer.py', run_name='__main__')";
  std::map<std::string, std::string> lines;
  std::string reason;
  const bool peer = bench::peerLines(script.str(), lines, reason);
  // The files may go only after peerLines has returned, as the script is given their paths.
  for (const auto& f : {f16, f8, fm}) std::filesystem::remove(f);

  std::printf("Sound conversions of %u frames (30 s at %u Hz), one thread, median of %d\n\n", kFrames, kRate, kRuns);
  std::printf("%-30s %10s %14s %10s %14s %8s  %s\n", "", "ms", "M samples/s", "NumPy ms", "M samples/s", "NumPy/us",
              "output sums (ours, NumPy)");
  bool met = true;
  for (const Case& c : cases) {
    const Result& r = ours[c.key];
    // In millions per second: 2,646,000 samples in 10 ms make 264.6, and the limit of 200 is
    // reached at 13.23 ms.
    const double rate = r.samples / r.seconds / 1e6;
    met = met && rate >= 200;
    double peerSeconds = 0;
    long long peerSum = 0;
    // The peer's line holds seconds, then the sum. Without such a line the seconds stay 0 and the
    // row is printed without NumPy columns.
    if (peer && lines.count(c.key)) std::istringstream(lines[c.key]) >> peerSeconds >> peerSum;
    if (peerSeconds > 0) {
      std::printf("%-30s %10.2f %14.0f %10.2f %14.0f %7.2fx  %lld, %lld\n", c.label, r.seconds * 1e3, rate,
                  peerSeconds * 1e3, r.samples / peerSeconds / 1e6, peerSeconds / r.seconds, r.sum, peerSum);
      // Only the times decide here; the two sums are printed for comparison and do not affect the
      // goal.
      met = met && peerSeconds > r.seconds;
    } else {
      std::printf("%-30s %10.2f %14.0f\n", c.label, r.seconds * 1e3, rate);
    }
  }
  if (!peer) std::printf("\nPeer not run: %s\n", reason.c_str());
  std::printf("\nGoal (at least 200 M samples/s%s): %s\n", peer ? " and faster than NumPy" : "", met ? "met" : "not met");
  // The exit code is 0 whether or not the goal is met; the result is only in the printed text.
  return 0;
}
