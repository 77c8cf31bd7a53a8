// Reading a synthetic CTF dataset (a stimulus channel, references, gradiometers, EEG and ADC
// channels; several trials) with the CTF reader, beside a plain read() of its sample file into
// memory and, when /usr/bin/python3 has MNE-Python, MNE's reader with preload=True on the same
// folder; prints the times and their ratios. The reader should be at least as fast as MNE's.
//
//   ctf_read_bench [--channels=N] [--samples=N] [--trials=N] [--ds=FOLDER] [benchmark options]
//
// With --ds an existing dataset folder (its sample file named after the folder) is read
// instead of the synthetic one.
#include "afx/ByteOrder.h"
#include "afx/MessageBox.h"
#include "afxui/Document.h"
#include "afxui/Ui.h"
#include "dataset/megdata/MEGDataqv.h"
#include "readers/ctf/MEGReaderFace.h"
#include "testsupport/BigEndianBytes.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int gChannels = 300;
int gSamples = 2400;
int gTrials = 50;
std::string gDataset;  // an existing .ds folder, else the synthetic one

using Bytes = testsupport::BigEndianBytes;  // the CTF files' big-endian fields

struct BenchChannel {
  std::string name;
  int typeIndex;
  double properGain, qGain;
};

// STIM, 6 magnetometer and 12 gradiometer references, 4 EEG, 2 ADC, the rest gradiometers.
std::vector<BenchChannel> benchChannels(int count) {
  std::vector<BenchChannel> channels;
  channels.push_back({"STIM", 11, 1.0, 1.0});
  for (int i = 0; i < 6 && static_cast<int>(channels.size()) < count; ++i)
    channels.push_back({"BR" + std::to_string(i + 1) + "-1609", 0, -4.26e7, 1.8e7});
  for (int i = 0; i < 12 && static_cast<int>(channels.size()) < count; ++i)
    channels.push_back({"G" + std::to_string(i + 11) + "-1609", 1, 6.51e9, 1.8e7});
  for (int i = 0; i < 4 && static_cast<int>(channels.size()) < count; ++i)
    channels.push_back({"EEG00" + std::to_string(i + 1) + "-1609", 9, 2.5e4, 1.0e3});
  for (int i = 0; i < 2 && static_cast<int>(channels.size()) < count; ++i)
    channels.push_back({"UADC00" + std::to_string(i + 1) + "-1609", 10, 1.0e5, 1.0});
  for (int i = 0; static_cast<int>(channels.size()) < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "M%c%c%02d-1609", i % 2 ? 'R' : 'L', "CFOPT"[i / 2 % 5], i / 10 + 11);
    channels.push_back({name, 5, 3.24e9 * (i % 3 ? 1 : -1), 1.8e7});
  }
  return channels;
}

std::vector<unsigned char> resourceFile(const std::vector<BenchChannel>& channels, int samples, int trials) {
  const double rate = 1200.0;
  Bytes o;
  o.text(std::string("MEG42RS\0", 8), 8);
  o.text("bench", 256).text("synthetic", 256).text("CTF read benchmark", 256);
  o.i16(0).text("10:00", 255).text("01-Jan-2020", 255);
  o.i32(samples).i16(static_cast<int>(channels.size())).zeros(2).f64(rate).f64(samples / rate);
  o.i16(trials).zeros(2).i32(samples / 4).i16(trials).i16(1).i32(0);
  o.zeros(10).zeros(2).i16(0).zeros(2).i32(0).i16(0).zeros(2).i32(0).i32(0);
  o.text("run", 32).text("title", 256).text("inst", 32).text("coll", 32).text("subj", 32).text("op", 32);
  o.text("sensors", 60);
  o.i32(0).i32(0);
  o.i16(0);  // no filters
  for (const BenchChannel& c : channels) o.text(c.name, 32);
  for (size_t k = 0; k < channels.size(); ++k) {
    const BenchChannel& c = channels[k];
    const bool meg = c.typeIndex <= 7;
    o.i16(c.typeIndex).i16(1).i32(2).f64(c.properGain).f64(c.qGain).f64(1.0).f64(0.0);
    o.i16(meg ? 2 : 1).i16(0).i32(1);
    // Coils on a sphere of 12 cm in CTF axes (metres), pointing outwards; the second coil of a
    // gradiometer 5 cm further out.
    const double az = 0.7 * static_cast<double>(k), el = 0.3 + 1.0 * std::fmod(0.37 * static_cast<double>(k), 1.0);
    const double nx = std::cos(az) * std::sin(el), ny = std::sin(az) * std::sin(el), nz = std::cos(el);
    for (int frame = 0; frame < 2; ++frame) {
      for (int slot = 0; slot < 8; ++slot) {
        const bool used = slot < (meg ? 2 : 1);
        const double r = 0.12 + 0.05 * slot;
        if (used)
          o.f64(r * nx).f64(r * ny).f64(r * nz + (frame ? 0.04 : 0.0)).f64(0).f64(nx).f64(ny).f64(nz).f64(0);
        else
          o.zeros(64);
        o.i16(used && meg ? 1 : 0).zeros(6).f64(used && meg ? 2.0e-4 : 0.0);
      }
    }
  }
  // First-order gradient records of the gradiometers, against the magnetometer references.
  std::vector<const BenchChannel*> refs, grads;
  for (const BenchChannel& c : channels) {
    if (c.typeIndex == 0) refs.push_back(&c);
    if (c.typeIndex == 5) grads.push_back(&c);
  }
  o.i16(static_cast<int>(grads.size()));
  for (const BenchChannel* g : grads) {
    o.text(g->name, 32).i32(0x47314252).zeros(4).i16(static_cast<int>(refs.size()));
    for (size_t i = 0; i < 50; ++i) o.text(i < refs.size() ? refs[i]->name : "", 31);
    for (size_t i = 0; i < 50; ++i) o.f64(i < refs.size() ? 0.01 * static_cast<double>(i + 1) : 0.0);
  }
  return o.b;
}

