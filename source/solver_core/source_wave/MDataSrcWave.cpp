// The source-wave records: products of the kernel and the values, formed when read.
#include "source/solver_core/source_wave/MDataSrcWave.h"

#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "afx/SystemDevices.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/solver_core/basic/SrcSnsBcm.h"

#include <algorithm>
#include <new>

// A change of size first drops the old values and kernel pointers through cleanLfSpctm. With
// unchanged sizes the kernel pointers and a running fill stay, but the components are still set to
// zero. The upper limit on components exists because numLf holds 32 bits.
int CFISnsLfSrcWave::checkInitLfSpctm(int64_t components, int64_t r, int64_t c) {
  if (components != numLf || r != rows || c != columns) cleanLfSpctm();
  if (components <= 0 || r <= 0 || c <= 0 || components > INT32_MAX) return 0;
  numLf = static_cast<int32_t>(components);
  rows = r;
  columns = c;
  lf.assign(static_cast<size_t>(components), 0.0);
  return 1;
}

// Copies the components but only borrows the kernel. With lf = {2, -3} and a kernel element of
// 0.5, the two components read 1.0 and -1.5 there. A null argument is refused before the entry is
// touched. values must not point into this entry's own lf, which the sizing zeroes before the
// copy.
int CFISnsLfSrcWave::cmpLf2SpctmLf(int64_t components, const double* values, int64_t r, int64_t c, double** kr,
                                  double** ki) {
  if (values == nullptr || kr == nullptr || ki == nullptr || !checkInitLfSpctm(components, r, c)) return 0;
  std::copy(values, values + components, lf.begin());
  kernelReal = kr;
  kernelImag = ki;
  filled = false;
  return 1;
}

int CFISnsLfSrcWave::setSnsLfdInfo2Spctm(const CFISnsLf* sensor) {
  if (sensor == nullptr) return 0;
  ids[0] = sensor->chnlID;
  ids[1] = sensor->snsID;
  ids[2] = sensor->chnlID2;  // a lead-field record has no second sensor index: ids[3] stays -1
  return 1;
}

// Only the reading changes: the components and kernel pointers stay as they are, and an index
// outside the sizes still reads 0.0, so an entry without sizes does not show the value.
int CFISnsLfSrcWave::resetLfSpctm2V(double value) {
  filled = true;
  fill = value;
  return 1;
}

// The kernel matrices belong to someone else, so their pointers are dropped and not freed. The
// sensor ids stay.
int CFISnsLfSrcWave::cleanLfSpctm() {
  lf.clear();
  kernelReal = kernelImag = nullptr;
  rows = columns = 0;
  numLf = 0;
  filled = false;
  return 1;
}

// The range test comes first and protects both the fill and the kernel access. It checks against
// this entry's rows and columns, so the kernel matrix must have at least that extent. An entry
// sized but not yet computed reads 0.0.
double CFISnsLfSrcWave::getLfSpctmRe(int64_t c, int64_t r, int64_t k) const {
  if (c < 0 || c >= static_cast<int64_t>(lf.size()) || r < 0 || r >= rows || k < 0 || k >= columns) return 0.0;
  if (filled) return fill;
  return kernelReal != nullptr ? kernelReal[r][k] * lf[static_cast<size_t>(c)] : 0.0;
}

double CFISnsLfSrcWave::getLfSpctmIm(int64_t c, int64_t r, int64_t k) const {
  if (c < 0 || c >= static_cast<int64_t>(lf.size()) || r < 0 || r >= rows || k < 0 || k >= columns) return 0.0;
  if (filled) return fill;
  return kernelImag != nullptr ? kernelImag[r][k] * lf[static_cast<size_t>(c)] : 0.0;
}

// Unlike the lead-field entry, unchanged sizes leave everything as it was, including the computed
// value and a running fill.
int CFISnsBcmSrcWave::checkInitBcmSpctm(int64_t r, int64_t c) {
  if (r != rows || c != columns) cleanBcmSpctm();
  if (r <= 0 || c <= 0) return 0;
  rows = r;
  columns = c;
  return 1;
}

// The value and the pointers are stored after the sizing, because a change of size runs
// cleanBcmSpctm, which would reset them. A value of 2.0 with a kernel element of 0.25 reads 0.5.
int CFISnsBcmSrcWave::cmpBcm2SpctmBcm(double value, int64_t r, int64_t c, double** kr, double** ki) {
  if (kr == nullptr || ki == nullptr || !checkInitBcmSpctm(r, c)) return 0;
  bcm = value;
  kernelReal = kr;
  kernelImag = ki;
  filled = false;
  return 1;
}

