// The CBL engine (CRemezCBL ... CRemezCBLqv): a Remez exchange written with the barycentric
// form of Lagrange interpolation throughout, on the grid of a symmetric odd-length design. Its
// entry finds the reference (the alternation points) of the minimax approximation by a
// polynomial in cos 2 pi f; it designs no slot and leaves the reference in the maker's work
// fields (workReference, workNodes, workValues over workGrid, workDesired, workWeights).
#pragma once

#include "dsp/filters/DigitFiltCoefMak06Remez.h"

class CRemezCBL : public CDigitFiltCoefMak06Remez00 {
 public:
  CRemezCBL() { workGridDensity = 16; }

  // w[i] = 1 / prod over j != i of 2 (x[i] - x[j]) for x[0 ... n-1] (barycentric weights up to
  // a common factor, which keeps long products in range). 1.
  static int weightBarycnt(int n, double* w, double* x);
  // The interpolant through (nodes[i], values[i]), i < n, at grid point index: the value of
  // the node when index is reference[i], else the barycentric formula at grid[index].
  static double polynmlEval(int index, int n, int* reference, double* nodes, double* grid, double* values, double* w);
  // w over the n nodes, then the levelled deviation
  // sum w[k] D[ref k] / sum (-1)^k w[k] / W[ref k].
  static double chebyshevDF(int n, int* reference, double* w, double* nodes, double* D, double* W);
  // reference[i] = round(i (gridSize - 3) / (n - 1)). 1.
  static int initGuess02(int n, int* reference, int gridSize);
  // The eight work arrays for n reference points and gridSize grid points. 1.
  int creatWorkSpace(int n, int gridSize);

 private:
  static double BFc(double x, int n, double* nodes, double* values, double* w);
};

class CRemezCBL01 : public CRemezCBL {
 public:
  // At most 17 passes: level the error at the reference, climb each reference point to the
  // neighbouring extremum of the weighted error, look at the grid ends; 1 when a pass changes
  // nothing, 0 when the passes run out or the reference cannot be levelled.
  static int remezEx(int count, int gridSize, int* reference, int* previous, double* nodes, double* values,
                     double* grid, double* D, double* W, double* w);
};

class CRemezCBLqv : public CRemezCBL01 {
 public:
  // The reference of the best approximation of degree count (a filter of 2 count + 1 taps) on
  // the grid of the bands (density workGridDensity), one desired value and one weight per
  // band. 1 when the exchange settled, 0 for unusable inputs or when it did not.
  int remez(int count, int numBands, double* bands, double* desired, double* weights);
};
