// Graph measures of the current slice of a network image: voxels are vertices, accepted matrix
// entries [n][m] (n != m) are the edges n -> m.
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

// Running sum, sum of squares, least and greatest of a series.
struct Series {
  double sum = 0, squares = 0, min = 0, max = 0;
  int64_t count = 0;
  void add(double v) {
    min = count == 0 ? v : std::min(min, v);
    max = count == 0 ? v : std::max(max, v);
    sum += v;
    squares += v * v;
    ++count;
  }
  // times copies of a small whole number v: the sums stay exact, so the order of adding does
  // not matter.
  void addRepeated(double v, int64_t times) {
    if (times < 1) return;
    min = count == 0 ? v : std::min(min, v);
    max = count == 0 ? v : std::max(max, v);
    sum += v * static_cast<double>(times);
    squares += v * v * static_cast<double>(times);
    count += times;
  }
  double mean() const { return count ? sum / static_cast<double>(count) : 0.0; }
  double rms() const { return count ? std::sqrt(squares / static_cast<double>(count)) : 0.0; }
};

// N x N bits; false from init when the memory for them cannot be had.
struct BitMatrix {
  int64_t n = 0, words = 0;
  std::unique_ptr<uint64_t[]> bits;
  bool init(int64_t size) {
    n = size;
    words = (size + 63) / 64;
    bits.reset(new (std::nothrow) uint64_t[static_cast<size_t>(n * words)]());
    return bits != nullptr;
  }
  void set(int64_t i, int64_t j) { bits[static_cast<size_t>(i * words + j / 64)] |= uint64_t{1} << (j % 64); }
  const uint64_t* row(int64_t i) const { return bits.get() + i * words; }
};

// The memory for the measures cannot be had; the user declined a long run.
const char* const kNoData = "No Data";
const char* const kCancelled = "Measurement cancelled";

// Bits set in a word, inline: the build targets processors that may lack the instruction, and
// the library call would cost more than the count.
inline int64_t bitCount(uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int64_t>((x * 0x0101010101010101ull) >> 56);
}

// Number of bits set in both rows.
int64_t commonBits(const uint64_t* a, const uint64_t* b, int64_t words) {
  int64_t c = 0;
  for (int64_t w = 0; w < words; ++w) c += bitCount(a[w] & b[w]);
  return c;
}

// into |= row, four words a step (the two never overlap).
inline void orRow(uint64_t* __restrict into, const uint64_t* __restrict row, int64_t words) {
  int64_t x = 0;
  for (; x + 4 <= words; x += 4) {
    into[x] |= row[x];
    into[x + 1] |= row[x + 1];
    into[x + 2] |= row[x + 2];
    into[x + 3] |= row[x + 3];
  }
  for (; x < words; ++x) into[x] |= row[x];
}

constexpr double kLongRun = 1e10;
std::atomic<double> g_longRun{kLongRun};

struct SeedResult {
  int64_t hub = 0;  // accepted edges of the seed
  double edge = 0;  // sum of their values
  double path = 0;  // sum of shortest path lengths to every vertex it reaches
  double clce = 0, clcex = 0;
};

}  // namespace

struct CVolumSourcCoherencImag08Measurement::Graph {
  int64_t edges = 0, red = 0, blue = 0, sources = 0, hubMin = 0, hubMax = 0;
  double hubMean = 0, hubRms = 0;
  Series edge, path, clce, clcex;
  std::vector<int64_t> seeds;  // in linear order
  std::vector<SeedResult> perSeed;
};

void CVolumSourcCoherencImag08Measurement::setLongRunForTests(double operations) {
  g_longRun = operations > 0 ? operations : kLongRun;
}