// Here the sensor's id comes first and its index second, for both sensors of the record; the
// lead-field entry starts with the channel instead.
int CFISnsBcmSrcWave::setSnsBcmInfo2Spctm(const CFISnsBcm* sensor) {
  if (sensor == nullptr) return 0;
  ids[0] = sensor->snsId;
  ids[1] = sensor->snsIdx;
  ids[2] = sensor->snsId2;
  ids[3] = sensor->snsIdx2;
  return 1;
}

// Holds until the next cmpBcm2SpctmBcm or cleanBcmSpctm; the computed value beneath it is kept.
int CFISnsBcmSrcWave::resetBcmSpctm2V(double value) {
  filled = true;
  fill = value;
  return 1;
}

int CFISnsBcmSrcWave::cleanBcmSpctm() {
  kernelReal = kernelImag = nullptr;
  rows = columns = 0;
  bcm = 0.0;
  filled = false;
  return 1;
}

double CFISnsBcmSrcWave::getBcmSpctmRe(int64_t r, int64_t k) const {
  if (r < 0 || r >= rows || k < 0 || k >= columns) return 0.0;
  if (filled) return fill;
  return kernelReal != nullptr ? bcm * kernelReal[r][k] : 0.0;
}

double CFISnsBcmSrcWave::getBcmSpctmIm(int64_t r, int64_t k) const {
  if (r < 0 || r >= rows || k < 0 || k >= columns) return 0.0;
  if (filled) return fill;
  return kernelImag != nullptr ? bcm * kernelImag[r][k] : 0.0;
}

// The copied entries keep their kernel pointers, so they read the same matrices as the source.
// When a whole inverse data set is copied, rebindKernel redirects them afterwards.
CFISrcSnsLfdSrcWave& CFISrcSnsLfdSrcWave::operator=(const CFISrcSnsLfdSrcWave& other) {
  if (this == &other) return *this;
  CFISrcSnsLfSpctm::operator=(other);
  waves = other.waves;
  return *this;
}

namespace {

// A memory exception reported as the framework reports one: its own text in a message box.
int reportOutOfMemory() {
  // The 0 returned below is the failure value of the callers, which can therefore report and
  // return in one statement.
  AfxMessageBox(CMemoryException().GetErrorMessage(), MB_OK);
  return 0;
}

}  // namespace

// Starts from nothing on each call, even when the sizes are unchanged. The member sizes are zeroed
// first and set only after every entry is ready, so a failure leaves no size without entries
// behind it.
int CFISrcSnsLfdSrcWave::initSnsLfxSpctm(int64_t sensors, int64_t components, int64_t r, int64_t c) {
  cleanSnsLfx();
  cleanSvdata();
  waves.clear();
  resetFlagModes();
  numSns = size3 = size4 = 0;
  numLf = 0;
  if (sensors <= 0 || components <= 0 || components > INT32_MAX) return 0;
  try {
    // Both arrays hold one record per sensor. If the second allocation throws, the handler also
    // removes the first.
    waves.resize(static_cast<size_t>(sensors));
    snsLf = new CFISnsLfSpctm[static_cast<size_t>(sensors)];
  } catch (const std::bad_alloc&) {
    waves.clear();
    cleanSnsLfx();
    return reportOutOfMemory();
  }
  for (CFISnsLfSrcWave& w : waves) {
    // r and c are not tested above; a value below 1 is refused here by the first entry.
    if (!w.checkInitLfSpctm(components, r, c)) {
      waves.clear();
      cleanSnsLfx();
      return 0;
    }
  }
  numSns = sensors;
  numLf = static_cast<int32_t>(components);
  size3 = r;
  size4 = c;
  return 1;
}

int CFISrcSnsLfdSrcWave::resetAllSnsLf2V(double value) {
  if (numSns < 0 || waves.empty()) return 0;
  for (CFISnsLfSrcWave& w : waves) w.resetLfSpctm2V(value);
  return 1;
}

// Calling again with the same sizes keeps the entries and what was computed into them; other sizes
// clear them first.
int CFISrcSnsBcmSrcWave::checkInitSnsBcmSpctm(int64_t sensors, int64_t r, int64_t c) {
  if (sensors != numSns || r != size2 || c != size3) {
    waves.clear();
    cleanSnsBcm();
    resetFlagModes();
  }
  if (sensors <= 0 || r <= 0 || c <= 0) return 0;
  // Entries that are still there have the requested sizes, since a mismatch has emptied the list
  // above.
  if (!waves.empty()) return 1;
  try {
    waves.resize(static_cast<size_t>(sensors));
    snsBcm = new CFISnsBcmSpctm[static_cast<size_t>(sensors)];
  } catch (const std::bad_alloc&) {
    waves.clear();
    cleanSnsBcm();
    return reportOutOfMemory();
  }
  for (CFISnsBcmSrcWave& w : waves) {
    if (!w.checkInitBcmSpctm(r, c)) {
      waves.clear();
      cleanSnsBcm();
      return 0;
    }
  }
  numSns = sensors;
  size2 = r;
  size3 = c;
  return 1;
}

