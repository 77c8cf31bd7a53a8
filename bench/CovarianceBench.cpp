// The sensor covariance of 306 channels x 600,000 samples (methods 0 and 3, and the Pearson
// matrix) beside NumPy's cov(bias=True) of the same shape, timed in the same run; prints the
// times and the ratios ours / NumPy. SORAVEX_COV_SAMPLES sets another number of samples (for a
// machine with less memory: the data take 306 x samples x 8 bytes here and about twice that
// in NumPy, which runs first, alone).
#include "dsp/algebra/Correlation.h"
#include "dsp/algebra/Covariance.h"
#include "outside/matrix/AryVctMtxBasic.h"

#include <benchmark/benchmark.h>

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

constexpr int64_t kSensors = 306;

int64_t samples() {
  const char* env = std::getenv("SORAVEX_COV_SAMPLES");
  const long long n = env ? std::atoll(env) : 600000;
  return n > 0 ? n : 600000;
}

// Uniform channels with a little shared signal, sensor x time.
double** channels(int64_t T) {
  double** x = CAryVctMtxBasic::newMatrix2D(kSensors, T, false);
  if (!x) return nullptr;
  uint64_t s = 88172645463325252ULL;
  for (int64_t t = 0; t < T; ++t) {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    const double common = static_cast<double>(s >> 11) * 0x1p-53;
    for (int64_t i = 0; i < kSensors; ++i) {
      s ^= s << 13, s ^= s >> 7, s ^= s << 17;
      x[i][t] = static_cast<double>(s >> 11) * 0x1p-53 + 0.3 * common;
    }
  }
  return x;
}

struct Data {
  Data() : T(samples()), x(channels(T)), out(CAryVctMtxBasic::newMatrix2D(kSensors, kSensors, true)) {}
  ~Data() {
    CAryVctMtxBasic::freeMatrix2D(x);
    CAryVctMtxBasic::freeMatrix2D(out);
  }
  int64_t T;
  double** x;
  double** out;
};

Data& data() {
  static Data d;
  return d;
}

void BM_Covariance(benchmark::State& state) {
  Data& d = data();
  if (!d.x || !d.out) {
    state.SkipWithError("not enough memory for the data");
    return;
  }
  Covarianceqv cov;
  const int method = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (!cov.snsTimData2SnsCovariance(d.x, d.out, kSensors, d.T, method)) {
      state.SkipWithError("covariance failed");
      break;
    }
    benchmark::DoNotOptimize(d.out[0][0]);
  }
}

void BM_Pearson(benchmark::State& state) {
  Data& d = data();
  if (!d.x || !d.out) {
    state.SkipWithError("not enough memory for the data");
    return;
  }
  Ccorrelationqv corr;
  for (auto _ : state) {
    if (!corr.snsTim2CrlSns(d.x, d.out, kSensors, d.T, 1)) {
      state.SkipWithError("correlation failed");
      break;
    }
    benchmark::DoNotOptimize(d.out[0][1]);
  }
}

// Seconds of NumPy's cov(bias=True) and corrcoef of kSensors x T, one run each after a small
// one that is not counted; empty without NumPy.
std::map<std::string, double> numpySeconds(int64_t T) {
  std::map<std::string, double> out;
  if (!fs::exists("/usr/bin/python3")) return out;
  const fs::path folder = fs::temp_directory_path() / ("covariance_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path script = folder / "numpy_times.py", result = folder / "times.txt";
  std::ofstream(script) << "import sys, time\n"
                           "try:\n"
                           "    import numpy as np\n"
                           "except Exception:\n"
                           "    sys.exit(3)\n"
                           "s, t = int(sys.argv[1]), int(sys.argv[2])\n"
                           "rng = np.random.default_rng(1)\n"
                           "np.cov(rng.uniform(size=(s, 1000)), bias=True)\n"
                           "x = rng.uniform(size=(s, t))\n"
                           "def once(f):\n"
                           "    start = time.perf_counter()\n"
                           "    f()\n"
                           "    return time.perf_counter() - start\n"
                           "with open(sys.argv[3], 'w') as out:\n"
                           "    out.write('cov %.9f\\n' % once(lambda: np.cov(x, bias=True)))\n"
                           "    out.write('corrcoef %.9f\\n' % once(lambda: np.corrcoef(x)))\n";
  const std::string command = "/usr/bin/python3 '" + script.string() + "' " + std::to_string(kSensors) + " " +
                              std::to_string(T) + " '" + result.string() + "' > /dev/null 2>&1";
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(result);
    std::string name;
    double seconds = 0.0;
    while (in >> name >> seconds) out[name] = seconds;
  }
  fs::remove_all(folder);
  return out;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

BENCHMARK(BM_Covariance)->Arg(0)->Arg(3)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_Pearson)->Unit(benchmark::kSecond)->Iterations(2);

int main(int argc, char** argv) {
  const int64_t T = samples();
  // NumPy first, so that its copy of the data is gone before ours is made.
  const std::map<std::string, double> numpy = numpySeconds(T);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("shape %lld x %lld\n", static_cast<long long>(kSensors), static_cast<long long>(T));
  if (numpy.empty()) {
    std::cout << "NumPy: not available (/usr/bin/python3 without numpy)\n";
    return 0;
  }
  std::printf("NumPy cov(bias=True): %8.3f s\n", numpy.at("cov"));
  std::printf("NumPy corrcoef:       %8.3f s\n", numpy.at("corrcoef"));
  const struct {
    const char* name;
    const char* label;
    const char* reference;
  } rows[] = {{"BM_Covariance/0/iterations:2", "covariance, method 0", "cov"},
              {"BM_Covariance/3/iterations:2", "covariance, method 3", "cov"},
              {"BM_Pearson/iterations:2", "Pearson matrix", "corrcoef"}};
  for (const auto& r : rows) {
    const auto it = reporter.seconds.find(r.name);
    if (it == reporter.seconds.end()) continue;
    std::printf("%-22s %8.3f s, ours / NumPy %6.2f\n", r.label, it->second, it->second / numpy.at(r.reference));
  }
  return 0;
}
