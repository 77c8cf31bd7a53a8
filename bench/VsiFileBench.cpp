// Writing and reading a volume source image file (.vsi) of one image of 1 GiB of samples on
// tmpfs, beside a raw write and read of the same number of bytes (one write() and one read()
// of the whole block, with the same fsync the save does) and NumPy's tofile / fromfile, in the
// same run. SORAVEX_VSI_MIB sets the size in MiB (default 1024); SORAVEX_VSI_DIR the folder
// (default /dev/shm).
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "PythonPeer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

int64_t mebibytes() {
  const char* env = std::getenv("SORAVEX_VSI_MIB");
  const long long n = env ? std::atoll(env) : 1024;
  return n > 0 && n < 4096 ? n : 1024;
}

std::string folder() {
  const char* env = std::getenv("SORAVEX_VSI_DIR");
  return env ? env : "/dev/shm";
}

std::string path() { return folder() + "/soravex_bench_" + std::to_string(::getpid()) + ".vsi"; }

std::map<std::string, double> ours;

// One image of mebibytes() MiB: slices of a 26 x 16 x 33 grid with one value per voxel.
void makeFacade(CFaceVolumSourceImageqv& face) {
  const int64_t voxels = 26 * 16 * 33;
  const int64_t slices = mebibytes() * 1024 * 1024 / 8 / voxels;
  auto* image = new CVolumSourcImagqv;
  double* samples = new double[static_cast<size_t>(slices * voxels)];
  for (int64_t i = 0; i < slices * voxels; ++i) samples[i] = static_cast<double>(i % 1000) * 0.5;
  image->setSamTimVxlData(static_cast<int>(slices), 26, 16, 33, 1, samples);
  face.addSam3Dqv(image, false);
}

void BM_VsiWrite(benchmark::State& state) {
  CFaceVolumSourceImageqv face;
  makeFacade(face);
  const CString file(path().c_str());
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!face.saveFaceVolumeSrcImg(file)) {
      state.SkipWithError("write failed");
      break;
    }
    ours["write"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path()));
}

void BM_VsiRead(benchmark::State& state) {
  const CString file(path().c_str());
  for (auto _ : state) {
    CFaceVolumSourceImageqv face;
    const auto start = std::chrono::steady_clock::now();
    if (!face.openFaceValumeSrcImg(file)) {
      state.SkipWithError("read failed");
      break;
    }
    ours["read"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(face.getCurrentSam3Dqv()->getTimeVoxelPt()[0]);
  }
}

// The same bytes written and read with plain system calls: the floor of any file format.
std::map<std::string, double> raw() {
  const std::string file = folder() + "/soravex_bench_raw.bin";
  const size_t bytes = static_cast<size_t>(std::filesystem::file_size(path()));
  std::vector<double> block(bytes / 8);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<double>(i % 1000) * 0.5;
  std::map<std::string, double> out;
  auto start = std::chrono::steady_clock::now();
  int fd = ::open(file.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  if (fd < 0) return {};
  const char* p = reinterpret_cast<const char*>(block.data());
  for (size_t done = 0; done < bytes;) {
    const ssize_t n = ::write(fd, p + done, bytes - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  out["write"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  start = std::chrono::steady_clock::now();
  std::unique_ptr<double[]> back(new double[bytes / 8]);  // not zeroed, as a reader's block is not
  fd = ::open(file.c_str(), O_RDONLY);
  char* q = reinterpret_cast<char*>(back.get());
  for (size_t done = 0; fd >= 0 && done < bytes;) {
    const ssize_t n = ::read(fd, q + done, bytes - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (fd >= 0) ::close(fd);
  out["read"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(back[bytes / 16]);
  std::filesystem::remove(file);
  return out;
}

std::map<std::string, double> peer() {
  const std::string file = folder() + "/soravex_bench_peer.bin";
  const std::string script =
      "import time, os, numpy as np\n"
      "n = os.path.getsize('" + path() + "') // 8\n"
      "a = (np.arange(n) % 1000) * 0.5\n"
      "t = time.perf_counter(); a.tofile('" + file + "'); print('write', time.perf_counter() - t)\n"
      "t = time.perf_counter(); b = np.fromfile('" + file + "'); print('read', time.perf_counter() - t)\n"
      "os.remove('" + file + "')\n";
  std::string output;
  if (!bench::runPython(script, output)) return {};
  return bench::namedSeconds(output);
}

}  // namespace

BENCHMARK(BM_VsiWrite)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_VsiRead)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf(".vsi file of one image, %lld MiB of samples, in %s\n", static_cast<long long>(mebibytes()),
              folder().c_str());
  benchmark::RunSpecifiedBenchmarks();
  const std::map<std::string, double> plain = raw();
  const std::map<std::string, double> numpy = peer();
  std::filesystem::remove(path());
  for (const auto& [key, seconds] : ours) {
    std::printf("%s: ours %.3f s", key.c_str(), seconds);
    if (auto it = plain.find(key); it != plain.end())
      std::printf(", raw %s %.3f s, ratio %.2f (goal <= 1.2)", key == "write" ? "write()" : "read()", it->second,
                  seconds / it->second);
    if (auto it = numpy.find(key); it != numpy.end())
      std::printf(", NumPy %s %.3f s, ratio %.2f", key == "write" ? "tofile" : "fromfile", it->second,
                  seconds / it->second);
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}
