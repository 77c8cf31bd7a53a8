// Work arrays of one Parks-McClellan design: the dense grid and the extremal arrays.
#pragma once

class CRemezData {
 public:
  CRemezData();
  ~CRemezData();
  // A copy owns its own copies of the arrays.
  CRemezData(const CRemezData& other);
  CRemezData& operator=(const CRemezData& other);

  // Frees, then allocates grid arrays of 2 gridSize entries (foundExtremals 2 gridSize + 2) and
  // extremal arrays of 2 extremalCount entries, all zero. 0 for a size below 1 or when an
  // allocation fails (what was allocated stays until the next call or freeRemezData).
  int newRemezData(int gridSize, int extremalCount);
  // Deletes every array; the capacities keep their values. Always 1.
  int freeRemezData();
  static int freeA1(double*& array);

  double* denseGrid;
  double* desired;
  double* weights;
  double* errors;
  int* foundExtremals;
  double* taps;
  double* ad;
  double* x;
  double* y;
  int* extremals;
  int gridCapacity;
  int extremalCapacity;
  int symmetric;
  int gridSize;  // points the dense grid laid down; 0 until a grid is laid

 private:
  void copyArrays(const CRemezData& other);
};
