// The pixel decoders on 512 x 512 frames, beside their peers run in the same process run
// (bench/JpegDecodePeer.py, which also makes the streams): JPEG 2000 beside Pillow on the same
// OpenJPEG (goal: no slower), baseline grey and colour beside libjpeg-turbo (goal: within 5
// times), 16-bit lossless beside GDCM through pydicom (goal: under 15 ms).
#include "bench/PythonPeer.h"

#include "readers/dicom/JpegDecoders.h"

#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

// Fastest iteration in seconds by key. The benchmarks write the keys and main looks them up by the
// same strings, so a key renamed on one side makes its line vanish from the output without an
// error.
std::map<std::string, double> best;

// Reads through istreambuf_iterator because istream_iterator would skip bytes that look like white
// space. A file that cannot be opened gives an empty vector.
std::vector<unsigned char> stream(const char* name) {
  std::ifstream in(std::string(SORAVEX_BENCH_WORK) + "/" + name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// f decodes once and returns true on success. A failed decode ends the benchmark before its time
// is stored, so best holds times of successful decodes alone.
template <class F>
void timedLoop(benchmark::State& state, const std::string& key, F f) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    bool ok = f();
    double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) {
      state.SkipWithError("decode failed");
      return;
    }
    // Relies on the C++17 order, in which the right side is evaluated before best[key] on the left
    // inserts an entry. On the first run count is therefore 0 and t is stored; otherwise the new
    // entry's 0.0 would win every std::min.
    best[key] = best.count(key) ? std::min(best[key], t) : t;
  }
}

// bitsAllocated is the width of a stored sample and bitsStored the part of it in use: 1, 16, 13
// means one 13-bit value in each 16-bit word.
DicomFrameSpec spec512(int samples, int bits, int stored) {
  DicomFrameSpec s;
  s.columns = s.rows = 512;
  s.samplesPerPixel = samples;
  s.bitsAllocated = bits;
  s.bitsStored = stored;
  return s;
}

void BM_Jpeg2000(benchmark::State& state) {
  // A local static is read at the first call, after main has let the peer write the streams, and
  // is kept if the library calls the function again. At namespace scope it would be read before
  // main starts.
  static const std::vector<unsigned char> data = stream("j2k.stream");
  DicomFrameSpec spec = spec512(1, 16, 13);
  spec.isSigned = true;
  // The buffer is sized from the same spec that goes to the decoder, so change the spec above this
  // line, not after it.
  std::vector<unsigned char> out(size_t(dicomFrameBytes(spec)));
  // The decoder's result is empty on success, hence empty() as the success flag.
  timedLoop(state, "j2k", [&] { return decodeJpeg2000Frame(data.data(), data.size(), spec, out.data()).empty(); });
}

void BM_Lossless(benchmark::State& state) {
  static const std::vector<unsigned char> data = stream("lossless.stream");
  DicomFrameSpec spec = spec512(1, 16, 13);
  std::vector<unsigned char> out(size_t(dicomFrameBytes(spec)));
  timedLoop(state, "lossless",
            [&] { return decodeLosslessJpegFrame(data.data(), data.size(), spec, out.data()).empty(); });
}

void BM_Baseline(benchmark::State& state) {
  // The benchmark's argument picks the stream: 0 is grey, 1 is colour.
  const bool colour = state.range(0) != 0;
  const std::vector<unsigned char> data = stream(colour ? "colour.jpg" : "grey.jpg");
  BaselineJpegDecoder decoder;
  timedLoop(state, colour ? "colour" : "grey", [&] {
    return decoder.decodeBaselineJpeg(data.data(), data.size()) == BaselineJpegDecoder::Ok;
  });
}

// libjpeg-turbo's decode of the same stream into one buffer.
void BM_LibjpegTurbo(benchmark::State& state) {
  const bool colour = state.range(0) != 0;
  const std::vector<unsigned char> data = stream(colour ? "colour.jpg" : "grey.jpg");
  // Room for the colour case, 512 x 512 x 3 = 786,432 bytes; grey fills the first third.
  std::vector<unsigned char> out(512 * 512 * 3);
  timedLoop(state, colour ? "turbo colour" : "turbo grey", [&] {
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    // The error manager has to be in place before jpeg_create_decompress, which may already report
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    // libjpeg reads straight from this memory without a copy, so data must outlive the decode.
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    bool ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    if (ok) {
      jpeg_start_decompress(&info);
      // The output sizes are set by jpeg_start_decompress, so the row length cannot be taken
      // earlier: 512 bytes for grey, 1,536 for colour.
      const size_t row = size_t(info.output_width) * info.output_components;
      // jpeg_read_scanlines advances output_scanline itself, which both moves the target row and
      // ends the loop. jpeg_finish_decompress may follow only when all rows have been read.
      while (info.output_scanline < info.output_height) {
        JSAMPROW line = out.data() + size_t(info.output_scanline) * row;
        jpeg_read_scanlines(&info, &line, 1);
      }
      jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return ok;
  });
}

BENCHMARK(BM_Jpeg2000)->Iterations(20);
BENCHMARK(BM_Lossless)->Iterations(50);
BENCHMARK(BM_Baseline)->Arg(0)->Arg(1)->Iterations(100);
BENCHMARK(BM_LibjpegTurbo)->Arg(0)->Arg(1)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
  // The peer runs first: it makes the streams.
  std::ifstream in(SORAVEX_BENCH_DIR "/JpegDecodePeer.py");
  std::stringstream script;
  // The first line put before the script defines OUT, the folder for the streams, which is the one
  // that stream() reads from.
  script << "OUT = '" << SORAVEX_BENCH_WORK << "'\n" << in.rdbuf();
  std::string output;
  std::map<std::string, double> peer;
  if (in && bench::runPython(script.str(), output)) peer = bench::namedSeconds(output);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto line = [&](const char* what, const std::string& ours, double theirs, const char* name) {
    // Without a time of ours, for instance after a filter or a failed decode, the line is left
    // out; the test also keeps best[ours] from inserting a zero.
    if (!best.count(ours)) return;
    std::printf("%s: ours %.3f ms", what, best[ours] * 1e3);
    if (theirs > 0)
      std::printf(", %s %.3f ms (ours/%s %.2f)\n", name, theirs * 1e3, name, best[ours] / theirs);
    else
      std::printf(", %s did not run\n", name);
  };
  auto peerOf = [&](const char* key) { return peer.count(key) ? peer[key] : 0.0; };
  line("JPEG 2000 512^2 13-bit lossless", "j2k", peerOf("j2k"), "Pillow/OpenJPEG");
  // The libjpeg-turbo times come from best, measured in this process, while the Pillow times
  // further down come from the Python peer. That is why grey and colour are printed twice.
  line("baseline 512^2 grey", "grey", best.count("turbo grey") ? best["turbo grey"] : 0, "libjpeg-turbo");
  line("baseline 512^2 colour 4:2:0", "colour", best.count("turbo colour") ? best["turbo colour"] : 0,
       "libjpeg-turbo");
  line("baseline 512^2 grey", "grey", peerOf("grey"), "Pillow");
  line("baseline 512^2 colour 4:2:0", "colour", peerOf("colour"), "Pillow");
  line("lossless 512^2 16-bit", "lossless", peerOf("lossless"), "GDCM via pydicom (file read included)");
  return 0;
}