CString CVolumSourcCoherencImag08Measurement::graphPreconditions(bool regionOp, const CNtwkRegionqv* region,
                                                                 double**& rows) {
  rows = nullptr;
  if (!crntSliceData) {
    if (!netTimVxlData) return "No Raw Data";
    if (timeSliceTotal < 1) return "No Slice";
    timeSliceID = std::clamp<int64_t>(timeSliceID, 0, timeSliceTotal - 1);
    crntSliceData = netTimVxlData[timeSliceID];
    if (!crntSliceData) return "No Data";
  }
  if (regionOp && !region) return "No Network Region";
  if (getSizeWHD() <= 0) return "No Data";
  if (!netTimVxlData || timeSliceTotal < 1) return "";
  rows = netTimVxlData[std::clamp<int64_t>(timeSliceID, 0, timeSliceTotal - 1)];
  return "";
}

bool CVolumSourcCoherencImag08Measurement::measureGraph(int useThreshold, int directed, CNtwkRegionqv* region,
                                                        bool regionOp, Graph& g, CString& failed) {
  double** rows = nullptr;
  failed = graphPreconditions(regionOp, region, rows);
  if (!rows) return false;
  int measured = -1;
  try {
    measured = measureGraphIn(rows, useThreshold, directed, region, g);
  } catch (const std::bad_alloc&) {
    measured = -1;
  }
  if (measured > 0) return true;
  failed = measured < 0 ? kNoData : kCancelled;
  return false;
}

