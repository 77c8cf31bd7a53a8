// The MEG forward data's own steps: the anatomical stencil, the preparation that chooses it,
// and the sensor gain of the post-processing.
#include "source/meg_forward_leadfield/MDataForward.h"

#include "afx/MessageBox.h"
#include "source/common_forward_leadfield/FwdDataStepsT.h"

int CMDataForward02PreFwdProcess::voxelTest(const ANA_VOLMX& v, const double* p) {
  auto index = [](double x, double origin, double step, int64_t count) {
    const double t = (x - origin) / step;
    if (!(t > 0.0)) return int64_t{0};
    if (t >= static_cast<double>(count - 1)) return count - 1;
    return static_cast<int64_t>(t);
  };
  const int64_t ix = index(p[0], v.originX, v.stepX, v.countX);
  const int64_t iy = index(p[1], v.originY, v.stepY, v.countY);
  const int64_t iz = index(p[2], v.originZ, v.stepZ, v.countZ);
  const uint16_t w = v.voxels[static_cast<size_t>((ix * v.countY + iy) * v.countZ + iz)];
  const int g = w & 0x0FFF, m = w >> 12;
  int g2 = 0;
  switch (v.testMode) {
    case 100: g2 = g; break;
    case 101: g2 = m != 0 ? g : 0; break;
    case 102: g2 = m >= 1 && m <= 3 ? g : 0; break;
    case 103: g2 = m == 1 ? g : 0; break;
    case 104: return m == 2 ? 1 : 0;
    case 105: g2 = m == 3 ? g : 0; break;
    case 106: g2 = m == 4 ? g : 0; break;
    case 107: g2 = m != 1 ? g : 0; break;
    case 108: g2 = m != 2 ? g : 0; break;
    case 109: g2 = m != 3 ? g : 0; break;
    case 110: g2 = m != 4 ? g : 0; break;
    case 111: g2 = m == 0 ? g : 0; break;
    default: return 0;
  }
  const int t = g2 <= v.grayMax ? g2 : 0;
  return t >= v.grayMin ? t : 0;
}

int CMDataForward02PreFwdProcess::_06stencilSrc2AnaVlm(ANA_VOLMX* volume) {
  if (volume == nullptr) volume = anaVolume;
  if (volume == nullptr) return 0;
  if (volume->volumeSet == 0 || volume->fidCheck == 0) {
    if (AfxMessageBox("It seems MEG/EEG and MRI/CT are not well coregistered! Continue? ", MB_YESNO) != IDYES) return 0;
  }
  if (voxSnsLfx == nullptr) return 0;
  // A volume whose sizes do not describe its voxels tests nothing.
  const ANA_VOLMX& v = *volume;
  if (v.countX <= 0 || v.countY <= 0 || v.countZ <= 0 || !(v.stepX > 0) || !(v.stepY > 0) || !(v.stepZ > 0) ||
      v.voxels.size() / static_cast<size_t>(v.countY) / static_cast<size_t>(v.countZ) < static_cast<size_t>(v.countX))
    return 0;
  int64_t kept = 0;
  for (int64_t s = 0; s < numSrc; ++s) {
    CFISrcSnsLf& h = voxSnsLfx[s];
    if (voxelTest(v, h.srcDipole.pos) != 0) {
      if (h.inUse == 1) ++kept;
    } else {
      h.inUse = 0;
    }
  }
  if (kept == 0) {
    AfxMessageBox("No qualified source cube!?", MB_OK);
    return 0;
  }
  return 1;
}

int CMDataForward02PreFwdProcess::prepare4VoxSnsLfdScan(int components) {
  return prepareScan(components, [this] {
    return anaVolume != nullptr && anatomicalScan ? _06stencilSrc2AnaVlm(anaVolume) : _06stencilSrc2dewar();
  });
}

int CMDataForward03PostFwdProcess::_21ApplySnsGain(int force) {
  if (force == 0 && applySnsGain == 0) return 0;
  // The sensor copies of the channel set already carry the sign of the samples (their forward
  // geometry), so the lead fields need no further sign: a second one would turn the channels of
  // negative gain against their samples, and leaving it to this switch would model them wrongly
  // whenever it is off.
  return numSrc > 0 && voxSnsLfx != nullptr && numSns > 0 && fwChnl != nullptr ? 1 : 0;
}

int CMDataForward03PostFwdProcess::postScanLfProcess() {
  return postScan([this] { return _21ApplySnsGain(0); });
}
