// MEG sensors, spheres and dewar regions over a slice, and the volume placed around the array.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt03Snsr.h"

#include "dataset/megdata/MEGDataqv.h"

// Supplies the MEG side of the overlays by calling the helpers shared with the electrode layer,
// with its own sensor switches, its own kept sphere and the sensor array as the one the volume is
// placed around.
int CAtmDta2DRnd2FidCnt03Snsr::showMEGSensor(CMEGDataqv* data, CDC* dc, CRect, int colour, int plane) {
  if (!resolveDataset(data)) return 0;
  if (!megData->getCurrentTrialPt()) return 0;
  if (dc && anaData && !showVirtChnlOnly) drawChannelMarks(megData, *dc, colour, plane, true, showAllMEGSensors);
  return 1;
}

int CAtmDta2DRnd2FidCnt03Snsr::showSphere(CDC* dc, CRect, CSphereqv* sphere, int plane) {
  // Kept apart from eegSphere, so a null call here redraws the MEG sphere; the pointer must stay
  // valid until then.
  if (sphere) megSphere = sphere;
  return drawSphereCut(dc, megSphere, plane);
}

int CAtmDta2DRnd2FidCnt03Snsr::showSphereXYZR(CDC* dc, CRect rect, double* xyzr, int plane) {
  return showEegSphereXYZR(dc, rect, xyzr, plane);
}

int CAtmDta2DRnd2FidCnt03Snsr::showROIDewar_Sphere(CDC* dc, CRect rect, double* box, int plane) {
  return showROIEegArray_Sphere(dc, rect, box, plane);
}

int CAtmDta2DRnd2FidCnt03Snsr::showSnsDewarROI(CDC* dc, CRect, double* box, int plane) {
  return drawBoxCut(dc, box, plane);
}

int CAtmDta2DRnd2FidCnt03Snsr::setMEG2AnaWHDFids(CMEGDataqv* data) { return placeVolumeAround(data, true); }
