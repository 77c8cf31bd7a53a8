// The singular value decomposition of a 300 x 300 matrix by each engine of the SVD facade and
// the symmetric eigen decomposition of a 306 x 306 covariance by the Recipes and the JAMA
// solvers, beside NumPy's svd (LAPACK gesdd), SciPy's gesvd and NumPy's eigh timed in the same
// run (one BLAS thread, as our code uses one); prints the times and the ratios ours / NumPy.
#include "dsp/algebra/EVD01Std.h"
#include "dsp/algebra/EVD02Jama.h"
#include "dsp/algebra/FaceSVD.h"
#include "outside/matrix/Matrix2D.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The result depends only on seed and index, with no state carried between calls, so a matrix
// element can be reproduced from its position. The final shift leaves 64 - 11 = 53 bits, which a
// double holds exactly.
uint64_t splitmix(uint64_t seed, uint64_t index) {
  uint64_t z = seed + (index + 1) * 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return (z ^ (z >> 31)) >> 11;
}

// Elements are drawn row by row with one running counter: in a matrix of 300 columns, a[1][0] uses
// index 300. The same seed and shape give the same matrix on every run, so all SVD engines are
// timed on identical input.
CMMatrix2Dqv uniform(int rows, int cols, uint64_t seed) {
  CMMatrix2Dqv a(rows, cols);
  uint64_t k = 0;
  for (int i = 0; i < rows; ++i) {
    // Multiplying by 2^-53 maps the 53-bit integer to [0, 1), then the doubling and shift map that
    // to [-1, 1): 2^52 becomes 0.5 and then 0.
    for (int j = 0; j < cols; ++j) a[i][j] = static_cast<double>(splitmix(seed, k++)) * 0x1p-53 * 2.0 - 1.0;
  }
  return a;
}

// X X^T of a 306 x 300 matrix: a covariance of rank 300, as of 306 sensors.
CMMatrix2Dqv covariance() {
  // With 300 columns for 306 rows, at least six eigenvalues of the product are zero up to
  // rounding, so the solvers are timed on a singular matrix.
  const CMMatrix2Dqv x = uniform(306, 300, 9);
  CMMatrix2Dqv c(306, 306);
  for (int i = 0; i < 306; ++i) {
    // Only the lower triangle is summed. Storing each sum in both places makes the matrix
    // symmetric to the last bit and saves almost half of the products.
    for (int j = 0; j <= i; ++j) {
      double s = 0.0;
      for (int k = 0; k < 300; ++k) s += x[i][k] * x[j][k];
      c[i][j] = c[j][i] = s;
    }
  }
  return c;
}

// The benchmark argument, 0 to 3, selects the engine and is also the index into the engine names
// in main.
void BM_Svd300(benchmark::State& state) {
  const CMMatrix2Dqv a = uniform(300, 300, 1);
  CFaceSVD face;
  face.m_nSvdType = static_cast<int>(state.range(0));
  CMMatrix2Dqv work, U(300, 300), V(300, 300);
  std::vector<double> S(300);
  for (auto _ : state) {
    // The decomposition gets writable pointers to its input, so each iteration starts from a fresh
    // copy of a. The copy falls inside the timed loop and is part of the reported time.
    work.copy(&a);
    if (face.svd01A2USV(work.getDataPP(), 300, 300, U.getDataPP(), S.data(), V.getDataPP()) != 1) {
      // SkipWithError only marks the run as failed; inside a range-based loop the break is needed
      // to stop the remaining iterations.
      state.SkipWithError("decomposition failed");
      break;
    }
    benchmark::DoNotOptimize(S.data());
  }
}

void BM_EigenRecipes306(benchmark::State& state) {
  const CMMatrix2Dqv c = covariance();
  CMMatrix2Dqv work;
  std::vector<double> d(306);
  CEVD01Stdqv evd;
  for (auto _ : state) {
    // As in the SVD benchmark, the matrix is handed over writable and is refilled from c within
    // the timed loop.
    work.copy(&c);
    if (evd.eigen(work.getDataPP(), d.data(), 306) != 1) {
      state.SkipWithError("decomposition failed");
      break;
    }
    benchmark::DoNotOptimize(d.data());
  }
}

void BM_EigenJama306(benchmark::State& state) {
  const CMMatrix2Dqv c = covariance();
  CEVD02Jama evd;
  for (auto _ : state) {
    // This solver takes the covariance through a const pointer, so the loop needs no copy of its
    // own, unlike the Recipes benchmark.
    if (evd.EigenvalueDecomposition(&c) != 1) {
      state.SkipWithError("decomposition failed");
      break;
    }
    benchmark::DoNotOptimize(evd.getRealEigenvalues());
  }
}

