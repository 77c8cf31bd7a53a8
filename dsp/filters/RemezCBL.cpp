// The CBL engine's barycentric functions, exchange and entry.
#include "dsp/filters/RemezCBL.h"

#include "dsp/filters/RemezExchange.h"

#include <cmath>
#include <new>
#include <vector>

// Finds the alternation points of a weighted minimax fit by an exchange in which barycentric
// weights serve both to level the error and to evaluate the interpolant. remez validates the
// bands, sizes the work vectors, lays the grid as cosines and spreads a first reference; remezEx
// then repeats levelling, error evaluation and point moves over those same arrays. The weight
// array is shared within a pass: chebyshevDF fills it for all n nodes and it is refilled for n - 1
// before the error is evaluated, so that order must stay.
int CRemezCBL::weightBarycnt(int n, double* w, double* x) {
  // The alternating start supplies the sign w[j] misses below, where each earlier i divides it by
  // x[i] - x[j] instead of x[j] - x[i]. Nodes {1, 0} give {0.5, -0.5}.
  for (int i = 0; i < n; ++i) w[i] = i % 2 ? -1.0 : 1.0;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const double d = 2.0 * (x[i] - x[j]);
      w[i] /= d;
      w[j] /= d;
    }
  return 1;
}

double CRemezCBL::BFc(double x, int n, double* nodes, double* values, double* w) {
  double num = 0, den = 0;
  for (int i = 0; i < n; ++i) {
    const double d = x - nodes[i];
    // On a node the quotient would divide by zero, so within 1e-9 in cosine the node's value is
    // returned.
    if (std::fabs(d) < 1e-9) return values[i];
    const double t = w[i] / d;
    num += t * values[i];
    den += t;
  }
  return num / den;
}

double CRemezCBL::polynmlEval(int index, int n, int* reference, double* nodes, double* grid, double* values,
                              double* w) {
  // Only the first n references are compared, so a caller passing n - 1 sends the last point
  // through the formula.
  for (int i = 0; i < n; ++i)
    if (reference[i] == index) return values[i];
  return BFc(grid[index], n, nodes, values, w);
}

// Solves for the delta that puts D - (-1)^k delta / W at all n nodes on one polynomial of degree n
// - 2, using that the weights sum such a polynomial to zero. Nodes {1, 0, -1} with D = {1, 0, 1}
// and W = 1 give 0.25 / 0.5 = 0.5.
double CRemezCBL::chebyshevDF(int n, int* reference, double* w, double* nodes, double* D, double* W) {
  weightBarycnt(n, w, nodes);
  double num = 0, den = 0;
  for (int k = 0; k < n; ++k) {
    num += w[k] * D[reference[k]];
    den += (k % 2 ? -1.0 : 1.0) * w[k] / W[reference[k]];
  }
  return num / den;
}

// For n = 5 and gridSize = 43 the points are 0, 10, 20, 30, 40: the first grid point is taken, the
// last two are left out.
int CRemezCBL::initGuess02(int n, int* reference, int gridSize) {
  for (int i = 0; i < n; ++i)
    reference[i] = static_cast<int>(static_cast<double>(i) * (gridSize - 3) / (n - 1) + 0.5);
  return 1;
}

int CRemezCBL::creatWorkSpace(int n, int gridSize) {
  const size_t g = static_cast<size_t>(gridSize), m = static_cast<size_t>(n);
  for (std::vector<double>* v : {&workBary, &workGrid, &workDesired, &workWeights}) v->assign(g, 0.0);
  for (std::vector<double>* v : {&workNodes, &workValues}) v->assign(m, 0.0);
  workReference.assign(m, 0);
  workPrevious.assign(m, 0);
  return 1;
}