int CFISrcSnsBcmSrcWave::resetAllSnsBcmSpctm2V(double value) {
  if (numSns < 0 || waves.empty()) return 0;
  for (CFISnsBcmSrcWave& w : waves) w.resetBcmSpctm2V(value);
  return 1;
}

namespace {

// The bytes of voxels x sensors entries of the on-the-fly form, against the memory there is.
bool memoryFor(int64_t voxels, int64_t sensors, int64_t components) {
  // Rows and columns do not count, because an entry stores only its components: 1000 voxels, 100
  // sensors and 3 components need 2.4 MB for the values, plus the records. The voxel factor is
  // multiplied as a double, which keeps that product from overflowing an integer.
  const double bytes = static_cast<double>(voxels) *
                       (sizeof(CFISrcSnsLfdSrcWave) +
                        sensors * (sizeof(CFISnsLfSrcWave) + sizeof(CFISnsLfSpctm) + components * sizeof(double)));
  ULONGLONG available = 0;
  // If the system cannot tell its available memory, the request is let through and the allocation
  // itself decides.
  return !afx::sys::availableMemory(available) || bytes <= static_cast<double>(available);
}

}  // namespace

int CMDataFwdSrcWave::checkInitSrcSnsLfxSpctm(int64_t voxels, int64_t sensors, int64_t components, int64_t r,
                                               int64_t c) {
  // The -1 must be replaced before the size test, which would refuse it.
  if (voxels == -1) voxels = getNumSrc();
  if (sensors == -1) sensors = getNumSns();
  if (voxels <= 0 || sensors <= 0 || components <= 0 || r <= 0 || c <= 0) return 0;
  // Sizes refused above leave the earlier records alone. From here on they are gone, and they are
  // released before the memory is measured.
  cleanSrcSnsLfSpctm();
  bool ok = memoryFor(voxels, sensors, components);
  if (ok) {
    try {
      voxWave.resize(static_cast<size_t>(voxels));
    } catch (const std::bad_alloc&) {
      return 0;
    }
  }
  // The first voxel that cannot be sized ends the loop, and the branch below then removes the
  // voxels already made.
  for (int64_t v = 0; ok && v < voxels; ++v) {
    ok = voxWave[static_cast<size_t>(v)].initSnsLfxSpctm(sensors, components, r, c) != 0;
    if (ok && getVoxSnsLfx4ID(v) != nullptr) getVoxSnsLfx4ID(v)->inUse = 1;
  }
  if (!ok) {
    AfxMessageBox(CString("Initializing voxel-sensor-leadfield spectral buffer failed! Is memory enough?"), MB_OK);
    cleanSrcSnsLfSpctm();
    return 0;
  }
  // These are set last, since cleanSrcSnsLfSpctm resets rows, columns and index.
  numSrc = voxels;
  numSns = sensors;
  numLf = components;
  rows = r;
  columns = c;
  index = 0;
  return 1;
}

int CMDataFwdSrcWave::cleanSrcSnsLfSpctm() {
  voxWave.clear();
  // clear() alone keeps the capacity; this asks for the memory back.
  voxWave.shrink_to_fit();
  value1 = value2 = 0;
  value3 = 0;
  rows = columns = index = 0;
  return 1;
}

CMDataInvSrcWave::CMDataInvSrcWave(const CMDataInvSrcWave& other)
    : CMDataTimeInverseqv(other),
      voxWave(other.voxWave),
      numSnsWave(other.numSnsWave),
      numLfWave(other.numLfWave),
      rowsWave(other.rowsWave),
      columnsWave(other.columnsWave),
      currentWave(other.currentWave),
      lfIndex(other.lfIndex),
      bcmWave(other.bcmWave),
      kernelReal(other.kernelReal),
      kernelImag(other.kernelImag) {
  // Must follow the copying of both kernels: until then the copied entries still point into
  // other's matrices.
  rebindKernel(other);
}

CMDataInvSrcWave& CMDataInvSrcWave::operator=(const CMDataInvSrcWave& other) {
  if (this == &other) return *this;
  CMDataTimeInverseqv::operator=(other);
  voxWave = other.voxWave;
  numSnsWave = other.numSnsWave;
  numLfWave = other.numLfWave;
  rowsWave = other.rowsWave;
  columnsWave = other.columnsWave;
  currentWave = other.currentWave;
  lfIndex = other.lfIndex;
  bcmWave = other.bcmWave;
  kernelReal = other.kernelReal;
  kernelImag = other.kernelImag;
  rebindKernel(other);
  return *this;
}

