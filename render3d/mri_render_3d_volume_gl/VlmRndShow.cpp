// The show layers: settings from the volume, then one procedure by display and merge mode.
#include "render3d/mri_render_3d_volume_gl/VlmRndShow.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/3Dxyz2li.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <GL/gl.h>

namespace {

// Runs the procedure of `mode`: box (21), cross (31), all (100), marks(marked) (101, 111),
// byMark (102), mark(M, in) for the one-mark modes 103-106 (in) and 107-109 (out); 0 for any
// other mode.
template <class Box, class Cross, class All, class Marks, class ByMark, class Mark>
int byMode(UINT32 mode, Box&& box, Cross&& cross, All&& all, Marks&& marks, ByMark&& byMark, Mark&& mark) {
  static constexpr unsigned short kMarkOf[] = {0x1000, 0x2000, 0x3000, 0x4000, 0x1000, 0x2000, 0x3000};
  switch (mode) {
    case 21: return box();
    case 31: return cross();
    case 100: return all();
    case 101: return marks(true);
    case 102: return byMark();
    case 111: return marks(false);
    default: break;
  }
  if (mode >= 103 && mode <= 109) return mark(kMarkOf[mode - 103], mode <= 106);
  return 0;
}

constexpr auto kNone = [] { return 0; };

// The dipole selectors run only for merge mode 2 and a dipole model; a missing model is said
// and ends the merge until the next show copies the volume's merge mode again.
bool dipoleMerge(CVlmRnd& r) {
  if (r.mergeMode != 2) return false;
  if (r.dipoleFace) return true;
  AfxMessageBox(CString("No dipole data?"));
  r.mergeMode = 0;
  return false;
}

// As dipoleMerge for a source image; `anyMode` lets it run whatever the merge mode.
bool samMerge(CVlmRnd& r, bool anyMode) {
  if (!anyMode && r.mergeMode != 1) return false;
  if (r.sourceImage) return true;
  AfxMessageBox(CString("No SAM data?"));
  r.mergeMode = 0;
  return false;
}

// The normal object holds a field for exactly the volume's dimensions.
bool fieldFits(const C3Dxyz2liqv& lists, const CAnaDataqv& volume) {
  return lists.normals && lists.nX == volume.dimX && lists.nY == volume.dimY && lists.nZ == volume.dimZ &&
         lists.getVlmRndAllocateStatus() == 3 * CAnaData::voxelCount(volume.dimX, volume.dimY, volume.dimZ);
}

}  // namespace

int CVlmRnd4XShow::showAllVR(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles) {
  if (!checkVlmRndMergeModalities(volume, source, dipoles)) return 0;
  // Taking the settings rebuilds coordinate lists made for other dimensions but leaves the
  // normal field as it was: a field of other dimensions is stale from here on.
  if (C3Dxyz2liqv* lists = volume->get3Dxyz2liqv(false, false); lists && !fieldFits(*lists, *volume))
    lists->setVlmRndNmlInitStatus(false);
  setVlmRndData(volume, source, dipoles);
  C3Dxyz2liqv* lists = volume->get3Dxyz2liqv(false, false);
  if (!lists || !lists->getVlmRndNmlInitStatus() || !fieldFits(*lists, *volume)) {
    if (!initNormal4AnaData(volume)) return 0;
    lists = volume->get3Dxyz2liqv(false, false);
  }
  normalObject = lists;
  normalField = coordX = coordY = coordZ = nullptr;
  if (!lists || !lists->getVlmRndNmlPLxyz(volume, &normalField, &coordX, &coordY, &coordZ) || !normalField) return 0;
  switch (mergeMode) {
    case 0: return showBasic();
    case 1: return showMergeSAM();
    case 2: return showMergeDipole();
    default: return 0;
  }
}

int CVlmRnd4XShow::showBasic() {
  return byMode(
      displayMode, [&] { return drawCubeEdgeGrayScale(); }, kNone, [&] { return drawXAll(); },
      [&](bool marked) { return drawXMksAll(marked ? 1 : 0); }, [&] { return drawXAllLightMks(); },
      [&](unsigned short m, bool in) { return drawXMkMk(m, in ? 1 : 0); });
}

int CVlmRnd4XShow::showMergeDipole() {
  if (!dipoleMerge(*this)) return 0;
  const bool emission = emissionSwitch != 0;
  const auto all = [&] { return drawXDipoleColorAll(emission); };
  // The marked and the unmarked voxels: the any-mark filter of the mark procedure.
  return byMode(
      displayMode, [&] { return drawCubeEdgeGrayScaleDipole(); }, kNone, all,
      [&](bool marked) { return drawXDipoleColorMkMk(kAnyMark, marked ? 1 : 0, emission); }, all,
      [&](unsigned short m, bool in) { return drawXDipoleColorMkMk(m, in ? 1 : 0, emission); });
}

int CVlmRnd4XShow::showMergeSAM() {
  if (!samMerge(*this, false)) return 0;
  const bool emission = emissionSwitch != 0;
  const auto all = [&] { return drawXSamColorAll(); };
  return byMode(
      displayMode, [&] { return drawCubeEdgeGrayScaleSAM(); }, kNone, all,
      [&](bool marked) { return drawXSamColorMksAll(marked); }, all,
      [&](unsigned short m, bool in) { return drawXSamColorMkMk(m, in, emission); });
}

