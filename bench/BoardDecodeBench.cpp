// Decoding of the EEG board's 33-byte stream packets: our decoder (one packet at a time, and the
// stream path with the packet scanner) against a NumPy vectorised decode of the same bytes in the
// same run (bench/BoardDecodePeer.py). Goal: at least 10 M packets per second and 3x the peer.
#include "PythonPeer.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kPackets = 1000000;

// Builds a repeatable stream, so the decoders on both sides can be checked against each other by
// their sums.
std::vector<uint8_t> makeStream() {
  std::vector<uint8_t> bytes(kPackets * openbci::kPacketSize);
  uint32_t x = 12345;
  for (size_t k = 0; k < kPackets; ++k) {
    uint8_t* p = &bytes[k * openbci::kPacketSize];
    p[0] = 0xA0;
    // The counter byte wraps after 255: packet 256 carries 0 again.
    p[1] = uint8_t(k);
    for (size_t i = 2; i < 32; ++i) {
      x = x * 1664525u + 1013904223u;
      // The top byte is taken because the low bits of such a generator repeat after short periods.
      // A payload byte may also equal the 0xA0 that starts a packet.
      p[i] = uint8_t(x >> 24);
    }
    // Cycles through three footers: k = 0, 1, 2, 3 gives C0, C1, C2, C0.
    p[32] = uint8_t(0xC0 + k % 3);
  }
  return bytes;
}

}  // namespace

int main() {
  const std::vector<uint8_t> stream = makeStream();
  // Like the peer, the decode leaves an array of microvolts (and the sum of the counts).
  std::vector<double> microVolts(kPackets * 8);
  int64_t sum = 0;
  const double perPacket = bench::medianSeconds(
      [&] {
        // Created anew in each of the 7 runs, as it carries information from packet to packet;
        // every run then decodes from the same starting point.
        openbci::PairingState state;
        openbci::Sample s;
        int64_t local = 0;
        double* uv = microVolts.data();
        for (size_t k = 0; k < kPackets; ++k)
          if (openbci::decodePacket(&stream[k * openbci::kPacketSize], state, s) == openbci::DecodeResult::sample) {
            for (int c = 0; c < 8; ++c) {
              local += s.counts[c];
              uv[c] = s.counts[c] * openbci::kMicroVoltsPerCountGain24;
            }
            // Moves on only after a decoded sample, so the results lie packed from the front. The
            // array has room for one sample per packet, and unused places stay 0.
            uv += 8;
          }
        sum = local;
      },
      7);
  // This sum is printed at the end, which keeps the stored microvolts in use.
  double uvSum = 0;
  for (double v : microVolts) uvSum += v;
  int64_t scanSum = 0;
  const double scanned = bench::medianSeconds(
      [&] {
        openbci::PacketScanner scanner;
        openbci::PairingState state;
        int64_t local = 0;
        // The whole stream goes in with one call, and the callback decodes the packets found. This
        // path sums the counts but stores no microvolts, so it does less work per sample than the
        // loop above.
        scanner.feed(stream.data(), stream.size(), [&](const uint8_t* p) {
          openbci::Sample s;
          if (openbci::decodePacket(p, state, s) == openbci::DecodeResult::sample)
            for (int c = 0; c < 8; ++c) local += s.counts[c];
        });
        scanSum = local;
      },
      7);

  const std::filesystem::path file = std::filesystem::temp_directory_path() / "board_decode_bench.bin";
  {
    // The inner block closes the stream, and so writes out its buffer, before Python opens the
    // file.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
  }
  std::ostringstream script;
  // Sets sys.argv first, so the peer script finds the data file as if it had been started from a
  // command line.
  script << "import runpy, sys; sys.argv = ['BoardDecodePeer.py', '" << file.string() << "']; runpy.run_path('"
         << SORAVEX_BENCH_DIR << "/BoardDecodePeer.py', run_name='__main__')";
  std::map<std::string, std::string> lines;
  std::string reason;
  // Stays 0 when Python fails or prints no "decode" line, and the output below takes that as "peer
  // not run".
  double peer = 0;
  long long peerSum = 0;
  if (bench::peerLines(script.str(), lines, reason) && lines.count("decode")) {
    std::istringstream in(lines["decode"]);
    in >> peer >> peerSum;
  }
  std::filesystem::remove(file);

  const double rate = kPackets / perPacket, scanRate = kPackets / scanned;
  std::printf("Board packet decoding: %zu packets of 33 bytes (8 channels, footers C0..C2), one thread, median of 7\n\n",
              kPackets);
  std::printf("%-40s %12s %16s\n", "", "ms", "M packets/s");
  std::printf("%-40s %12.3f %16.2f\n", "decodePacket, counts and microvolts", perPacket * 1e3, rate / 1e6);
  std::printf("%-40s %12.3f %16.2f\n", "PacketScanner + decodePacket", scanned * 1e3, scanRate / 1e6);
  // The rate goal means 1,000,000 packets in at most 100 ms. The two decode paths must also give
  // the same count sum.
  bool met = rate >= 10e6 && scanSum == sum;
  if (peer > 0) {
    std::printf("%-40s %12.3f %16.2f\n", "NumPy vectorised decode", peer * 1e3, kPackets / peer / 1e6);
    std::printf("\nNumPy / decodePacket: %.1fx; NumPy / scanner path: %.1fx; count sums %lld (ours) and %lld (NumPy)\n",
                peer / perPacket, peer / scanned, static_cast<long long>(sum), peerSum);
    // With a peer time of 60 ms, ours may be at most 20 ms. If the peer did not run, this
    // condition is left out and the goal rests on our own figures.
    met = met && peer >= 3 * perPacket && peerSum == sum;
  } else {
    std::printf("\nPeer not run: %s\n", reason.c_str());
  }
  std::printf("(microvolt sum %.6f)\nGoal (at least 10 M packets/s%s): %s\n", uvSum, peer > 0 ? ", 3x NumPy" : "",
              met ? "met" : "not met");
  return 0;
}
