// The S module's choice of drawing procedure by display mode and merge mode.
#include "render3d/mri_render_3d_volume_gl/VlmRndSqv.h"

#include "afx/MessageBox.h"

namespace {

// The mark of the one-mark modes 103 .. 109 (103 and 107 mark 1, ... 106 mark 4); 0 otherwise.
unsigned short markOfMode(UINT32 mode) {
  // The mark code fills the top four bits of a voxel word: mode 104 gives 2 << 12 = 0x2000.
  if (mode >= 103 && mode <= 106) return static_cast<unsigned short>((mode - 102) << 12);
  // These modes reuse the codes of 103 to 105, so the code alone does not tell "only this mark"
  // from "all but this mark". Callers add that with mode <= 106: mode 108 gives 0x2000 with flag
  // 0.
  if (mode >= 107 && mode <= 109) return static_cast<unsigned short>((mode - 106) << 12);
  return 0;
}

constexpr unsigned short kCrossMarks[3] = {0x1000, 0x2000, 0x3000};

}  // namespace

int CVlmRnd4SShow::showAllVR(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles) {
  if (!setVlmRndData(volume, source, dipoles)) return 0;
  switch (mergeMode) {
    case 1: return showAllVR_better_SAM();
    case 2: return showAllVR_better_Dipole();
    default: return showAllVR_better_basic();
  }
}

int CVlmRnd4SShow::showAllVR_better_basic() {
  const UINT32 mode = displayMode;
  switch (mode) {
    case 21: return drawCubeEdgeGrayScale();
    case 31: {
      int drawn = 1;
      // &= still calls the procedure after an earlier mark returned 0, so the three marks are all
      // tried; && would stop at the first failure. The result is 1 only if the marks and the cross
      // all return a value with bit 0 set.
      for (unsigned short m : kCrossMarks) drawn &= drawSMkMk(m, 1);
      return drawCubeCenterCrossEdgeGrayScale() & drawn;
    }
    case 100: return drawSAll();
    case 101: return drawSMksAll(1);
    case 102: return drawSAllLightMks();
    case 111: return drawSMksAll(0);
    default: break;
  }
  if (const unsigned short m = markOfMode(mode)) return drawSMkMk(m, mode <= 106 ? 1 : 0);
  return 0;
}

int CVlmRnd4SShow::showAllVR_better_Dipole() {
  // showAllVR comes here only with merge mode 2; the test covers direct calls from derived
  // classes.
  if (mergeMode != 2) return 0;
  if (!dipoleFace) {
    AfxMessageBox(CString("No dipole data?"));
    // Clears the renderer's copy only. The next show takes the merge mode from the volume again,
    // so the message returns while the volume still asks for a dipole merge.
    mergeMode = 0;
    return 0;
  }
  const UINT32 mode = displayMode;
  const bool emission = emissionSwitch != 0;
  switch (mode) {
    case 21: return drawCubeEdgeGrayScaleDipole();
    case 31: {
      int drawn = 1;
      for (unsigned short m : kCrossMarks) drawn &= drawSDipoleColorMkMk(m, 1, emission);
      return drawCubeCenterCrossEdgeGrayScaleDipole() & drawn;
    }
    // Under a dipole merge, colouring by mark has no procedure of its own, unlike mode 102 of the
    // other two merges.
    case 100:
    case 102: return drawSDipoleMerge();
    case 101: return drawSDipoleColorMks(1);
    case 111: return drawSDipoleColorMks(0);
    default: break;
  }
  if (const unsigned short m = markOfMode(mode)) return drawSDipoleColorMkMk(m, mode <= 106 ? 1 : 0, emission);
  return 0;
}

int CVlmRnd4SShow::showAllVR_better_SAM() {
  // Tested before the merge mode, so a direct call without an image gives the message in any merge
  // mode.
  if (!sourceImage) {
    AfxMessageBox(CString("No SAM data?"));
    mergeMode = 0;
    return 0;
  }
  if (mergeMode != 1) return 0;
  const UINT32 mode = displayMode;
  switch (mode) {
    case 21: return drawCubeEdgeGrayScaleSAM();
    case 31: {
      int drawn = 1;
      for (unsigned short m : kCrossMarks) drawn &= drawSSamColorMkMk(m, true);
      return drawCubeCenterCrossEdgeGrayScaleSAM() & drawn;
    }
    case 100: return drawSSamColorAll();
    case 101: return drawSSamColorMksAll(1);
    case 102: return drawSSamColorAllLightMks();
    case 111: return drawSSamColorMksAll(0);
    default: break;
  }
  if (const unsigned short m = markOfMode(mode)) return drawSSamColorMkMk(m, mode <= 106);
  return 0;
}
