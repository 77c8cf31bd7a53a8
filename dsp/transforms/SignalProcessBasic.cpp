// Buffers, FFT sizes, frequency grids and window counts.
#include "dsp/transforms/SignalProcessBasic.h"

#include "afx/MessageBox.h"
#include "dsp/transforms/Truncate.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// 2^62 is the largest power of two an int64 can hold. getSizeFftCeiling accepts it as an input,
// but getPower2Ceiling must stop just below it because it doubles the floor.
constexpr INT64 kMaxPower = INT64{1} << 62;

// A request larger than the machine's memory is refused at once: the system would grant it
// lazily and end the process when the zeroing touched it.
bool fitsInMemory(INT64 count, size_t elementSize) {
  // Asked of the system once, at the first call. When sysconf fails and gives -1, the limit
  // becomes 1e300 and nothing is refused here.
  static const double physical = [] {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? static_cast<double>(pages) * static_cast<double>(size) : 1e300;
  }();
  // Both factors are turned into doubles first, so a huge count cannot wrap around to a small
  // product. A negative count is refused before callers cast it to size_t, where it would become
  // enormous.
  return count >= 0 && static_cast<double>(count) * static_cast<double>(elementSize) <= physical;
}

double* allocDoubles(INT64 n, bool zero) {
  if (!fitsInMemory(n, sizeof(double))) return nullptr;
  // The nothrow form gives null instead of an exception, and the makers rely on testing that null.
  double* p = new (std::nothrow) double[static_cast<size_t>(n)];
  if (p && zero) std::memset(p, 0, static_cast<size_t>(n) * sizeof(double));
  return p;
}

}  // namespace

float* CSignalProcessBasic::newArrayF(unsigned n, bool zero) {
  if (n == 0) return nullptr;
  float* p = static_cast<float*>(std::malloc(static_cast<size_t>(n) * sizeof(float)));
  if (!p) {
    AfxMessageBox("Has enough memory?");
    return nullptr;
  }
  if (zero) std::memset(p, 0, static_cast<size_t>(n) * sizeof(float));
  return p;
}

double* CSignalProcessBasic::newBuffer1D(INT64 n, bool zero) {
  if (n < 1) return nullptr;
  double* p = allocDoubles(n, zero);
  if (!p) AfxMessageBox("Has enough memory?");
  return p;
}

double** CSignalProcessBasic::newBuffer2D(INT64 rows, INT64 cols, bool /*zero: rows are always zeroed*/) {
  if (rows < 1 || cols < 1) return nullptr;
  double** table = nullptr;
  // The order of the tests matters: rows * cols is formed in int64 only after the double product
  // is known to be at most 9e18, which lies below 2^63 (about 9.22e18).
  if (fitsInMemory(rows, sizeof(double*)) && static_cast<double>(rows) * static_cast<double>(cols) <= 9e18 &&
      fitsInMemory(rows * cols, sizeof(double)))
    table = new (std::nothrow) double*[static_cast<size_t>(rows)];
  if (!table) {
    AfxMessageBox("Has enough memory?");
    return nullptr;
  }
  for (INT64 r = 0; r < rows; ++r) {
    table[r] = allocDoubles(cols, true);
    if (!table[r]) {
      // Only rows 0 to r - 1 exist at this point, so exactly those are released before the table
      // itself.
      for (INT64 k = 0; k < r; ++k) delete[] table[k];
      delete[] table;
      AfxMessageBox("Has enough memory?");
      return nullptr;
    }
  }
  return table;
}

double*** CSignalProcessBasic::newBuffer3D(INT64 d1, INT64 d2, INT64 d3, bool zero) {
  if (d1 < 1 || d2 < 1 || d3 < 1) return nullptr;
  double*** top = nullptr;
  const double total = static_cast<double>(d1) * static_cast<double>(d2) * static_cast<double>(d3);
  // total is tested against 9e18 before the cast, since casting a double outside the int64 range
  // is undefined.
  if (fitsInMemory(d1, sizeof(double**)) && total <= 9e18 && fitsInMemory(static_cast<INT64>(total), sizeof(double)))
    top = static_cast<double***>(std::malloc(static_cast<size_t>(d1) * sizeof(double**)));
  if (!top) {
    AfxMessageBox("Memory issue?!");
    return nullptr;
  }
  for (INT64 p = 0; p < d1; ++p) {
    // A failing plane has already shown its own message in newBuffer2D, so the user sees a second
    // one from here.
    top[p] = newBuffer2D(d2, d3, zero);
    if (!top[p]) {
      AfxMessageBox("Memory issue?!");
      // The planes come from new[] and the top table from malloc, so each must go back by its own
      // route, planes first.
      for (INT64 k = 0; k < p; ++k) freeBuffer2D(d2, d3, top[k]);
      std::free(top);
      return nullptr;
    }
  }
  return top;
}

