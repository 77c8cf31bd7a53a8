// The Wi-Fi shield's stream on the board controller, in two parts, in one run:
// 1. Reassembly and decoding of a captured byte stream (delimited 35-byte records with stray
//    bytes, arriving in random pieces of 1..200 bytes): the stream path the reader uses (the
//    protocol's scanner and its one decoder, microvolts written to an array) against a NumPy
//    decode of the same bytes (bench/ShieldStreamPeer.py). Goal: at least 3x faster.
// 2. The loopback shield peer at 8 kHz for a few seconds, monitored by the controller through
//    the driver contract: zero loss; the CPU of the reader thread and of the whole process (peer,
//    socket layer and reader) while it streams; the time from the peer's write of a packet to
//    the data set's published sample position, p50 and p99. The peer writes each packet on its
//    own at 8 kHz, a harder load than a shield that sends its packets every few milliseconds.
//
// Usage: shield_stream_bench [seconds of the 8 kHz run, default 3]
#include "PythonPeer.h"
#include "ShieldDriverRig.h"
#include "ShieldPeer.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShimqv.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"
#include "acquisition/me_acquisition_control_open_bci/MeHttp.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "afxui/WinApp.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;
constexpr size_t kPackets = 1000000;

// The bytes of kPackets packets in the delimited form, with 1..40 stray bytes (never a header)
// after every 97th record.
std::vector<uint8_t> makeStream() {
  std::vector<uint8_t> bytes;
  bytes.reserve(kPackets * 36);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> strayLen(1, 40), strayByte(0, 0x9F);
  uint8_t p[33];
  for (size_t k = 0; k < kPackets; ++k) {
    shieldtest::streamPacket(k, p);
    bytes.insert(bytes.end(), p, p + 33);
    bytes.push_back('\r');
    bytes.push_back('\n');
    if (k % 97 == 96)
      for (int n = strayLen(rng); n > 0; --n) bytes.push_back(uint8_t(strayByte(rng)));
  }
  return bytes;
}