int CVolumSourcCoherencImag08Measurement::measureGraphIn(double** rows, int useThreshold, int directed,
                                                         CNtwkRegionqv* region, Graph& g) {
  const int64_t n = getSizeWHD();
  const double threshold = netThreshold[0];
  auto accepted = [&](double v) { return useThreshold == 0 || std::fabs(v) >= threshold; };

  // Region bounds in voxels of this image, kept in the region.
  bool seedOn = false, resultOn = false;
  if (region) {
    fidCntPtMm2SamVoxel(region->seedXmin, region->seedYmin, region->seedZmin, region->seedVxlXmin,
                        region->seedVxlYmin, region->seedVxlZmin);
    fidCntPtMm2SamVoxel(region->seedXmax, region->seedYmax, region->seedZmax, region->seedVxlXmax,
                        region->seedVxlYmax, region->seedVxlZmax);
    fidCntPtMm2SamVoxel(region->resultXmin, region->resultYmin, region->resultZmin, region->resultVxlXmin,
                        region->resultVxlYmin, region->resultVxlZmin);
    fidCntPtMm2SamVoxel(region->resultXmax, region->resultYmax, region->resultZmax, region->resultVxlXmax,
                        region->resultVxlYmax, region->resultVxlZmax);
    seedOn = region->seedRegionOn != 0;
    resultOn = region->resultRegionOn != 0;
  }
  auto voxelOf = [&](int64_t v, int64_t& ix, int64_t& iy, int64_t& iz) {
    iz = v % sizeD;
    iy = (v / sizeD) % sizeH;
    ix = v / (sizeD * sizeH);
  };
  auto inBox = [&](int64_t v, int64_t x0, int64_t x1, int64_t y0, int64_t y1, int64_t z0, int64_t z1) {
    int64_t ix, iy, iz;
    voxelOf(v, ix, iy, iz);
    return ix >= x0 && ix <= x1 && iy >= y0 && iy <= y1 && iz >= z0 && iz <= z1;
  };
  std::vector<char> isSeed(static_cast<size_t>(n), 1), isResult(static_cast<size_t>(n), 1);
  for (int64_t v = 0; v < n; ++v) {
    if (seedOn)
      isSeed[v] = inBox(v, region->seedVxlXmin, region->seedVxlXmax, region->seedVxlYmin, region->seedVxlYmax,
                        region->seedVxlZmin, region->seedVxlZmax);
    if (resultOn)
      isResult[v] = inBox(v, region->resultVxlXmin, region->resultVxlXmax, region->resultVxlYmin,
                          region->resultVxlYmax, region->resultVxlZmin, region->resultVxlZmax);
  }

  // The edges from seeds to targets, kept as bits only; degrees and hub statistics from each
  // seed's count.
  BitMatrix linked;
  if (!linked.init(n)) return -1;
  for (int64_t s = 0; s < n; ++s) {
    if (!isSeed[s]) continue;
    g.seeds.push_back(s);
    SeedResult r;
    const double* row = rows[s];
    for (int64_t m = 0; m < n; ++m) {
      if (m == s || !isResult[m] || !accepted(row[m])) continue;
      const double v = row[m];
      ++r.hub;
      linked.set(s, m);
      ++g.edges;
      if (v < 0)
        ++g.blue;
      else
        ++g.red;
      g.edge.add(v);
      r.edge += v;
    }
    if (r.hub > 0) {
      g.hubMin = g.sources == 0 ? r.hub : std::min(g.hubMin, r.hub);
      g.hubMax = std::max(g.hubMax, r.hub);
      ++g.sources;
      g.hubMean += static_cast<double>(r.hub);
      g.hubRms += static_cast<double>(r.hub) * static_cast<double>(r.hub);
    }
    g.perSeed.push_back(r);
  }
  if (g.sources > 0) {
    g.hubMean /= static_cast<double>(g.sources);
    g.hubRms = std::sqrt(g.hubRms / static_cast<double>(g.sources));
  }

  // The undirected reading joins a and b when either edge exists.
  BitMatrix joined;
  if (!directed) {
    if (!joined.init(n)) return -1;
    for (int64_t a = 0; a < n; ++a) {
      const uint64_t* row = linked.row(a);
      for (int64_t w = 0; w < linked.words; ++w)
        for (uint64_t bitsLeft = row[w]; bitsLeft; bitsLeft &= bitsLeft - 1) {
          const int64_t b = w * 64 + std::countr_zero(bitsLeft);
          joined.set(a, b);
          joined.set(b, a);
        }
    }
  }
  const BitMatrix& link = directed ? linked : joined;
  const int64_t words = link.words;
  auto degree = [&](int64_t v) { return commonBits(link.row(v), link.row(v), words); };

  // Clustering visits k (k - 1) pairs per seed, and the path search from a seed with an edge adds
  // the bit row of every vertex it reaches (at most those with an edge into them): ask before a
  // very long run.
  std::vector<uint64_t> targets(static_cast<size_t>(words), 0);
  for (int64_t v = 0; v < n; ++v) orRow(targets.data(), link.row(v), words);
  int64_t reachable = 0;
  for (const uint64_t w : targets) reachable += bitCount(w);
  double cost = 0;
  for (int64_t s : g.seeds) {
    const auto k = static_cast<double>(degree(s));
    cost += k * (k - 1);
    cost += static_cast<double>(k > 0 ? reachable + 1 : 1) * static_cast<double>(words);
  }
  if (cost > g_longRun.load()) {
    CString text;
    text.Format(
        "The clustering and path lengths of this network need about %.3g operations and may take a long time. "
        "Continue?",
        cost);
    if (AfxMessageBox(text, MB_YESNO) != IDYES) return 0;
  }

  // Within a region, whether two neighbours a and b are linked is still read from row a of the
  // whole slice: the region limits the seeds and their targets, not the pairs among neighbours.
  const bool restricted = seedOn || resultOn;
  BitMatrix whole;
  std::vector<uint64_t> resultBits, ownBits;
  if (restricted) {
    if (!whole.init(n)) return -1;
    for (int64_t a = 0; a < n; ++a) {
      const double* row = rows[a];
      for (int64_t b = 0; b < n; ++b)
        if (b != a && accepted(row[b])) {
          whole.set(a, b);
          if (!directed) whole.set(b, a);
        }
    }
    resultBits.assign(static_cast<size_t>(words), 0);
    for (int64_t v = 0; v < n; ++v)
      if (isResult[v]) resultBits[v / 64] |= uint64_t{1} << (v % 64);
    ownBits.assign(static_cast<size_t>(words), 0);
  }
  const BitMatrix& pairLink = restricted ? whole : link;

  // Clustering counts the links among a seed's neighbours, and breadth-first search reaches
  // one level at a time; both on the bit rows of the adjacency, 64 vertices a word.
  std::vector<uint64_t> visited(static_cast<size_t>(words)), frontier(visited), reached(visited);
  const double pairs = static_cast<double>(n) * static_cast<double>(n - 1);
  for (size_t i = 0; i < g.seeds.size(); ++i) {
    const int64_t s = g.seeds[i];
    SeedResult& r = g.perSeed[i];
    const uint64_t* own = link.row(s);
    if (restricted && !directed) {
      // The undirected neighbours of the seed among the targets, from the whole slice.
      const uint64_t* both = whole.row(s);
      for (int64_t w = 0; w < words; ++w)
        ownBits[static_cast<size_t>(w)] = both[w] & resultBits[static_cast<size_t>(w)];
      own = ownBits.data();
    }
    const int64_t k = commonBits(own, own, words);
    if (k >= 2) {
      int64_t c = 0;  // no vertex links to itself, so a and b differ
      for (int64_t w = 0; w < words; ++w)
        for (uint64_t bitsLeft = own[w]; bitsLeft; bitsLeft &= bitsLeft - 1)
          c += commonBits(pairLink.row(w * 64 + std::countr_zero(bitsLeft)), own, words);
      r.clce = static_cast<double>(c) / (static_cast<double>(k) * static_cast<double>(k - 1));
      r.clcex = static_cast<double>(c) / pairs;
      g.clce.add(r.clce);
      g.clcex.add(r.clcex);
    }
    // Shortest path lengths (edges) from the seed.
    std::fill(visited.begin(), visited.end(), 0);
    std::fill(frontier.begin(), frontier.end(), 0);
    visited[s / 64] = frontier[s / 64] = uint64_t{1} << (s % 64);
    for (int64_t level = 1;; ++level) {
      std::fill(reached.begin(), reached.end(), 0);
      for (int64_t w = 0; w < words; ++w) {
        for (uint64_t bitsLeft = frontier[w]; bitsLeft; bitsLeft &= bitsLeft - 1) {
          orRow(reached.data(), link.row(w * 64 + std::countr_zero(bitsLeft)), words);
        }
      }
      int64_t count = 0;
      for (int64_t w = 0; w < words; ++w) {
        reached[w] &= ~visited[w];
        visited[w] |= reached[w];
        count += bitCount(reached[w]);
      }
      if (count == 0) break;
      g.path.addRepeated(static_cast<double>(level), count);
      r.path += static_cast<double>(level) * static_cast<double>(count);
      frontier.swap(reached);
    }
  }
  return 1;
}

