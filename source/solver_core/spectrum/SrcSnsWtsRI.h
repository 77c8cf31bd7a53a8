// The real and imaginary source-by-sensor weights of the spectral virtual sensors: two
// per-voxel arrays of lead-field holders (MEG sensors or EEG electrodes), one for the real and
// one for the imaginary part of a spectrum, with their counts and a current voxel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

template <class Holder>
class CSrcSnsWtsRIArrays {
 public:
  CSrcSnsWtsRIArrays() = default;
  CSrcSnsWtsRIArrays(const CSrcSnsWtsRIArrays& other) { *this = other; }
  // Deep: new arrays of the same length, holders assigned one by one.
  CSrcSnsWtsRIArrays& operator=(const CSrcSnsWtsRIArrays& other) {
    if (this == &other) return *this;
    clean();
    if (other.real != nullptr && other.imag != nullptr && other.nVxl > 0) {
      real = new (std::nothrow) Holder[static_cast<size_t>(other.nVxl)];
      imag = new (std::nothrow) Holder[static_cast<size_t>(other.nVxl)];
      if (real == nullptr || imag == nullptr) {
        clean();
      } else {
        for (int64_t v = 0; v < other.nVxl; ++v) {
          real[v] = other.real[v];
          imag[v] = other.imag[v];
        }
        nVxl = other.nVxl;
      }
    }
    current = real != nullptr ? other.current : -1;
    nSns = other.nSns;
    nLfMnt = other.nLfMnt;
    for (int k = 0; k < 3; ++k) param[k] = other.param[k];
    return *this;
  }
  ~CSrcSnsWtsRIArrays() { clean(); }

  // Existing arrays of the same counts stay with their contents; other counts rebuild both.
  // 0 (nothing held) for voxels <= 0, sensors < 3, components <= 0 or no memory.
  int initSrcChbmLf(int64_t voxels, int64_t sensors, int64_t components) {
    if (voxels != nVxl || sensors != nSns || components != nLfMnt) clean();
    if (voxels <= 0 || sensors < 3 || components <= 0) return 0;
    for (Holder** part : {&real, &imag}) {
      if (*part != nullptr) continue;
      *part = new (std::nothrow) Holder[static_cast<size_t>(voxels)];
      bool ok = *part != nullptr;
      for (int64_t v = 0; ok && v < voxels; ++v) ok = (*part)[v].initSnsLfx(sensors, components) != 0;
      if (!ok) {
        clean();
        return 0;
      }
    }
    nVxl = voxels;
    nSns = sensors;
    nLfMnt = components;
    current = 0;
    return 1;
  }
  // part 0 real, 1 imaginary; voxel -1 the current one; null outside.
  Holder* getVxlSnsLf4VxlID(int64_t voxel, int part) const {
    Holder* a = getVxlSnsLfPt(part);
    if (voxel == -1) voxel = current;
    return a != nullptr && voxel >= 0 && voxel < nVxl ? &a[voxel] : nullptr;
  }
  Holder* getVxlSnsLfPt(int part) const { return part == 0 ? real : part == 1 ? imag : nullptr; }
  int64_t nextVoxID(int forward) {
    if (real == nullptr || imag == nullptr || nVxl <= 0) return -1;
    current += forward != 0 ? 1 : -1;
    if (current < 0) current = nVxl - 1;
    if (current >= nVxl) current = 0;
    return current;
  }
  int clean() {
    delete[] real;
    delete[] imag;
    real = imag = nullptr;
    nVxl = 0;
    current = -1;
    return 1;
  }

  Holder* real = nullptr;  // owned
  Holder* imag = nullptr;  // owned
  int64_t nVxl = 0;
  int64_t current = -1;
  int64_t nSns = 0;
  int64_t nLfMnt = 0;
  int32_t param[3] = {0, 0, 0};
};
