// Allocation, zeroing and release of the Remez work arrays.
#include "dsp/filters/RemezData.h"

#include "dsp/math/basic/ArrayCopy.h"

#include <algorithm>
#include <new>

namespace {

// Manages the ten raw arrays of one design: allocate hands out zeroed storage or null, release
// frees and nulls, and resizing and cleanup are built from these two. Because a released pointer
// is null, freeRemezData can run repeatedly, as it does before each allocation and in the
// destructor. Copying takes its lengths from the two capacity fields.
template <typename T>
bool allocate(T*& p, long long n) {
  p = new (std::nothrow) T[static_cast<size_t>(n)];
  if (p) std::fill(p, p + n, T(0));
  return p != nullptr;
}

template <typename T>
void release(T*& p) {
  delete[] p;
  p = nullptr;
}

using arraycopy::duplicate;

}  // namespace

CRemezData::CRemezData()
    : denseGrid(nullptr),
      desired(nullptr),
      weights(nullptr),
      errors(nullptr),
      foundExtremals(nullptr),
      taps(nullptr),
      ad(nullptr),
      x(nullptr),
      y(nullptr),
      extremals(nullptr),
      gridCapacity(0),
      extremalCapacity(0),
      symmetric(0),
      gridSize(0) {}

CRemezData::~CRemezData() { freeRemezData(); }

// Delegating first gives every field a defined value before copyArrays runs.
CRemezData::CRemezData(const CRemezData& other) : CRemezData() { copyArrays(other); }

CRemezData& CRemezData::operator=(const CRemezData& other) {
  // Without this test a self-assignment would free the arrays it is about to read.
  if (this != &other) {
    freeRemezData();
    copyArrays(other);
  }
  return *this;
}

void CRemezData::copyArrays(const CRemezData& other) {
  // The capacities are set first because the calls below take them as lengths.
  gridCapacity = other.gridCapacity;
  extremalCapacity = other.extremalCapacity;
  symmetric = other.symmetric;
  gridSize = other.gridSize;
  denseGrid = duplicate(other.denseGrid, gridCapacity);
  desired = duplicate(other.desired, gridCapacity);
  weights = duplicate(other.weights, gridCapacity);
  errors = duplicate(other.errors, gridCapacity);
  foundExtremals = duplicate(other.foundExtremals, gridCapacity + 2LL);
  taps = duplicate(other.taps, extremalCapacity);
  ad = duplicate(other.ad, extremalCapacity);
  x = duplicate(other.x, extremalCapacity);
  y = duplicate(other.y, extremalCapacity);
  extremals = duplicate(other.extremals, extremalCapacity);
}

int CRemezData::newRemezData(int gridSize, int extremalCount) {
  freeRemezData();
  this->gridSize = 0;
  if (gridSize <= 0 || extremalCount <= 0) return 0;
  // For gridSize 100 and extremalCount 20 the grid arrays get 200 entries, foundExtremals 202 and
  // the extremal arrays 40.
  const long long g = 2LL * gridSize, e = 2LL * extremalCount;
  if (!allocate(denseGrid, g) || !allocate(desired, g) || !allocate(weights, g) || !allocate(errors, g) ||
      !allocate(foundExtremals, g + 2) || !allocate(taps, e) || !allocate(x, e) || !allocate(y, e) ||
      !allocate(ad, e) || !allocate(extremals, e))
    return 0;
  gridCapacity = static_cast<int>(g);
  extremalCapacity = static_cast<int>(e);
  return 1;
}

int CRemezData::freeRemezData() {
  release(denseGrid);
  release(desired);
  release(weights);
  release(errors);
  release(foundExtremals);
  release(taps);
  release(ad);
  release(x);
  release(y);
  release(extremals);
  return 1;
}

// The pointer comes by reference, so the caller's variable becomes null; the array must stem from
// new[].
int CRemezData::freeA1(double*& array) {
  release(array);
  return 1;
}
