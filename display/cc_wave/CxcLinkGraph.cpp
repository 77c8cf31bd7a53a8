// The channel link graph: one matrix of window means, degrees per row, clustering from the
// triangles through each node and path lengths by breadth-first search.
#include "display/cc_wave/CxcLinkGraph.h"

#include "analysis/channel_coherence/SnsCohData.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

// The first value sets both min and max, because their initial 0 would otherwise win against
// all-positive or all-negative values. Until finish runs, mean is still 0 and rms is no root yet.
void CxcGraphStats::add(double v) {
  if (count == 0) {
    min = max = v;
  } else {
    min = std::min(min, v);
    max = std::max(max, v);
  }
  sum += v;
  rms += v * v;  // the square sum until finish
  ++count;
}

// Call it once, after the last add: it replaces the square sum in rms by the root, so a second
// call would divide and take the root again. Values 3 and 4 give sum 7, mean 3.5 and rms sqrt(25 /
// 2), about 3.54.
void CxcGraphStats::finish() {
  if (count == 0) {
    *this = CxcGraphStats{};
    return;
  }
  mean = sum / static_cast<double>(count);
  rms = std::sqrt(rms / static_cast<double>(count));
}

namespace {

// Rows of an adjacency matrix as bit sets.
struct BitRows {
  // Each row takes a whole number of 64-bit words, so two rows can be intersected word by word.
  // With 70 nodes, words is 2, and the link from node 1 to node 65 is bit 1 of bits[3].
  size_t n = 0, words = 0;
  std::vector<uint64_t> bits;
  void init(size_t nodes) {
    n = nodes;
    words = (nodes + 63) / 64;
    bits.assign(n * words, 0);
  }
  void set(size_t i, size_t j) { bits[i * words + j / 64] |= uint64_t{1} << (j % 64); }
  bool test(size_t i, size_t j) const { return (bits[i * words + j / 64] >> (j % 64)) & 1u; }
  const uint64_t* row(size_t i) const { return bits.data() + i * words; }
};

// llround has no usable result for NaN or infinity, so these become 0.
INT64 roundCount(double v) { return std::isfinite(v) ? static_cast<INT64>(std::llround(v)) : 0; }

}  // namespace

