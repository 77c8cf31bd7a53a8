// Reading and writing a large 16-bit stereo WAV file: our reader (whole file into one block) and
// our writer (temporary file renamed over the target) against scipy.io.wavfile.read and write of
// the same file in the same run (bench/SoundFilePeer.py). Both work in /dev/shm when it exists,
// so the figures are of the code, not of the disk (our writer also syncs the file before the
// rename, which costs nothing there). Goal: at least 500 MB/s each way and 2x SciPy.
#include "PythonPeer.h"
#include "stimulus/sound/sound_data_read_write/SndDataRead.h"
#include "stimulus/sound/sound_data_read_write/SndDataWrite.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/mman.h>

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kSeconds = 600;  // ten minutes: 105.8 MB of samples
constexpr int kRuns = 7;

template <class Work>
double medianOf(Work&& work) {
  std::vector<double> t;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(t.begin(), t.end());
  return t[kRuns / 2];
}

}  // namespace

int main() {
  const std::filesystem::path dir =
      std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  const std::filesystem::path file = dir / "sound_file_bench.wav";
  const std::filesystem::path peerFile = dir / "sound_file_bench_peer.wav";

  WAVEFORMATEX wfx{};
  wfx.wFormatTag = WAVE_FORMAT_PCM;
  wfx.nChannels = 2;
  wfx.nSamplesPerSec = kRate;
  wfx.wBitsPerSample = 16;
  wfx.nBlockAlign = 4;
  wfx.nAvgBytesPerSec = kRate * 4;
  const DWORD size = kRate * kSeconds * 4;
  std::vector<int16_t> samples(size / 2);
  uint32_t x = 12345;
  int64_t sum = 0;
  for (int16_t& s : samples) {
    x = x * 1664525u + 1013904223u;
    s = static_cast<int16_t>(x >> 16);
    sum += s;
  }
  char* data = reinterpret_cast<char*>(samples.data());

  CSndDataWriteqv writer;
  int ok = 1;
  const double write = medianOf([&] { ok &= writer.saveSndFile(CString(file.string().c_str()), data, size, wfx); });
  const double fileBytes = static_cast<double>(std::filesystem::file_size(file));

  int64_t readSum = 0;
  const double read = medianOf([&] {
    CSndDataReadqv reader;
    char* block = nullptr;
    DWORD got = 0;
    WAVEFORMATEX format{};
    ok &= reader.openSndFile(CString(file.string().c_str()), block, &got, &format, false);
    // Touch what was read, as the peer's sum does after its read.
    const auto* v = reinterpret_cast<const int16_t*>(block);
    int64_t s = 0;
    for (DWORD i = 0; i < got / 2; ++i) s += v[i];
    readSum = s;
    std::free(block);
  });

  // What a fresh block of that size costs before anything is read into it (its pages are
  // mapped on first touch); NumPy asks for huge pages for large arrays, malloc does not.
  const double touch = medianOf([&] {
    char* block = static_cast<char*>(std::malloc(size));
    for (DWORD i = 0; i < size; i += 4096) block[i] = 1;
    volatile char keep = block[size - 1];
    (void)keep;
    std::free(block);
  });

  // The same with huge pages asked for, as NumPy does.
  const double touchHuge = medianOf([&] {
    void* p = nullptr;
    constexpr size_t kHuge = size_t{2} << 20;
    if (posix_memalign(&p, kHuge, size) != 0) return;
    ::madvise(p, (size + kHuge - 1) & ~(kHuge - 1), MADV_HUGEPAGE);
    char* block = static_cast<char*>(p);
    for (DWORD i = 0; i < size; i += 4096) block[i] = 1;
    volatile char keep = block[size - 1];
    (void)keep;
    std::free(block);
  });

  std::ostringstream script;
  script << "import runpy, sys; sys.argv = ['SoundFilePeer.py', '" << file.string() << "', '" << peerFile.string()
         << "']; runpy.run_path('" << SORAVEX_BENCH_DIR << "/SoundFilePeer.py', run_name='__main__')";
  std::map<std::string, std::string> lines;
  std::string reason;
  double peerRead = 0, peerWrite = 0;
  long long peerSum = 0, peerBytes = 0;
  if (bench::peerLines(script.str(), lines, reason)) {
    std::istringstream(lines["read"]) >> peerRead >> peerSum;
    std::istringstream(lines["write"]) >> peerWrite >> peerBytes;
  }
  std::filesystem::remove(file);

  const double mb = fileBytes / 1e6;
  std::printf("WAV file of %u s, 16-bit stereo at %u Hz: %.1f MB in %s, one thread, median of %d\n\n", kSeconds, kRate,
              mb, dir.c_str(), kRuns);
  std::printf("%-44s %10s %10s\n", "", "ms", "MB/s");
  std::printf("%-44s %10.1f %10.0f\n", "CSndDataReadqv::openSndFile + sum", read * 1e3, mb / read);
  std::printf("%-44s %10.1f %10.0f\n", "  of which a fresh block's first touch", touch * 1e3, mb / touch);
  std::printf("%-44s %10.1f %10.0f\n", "  (that first touch with huge pages asked for)", touchHuge * 1e3, mb / touchHuge);
  std::printf("%-44s %10.1f %10.0f\n", "CSndDataWriteqv::saveSndFile (temp + rename)", write * 1e3, mb / write);
  bool met = ok && readSum == sum && read > 0 && mb / read >= 500 && mb / write >= 500;
  if (peerRead > 0 && peerWrite > 0) {
    std::printf("%-44s %10.1f %10.0f\n", "scipy.io.wavfile.read + sum", peerRead * 1e3, mb / peerRead);
    std::printf("%-44s %10.1f %10.0f\n", "scipy.io.wavfile.write", peerWrite * 1e3, mb / peerWrite);
    std::printf("\nSciPy / ours: read %.2fx, write %.2fx; sample sums %lld (ours) and %lld (SciPy); file bytes %.0f and %lld\n",
                peerRead / read, peerWrite / write, static_cast<long long>(readSum), peerSum, fileBytes, peerBytes);
    met = met && peerRead >= 2 * read && peerWrite >= 2 * write && peerSum == readSum;
  } else {
    std::printf("\nPeer not run: %s\n", reason.c_str());
  }
  std::printf("Goal (at least 500 MB/s each way%s): %s\n", peerRead > 0 ? ", 2x SciPy" : "", met ? "met" : "not met");
  return 0;
}