// Writes <folder>/<name>.ds with its resource and sample files; returns the .ds path.
std::string writeDataset(const fs::path& folder, int channels, int samples, int trials) {
  const fs::path ds = folder / "bench.ds";
  fs::create_directories(ds);
  const std::vector<BenchChannel> layout = benchChannels(channels);
  {
    const std::vector<unsigned char> res4 = resourceFile(layout, samples, trials);
    std::ofstream(ds / "bench.res4", std::ios::binary).write(reinterpret_cast<const char*>(res4.data()),
                                                              static_cast<std::streamsize>(res4.size()));
  }
  {
    // Head-coil positions, so that the reader of reference can place the EEG electrodes.
    std::ofstream hc(ds / "bench.hc");
    const char* kinds[] = {"standard", "measured", "measured"};
    const char* frames[] = {"dewar", "dewar", "head"};
    const char* coils[] = {"nasion", "left ear", "right ear"};
    const double points[3][3] = {{9.3, 0, 0}, {0, 7.3, 0}, {0, -7.3, 0}};
    for (int k = 0; k < 3; ++k)
      for (int c = 0; c < 3; ++c)
        hc << kinds[k] << " " << coils[c] << " coil position relative to " << frames[k] << " (cm):\n\tx = "
           << points[c][0] << "\n\ty = " << points[c][1] << "\n\tz = " << points[c][2] - (k < 2 ? 20.0 : 0.0)
           << "\n";
  }
  std::ofstream meg4(ds / "bench.meg4", std::ios::binary);
  meg4.write("MEG41CP\0", 8);
  std::vector<unsigned char> block(static_cast<size_t>(channels) * static_cast<size_t>(samples) * 4);
  for (int t = 0; t < trials; ++t) {
    unsigned char* p = block.data();
    for (int c = 0; c < channels; ++c) {
      for (int s = 0; s < samples; ++s) {
        // A stimulus pulse on channel 0; elsewhere a slow sine with the channel's own offset.
        const int32_t v = c == 0 ? (s % 600 < 10 ? 1 << 16 : 0)
                                 : static_cast<int32_t>(1000 * c + 20000 * std::sin(0.01 * (s + 37 * t + 11 * c)));
        const int32_t stored = afx::hostToBigEndian(v);
        std::memcpy(p, &stored, 4);
        p += 4;
      }
    }
    meg4.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  }
  return ds.string();
}

struct Setup {
  fs::path folder;
  std::string ds;
  std::string meg4;  // the first sample file
};

const Setup& setup() {
  static Setup s = [] {
    Setup r;
    r.folder = fs::temp_directory_path() / ("soravex-ctf-read-bench-" + std::to_string(::getpid()));
    fs::remove_all(r.folder);
    fs::create_directories(r.folder / "session");
    r.ds = gDataset.empty() ? writeDataset(r.folder, gChannels, gSamples, gTrials) : gDataset;
    while (r.ds.size() > 1 && r.ds.back() == '/') r.ds.pop_back();
    const std::string name = fs::path(r.ds).filename().string();
    r.meg4 = r.ds + "/" + name.substr(0, name.rfind('.')) + ".meg4";
    return r;
  }();
  return s;
}