int CRemezCBL01::remezEx(int count, int G, int* reference, int* previous, double* nodes, double* values, double* grid,
                         double* D, double* W, double* w) {
  const int n = count + 2;
  std::vector<double> E(static_cast<size_t>(G));
  for (int pass = 0; pass < 17; ++pass) {
    for (int j = 0; j < n; ++j) {
      previous[j] = reference[j];
      nodes[j] = grid[reference[j]];
    }
    const double delta = chebyshevDF(n, reference, w, nodes, D, W);
    // Coinciding nodes make the weights infinite and delta unusable.
    if (!std::isfinite(delta)) return 0;
    for (int k = 0; k < n; ++k) values[k] = D[reference[k]] + (k % 2 ? delta : -delta) / W[reference[k]];
    // The interpolant of degree count through the first n - 1 levelled values (the last one
    // lies on it as well).
    weightBarycnt(n - 1, w, nodes);
    for (int j = 0; j < G; ++j) E[j] = (polynmlEval(j, n - 1, reference, nodes, grid, values, w) - D[j]) * W[j];
    int changes = 0;
    for (int m = 0; m < n; ++m) {
      // The lower limit uses the neighbour's new place, the upper one the next point's old place,
      // which keeps the reference strictly increasing while points move in turn.
      const int lo = m == 0 ? 0 : reference[m - 1] + 1;
      const int hi = m == n - 1 ? G - 1 : previous[m + 1] - 1;
      int o = reference[m];
      const double s = E[o] > 0 ? 1.0 : -1.0;
      // The 1e-9 margin keeps rounding noise on a flat error from counting as a move, which would
      // prevent a pass without changes.
      const int dir = (o <= lo || (o + 1 <= hi && s * E[o + 1] > s * E[o] + 1e-9)) ? 1 : -1;
      while (o + dir >= lo && o + dir <= hi && s * E[o + dir] > s * E[o] + 1e-9) {
        o += dir;
        ++changes;
      }
      reference[m] = o;
    }
    // A larger error of the right sign beyond either end of the reference takes that end.
    auto sign = [](double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
    // Shifting drops the point at the opposite end, so the count stays n; callers check the sign
    // first to keep the alternation.
    auto addAtEnd = [&](bool high) {
      if (high) {
        for (int i = 0; i + 1 < n; ++i) reference[i] = reference[i + 1];
        reference[n - 1] = G - 1;
      } else {
        for (int i = n - 1; i > 0; --i) reference[i] = reference[i - 1];
        reference[0] = 0;
      }
      ++changes;
    };
    const bool hasLow = reference[0] == 0, hasHigh = reference[n - 1] == G - 1;
    if (hasLow != hasHigh) {
      // The point to be dropped is grid end 0 itself, hence the comparison with E[0]; the factor
      // stops two equal ends from replacing each other in turn.
      if (hasLow && std::fabs(E[G - 1]) > 1.0000001 * std::fabs(E[0]) && sign(E[G - 1]) == -sign(E[reference[n - 1]]))
        addAtEnd(true);
      else if (hasHigh && std::fabs(E[0]) > 1.0000001 * std::fabs(E[G - 1]) && sign(E[0]) == -sign(E[reference[0]]))
        addAtEnd(false);
    } else if (!hasLow) {
      if (std::fabs(E[G - 1]) > std::fabs(E[0])) {
        if (sign(E[G - 1]) == -sign(E[reference[n - 1]])) addAtEnd(true);
      } else if (sign(E[0]) == -sign(E[reference[0]])) {
        addAtEnd(false);
      }
    }
    // With nothing moved, nodes and values still belong to the reference.
    if (changes == 0) return 1;
  }
  return 0;
}

int CRemezCBLqv::remez(int count, int numBands, double* bands, double* desired, double* weights) {
  if (count < 1 || numBands < 1 || !bands || !desired || !weights || workGridDensity < 1) return 0;
  workReferenceCount = count;
  const int n = count + 2;
  const INT64 r = count + 1;
  const INT64 G = remezx::gridPoints(r, numBands, bands, true, workGridDensity);
  // Also catches the -1 of gridPoints. With at least 2n + 1 points the start reference is spaced
  // by 2 or more, so no two points coincide.
  if (G < 2 * n + 1) return 0;
  for (int b = 0; b < numBands; ++b)
    if (!(weights[b] > 0)) return 0;
  workGridSize = static_cast<int>(G);
  creatWorkSpace(n, workGridSize);
  std::vector<double> pairs(static_cast<size_t>(2 * numBands)), frequencies(static_cast<size_t>(G));
  // denseGrid takes a value for each band edge; equal pairs make the band flat.
  for (int b = 0; b < numBands; ++b) pairs[2 * b] = pairs[2 * b + 1] = desired[b];
  remezx::denseGrid(r, 2 * r - 1, numBands, bands, pairs.data(), weights, true, workGridDensity, frequencies.data(),
                    workDesired.data(), workWeights.data(), G);
  for (INT64 i = 0; i < G; ++i) workGrid[i] = std::cos(2 * M_PI * frequencies[i]);
  initGuess02(n, workReference.data(), workGridSize);
  return remezEx(count, workGridSize, workReference.data(), workPrevious.data(), workNodes.data(), workValues.data(),
                 workGrid.data(), workDesired.data(), workWeights.data(), workBary.data());
}
