// What the two AI scan benchmarks share: a stopwatch and their NumPy peer (AiScanPeer.py) run
// on one thread in the same process run.
#pragma once

#include "PythonPeer.h"

#include <chrono>
#include <string>

namespace bench {

inline double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The peer's seconds for mode ("template" or "statistics") on channels x samples with the given
// window, or a negative value when it could not be run.
inline double aiScanPeerSeconds(const std::string& mode, int channels, long long samples, long long window) {
  const std::string script =
      "import os; os.environ['OMP_NUM_THREADS'] = '1'; os.environ['OPENBLAS_NUM_THREADS'] = '1'; "
      "import runpy, sys; sys.argv = ['AiScanPeer.py', '" + mode + "', '" + std::to_string(channels) + "', '" +
      std::to_string(samples) + "', '" + std::to_string(window) + "']; runpy.run_path('" + SORAVEX_BENCH_DIR +
      "/AiScanPeer.py', run_name='__main__')";
  std::string output;
  if (!runPython(script, output)) return -1;
  const auto peer = namedSeconds(output);
  return peer.count(mode) ? peer.at(mode) : -1;
}

}  // namespace bench
