// The forward and inverse records of the source-wave scans. A scan's kernel is a complex
// spectrum of rows x columns (a real and an imaginary matrix); the spectral lead field of a
// sensor is the kernel times each lead-field component, and a sensor's computed-field spectrum
// the kernel times its computed value.
//
// The products are formed when read, from the kernel (kept once by the data) and the values
// (kept once per sensor): stored whole they would take voxels x sensors x components x rows x
// columns doubles twice (hundreds of gigabytes for a whole-head grid). An entry points to the
// kernel matrices it was computed with, which must stay while it is read (setSrcSpctmKernel
// of the inverse data keeps them).
#pragma once

#include "source/solver_core/spectrum/MDataSpctm.h"

#include <cstdint>
#include <vector>

class CFISnsLf;
class CFISnsBcm;

class CFISnsLfSrcWave {
 public:
  // 0 for a size below 1; the sizes and room for the components otherwise (1).
  int checkInitLfSpctm(int64_t components, int64_t rows, int64_t columns);
  // The entry becomes kernel x lf[c]; 0 when the sizes are refused or an argument is null.
  int cmpLf2SpctmLf(int64_t components, const double* lf, int64_t rows, int64_t columns, double** kernelReal,
                    double** kernelImag);
  int setSnsLfdInfo2Spctm(const CFISnsLf* sensor);
  // Every element reads as value until the next cmpLf2SpctmLf.
  int resetLfSpctm2V(double value);
  int cleanLfSpctm();
  // Element [component][row][column] of the real or imaginary part; 0.0 outside.
  double getLfSpctmRe(int64_t c, int64_t r, int64_t k) const;
  double getLfSpctmIm(int64_t c, int64_t r, int64_t k) const;

  int64_t ids[4] = {-1, -1, -1, -1};
  int32_t numLf = 1;
  int64_t rows = 0;
  int64_t columns = 0;
  std::vector<double> lf;
  double** kernelReal = nullptr;  // not owned
  double** kernelImag = nullptr;  // not owned
  bool filled = false;
  double fill = 0.0;
};

class CFISnsBcmSrcWave {
 public:
  int checkInitBcmSpctm(int64_t rows, int64_t columns);
  int cmpBcm2SpctmBcm(double value, int64_t rows, int64_t columns, double** kernelReal, double** kernelImag);
  int setSnsBcmInfo2Spctm(const CFISnsBcm* sensor);
  int resetBcmSpctm2V(double value);
  int cleanBcmSpctm();
  double getBcmSpctmRe(int64_t r, int64_t k) const;
  double getBcmSpctmIm(int64_t r, int64_t k) const;

  int64_t ids[4] = {-1, -1, -1, -1};
  int64_t rows = 0;
  int64_t columns = 0;
  double bcm = 0.0;
  double** kernelReal = nullptr;  // not owned
  double** kernelImag = nullptr;  // not owned
  bool filled = false;
  double fill = 0.0;
};

class CFISrcSnsLfdSrcWave : public CFISrcSnsLfSpctm {
 public:
  CFISrcSnsLfdSrcWave() = default;
  CFISrcSnsLfdSrcWave(const CFISrcSnsLfdSrcWave& other) : CFISrcSnsLfSpctm(other), waves(other.waves) {}
  CFISrcSnsLfdSrcWave& operator=(const CFISrcSnsLfdSrcWave& other);

  // sensors entries of components x rows x columns; 0 (no entries, sizes 0) for a size below
  // 1 or no memory.
  int initSnsLfxSpctm(int64_t sensors, int64_t components, int64_t rows, int64_t columns);
  int resetAllSnsLf2V(double value);
  CFISnsLfSrcWave* getSnsLfSrcWave(int64_t sensor) {
    return sensor >= 0 && sensor < static_cast<int64_t>(waves.size()) ? &waves[static_cast<size_t>(sensor)] : nullptr;
  }

  std::vector<CFISnsLfSrcWave> waves;
};

class CFISrcSnsBcmSrcWave : public CFISrcSnsBcmSpctm {
 public:
  int checkInitSnsBcmSpctm(int64_t sensors, int64_t rows, int64_t columns);
  int resetAllSnsBcmSpctm2V(double value);

  std::vector<CFISnsBcmSrcWave> waves;
};

class CMDataFwdSrcWave : public CMDataForwardqv {
 public:
  CMDataFwdSrcWave() = default;
  // The forward data, the six values and the per-voxel records, all the copy's own.
  CMDataFwdSrcWave(const CMDataFwdSrcWave&) = default;
  CMDataFwdSrcWave& operator=(const CMDataFwdSrcWave&) = default;
  ~CMDataFwdSrcWave() { cleanSrcSnsLfSpctm(); }
  // -1 takes the forward data's voxel or sensor count; "Initializing voxel-sensor-leadfield
  // spectral buffer failed! Is memory enough?" and 0 when a record cannot be sized.
  int checkInitSrcSnsLfxSpctm(int64_t voxels, int64_t sensors, int64_t components, int64_t rows, int64_t columns);
  int cleanSrcSnsLfSpctm();

  std::vector<CFISrcSnsLfdSrcWave> voxWave;
  int64_t value1 = 0;
  int64_t value2 = 0;
  int32_t value3 = 0;
  int64_t rows = 0;
  int64_t columns = 0;
  int64_t index = 0;
};
class CMDataFwdSrcWaveqv : public CMDataFwdSrcWave {};

class CMDataInvSrcWave : public CMDataTimeInverseqv {
 public:
  CMDataInvSrcWave() { m_nFwdSns = 0; }
  // The time-domain store, the scalar members, the per-voxel records, the computed-field
  // spectrum and the kernel, all deep; the copied entries read the copy's own kernel.
  CMDataInvSrcWave(const CMDataInvSrcWave& other);
  CMDataInvSrcWave& operator=(const CMDataInvSrcWave& other);
  // 0 unless voxels > 0, sensors > 2, components > 1, rows > 1 and columns > 1, or when the
  // memory is short.
  int initSrcChnLfSpctm(int64_t voxels, int64_t sensors, int64_t components, int64_t rows, int64_t columns);
  int cleanSrcChnLfSpctm();
  CFISrcSnsLfdSrcWave* getVxlSnsLfSpctm4VxlID(int64_t voxel);
  int64_t nextSpctmVoxID(int forward);
  // The scan's kernel, copied once; the entries are computed against these matrices.
  int setSrcSpctmKernel(int64_t rows, int64_t columns, double* const* real, double* const* imag);
  double** getKernelReal() const { return kernelReal.getDataPP(); }
  double** getKernelImag() const { return kernelImag.getDataPP(); }

  std::vector<CFISrcSnsLfdSrcWave> voxWave;
  int64_t numSnsWave = 0;
  int32_t numLfWave = 0;
  int64_t rowsWave = 0;
  int64_t columnsWave = 0;
  int64_t currentWave = -1;
  int32_t lfIndex = 0;
  CFISrcSnsBcmSrcWave bcmWave;
  CMMatrix2Dqv kernelReal;
  CMMatrix2Dqv kernelImag;

 private:
  // Entries computed against other's kernel are pointed at this object's copy of it.
  void rebindKernel(const CMDataInvSrcWave& other);
};

class CMDataInvSrcWaveqv : public CMDataInvSrcWave {
 public:
  int copyDTIparam(const CMDataInvSrcWaveqv& other);
};