int CCxcLinkGraph::measure(const CSnsCohDataqv& data, const std::vector<char>& usable, bool useThreshold,
                           double threshold, bool activeOnly, INT64 seed, CxcGraphMeasures& out) {
  // Cleared before the checks, so a caller that gets 0 back reads zeros and not the measures of an
  // earlier call.
  out = CxcGraphMeasures{};
  if (!data.matrices || data.rowTotal <= 0 || data.columnTotal <= 0) return 0;
  const INT64 n = std::min(data.rowTotal, data.columnTotal);
  const INT64 m = data.columnTotal;
  // An empty list admits every row, but a list shorter than the matrix leaves the rows past its
  // end out.
  auto ok = [&](INT64 i) { return usable.empty() || (i < static_cast<INT64>(usable.size()) && usable[i]); };

  // One window mean per pair, then the links: either direction reaching the threshold.
  std::vector<double> mean(static_cast<size_t>(n * n), 0.0);
  for (INT64 i = 0; i < n; ++i)
    for (INT64 j = 0; j < n; ++j)
      if (i != j) mean[i * n + j] = data.getValueSelect(-1, -1, i, j);
  // The size counts, not the sign: with threshold 0.5 a mean of -0.6 links. A NaN mean fails the
  // comparison, but without a threshold every pair passes.
  auto reaches = [&](double v) { return !useThreshold || std::fabs(v) >= threshold; };
  BitRows adj;
  adj.init(static_cast<size_t>(n));
  for (INT64 i = 0; i < n; ++i) {
    if (!ok(i)) continue;
    // Each pair is visited once and set in both directions, which keeps the matrix symmetric and
    // its diagonal empty. The triangle count and the search below rely on both.
    for (INT64 j = i + 1; j < n; ++j) {
      if (!ok(j)) continue;
      // The diagonal of a channel with itself is no link even off the matrix diagonal.
      const CWavChnlChnlDataqv* a = data.cellAt(i, j);
      const CWavChnlChnlDataqv* d = data.cellAt(i, i);
      if (a && d && a->colChannel == d->colChannel) continue;
      if (reaches(mean[i * n + j]) || reaches(mean[j * n + i])) {
        adj.set(i, j);
        adj.set(j, i);
      }
    }
  }

  std::vector<INT64> sources;
  if (activeOnly) {
    // A seed outside the matrix leaves no source row, so all measures stay 0. The links of the
    // other nodes are still built, since triangles and paths from the seed run through them.
    if (seed >= 0 && seed < n) sources.push_back(seed);
  } else {
    for (INT64 i = 0; i < n; ++i) sources.push_back(i);
  }
  double hubSquares = 0.0;
  std::vector<int> dist(static_cast<size_t>(n));
  std::vector<INT64> queue(static_cast<size_t>(n));
  for (INT64 i : sources) {
    INT64 k = 0, triangles = 0;
    const uint64_t* ri = adj.row(i);
    for (INT64 j = 0; j < n; ++j) {
      if (!adj.test(i, j)) continue;
      ++k;
      // The mean in the source row's own direction is taken, even if only the other direction
      // reached the threshold. With means 0.1 and 0.6 and threshold 0.5, row i adds 0.1 and row j,
      // when it is a source too, adds 0.6.
      out.edge.add(mean[i * n + j]);
      // Ordered pairs of linked neighbours through j: (A^3)_ii summed over j.
      const uint64_t* rj = adj.row(j);
      // The common bits of both rows are the nodes linked to i and j alike. Each triangle at i is
      // met from both of its other corners and so counts twice.
      for (size_t w = 0; w < adj.words; ++w) triangles += std::popcount(ri[w] & rj[w]);
    }
    // Isolated rows stay out of every measure, so hubMin is at least 1 once a source has counted.
    if (k == 0) continue;
    out.connections += k;
    ++out.sources;
    // The first counted source replaces the initial 0, which would otherwise remain the minimum.
    out.hubMin = out.sources == 1 ? k : std::min(out.hubMin, k);
    out.hubMax = std::max(out.hubMax, k);
    hubSquares += static_cast<double>(k) * static_cast<double>(k);
    if (k > 1) {
      ++out.clustered;
      // Both the count and k (k - 1) are over ordered pairs. Three mutually linked nodes give k =
      // 2 and a count of 2, so 2 / (2 * 1) = 1; k = 1 is kept out above because it would divide by
      // zero.
      out.clce.add(static_cast<double>(triangles) / (static_cast<double>(k) * static_cast<double>(k - 1)));
      out.clcex.add(m > 1 ? 2.0 * static_cast<double>(triangles) / (static_cast<double>(m - 1) * static_cast<double>(m))
                          : 0.0);
    }
    // Breadth-first search from i.
    std::fill(dist.begin(), dist.end(), -1);
    size_t head = 0, tail = 0;
    dist[i] = 0;
    queue[tail++] = i;
    while (head < tail) {
      const INT64 u = queue[head++];
      for (INT64 v = 0; v < n; ++v) {
        // A node gets its distance when it is queued, so it enters only once and the queue never
        // needs more than n places.
        if (dist[v] >= 0 || !adj.test(u, v)) continue;
        dist[v] = dist[u] + 1;
        queue[tail++] = v;
      }
    }
    // Nodes the search did not reach still hold -1 and add no path.
    for (INT64 v = 0; v < n; ++v)
      if (v != i && dist[v] > 0) out.path.add(static_cast<double>(dist[v]));
  }
  if (out.sources > 0) {
    // Integer divisions, as the report prints whole degrees.
    const INT64 squares = roundCount(hubSquares);
    // Degrees 1, 2 and 1 give 4 / 3 = 1 as mean; their squares sum to 6, 6 / 3 = 2, and the root
    // 1.41 is cut to 1.
    out.hubMean = out.connections / out.sources;
    out.hubRms = static_cast<INT64>(std::sqrt(static_cast<double>(squares / out.sources)));
  }
  out.edge.finish();
  out.path.finish();
  out.clce.finish();
  out.clcex.finish();
  return 1;
}