// Mean seconds of NumPy's svd (gesdd), SciPy's gesvd and NumPy's eigh over a few runs after one
// that is not counted, timed inside Python with one BLAS thread; empty without NumPy.
std::map<std::string, double> numpySeconds(int runs) {
  std::map<std::string, double> out;
  if (!fs::exists("/usr/bin/python3")) return out;
  // The process id in the folder name keeps two benchmark processes running at once from
  // overwriting each other's script and results.
  const fs::path folder = fs::temp_directory_path() / ("algebra_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path script = folder / "numpy_times.py", result = folder / "times.txt";
  // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
  // and closed before Python is started. Its matrices have the same shapes and range as ours but
  // come from NumPy's own generator, so the values differ.
  std::ofstream(script) << "import sys, time\n"
                           "try:\n"
                           "    import numpy as np, scipy.linalg\n"
                           "except Exception:\n"
                           "    sys.exit(3)\n"
                           "runs = int(sys.argv[1])\n"
                           "rng = np.random.default_rng(1)\n"
                           "a = rng.uniform(-1, 1, (300, 300))\n"
                           "x = rng.uniform(-1, 1, (306, 300))\n"
                           "c = x @ x.T\n"
                           "def mean(f):\n"
                           "    f()\n"
                           "    t = time.perf_counter()\n"
                           "    for _ in range(runs):\n"
                           "        f()\n"
                           "    return (time.perf_counter() - t) / runs\n"
                           "with open(sys.argv[2], 'w') as out:\n"
                           "    out.write('svd_gesdd %.9f\\n' % mean(lambda: np.linalg.svd(a)))\n"
                           "    out.write('svd_gesvd %.9f\\n' % mean(lambda: scipy.linalg.svd(a, lapack_driver='gesvd')))\n"
                           "    out.write('eigh %.9f\\n' % mean(lambda: np.linalg.eigh(c)))\n";
  // The thread limits are set in the environment because the BLAS libraries read them when they
  // load. Console output is discarded; the times come back through the result file.
  const std::string command = "OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 MKL_NUM_THREADS=1 /usr/bin/python3 '" +
                              script.string() + "' " + std::to_string(runs) + " '" + result.string() +
                              "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  // A failed import ends the script with exit code 3, which gives a non-zero status here, so the
  // map stays empty and main prints no ratios.
  if (status == 0) {
    std::ifstream in(result);
    std::string name;
    double seconds = 0.0;
    while (in >> name >> seconds) out[name] = seconds;
  }
  fs::remove_all(folder);
  return out;
}

// Prints the usual console table and also keeps each time by benchmark name, so that main can
// divide it by the NumPy figure.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregate rows such as means over repetitions are left out. The adjusted time is per
      // iteration in the benchmark's own unit, so a benchmark registered without milliseconds
      // would give wrong ratios in main.
      if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;  // in the benchmarks' unit, milliseconds
};

}  // namespace

// A fixed iteration count adds "/iterations:5" to the reported name, and main looks the times up
// by that full name. If the count changes here, the strings in main must change too, or the ratio
// lines silently disappear.
BENCHMARK(BM_Svd300)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EigenRecipes306)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EigenJama306)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Python starts only after our benchmarks have finished, so the two sides do not compete for the
  // processor.
  const std::map<std::string, double> numpy = numpySeconds(5);
  if (numpy.empty()) {
    std::cout << "NumPy: not available (/usr/bin/python3 without numpy and scipy)\n";
    return 0;
  }
  const char* const engines[] = {"Type I (Recipes)", "Type II (JAMA)", "Type III (Recipes)", "Type IV (Golub-Reinsch)"};
  std::printf("NumPy svd (gesdd) 300x300: %8.2f ms\n", numpy.at("svd_gesdd") * 1e3);
  std::printf("SciPy gesvd 300x300:       %8.2f ms\n", numpy.at("svd_gesvd") * 1e3);
  for (int e = 0; e < 4; ++e) {
    // For e = 2 the key is "BM_Svd300/2/iterations:5". A benchmark excluded by a command-line
    // filter has no entry, and its line is skipped.
    const auto it = reporter.times.find("BM_Svd300/" + std::to_string(e) + "/iterations:5");
    if (it == reporter.times.end()) continue;
    std::printf("SVD %-24s %8.2f ms, / gesdd %6.2f, / gesvd %6.2f\n", engines[e], it->second,
                it->second / (numpy.at("svd_gesdd") * 1e3), it->second / (numpy.at("svd_gesvd") * 1e3));
  }
  std::printf("NumPy eigh 306x306:        %8.2f ms\n", numpy.at("eigh") * 1e3);
  for (const char* name : {"BM_EigenRecipes306/iterations:5", "BM_EigenJama306/iterations:5"}) {
    const auto it = reporter.times.find(name);
    if (it == reporter.times.end()) continue;
    std::printf("%-30s %8.2f ms, / eigh %6.2f\n", name, it->second, it->second / (numpy.at("eigh") * 1e3));
  }
  return 0;
}