// CPU seconds of the thread named `name` (from /proc), 0 when there is none.
double threadCpuSeconds(const char* name) {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string n;
    std::getline(comm, n);
    if (n != name) continue;
    std::ifstream stat(task.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream in(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int k = 3; k <= 15; ++k) {
      in >> field;
      if (k == 14) utime = std::stoull(field);
      if (k == 15) stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
  }
  return 0.0;
}

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// A controller of the 8-channel board on the loopback peer, monitoring one trial of `samples`.
std::unique_ptr<CFaceBoardShimqv> startMonitor(shieldtest::ShieldPeer& peer, CMeAcqDataqv& data, int64_t samples) {
  std::unique_ptr<CFaceBoardShimqv> d = shieldtest::makeLoopbackDriver(CFaceBoardShim::kTypeCyton, peer.httpPort());
  if (!d) return nullptr;
  d->_03makeAcgSns();
  data.getMEGRecordInfoqv()->samplesPerTrial = samples;
  data.getMEGRecordInfoqv()->trials = 1;
  if (d->_09CheckInitTrlChn(&data, false) != 1 || d->AcqMonit(&data, nullptr) != 1) return nullptr;
  return d;
}

bool waitUntil(const std::function<bool()>& ready, int seconds) {
  const auto end = Steady::now() + std::chrono::seconds(seconds);
  while (!ready() && Steady::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return ready();
}

struct LiveRun {
  bool ok = false;
  uint64_t packets = 0, samples = 0, lost = 0;
  double wall = 0, cpu = 0, readerCpu = 0;
  std::vector<double> latencyUs;
};

// One 8 kHz run; with `measureLatency` a poller notes when each packet was written by the peer
// and when the reader published it.
LiveRun liveRun(double seconds, bool measureLatency) {
  LiveRun r;
  const int64_t packets = int64_t(8000 * seconds);
  shieldtest::ShieldPeer peer;
  peer.setRateHz(8000.0);
  peer.setPacketLimit(packets);
  CMeAcqDataqv data;
  std::vector<int64_t> writeNs(size_t(packets), 0), pubNs(size_t(packets), 0);
  std::atomic<bool> quit{false};
  std::thread poller;
  const auto t0 = Steady::now();
  const double c0 = cpuSeconds();
  std::unique_ptr<CFaceBoardShimqv> d = startMonitor(peer, data, packets + 100);
  if (!d) return r;
  if (measureLatency) {
    poller = std::thread([&] {
      int64_t w = 0, p = 0;
      while (!quit.load() && (w < packets || p < packets)) {
        const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - t0).count();
        for (const int64_t to = std::min<int64_t>(peer.packetsWritten(), packets); w < to; ++w) writeNs[size_t(w)] = now;
        for (const int64_t to = std::min<int64_t>(data.acqSampleTotal.load(std::memory_order_acquire), packets); p < to;
             ++p)
          pubNs[size_t(p)] = now;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
      }
    });
  }
  r.ok = waitUntil([&] { return d->streamCounts().samples >= uint64_t(packets); }, int(seconds) + 20);
  peer.waitStreamEnd(5000);
  r.wall = std::chrono::duration<double>(Steady::now() - t0).count();
  r.cpu = cpuSeconds() - c0;
  r.readerCpu = threadCpuSeconds(CFaceBoardShim09Acq::kReaderThreadName);
  quit.store(true);
  if (poller.joinable()) poller.join();
  d->AcqStop();
  waitUntil([&] { return !d->isReading(); }, 10);
  d->joinAcqThreads();
  r.packets = uint64_t(peer.packetsWritten());
  r.samples = d->streamCounts().samples;
  r.lost = d->streamCounts().lostPackets;
  for (int64_t k = 0; k < packets; ++k)
    if (writeNs[size_t(k)] > 0 && pubNs[size_t(k)] > 0)
      r.latencyUs.push_back(double(std::max<int64_t>(0, pubNs[size_t(k)] - writeNs[size_t(k)])) / 1e3);
  std::sort(r.latencyUs.begin(), r.latencyUs.end());
  return r;
}

double quantile(const std::vector<double>& sorted, double q) {
  return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 3.0;
  CWinApp app(u"ShieldStreamBench");

  // Decoding a captured stream, against the NumPy peer.
  const std::vector<uint8_t> stream = makeStream();
  std::vector<uint32_t> pieces;
  {
    std::mt19937 rng(11);
    std::uniform_int_distribution<uint32_t> len(1, 200);
    for (size_t at = 0; at < stream.size();) {
      const uint32_t n = uint32_t(std::min<size_t>(len(rng), stream.size() - at));
      pieces.push_back(n);
      at += n;
    }
  }
  std::vector<double> microVolts(kPackets * 8);
  int64_t sum = 0;
  uint64_t found = 0;
  const double ours = bench::medianSeconds(
      [&] {
        openbci::PacketScanner scanner;
        openbci::PairingState state;
        openbci::Sample s;
        int64_t local = 0;
        uint64_t count = 0;
        double* uv = microVolts.data();
        const uint8_t* at = stream.data();
        for (uint32_t n : pieces) {
          scanner.feed(at, n, [&](const uint8_t* p) {
            if (openbci::decodePacket(p, state, s) != openbci::DecodeResult::sample) return;
            for (int c = 0; c < 8; ++c) {
              local += s.counts[c];
              uv[c] = s.counts[c] * openbci::kMicroVoltsPerCountGain24;
            }
            uv += 8;
            ++count;
          });
          at += n;
        }
        sum = local;
        found = count;
      },
      7);

  const std::filesystem::path file = std::filesystem::temp_directory_path() / "shield_stream_bench.bin";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
  }
  std::ostringstream script;
  script << "import runpy, sys; sys.argv = ['ShieldStreamPeer.py', '" << file.string() << "']; runpy.run_path('"
         << SORAVEX_BENCH_DIR << "/ShieldStreamPeer.py', run_name='__main__')";
  std::map<std::string, std::string> lines;
  std::string reason;
  double peer = 0;
  unsigned long long peerFound = 0;
  long long peerSum = 0;
  if (bench::peerLines(script.str(), lines, reason) && lines.count("decode")) {
    std::istringstream in(lines["decode"]);
    in >> peer >> peerFound >> peerSum;
  }
  std::filesystem::remove(file);

  std::printf("Shield stream: %zu packets as delimited 35-byte records with stray bytes (%zu bytes), in %zu pieces\n"
              "of 1..200 bytes; one thread, median of 7\n\n",
              kPackets, stream.size(), pieces.size());
  std::printf("%-44s %12s %16s\n", "", "ms", "M packets/s");
  std::printf("%-44s %12.3f %16.2f\n", "scanner + decoder, in pieces", ours * 1e3, kPackets / ours / 1e6);
  bool met = found == kPackets;
  if (peer > 0) {
    std::printf("%-44s %12.3f %16.2f\n", "NumPy decode of the whole capture", peer * 1e3, kPackets / peer / 1e6);
    std::printf("\nNumPy / ours: %.1fx; packets %llu (ours) and %llu (NumPy); count sums %lld and %lld\n", peer / ours,
                (unsigned long long)found, peerFound, (long long)sum, peerSum);
    met = met && peer >= 3 * ours && peerSum == sum && peerFound == found;
  } else {
    std::printf("\nPeer not run: %s\n", reason.c_str());
  }
  std::printf("Goal (every packet%s): %s\n\n", peer > 0 ? ", at least 3x NumPy" : "", met ? "met" : "not met");

  // A live loopback shield at 8 kHz: reader CPU and latency.
  const LiveRun cpu = liveRun(seconds, false);
  const LiveRun lat = liveRun(seconds, true);
  std::printf("Loopback shield at 8000 Hz for %.0f s, monitored through the controller\n\n", seconds);
  for (const LiveRun* r : {&cpu, &lat}) {
    std::printf("%-22s started %s; packets written %llu, samples %llu, lost %llu; CPU of one core: reader %.2f%%, "
                "process %.2f%%\n",
                r == &cpu ? "run without poller:" : "run with poller:", r->ok ? "yes" : "no",
                (unsigned long long)r->packets, (unsigned long long)r->samples, (unsigned long long)r->lost,
                r->wall > 0 ? 100.0 * r->readerCpu / r->wall : 0.0, r->wall > 0 ? 100.0 * r->cpu / r->wall : 0.0);
  }
  std::printf("write to published position: p50 %.0f us, p99 %.0f us, max %.0f us (%zu packets)\n",
              quantile(lat.latencyUs, 0.5), quantile(lat.latencyUs, 0.99),
              lat.latencyUs.empty() ? 0.0 : lat.latencyUs.back(), lat.latencyUs.size());
  const bool zeroLoss = cpu.ok && lat.ok && cpu.samples == cpu.packets && lat.samples == lat.packets && cpu.lost == 0 &&
                        lat.lost == 0;
  const bool liveMet = zeroLoss && quantile(lat.latencyUs, 0.5) < 1000 && quantile(lat.latencyUs, 0.99) < 5000 &&
                       100.0 * cpu.readerCpu / cpu.wall < 3.0;
  std::printf("Goals (zero loss; p50 < 1 ms, p99 < 5 ms; reader CPU < 3%%): zero loss %s, all %s\n",
              zeroLoss ? "met" : "not met", liveMet ? "met" : "not met");
  return 0;
}