float** CSignalProcessBasic::mallocMatricF(int rows, int cols, bool zero) {
  if (rows < 1 || cols < 1) return nullptr;
  float** table = static_cast<float**>(std::malloc(static_cast<size_t>(rows) * sizeof(float*)));
  if (!table) {
    AfxMessageBox("Has enough memory?");
    return nullptr;
  }
  const size_t bytes = static_cast<size_t>(cols) * sizeof(float);
  for (int r = 0; r < rows; ++r) {
    table[r] = static_cast<float*>(std::malloc(bytes));
    if (!table[r]) {
      for (int k = 0; k < r; ++k) std::free(table[k]);
      std::free(table);
      AfxMessageBox("Has enough memory?");
      return nullptr;
    }
    if (zero) std::memset(table[r], 0, bytes);
  }
  return table;
}

int CSignalProcessBasic::freeBuffer1D(double*& p) {
  delete[] p;
  p = nullptr;
  return 1;
}

int CSignalProcessBasic::freeBuffer2D(INT64 rows, INT64 /*cols*/, double**& p) {
  if (!p) return 0;
  // rows must be the number the buffer was made with: a smaller one leaks rows, a larger one reads
  // past the table. The column count is not needed, as each row is an allocation of its own.
  for (INT64 r = 0; r < rows; ++r) delete[] p[r];
  delete[] p;
  p = nullptr;
  return 1;
}

int CSignalProcessBasic::freeBuffer3D(INT64 d1, INT64 d2, INT64 /*d3*/, double***& p) {
  if (!p) return 0;
  for (INT64 k = 0; k < d1; ++k) {
    // A null plane is skipped, so a top table with some empty entries can still be released.
    if (!p[k]) continue;
    for (INT64 r = 0; r < d2; ++r) delete[] p[k][r];
    delete[] p[k];
  }
  std::free(p);
  p = nullptr;
  return 1;
}

double* CSignalProcessBasic::newTimeVect(int n, double sampleRate) {
  // Written as a negation so that a NaN rate is refused too.
  if (!(sampleRate > 0) || n < 0) return nullptr;
  double* t = new (std::nothrow) double[static_cast<size_t>(n)];
  if (!t) {
    AfxMessageBox("Has enough memory?");
    return nullptr;
  }
  const double dt = 1 / sampleRate;
  // Each time is a product, not a running sum, so rounding errors do not build up along a long
  // record.
  for (int i = 0; i < n; ++i) t[i] = i * dt;
  return t;
}

double* CSignalProcessBasic::newFreqVect(int n, double low, double high) {
  if (n < 2) return nullptr;
  double* f = new (std::nothrow) double[static_cast<size_t>(n)];
  if (!f) {
    AfxMessageBox("Has enough memory?");
    return nullptr;
  }
  // n values enclose n - 1 steps, so both ends belong to the grid: 5 values from 0 to 100 are 25
  // apart. A single value would divide by zero, hence the limit of 2 above.
  const double step = (high - low) / (n - 1);
  for (int i = 0; i < n; ++i) f[i] = i * step + low;
  return f;
}

int CSignalProcessBasic::checkInfo(CString text, bool show) {
  if (show) AfxMessageBox(text);
  return 1;
}

// n & (n - 1) clears the lowest set bit, leaving zero only for a single bit: 8 & 7 is 0, but 6 & 5
// is 4. The value 1 is turned down although it is 2^0.
int CSignalProcessBasicqv::isPowerOfTwo(INT64 n) { return n >= 2 && (n & (n - 1)) == 0 ? 1 : 0; }

UINT64 CSignalProcessBasicqv::numberOfBitsNeeded(UINT64 n) {
  if (n < 2) {
    AfxMessageBox("Error in numberOfBitsNeeded:too small");
    return 0;
  }
  // The count of trailing zeros equals the logarithm only for powers of two: 1024 gives 10, while
  // 12 gives 2.
  return static_cast<UINT64>(std::countr_zero(n));
}

