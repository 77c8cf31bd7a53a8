// The radiator direction table (CMDataInvRadiator::radiatorDirections) for lattices of n values
// per axis up to the radiator dialog's limit of 181, beside a NumPy construction of the same
// table in the same run (bench/RadiatorDirectionsPeer.py: reduced integer keys, np.unique, first
// occurrences in lattice order). Prints both times, their ratio (ours / NumPy), whether count and
// order checksum agree, and, for small n, the time of the search of the list so far that the
// table was built with before. Goal: n = 181 under a second and within 3 times NumPy.
//
// Usage: radiator_directions_bench [n ...] (default 9 21 31 61 121 181)
#include "bench/PythonPeer.h"
#include "source/solver_core/radiator/MDataInvRadiator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The sum over the table of (index + 1) * (d0 + 2 d1 + 3 d2): the peer's order checksum.
double orderChecksum(const std::vector<std::array<double, 3>>& d) {
  double s = 0.0;
  for (size_t i = 0; i < d.size(); ++i) s += static_cast<double>(i + 1) * (d[i][0] + 2.0 * d[i][1] + 3.0 * d[i][2]);
  return s;
}

// The construction that searched the table so far for every lattice point.
size_t searchedCount(int64_t n) {
  std::vector<std::array<double, 3>> out;
  auto value = [n](int64_t i) { return -1.0 + 2.0 * static_cast<double>(i) / static_cast<double>(n - 1); };
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j)
      for (int64_t k = 0; k < n; ++k) {
        std::array<double, 3> d = {value(i), value(j), value(k)};
        const double norm = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (norm < 1e-12) continue;
        for (double& x : d) x /= norm;
        const double lead = std::fabs(d[0]) > 1e-12 ? d[0] : (std::fabs(d[1]) > 1e-12 ? d[1] : d[2]);
        if (lead < 0.0) continue;
        bool seen = false;
        for (const auto& e : out)
          seen = seen || (std::fabs(e[0] - d[0]) < 1e-12 && std::fabs(e[1] - d[1]) < 1e-12 && std::fabs(e[2] - d[2]) < 1e-12);
        if (!seen) out.push_back(d);
      }
  return out.size();
}

struct PeerLine {
  double seconds = 0.0;
  size_t count = 0;
  double checksum = 0.0;
};

std::map<int64_t, PeerLine> runPeer(const std::vector<int64_t>& ns, std::string& reason) {
  std::string script = "import runpy, sys; sys.argv = ['RadiatorDirectionsPeer.py'";
  for (int64_t n : ns) script += ", '" + std::to_string(n) + "'";
  script += "]; runpy.run_path('" + std::string(SORAVEX_BENCH_DIR) + "/RadiatorDirectionsPeer.py', run_name='__main__')";
  std::map<std::string, std::string> lines;
  std::map<int64_t, PeerLine> out;
  if (!bench::peerLines(script, lines, reason)) return out;
  for (const auto& [key, rest] : lines) {
    PeerLine p;
    std::istringstream words(rest);
    if (words >> p.seconds >> p.count >> p.checksum) out[std::atoll(key.c_str())] = p;
  }
  if (out.empty()) reason = "the peer printed no figures";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int64_t> ns;
  for (int a = 1; a < argc; ++a) ns.push_back(std::atoll(argv[a]));
  if (ns.empty()) ns = {9, 21, 31, 61, 121, 181};
  std::string reason;
  const std::map<int64_t, PeerLine> peer = runPeer(ns, reason);

  std::printf("Radiator direction table, one thread, median of batches\n\n");
  std::printf("%5s %10s %12s %12s %8s %6s %14s\n", "n", "count", "ours (ms)", "NumPy (ms)", "ratio", "same", "searched (ms)");
  bool goalMet = true;
  for (int64_t n : ns) {
    std::vector<std::array<double, 3>> table;
    const double ours =
        bench::medianSeconds([&] { table = CMDataInvRadiator::radiatorDirections(n); }, n > 60 ? 5 : 15);
    std::string searched = "-";
    if (n <= 25) {
      const auto t = std::chrono::steady_clock::now();
      const size_t count = searchedCount(n);
      char text[32];
      std::snprintf(text, sizeof text, "%.1f%s", 1e3 * std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count(),
                    count == table.size() ? "" : " (differs)");
      searched = text;
    }
    const auto it = peer.find(n);
    if (it == peer.end()) {
      std::printf("%5lld %10zu %12.2f %12s %8s %6s %14s\n", static_cast<long long>(n), table.size(), 1e3 * ours, "-", "-",
                  "-", searched.c_str());
      if (n == 181) goalMet = goalMet && ours < 1.0;
      continue;
    }
    const PeerLine& p = it->second;
    const double checksum = orderChecksum(table);
    const bool same = p.count == table.size() &&
                      std::fabs(p.checksum - checksum) <= 1e-9 * std::max(1.0, std::fabs(checksum));
    const double ratio = ours / p.seconds;
    std::printf("%5lld %10zu %12.2f %12.2f %8.2f %6s %14s\n", static_cast<long long>(n), table.size(), 1e3 * ours,
                1e3 * p.seconds, ratio, same ? "yes" : "NO", searched.c_str());
    goalMet = goalMet && same;
    if (n == 181) goalMet = goalMet && ours < 1.0 && ratio <= 3.0;
  }
  if (peer.empty()) std::printf("\nPeer not run: %s\n", reason.c_str());
  std::printf("\nGoal (n = 181 under 1 s%s): %s\n", peer.empty() ? "" : ", within 3x NumPy, same table",
              goalMet ? "met" : "not met");
  return 0;
}
