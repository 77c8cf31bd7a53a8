// The matrix work object's products at the shapes of a whole-grid inverse (343 sensors, 19,179
// voxels x 3 = 57,537 columns, 5,000 samples) beside OpenBLAS's dgemm on the same blocks and
// NumPy's @ in the same run, on 1 thread and on all cores; prints the times, the ratios and
// whether the 1-thread and all-core results are bitwise equal. Also the memory of the
// per-voxel lead-field store at 19,179 voxels x 343 sensors against the values it holds.
//
// Shapes: "kernel" C = L^T W (57,537 x 343 times 343 x 343, 13.5 GFLOP) and "apply" X = K B
// (57,537 x 343 times 343 x 5,000, 197 GFLOP; the result takes 2.3 GB, and NumPy needs as
// much again, alone, before ours runs). SORAVEX_GEMM_SAMPLES sets another sample count.
#include "outside/matrix/Matrix2D.h"
#include "outside/matrix_work/SFFMatri.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <benchmark/benchmark.h>
#include <cblas.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

// Declared by hand because it is OpenBLAS's own call and not part of the standard CBLAS interface.
// The count holds for the whole process until the next call, so BM_OpenBlas sets it at each start.
extern "C" void openblas_set_num_threads(int);

namespace fs = std::filesystem;

namespace {

constexpr int64_t kSensors = 343;
constexpr int64_t kVoxels = 19179;
// One column per voxel and orientation. K therefore holds 57,537 x 343 = 19,735,191 doubles, about
// 158 MB.
constexpr int64_t kColumns = 3 * kVoxels;

// An unset variable, text without a leading number (atoll gives 0) and a value below 1 all lead to
// 5,000; "800" gives 800.
int64_t samples() {
  const char* env = std::getenv("SORAVEX_GEMM_SAMPLES");
  const long long n = env ? std::atoll(env) : 5000;
  return n > 0 ? n : 5000;
}

// "All cores" as the shared machines count them: at most 8.
int cores() { return static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency()))); }

// A 64-bit xorshift generator. The seed must not be 0, because the shifts map 0 to itself and the
// matrix would be constant. The top 53 bits times 2^-53 give a double in [0, 1) without rounding,
// and the subtraction moves it to [-0.5, 0.5); for example s >> 11 = 2^52 gives 0.5 - 0.5 = 0.
void fill(CMMatrix2Dqv& m, uint64_t seed) {
  uint64_t s = seed;
  for (int64_t i = 0; i < m.m_nRows; ++i) {
    for (int64_t j = 0; j < m.m_nCols; ++j) {
      s ^= s << 13, s ^= s >> 7, s ^= s << 17;
      m[i][j] = static_cast<double>(s >> 11) * 0x1p-53 - 0.5;
    }
  }
}

struct Data {
  // T is read once here and fixes the columns of B. C stays unshaped, since its width depends on
  // the product: 343 columns for the kernel, T for apply.
  Data() : T(samples()) {
    K.checkInit(kColumns, kSensors, false);
    W.checkInit(kSensors, kSensors, false);
    B.checkInit(kSensors, T, false);
    fill(K, 88172645463325252ULL);
    fill(W, 1234567ULL);
    fill(B, 987654321ULL);
  }
  int64_t T;
  CMMatrix2Dqv K, W, B, C;
};

// Built at the first call, which comes from a benchmark. main has finished the NumPy runs by then,
// so these matrices are not in memory beside NumPy's; a global object would be.
Data& data() {
  static Data d;
  return d;
}

void setThreads(int n) { openblas_set_num_threads(n); }

void BM_Ours(benchmark::State& state) {
  Data& d = data();
  // A static setting of the class rather than of the work object: it stays in force for later
  // products until it is set again. range(0) picks the right-hand matrix, range(1) the threads.
  CSFFMatrix06Multiply2D::setThreadCount(static_cast<int>(state.range(1)));
  CSFFMatriqv work;
  const CMMatrix2Dqv& right = state.range(0) == 0 ? d.W : d.B;
  // The result's storage made and touched before the timing, as the peer's is.
  if (d.C.checkInit(kColumns, right.m_nCols, true) == nullptr) {
    state.SkipWithError("not enough memory");
    return;
  }
  for (auto _ : state) {
    if (!work.multiplyAB2C(&d.K, &right, &d.C)) {
      state.SkipWithError("product failed (memory?)");
      break;
    }
    benchmark::DoNotOptimize(d.C[0][0]);
  }
}

