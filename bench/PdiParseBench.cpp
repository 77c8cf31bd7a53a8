// Parsing of a full P&O capture (9,979,200 bytes: 237,600 station frames of the default data
// list) by our parser, against a NumPy structured parse of the same bytes in the same run
// (bench/PdiParsePeer.py): the frame walk into station records and points (the peer's work),
// and the whole request (copy into the parse buffer, worker, track points stored in a dataset).
// Goal: the request under 50 ms, the walk faster than the peer.
#include "PythonPeer.h"
#include "acquisition/digitiser/ph_digital_acquisition/PnoParse.h"
#include "outside/ph_digital_data/DigitData.h"
#include "pdi/PdiLink.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds a synthetic capture of two alternating stations and times two ways through it: the whole
// request with its worker and dataset, and the bare frame walk that makes points. The same bytes
// then go to a temporary file for the NumPy peer. One data list both builds and parses the frames,
// so the two sides agree on the layout. The verdict joins the times with the pair counts and is
// only printed; the exit code is 0 either way.
CPDImdat readerList() {
  CPDImdat list;
  list.Empty();
  for (int i : {9, 8, 2, 4, 1}) list.Append(i);
  return list;
}

std::vector<BYTE> makeCapture() {
  const CPDImdat list = readerList();
  std::vector<uint8_t> out;
  out.reserve(CPhPnoParser::kBufferSize);
  uint32_t x = 2025;
  auto next = [&] {
    x = x * 1664525u + 1013904223u;
    // The remainder is 0 to 19999, so values run from -50 to 49.995 in steps of 0.005; the angles
    // below are three times that.
    return float(int(x >> 8) % 20000) / 200.0f - 50.0f;
  };
  // The loop stops when another 42-byte frame would not fit, so the capture never ends in a
  // partial frame. 237,600 frames fill the buffer exactly.
  for (uint32_t k = 0; out.size() + 42 <= CPhPnoParser::kBufferSize; ++k) {
    pdi::StationValues v;
    // Two successive frames form a pair with one frame count: k = 0 and 1 are stations 1 and 2 of
    // frame 0, k = 2 and 3 those of frame 1.
    v.station = 1 + int(k % 2);
    v.frameCount = k / 2;
    v.timeStamp = k * 4;
    for (float& p : v.position) p = next();
    for (float& e : v.euler) e = next() * 3;
    pdi::appendLibertyFrame(out, list, v);
  }
  return std::vector<BYTE>(out.begin(), out.end());
}

}  // namespace

int main() {
  const std::vector<BYTE> capture = makeCapture();
  const size_t frames = capture.size() / 42;
  CDigitDataqv ds;
  CPhParseReader reader;
  reader.dataList = readerList();
  reader.dataset = &ds;
  double sum = 0;
  int stored = 0;
  const double ours = bench::medianSeconds(
      [&] {
        // The track state is reset before each of the seven runs, so stored counts one run and not
        // the sum of them.
        ds.stage = DIGIT_STAGE_TRACK;
        ds.tracks.lastIndex = -1;
        ds.trackWrapCount = 0;
        reader.takeParseText();
        CPhPnoParser::instance().startParsePnoBuf(reader, capture.data(), DWORD(capture.size()), 0);
        // The worker must be done before the dataset is read, and the wait also puts its work
        // inside the measured time.
        CPhPnoParser::instance().waitIdle(60000);
        // Each wrap counts as 8999 points: 13 wraps with lastIndex at 1812 give 116,987 + 1813 =
        // 118,800, one per pair.
        stored = ds.trackWrapCount * 8999 + ds.tracks.lastIndex + 1;
      },
      7);
  // The peer's work: the same bytes into station records and one point per pair.
  std::vector<CLxyzRxyz> points(frames / 2);
  size_t made = 0;
  const double records = bench::medianSeconds(
      [&] {
        CPhRxxFloatSet pair;
        int i = 0;
        // Starting again at 0 makes each run overwrite points, which has room for just one run's
        // pairs.
        made = 0;
        long damaged = -1;
        phparse::walkFrames(
            capture.data(), DWORD(capture.size()), reader.dataList,
            [&](const CString&, bool, const CPhRxFloatSet&) {
              // i is the number of frames held for the current pair. The last argument of
              // walkFrames hands out receiver1 while i is 0 and receiver2 while it is 1, so the
              // second frame completes the pair.
              if (++i == 2) {
                phparse::makePoint(pair, points[made++]);
                i = 0;
              }
              return true;
            },
            damaged, long(frames), [&]() -> CPhRxFloatSet& { return i == 0 ? pair.receiver1 : pair.receiver2; });
      },
      7);
  for (int k = 0; k <= ds.tracks.lastIndex; ++k)
    sum += ds.tracks.entries[size_t(k)].point.x + ds.tracks.entries[size_t(k)].point.y +
           ds.tracks.entries[size_t(k)].point.z;

  const std::filesystem::path file = std::filesystem::temp_directory_path() / "pdi_parse_bench.bin";
  {
    // The enclosing block closes the stream, so the file is complete before the peer opens it.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(capture.data()), std::streamsize(capture.size()));
  }
  std::ostringstream script;
  // Setting sys.argv and the run name makes the peer script behave as if started from the command
  // line with the file as its argument.
  script << "import runpy, sys; sys.argv = ['PdiParsePeer.py', '" << file.string() << "']; runpy.run_path('"
         << SORAVEX_BENCH_DIR << "/PdiParsePeer.py', run_name='__main__')";
  std::map<std::string, std::string> lines;
  std::string reason;
  double peer = 0;
  long long peerPairs = 0;
  if (bench::peerLines(script.str(), lines, reason) && lines.count("parse")) {
    std::istringstream in(lines["parse"]);
    in >> peer >> peerPairs;
  }
  std::filesystem::remove(file);

  std::printf("P&O capture parse: %zu bytes, %zu station frames of 42 bytes, pairs into track points, median of 7\n\n",
              capture.size(), frames);
  std::printf("%-44s %10s %14s\n", "", "ms", "M frames/s");
  std::printf("%-44s %10.3f %14.2f\n", "walkFrames: station records and points", records * 1e3,
              frames / records / 1e6);
  std::printf("%-44s %10.3f %14.2f\n", "startParsePnoBuf + worker: + track points", ours * 1e3, frames / ours / 1e6);
  // The counts guard against a parse that is quick because it lost frames: both must reach
  // 118,800.
  bool met = ours < 0.050 && stored == int(frames / 2) && made == frames / 2;
  if (peer > 0) {
    std::printf("%-44s %10.3f %14.2f\n", "NumPy structured frombuffer parse", peer * 1e3, frames / peer / 1e6);
    std::printf("\nNumPy / records and points: %.2fx; NumPy / worker with the dataset: %.2fx; pairs %d (ours) and %lld (NumPy)\n",
                peer / records, peer / ours, stored, peerPairs);
    met = met && records < peer && peerPairs == stored;
  } else {
    std::printf("\nPeer not run: %s\n", reason.c_str());
  }
  std::printf("(last-lap point sum %.3f)\nGoal (under 50 ms%s): %s\n", sum, peer > 0 ? ", faster than NumPy" : "",
              met ? "met" : "not met");
  return 0;
}