namespace {

CString regionLines(const CNtwkRegionqv& r) {
  CString text, line;
  if (r.seedRegionOn) {
    line.Format("Seed Region X %f %f ; Y %f %f; Z %f %f) \n", r.seedXmin, r.seedXmax, r.seedYmin, r.seedYmax,
                r.seedZmin, r.seedZmax);
    text += line;
  }
  if (r.resultRegionOn) {
    line.Format("Result Region X %f %f ; Y %f %f; Z %f %f) \n", r.resultXmin, r.resultXmax, r.resultYmin,
                r.resultYmax, r.resultZmin, r.resultZmax);
    text += line;
  }
  return text;
}

void fiveValues(CString& text, const char* normal, const char* exact, int precise, const Series& s) {
  CString line;
  line.Format(precise ? exact : normal, s.sum, s.count ? s.min : 0.0, s.mean(), s.count ? s.max : 0.0, s.rms());
  text += line;
}

}  // namespace

CString CVolumSourcCoherencImag08Measurement::graphTotals(int useThreshold, int directed, int precise,
                                                          CNtwkRegionqv* region, bool regionOp) {
  Graph g;
  CString failed;
  if (!measureGraph(useThreshold, directed, region, regionOp, g, failed)) return failed;
  if (g.edges < 1) return "No network connection";
  CString text = regionOp ? regionLines(*region) : CString();
  CString line;
  line.Format("Total Connections: %I64d (Red: %I64d Blue: %I64d )  Seed Sources: %I64d  Clustering Coefficient "
              "(ClCe) Total: %I64d \n",
              g.edges, g.red, g.blue, g.sources, g.clce.count);
  text += line;
  line.Format("Hub min: %I64d  Hub Mean: %I64d  Hub Max: %I64d Hub Rms: %I64d \n", g.hubMin,
              static_cast<int64_t>(std::llround(g.hubMean)), g.hubMax, static_cast<int64_t>(std::llround(g.hubRms)));
  text += line;
  fiveValues(text, "Total edge: %f Edge min: %f  Edge Mean: %f  Edge Max: %f edge Rms: %f \n",
             "Total edge: %.16f Edge min: %.16f  Edge Mean: %.16f  Edge Max: %.16f edge Rms: %.16f \n", precise,
             g.edge);
  fiveValues(text, "Total Path: %f Path min: %f  Path Mean: %f  Path Max: %f Path Rms: %f \n",
             "Total Path: %.16f Path min: %.16f  Path Mean: %.16f  Path Max: %.16f Path Rms: %.16f \n", precise,
             g.path);
  fiveValues(text, "Total ClCe: %f ClCe min: %f  ClCe Mean: %f  ClCe Max: %f ClCe Rms: %f \n",
             "Total ClCe: %.16f ClCe min: %.16f  ClCe Mean: %.16f  ClCe Max: %.16f ClCe Rms: %.16f \n", precise,
             g.clce);
  fiveValues(text, "Total ClCeXnml: %f ClCex min: %f  ClCex Mean: %f  ClCex Max: %f ClCex Rms: %f \n",
             "Total ClCeXnml: %.16f ClCex min: %.16f  ClCex Mean: %.16f  ClCex Max: %.16f ClCex Rms: %.16f \n",
             precise, g.clcex);
  return text;
}