void BM_CtfReader(benchmark::State& state) {
  const Setup& s = setup();
  const CString meg4(s.meg4.c_str());
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(s.folder / "session");
    fs::create_directories(s.folder / "session");
    state.ResumeTiming();
    CDocument doc;
    doc.SetPathName(CString((s.folder / "session" / "Session.meg").string().c_str()), false);
    CPtrArray array;
    CMEGReaderFaceqv face;
    if (face.readCTFMEGData2HdPa(meg4, &array, &doc, nullptr) != 1) {
      state.SkipWithError("the reader refused the dataset");
      break;
    }
    benchmark::DoNotOptimize(array.GetData());
    state.PauseTiming();
    for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(s.meg4)));
}

void BM_RawRead(benchmark::State& state) {
  const Setup& s = setup();
  const std::string path = s.meg4;
  const size_t size = static_cast<size_t>(fs::file_size(path));
  std::vector<char> buffer(size);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    size_t done = 0;
    while (done < size) {
      const ssize_t n = ::read(fd, buffer.data() + done, size - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

// The mean of a few runs of MNE's reader after one that is not counted, timed inside Python
// (the interpreter's start and imports left out); negative when MNE is not there.
double mneSeconds(const std::string& ds, int runs) {
  if (!fs::exists("/usr/bin/python3")) return -1.0;
  const fs::path script = setup().folder / "mne_read.py";
  const fs::path out = setup().folder / "mne_time.txt";
  std::ofstream(script) << "import sys, time\n"
                           "try:\n"
                           "    import mne\n"
                           "except Exception:\n"
                           "    sys.exit(3)\n"
                           "mne.set_log_level('ERROR')\n"
                           "mne.io.read_raw_ctf(sys.argv[1], preload=True, verbose='ERROR')\n"
                           "total = 0.0\n"
                           "for _ in range(int(sys.argv[2])):\n"
                           "    t = time.perf_counter()\n"
                           "    raw = mne.io.read_raw_ctf(sys.argv[1], preload=True, verbose='ERROR')\n"
                           "    total += time.perf_counter() - t\n"
                           "    del raw\n"
                           "open(sys.argv[3], 'w').write('%.6f' % (total / int(sys.argv[2])))\n";
  const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + ds + "' " + std::to_string(runs) +
                              " '" + out.string() + "' > /dev/null 2> '" + out.string() + ".err'";
  const int status = std::system(command.c_str());
  if (status != 0) {
    // Without MNE the script ends with 3; anything else is MNE refusing the dataset.
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 3)) {
      std::ifstream err(out.string() + ".err");
      std::cerr << "MNE failed:\n" << err.rdbuf() << "\n";
    }
    return -1.0;
  }
  double seconds = -1.0;
  std::ifstream(out) >> seconds;
  return seconds;
}

// Keeps the mean real time of every benchmark for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

bool option(const char* arg, const char* name, int& value) {
  const size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
  value = std::max(1, std::atoi(arg + n + 1));
  return true;
}

}  // namespace

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CtfReader)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i)
    if (!(i > 0 && (option(argv[i], "--channels", gChannels) || option(argv[i], "--samples", gSamples) ||
                    option(argv[i], "--trials", gTrials))))
      rest.push_back(argv[i]);
  for (char* arg : rest)
    if (std::strncmp(arg, "--ds=", 5) == 0) gDataset = arg + 5;
  rest.erase(std::remove_if(rest.begin(), rest.end(), [](char* arg) { return std::strncmp(arg, "--ds=", 5) == 0; }),
             rest.end());
  int count = static_cast<int>(rest.size());
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  afxui::startApplication(&count, rest.data(), false);
  // Messages go to the console; a read that shows one is no fair measurement.
  AfxSetMessageBoxHandler([](const CString& text, UINT) {
    std::cerr << "message: " << text.toUtf8() << "\n";
    return IDOK;
  });
  benchmark::Initialize(&count, rest.data());
  if (gDataset.empty())
    std::cout << "dataset: " << gChannels << " channels x " << gSamples << " samples x " << gTrials << " trials, ";
  else
    std::cout << "dataset: " << gDataset << ", ";
  std::cout << fs::file_size(setup().meg4) / 1e6 << " MB of samples\n";
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto find = [&](const char* prefix) {
    for (const auto& [name, time] : reporter.times)
      if (name.rfind(prefix, 0) == 0) return time;
    return 0.0;
  };
  const double raw = find("BM_RawRead"), ours = find("BM_CtfReader");
  std::cout << "CTF reader:        " << ours << " ms\n"
            << "raw read():        " << raw << " ms, reader / raw " << (raw > 0 ? ours / raw : 0.0) << "\n";
  const double mne = mneSeconds(setup().ds, 5);
  if (mne > 0)
    std::cout << "MNE read_raw_ctf:  " << mne * 1e3 << " ms, reader / MNE " << ours / (mne * 1e3) << "\n";
  else
    std::cout << "MNE read_raw_ctf:  not available (/usr/bin/python3 without mne)\n";
  fs::remove_all(setup().folder);
  return 0;
}