UINT64 CSignalProcessBasicqv::reverseBits(UINT64 index, UINT64 bits) {
  UINT64 rev = 0;
  // Moves the lowest bit of index to the end of rev each time: index 3 with 3 bits (011) becomes
  // 110, which is 6. Bits of index above the given count are dropped.
  for (UINT64 i = 0; i < bits && i < 64; ++i) {
    rev = (rev << 1) | (index & 1);
    index >>= 1;
  }
  return rev;
}

INT64 CSignalProcessBasicqv::log2Int(INT64 n) {
  if (n <= 0) return -1;
  // The position of the highest set bit, which is the logarithm rounded down: 1000 has 54 leading
  // zeros and gives 9.
  return 63 - std::countl_zero(static_cast<UINT64>(n));
}

// Unlike HowManyFFTPoints, which silently gives 1 for 1 and 0 below that, this one reports sizes
// under 2 and still returns a usable 2.
INT64 CSignalProcessBasicqv::getSizeFftFloor(INT64 n) {
  if (n < 2) {
    AfxMessageBox("sample size < 2 is invalide");
    return 2;
  }
  return static_cast<INT64>(std::bit_floor(static_cast<UINT64>(n)));
}

INT64 CSignalProcessBasicqv::HowManyFFTPoints(INT64 n) {
  if (n < 1) return 0;
  return static_cast<INT64>(std::bit_floor(static_cast<UINT64>(n)));
}

// In 64 bits: rounding the low 32 bits gave 2 for sizes from 2^31 to 2^32.
INT64 CSignalProcessBasicqv::getSizeFftCeiling(INT64 n) {
  if (n <= 2) return 2;
  // The next power would be 2^63, which an int64 cannot hold.
  if (n > kMaxPower) return 0;
  return static_cast<INT64>(std::bit_ceil(static_cast<UINT64>(n)));
}

// The result lies strictly above n, unlike that of getSizeFftCeiling: 8 gives 16 here, 5 gives 8,
// and 0 gives 1.
INT64 CSignalProcessBasicqv::getPower2Ceiling(INT64 n) {
  if (n < 0 || n >= kMaxPower) return 0;
  if (n == 0) return 1;
  return 2 * static_cast<INT64>(std::bit_floor(static_cast<UINT64>(n)));
}

// A power of two is its own lower and upper bound; 5 gives 4 and 8. For n = 1 the bounds are 0 and
// 2.
int CSignalProcessBasicqv::findPower2Range(INT64 n, INT64& lower, INT64& upper) {
  lower = upper = n;
  if (isPowerOfTwo(n)) return 1;
  upper = getSizeFftCeiling(n);
  lower = n >= 2 ? static_cast<INT64>(std::bit_floor(static_cast<UINT64>(n))) : 0;
  return 1;
}

int CSignalProcessBasicqv::checkPointer(void* p, const char* name) {
  if (p) return 1;
  AfxMessageBox(CString::Formatted(CString("Error in fft_double():  %s == NULL\n"), CString(name ? name : "")));
  return 0;
}

INT64 CSignalProcessBasicqv::getPts4FreqAtFixedSamplRate(double sampleRate, double freq) {
  if (!(sampleRate > 0)) return -1;
  if (!(freq > 0)) return 2147483647;
  // Rounded up so that the points cover at least one full period: 1000 Hz and 30 Hz give 33.3,
  // hence 34. A tiny frequency saturates in truncToInt64.
  return transforms::truncToInt64(std::ceil(sampleRate / freq));
}

double CSignalProcessBasicqv::getFreq4PtsAtFixedSamplRate(double sampleRate, INT64 points) {
  if (!(sampleRate > 0)) return 1e-18;
  if (points <= 0) return 2147483647.0;
  return sampleRate / static_cast<double>(points);
}

double CSignalProcessBasicqv::getFreq4BinAtFixedSamplRate(double sampleRate, INT64 fftSize, INT64 bin) {
  // Bins from fftSize / 2 on give 0: at 1000 Hz and size 8, bin 3 is 375 Hz and bin 4 gives 0. The
  // same test keeps a zero fftSize from reaching the division.
  if (!(sampleRate > 0) || bin < 0 || bin >= fftSize / 2) return 0.0;
  return static_cast<double>(bin) * sampleRate / static_cast<double>(fftSize);
}