CString CCxcLinkGraph::reportText(const CxcGraphMeasures& g, bool precise, bool activeOnly, INT64 seed,
                                  const CString& seedName) {
  CString text, line;
  if (activeOnly) {
    line.Format("Channel %I64d (%s) Graph Theory \n", seed, seedName);
    text += line;
  }
  line.Format("Total Connections: %I64d  Seed Sources: %I64d  Clustering Coefficient (ClCe) Total: %I64d \n",
              g.connections, g.sources, g.clustered);
  text += line;
  line.Format("Hub min: %I64d  Hub Mean: %I64d  Hub Max: %I64d Hub Rms: %I64d \n", g.hubMin, g.hubMean, g.hubMax,
              g.hubRms);
  text += line;
  // Both formats must take the five values in the order sum, min, mean, max, rms, as one argument
  // list serves either.
  auto five = [&](const char* normal, const char* exact, const CxcGraphStats& s) {
    line.Format(precise ? exact : normal, s.sum, s.min, s.mean, s.max, s.rms);
    text += line;
  };
  five("Total edge: %f Edge min: %f  Edge Mean: %f  Edge Max: %f edge Rms: %f \n",
       "Total edge: %.16f Edge min: %.16f  Edge Mean: %.16f  Edge Max: %.16f edge Rms: %.16f \n", g.edge);
  five("Total Path: %f Path min: %f  Path Mean: %f  Path Max: %f Path Rms: %f \n",
       "Total Path: %.16f Path min: %.16f  Path Mean: %.16f  Path Max: %.16f Path Rms: %.16f \n", g.path);
  five("Total ClCe: %f ClCe min: %f  ClCe Mean: %f  ClCe Max: %f ClCe Rms: %f \n",
       "Total ClCe: %.16f ClCe min: %.16f  ClCe Mean: %.16f  ClCe Max: %.16f ClCe Rms: %.16f \n", g.clce);
  five("Total ClCeXnml: %f ClCex min: %f  ClCex Mean: %f  ClCex Max: %f ClCex Rms: %f \n",
       "Total ClCeXnml: %.16f ClCex min: %.16f  ClCex Mean: %.16f  ClCex Max: %.16f ClCex Rms: %.16f \n", g.clcex);
  return text;
}

CString CCxcLinkGraph::graphTheoryReport(CMDTrialqv* trial, const CSnsCohDataqv* data, int sensorKind,
                                         double& threshold, bool useThreshold, bool precise, bool activeOnly,
                                         int& total) {
  total = 0;
  // The caller's variable is corrected too, as threshold is a reference.
  if (!(threshold >= 0.0)) threshold = 0.0;  // also a NaN
  if (!trial || trial->getTotalChannel() <= 0 || !data || !data->matrices || data->columnTotal < 1)
    return CString("No Data");
  const INT64 n = std::min(data->rowTotal, data->columnTotal);
  std::vector<char> usable(static_cast<size_t>(n), 0);
  for (INT64 i = 0; i < n; ++i) {
    const CWavChnlChnlDataqv* d = data->cellAt(i, i);
    CMDChannelqv* ch = d ? trial->getChannel(static_cast<int>(d->colChannel)) : nullptr;
    if (!ch) continue;
    // Any kind other than 2 is handled as MEG. A row without a cell or channel has already been
    // passed over and stays unusable.
    if (sensorKind == 2) {
      usable[i] = ch->getEegElectrode(0) != nullptr;
    } else {
      CMEGSensorqv* s = ch->getMEGSensorqv();
      // One sensor without its first coil ends the whole report with an empty text, and total
      // stays 0.
      if (s && !s->getCoil(0)) return CString();
      usable[i] = s != nullptr;
    }
  }
  const INT64 seed = std::clamp<INT64>(data->currentRow, 0, n - 1);
  CxcGraphMeasures g;
  measure(*data, usable, useThreshold, threshold, activeOnly, seed, g);
  // The count is capped before narrowing, so a larger one cannot wrap to a negative total.
  total = static_cast<int>(std::min<INT64>(g.connections, INT32_MAX));
  if (g.connections == 0) return CString("No network connection \n");
  const CWavChnlChnlDataqv* s = data->cellAt(seed, seed);
  return reportText(g, precise, activeOnly, seed, trial->getChannelName(s ? static_cast<int>(s->rowChannel) : -1));
}