// Only pointers equal to other's own kernel are moved; an entry computed against outside matrices
// keeps them. The real and imaginary parts are judged separately, and the null tests keep entries
// without a kernel from matching a missing one.
void CMDataInvSrcWave::rebindKernel(const CMDataInvSrcWave& other) {
  double** const fromRe = other.kernelReal.getDataPP();
  double** const fromIm = other.kernelImag.getDataPP();
  auto rebind = [&](double**& re, double**& im) {
    if (fromRe != nullptr && re == fromRe) re = kernelReal.getDataPP();
    if (fromIm != nullptr && im == fromIm) im = kernelImag.getDataPP();
  };
  for (CFISrcSnsLfdSrcWave& voxel : voxWave)
    for (CFISnsLfSrcWave& entry : voxel.waves) rebind(entry.kernelReal, entry.kernelImag);
  for (CFISnsBcmSrcWave& entry : bcmWave.waves) rebind(entry.kernelReal, entry.kernelImag);
}

// The old records go before the sizes are tested, so a refused call also leaves none. The kernel
// and the computed-field entries are not touched.
int CMDataInvSrcWave::initSrcChnLfSpctm(int64_t voxels, int64_t sensors, int64_t components, int64_t r, int64_t c) {
  cleanSrcChnLfSpctm();
  if (voxels <= 0 || sensors <= 2 || components <= 1 || r <= 1 || c <= 1) return 0;
  // Memory the system cannot give is the allocation's memory exception, raised before the
  // allocation that overcommit would let through.
  if (!memoryFor(voxels, sensors, components)) return reportOutOfMemory();
  try {
    voxWave.resize(static_cast<size_t>(voxels));
  } catch (const std::bad_alloc&) {
    return reportOutOfMemory();
  }
  for (CFISrcSnsLfdSrcWave& w : voxWave) {
    if (!w.initSnsLfxSpctm(sensors, components, r, c)) {
      cleanSrcChnLfSpctm();
      return 0;
    }
  }
  // The flag is only ever lowered here: a grid of 27 points with 28 voxels clears it, while a
  // matching grid leaves it as it was.
  if (getGrid3D() != nullptr && getGrid3D()->getTotalGrid() != voxels) m_nGridMatches = 0;
  numSnsWave = sensors;
  numLfWave = static_cast<int32_t>(components);
  rowsWave = r;
  columnsWave = c;
  currentWave = 0;
  lfIndex = 0;
  return 1;
}

int CMDataInvSrcWave::cleanSrcChnLfSpctm() {
  voxWave.clear();
  voxWave.shrink_to_fit();
  // With -1 as the current voxel, getVxlSnsLfSpctm4VxlID(-1) returns null until the next sizing.
  currentWave = -1;
  return 1;
}

// The pointer leads into voxWave and ends with the next sizing, cleaning or assignment of the
// records.
CFISrcSnsLfdSrcWave* CMDataInvSrcWave::getVxlSnsLfSpctm4VxlID(int64_t voxel) {
  if (voxel == -1) voxel = currentWave;
  return voxel >= 0 && voxel < static_cast<int64_t>(voxWave.size()) ? &voxWave[static_cast<size_t>(voxel)] : nullptr;
}

// Wraps at both ends: with 3 voxels, forward from 2 gives 0 and back from 0 gives 2. Any value of
// forward other than 0 steps forward.
int64_t CMDataInvSrcWave::nextSpctmVoxID(int forward) {
  const int64_t n = static_cast<int64_t>(voxWave.size());
  if (n <= 0) return -1;
  currentWave += forward != 0 ? 1 : -1;
  if (currentWave < 0) currentWave = n - 1;
  if (currentWave >= n) currentWave = 0;
  return currentWave;
}

// real and imag must each give r row pointers to c doubles; the rows need not be adjacent. Set the
// kernel before computing entries with getKernelReal() and getKernelImag(), as rebindKernel
// recognises only entries that hold these pointers.
int CMDataInvSrcWave::setSrcSpctmKernel(int64_t r, int64_t c, double* const* real, double* const* imag) {
  if (r <= 0 || c <= 0 || real == nullptr || imag == nullptr) return 0;
  if (kernelReal.checkInit(r, c, false) == nullptr || kernelImag.checkInit(r, c, false) == nullptr) return 0;
  for (int64_t i = 0; i < r; ++i) {
    std::copy(real[i], real[i] + c, kernelReal[i]);
    std::copy(imag[i], imag[i] + c, kernelImag[i]);
  }
  return 1;
}

// Takes over parameters, not data: the voxel records, the kernel, the computed-field entries and
// the row and column counts stay the target's own.
int CMDataInvSrcWaveqv::copyDTIparam(const CMDataInvSrcWaveqv& other) {
  if (&other == this) return 1;
  copyDTIbeamParam(other);
  numSnsWave = other.numSnsWave;
  numLfWave = other.numLfWave;
  lfIndex = other.lfIndex;
  return 1;
}