int CVlmRndXqv::releaseAllResource() {
  if (anaData) anaData->invalidateVlmRndParam(true);
  normalObject = nullptr;
  normalField = coordX = coordY = coordZ = nullptr;
  return 1;
}

int CVlmRnd4Show::showAllVR(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles) {
  checkVlmRndMergeModalities(volume, source, dipoles);
  if (!setVlmRndData(volume, source, dipoles)) return 0;
  switch (mergeMode) {
    case 1: return showAllVR_fast_SAM();
    case 2: return showAllVR_fast_Dipole();
    default: return showAllVR_fast_basic();
  }
}

int CVlmRnd4Show::showAllVR_fast_basic() {
  return byMode(
      displayMode, [&] { return drawCubeEdgeGrayScale(); }, kNone, [&] { return drawMAll(); },
      [&](bool marked) { return drawMMKS(marked); }, [&] { return drawMAllLightMk(); },
      [&](unsigned short m, bool in) { return drawMMkMk(m, in); });
}

int CVlmRnd4Show::showAllVR_fast_Dipole() {
  if (!dipoleMerge(*this)) return 0;
  const auto all = [&] { return drawMDipoleColorAll(false); };
  return byMode(
      displayMode, [&] { return drawCubeEdgeGrayScaleDipole(); }, kNone, all,
      [&](bool marked) { return drawMDipoleColorMkS(marked); }, all,
      [&](unsigned short m, bool in) { return drawMDipoleColorMkMk(m, in); });
}

int CVlmRnd4Show::showAllVR_fast_SAM() {
  if (!samMerge(*this, true)) return 0;
  const auto all = [&] { return drawMSamColorAll(); };
  return byMode(
      displayMode, [&] { return drawCubeEdgeGrayScaleSAM(); }, kNone, all,
      [&](bool marked) { return drawMSamColorMkS(marked); }, all,
      [&](unsigned short m, bool in) { return drawMSamColorMkMk(m, in); });
}

int CVlmRnd4RShow::showAllVR(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles) {
  if (!setVlmRndData(volume, source, dipoles)) return 0;
  switch (mergeMode) {
    case 1: return showRawMergeSAM();
    case 2: return showRawMergeDipole();
    default: return showRawBasic();
  }
}

int CVlmRnd4RShow::showRawBasic() {
  return byMode(
      displayMode, [&] { return drawRawCubeHide(); }, kNone, [&] { return drawRRawColorAll(); },
      [&](bool marked) { return drawRRawColorMKsAll(marked ? 1 : 0); }, [&] { return drawRRawColorAllLightMks(); },
      [&](unsigned short m, bool in) { return drawRRawColorMkMk(m, in); });
}

int CVlmRnd4RShow::showRawMergeDipole() {
  if (!dipoleMerge(*this)) return 0;
  const auto all = [&] { return drawRDipoleRawAll(); };
  return byMode(
      displayMode, [&] { return drawRawCubeHideDipoleMerge(); }, kNone, all,
      [&](bool marked) { return drawRDipoleRawMarksAll(marked); }, all,
      [&](unsigned short m, bool in) { return drawRDipoleRawMkMk(m, in); });
}

int CVlmRnd4RShow::showRawMergeSAM() {
  if (!samMerge(*this, false)) return 0;
  const auto all = [&] { return drawRSamRawAll(); };
  return byMode(
      displayMode, [&] { return drawRawCubeHideSamMerge(); }, kNone, all,
      [&](bool marked) { return drawRSamRawMarksAll(marked ? 1 : 0); }, all,
      [&](unsigned short m, bool in) { return drawRSamRawMkMk(m, in); });
}

int CVlmRndqvPicking::picking(CAnaDataqv* volume) {
  if (!setVlmRndData(volume, nullptr, nullptr)) return 0;
  // A view that has set up selection mode asks for the voxel under its pick region: the region
  // fills the viewport, so the ray runs through the viewport's centre, and the voxel found goes
  // into the select buffer as one point under the names x, y and z.
  GLint renderMode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &renderMode);
  const bool selecting = renderMode == GL_SELECT;
  if (selecting) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (!setPickRayWindow(viewport[0] + viewport[2] / 2.0, viewport[1] + viewport[3] / 2.0)) return 0;
  }
  const auto all = [&] { return pickAll(); };
  const int result = byMode(
      displayMode, [&] { return pickCubeEdgeGrayscale(); }, [&] { return pickCubeCrossEdgeGrayscale(); }, all,
      [&](bool marked) { return pickMksAll(marked); }, all,
      [&](unsigned short m, bool in) { return pickMkMk(m, in); });
  if (selecting && result && picked) {
    glPushName(GLuint(pickedX));
    glPushName(GLuint(pickedY));
    glPushName(GLuint(pickedZ));
    glBegin(GL_POINTS);
    glVertex3dv(pickedPoint);
    glEnd();
    glPopName();
    glPopName();
    glPopName();
  }
  return result;
}
