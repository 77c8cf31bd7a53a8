// The lead field of one sensor for one source.
#include "source/common_forward_leadfield/Leadfield.h"

#include <cmath>
#include <cstring>
#include <new>

// Keeps one sensor's lead-field values in storage that the record either owns, marked by ownsLf,
// or borrows from its holder. Assigning values of the same length writes into the present storage,
// so borrowed values stay in the holder's block; another length moves the record to memory of its
// own. Every change of storage goes through release, which deletes owned values only.
CFILfRecord::CFILfRecord(const CFILfRecord& other) { *this = other; }

CFILfRecord& CFILfRecord::operator=(const CFILfRecord& other) {
  if (this == &other) return *this;
  chnlID = other.chnlID;
  snsID = other.snsID;
  chnlID2 = other.chnlID2;
  if (other.lf != nullptr && other.numLf > 0) {
    if (lf == nullptr || numLf != other.numLf) {
      release();
      lf = new (std::nothrow) double[static_cast<size_t>(other.numLf)];
      ownsLf = lf != nullptr;
    }
    if (lf != nullptr) {
      numLf = other.numLf;
      std::memcpy(lf, other.lf, static_cast<size_t>(numLf) * sizeof(double));
    }
  } else {
    release();
  }
  strength = other.strength;
  bcmp = other.bcmp;
  vb = other.vb;
  return *this;
}

CFILfRecord::~CFILfRecord() { release(); }

void CFILfRecord::release() {
  if (ownsLf) delete[] lf;
  lf = nullptr;
  ownsLf = false;
  numLf = 0;
}

int CFILfRecord::cleanGfs() {
  release();
  return 1;
}

int CFILfRecord::initLf(int64_t n) {
  if (n == numLf && lf != nullptr) return 1;
  release();
  numLf = n;
  if (n <= 0) return 1;
  // The trailing parentheses make the new values zero.
  lf = new (std::nothrow) double[static_cast<size_t>(n)]();
  if (lf == nullptr) {
    numLf = 0;
    return 0;
  }
  ownsLf = true;
  return 1;
}

void CFILfRecord::borrowLf(double* storage, int64_t n) {
  // Frees own values and clears ownsLf, so the destructor will leave the borrowed storage alone.
  release();
  lf = storage;
  numLf = storage != nullptr && n > 0 ? n : 0;
  if (numLf > 0) std::memset(lf, 0, static_cast<size_t>(numLf) * sizeof(double));
}

int CFILfRecord::computLfStength() {
  if (lf == nullptr || numLf <= 0) return 0;
  double sum = 0.0;
  for (int64_t k = 0; k < numLf; ++k) sum += lf[k] * lf[k];
  // Dividing by the count makes this a mean: values 3 and 4 give the root of 25 / 2, about 3.54,
  // not 5.
  strength = std::sqrt(sum / static_cast<double>(numLf));
  return 1;
}

int CFILfRecord::setLf(int64_t k, double v) {
  if (lf == nullptr || k < 0 || k >= numLf) return 0;
  lf[k] = v;
  return 1;
}

int CFILfRecord::applyGain2Lf(double g) {
  if (lf == nullptr || numLf <= 0) return 0;
  for (int64_t k = 0; k < numLf; ++k) lf[k] *= g;
  return 1;
}