void BM_OpenBlas(benchmark::State& state) {
  Data& d = data();
  setThreads(static_cast<int>(state.range(1)));
  const CMMatrix2Dqv& right = state.range(0) == 0 ? d.W : d.B;
  CMMatrix2Dqv C(kColumns, right.m_nCols);
  if (C.getDataPP() == nullptr) {
    state.SkipWithError("not enough memory");
    return;
  }
  for (auto _ : state) {
    // Passing K[0], right[0] and C[0] with the column counts as leading dimensions requires that
    // CMMatrix2Dqv keeps its rows back to back in one block. The factor 0.0 makes dgemm overwrite
    // C instead of adding to it, so repeated iterations give the same result.
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, static_cast<int>(kColumns),
                static_cast<int>(right.m_nCols), static_cast<int>(kSensors), 1.0, d.K[0], static_cast<int>(kSensors),
                right[0], static_cast<int>(right.m_nCols), 0.0, C[0], static_cast<int>(right.m_nCols));
    benchmark::DoNotOptimize(C[0][0]);
  }
}

// Seconds of NumPy's K @ W and K @ B, on 1 thread and on all cores; empty without NumPy.
std::map<std::string, double> numpySeconds(int64_t T) {
  std::map<std::string, double> out;
  if (!fs::exists("/usr/bin/python3")) return out;
  // The process id in the name keeps two benchmarks running at once from overwriting each other's
  // script and times.
  const fs::path folder = fs::temp_directory_path() / ("matrix_work_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path script = folder / "numpy_times.py", result = folder / "times.txt";
  // The stream is a temporary that closes at the end of this statement, so the script is complete
  // on disk before the loop starts Python. In the script, the small product K[:100] @ W loads and
  // starts the BLAS before anything is timed, and exit code 3 reports that NumPy cannot be
  // imported.
  std::ofstream(script) << "import os, sys, time\n"
                           "try:\n"
                           "    import numpy as np\n"
                           "except Exception:\n"
                           "    sys.exit(3)\n"
                           "c, s, t = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])\n"
                           "rng = np.random.default_rng(1)\n"
                           "K = rng.uniform(-0.5, 0.5, size=(c, s)); W = rng.uniform(size=(s, s))\n"
                           "B = rng.uniform(size=(s, t))\n"
                           "K[:100] @ W\n"
                           "def once(f):\n"
                           "    start = time.perf_counter(); r = f(); el = time.perf_counter() - start\n"
                           "    return el\n"
                           "with open(sys.argv[4], 'w') as out:\n"
                           "    out.write('kernel %.9f\\n' % once(lambda: K @ W))\n"
                           "    out.write('apply %.9f\\n' % once(lambda: K @ B))\n";
  // A process of its own for each thread count, because OpenBLAS reads OPENBLAS_NUM_THREADS when
  // it is loaded.
  for (const int threads : {1, cores()}) {
    const std::string command = "OPENBLAS_NUM_THREADS=" + std::to_string(threads) + " /usr/bin/python3 '" +
                                script.string() + "' " + std::to_string(kColumns) + " " + std::to_string(kSensors) +
                                " " + std::to_string(T) + " '" + result.string() + "' > /dev/null 2>&1";
    // On failure the result file is not read; it could still hold the times of the previous thread
    // count, which would then be stored under the wrong key.
    if (std::system(command.c_str()) != 0) continue;
    std::ifstream in(result);
    std::string name;
    double seconds = 0.0;
    while (in >> name >> seconds) out[name + "/" + std::to_string(threads)] = seconds;
  }
  fs::remove_all(folder);
  return out;
}

// Ours on 1 thread and on all cores give the same bits.
bool bitwiseEqualAcrossThreads() {
  // Uses the kernel shape, whose two results take about 158 MB each, where two of the apply shape
  // would take 2.3 GB each.
  Data& d = data();
  CSFFMatriqv work;
  CMMatrix2Dqv one, all;
  CSFFMatrix06Multiply2D::setThreadCount(1);
  if (!work.multiplyAB2C(&d.K, &d.W, &one)) return false;
  CSFFMatrix06Multiply2D::setThreadCount(cores());
  if (!work.multiplyAB2C(&d.K, &d.W, &all)) return false;
  for (int64_t i = 0; i < one.m_nRows; ++i) {
    // memcmp compares bit patterns, which is stricter than ==: 0.0 and -0.0 count as different
    // here.
    if (std::memcmp(one[i], all[i], static_cast<size_t>(one.m_nCols) * sizeof(double)) != 0) return false;
  }
  return true;
}

long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The line reads like "VmRSS:   123456 kB". atol starts after the six characters of the label,
    // skips the blanks and stops at the unit.
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

void storeMemory() {
  // The store's cost is the growth of the resident memory, so the first reading must come before
  // the store is made. What the benchmarks still hold is in both readings and cancels out.
  const long before = residentKiB();
  CMDataTimeInverseqv store;
  if (!store.initSrcChbmLf(kVoxels, kSensors, 3)) {
    std::cout << "lead-field store: not enough memory\n";
    return;
  }
  // Touch every value, so that the pages count.
  for (int64_t v = 0; v < kVoxels; ++v) store.getVxlSnsLf4VxlID(v)->resetAllSnsLf2V(1.0);
  // The kB of /proc are units of 1,024 bytes, hence the factor. The values alone are 19,179 x 343
  // x 3 x 8 bytes, about 158 MB, so 174 MB of growth would print as 1.10 x.
  const double used = static_cast<double>(residentKiB() - before) * 1024.0;
  const double values = static_cast<double>(kVoxels * kSensors * 3) * sizeof(double);
  std::printf("lead-field store %lld x %lld x 3: %.0f MB for %.0f MB of values, %.2f x\n",
              static_cast<long long>(kVoxels), static_cast<long long>(kSensors), used / 1e6, values / 1e6,
              used / values);
}

// Prints like the console reporter and also keeps the times by name, so that main can form the
// ratios afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregates such as mean and median, which appear with repetitions, are passed over.
      // GetAdjustedRealTime gives the time per iteration in the benchmark's own unit; these are
      // seconds because main registers with kSecond, and another unit there would falsify the
      // ratios and GFLOP/s.
      if (run.run_type == Run::RT_Iteration) seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  const int64_t T = samples();
  // This stays ahead of everything that calls data(), so that NumPy has the memory to itself.
  const std::map<std::string, double> numpy = numpySeconds(T);
  for (int shape : {0, 1}) {
    for (int threads : {1, cores()}) {
      const std::string suffix = std::string(shape == 0 ? "kernel" : "apply") + "/" + std::to_string(threads);
      // The names, such as "ours/kernel/1", are what the summary searches for later, and the part
      // after the first slash equals the key of the NumPy map.
      benchmark::RegisterBenchmark(("ours/" + suffix).c_str(), BM_Ours)
          ->Args({shape, threads})
          ->Unit(benchmark::kSecond)
          ->Iterations(1)
          ->UseRealTime();
      benchmark::RegisterBenchmark(("openblas/" + suffix).c_str(), BM_OpenBlas)
          ->Args({shape, threads})
          ->Unit(benchmark::kSecond)
          ->Iterations(1)
          ->UseRealTime();
    }
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("shapes: kernel %lld x %lld x %lld, apply %lld x %lld x %lld\n", static_cast<long long>(kColumns),
              static_cast<long long>(kSensors), static_cast<long long>(kSensors), static_cast<long long>(kColumns),
              static_cast<long long>(kSensors), static_cast<long long>(T));
  for (const char* shape : {"kernel", "apply"}) {
    for (int threads : {1, cores()}) {
      const std::string s = std::string(shape) + "/" + std::to_string(threads);
      double ours = 0.0, blas = 0.0;
      for (const auto& [name, seconds] : reporter.seconds) {
        // The library appends the arguments and options to the registered name, as in
        // "ours/kernel/1/0/1/...", so the search is by prefix. The closing slash ends the thread
        // number and keeps 1 from matching a longer number that starts with 1.
        if (name.rfind("ours/" + s + "/", 0) == 0) ours = seconds;
        if (name.rfind("openblas/" + s + "/", 0) == 0) blas = seconds;
      }
      // Each multiply-add counts as two operations: 2 x 57,537 x 343 x 343 is 13.5e9, so a kernel
      // product in 0.5 s prints about 27 GFLOP/s. Starting with 2.0 keeps the whole product in
      // double.
      const double flops = 2.0 * kColumns * kSensors * (std::string(shape) == "kernel" ? kSensors : T);
      std::printf("%-6s %2d thr: ours %7.3f s (%5.1f GFLOP/s), OpenBLAS %7.3f s, ours/OpenBLAS %.3f", shape, threads,
                  ours, flops / ours / 1e9, blas, ours / blas);
      // A thread count whose Python run failed has no entry and just lacks the NumPy columns; the
      // note below is printed when there are no NumPy times at all.
      const auto it = numpy.find(s);
      if (it != numpy.end()) std::printf(", NumPy %7.3f s, ours/NumPy %.3f", it->second, ours / it->second);
      std::printf("\n");
    }
  }
  if (numpy.empty()) std::cout << "NumPy: not available (/usr/bin/python3 without numpy)\n";
  // This computes the kernel product twice more, after the timed runs, so the check does not
  // affect the times above.
  std::printf("1 thread and %d threads bitwise equal: %s\n", cores(), bitwiseEqualAcrossThreads() ? "yes" : "NO");
  storeMemory();
  return 0;
}