double CSignalProcessBasicqv::getFreqStepLinearLow2High(double low, double high, INT64 count) {
  if (count < 2) return 0.0;
  return (high - low) / (static_cast<double>(count) - 1.0);
}

double CSignalProcessBasicqv::getFreqStepPowerLow2High(double low, double high, INT64 count) {
  if (count < 2 || !(low > 0) || !(high > 0)) return 1.0;
  // The ratio that leads from low to high in count - 1 multiplications: 1 to 1000 in 4 values
  // gives 10.
  return std::pow(high / low, 1.0 / (static_cast<double>(count) - 1.0));
}

INT64 CSignalProcessBasicqv::getBand4FreqStepLinear(double low, double step, double high) {
  if (!(step > 0) || !std::isfinite(step) || !(high >= low)) return 0;
  // The 1 counts the starting value, and rounding up adds a last value at or above high: 0 to 10
  // by 3 gives 5 values, ending at 12.
  return transforms::truncToInt64(std::ceil((high - low) / step + 1));
}

INT64 CSignalProcessBasicqv::getBand4FreqStepPower(double low, double ratio, double high) {
  if (!(high > low) || !(low > 0) || !(ratio > 1) || !std::isfinite(high) || !std::isfinite(ratio)) return 0;
  // Counted by steps as the grid is then laid out; past ten million steps by the logarithms.
  const double estimate = std::log(high / low) / std::log(ratio);
  if (estimate > 1e7) return transforms::truncToInt64(std::ceil(estimate));
  INT64 count = 0;
  // Values at or above high are not counted: from 1 by a ratio of 2, both 8 and 7 as high give 3
  // (1, 2, 4). The loop ends because the ratio was checked to exceed 1.
  for (double f = low; high > f; f *= ratio) ++count;
  return count;
}

INT64 CSignalProcessBasicqv::estimateTimePoints4ShiftWindow(INT64 total, INT64 window, INT64 shift) {
  if (total < 1 || window < 1 || shift < 1 || total <= window) return 0;
  // Counts the starts p with p + window < total: 100 samples, a window of 10 and a shift of 30
  // give 3 (0, 30, 60). The start at 90, whose window would end exactly with the record, is left
  // out.
  return (total - window - 1) / shift + 1;
}

INT64 CSignalProcessBasicqv::binWndTau2Data(INT64 bins, INT64 window, INT64 tau) {
  if (bins < 1 || window < 1 || tau < 1) return 0;
  INT64 product = 0, sum = 0;
  // The samples spanned by bins windows set tau apart: 3 windows of 30 at a distance of 20 need 2
  // * 20 + 30 = 70. A span beyond int64 saturates instead of wrapping.
  if (__builtin_mul_overflow(bins - 1, tau, &product) || __builtin_add_overflow(product, window, &sum)) return INT64_MAX;
  return sum;
}

int CSignalProcessBasicqv::correctDataBlkWndTauSz4Store(INT64 dataSize, INT64& block, INT64& window, INT64& tau,
                                                        int& halve) {
  // halve is both input and output: a long record forces it to 1, a shorter one leaves the
  // caller's choice as it was.
  if (dataSize > 8192) {
    halve = 1;
    block = 4096;
  } else {
    block = halve == 1 ? dataSize / 2 : dataSize;
  }
  // The limits run from block to window to tau, each using the one just settled. With 100 samples,
  // halve 0, window 500 and tau 80, the results are 100, 100 and 50.
  block = std::clamp<INT64>(block, 4, 8192);
  if (window > block) window = block;
  window = std::clamp<INT64>(window, 2, 4096);
  if (tau > window / 2) tau = window / 2;
  tau = std::clamp<INT64>(tau, 1, 2048);
  return 1;
}

// Two halves that share one centre point: 3 gives 5.
INT64 CSignalProcessBasicqv::borderCut4TimeFreq(INT64 half) { return 2 * half - 1; }

INT64 CSignalProcessBasicqv::getSpctmPts4TmdtszKnlszStep(INT64 dataSize, INT64 half, INT64 step) {
  if (step < 1) return 0;
  // For dataSize above 2 * half this is the count of estimateTimePoints4ShiftWindow with a window
  // of 2 * half: 100 samples, half 10 and step 5 give 79 / 5 + 1 = 16.
  return (dataSize - 2 * half - 1) / step + 1;
}