CString CVolumSourcCoherencImag08Measurement::graphPerSeed(int useThreshold, int directed, int precise,
                                                           CNtwkRegionqv* region, bool regionOp) {
  Graph g;
  CString failed;
  if (!measureGraph(useThreshold, directed, region, regionOp, g, failed)) return failed;
  CString text, line;
  for (size_t i = 0; i < g.seeds.size(); ++i) {
    const int64_t s = g.seeds[i];
    const int64_t iz = s % sizeD, iy = (s / sizeD) % sizeH, ix = s / (sizeD * sizeH);
    double x = 0, y = 0, z = 0;
    samVoxel2fidCntPtMm(ix, iy, iz, x, y, z);
    line.Format("IDxyz:%I64d %I64d %I64d   Pxyz:%f %f %f   ", ix, iy, iz, x, y, z);
    text += line;
    const SeedResult& r = g.perSeed[i];
    line.Format(precise ? "Hub: %I64d   Edge: %.16f  Path: %.16f ClCe:%.16f ClCex:%.16f \n"
                        : "Hub: %I64d   Edge: %f  Path: %f ClCe:%f ClCex:%f \n",
                r.hub, r.edge, r.path, r.clce, r.clcex);
    text += line;
  }
  if (regionOp) {
    text += "\n---------------------------------\n";
    text += regionLines(*region);
  }
  return text;
}

CString CVolumSourcCoherencImag08Measurement::getGraphTheoryVvalueEpathDnc(int useThreshold, int directed,
                                                                           int precise) {
  return graphTotals(useThreshold, directed, precise, nullptr, false);
}

CString CVolumSourcCoherencImag08Measurement::getGraphTheoryVvalueEpathDncRgn(int useThreshold, int directed,
                                                                              int precise, CNtwkRegionqv* region) {
  return graphTotals(useThreshold, directed, precise, region, true);
}

CString CVolumSourcCoherencImag08Measurement::getGraphTheoryVvalueEpathDncAll(int useThreshold, int directed,
                                                                              int precise) {
  return graphPerSeed(useThreshold, directed, precise, nullptr, false);
}

CString CVolumSourcCoherencImag08Measurement::getGraphTheoryVvalueEpathDncAllRgn(int useThreshold, int directed,
                                                                                 int precise, CNtwkRegionqv* region) {
  return graphPerSeed(useThreshold, directed, precise, region, true);
}
