// EEG electrodes, spheres and region boxes over a slice, and the volume placed around an array.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt03Electrode.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <cmath>
#include <cstdlib>

namespace {

// Draws overlays on one slice from millimetre coordinates: electrode or sensor marks, the circle a
// sphere leaves on the slice, and the cut of a region box. Public calls settle the dataset and
// trial or the sphere to use, then hand over to protected draw helpers, which resolve the plane
// code themselves and put the DC's pen and brush back. placeVolumeAround stands apart: it draws
// nothing and positions the volume from an array's extents and fiducials. A dataset or fitted
// sphere kept by one call serves later calls that pass null.
constexpr COLORREF kMarkBrush = RGB(125, 125, 125);
constexpr COLORREF kMarkPen = RGB(255, 125, 125);
constexpr COLORREF kSpherePen = RGB(0, 255, 0);
constexpr COLORREF kRegionDefault = RGB(0, 255, 0);

// The in-plane axes (column, row) and the fixed axis of a plane: 0 x, 1 y, 2 z.
struct PlaneAxes {
  int column, row, fixed;
};
// A code other than sagittal or axial gets the coronal axes, so callers rule out invalid codes
// first. The numbers index the spacing, corner and centre arrays, and a box holds the low and high
// of axis n at 2n and 2n + 1.
PlaneAxes axesOf(int plane) {
  if (plane == kPlaneSagittal) return {2, 1, 0};
  if (plane == kPlaneAxial) return {0, 2, 1};
  return {0, 1, 2};
}

}  // namespace

int CAtmDta2DRnd2FidCnt03Electrode::setCbfGetMEGData(CArrayMEDataSetqv* list) {
  dataSets = list;
  updateMEGData();
  return 1;
}

// Without a kept list nothing is read again: the trial left by an earlier call stays and decides
// the result.
int CAtmDta2DRnd2FidCnt03Electrode::updateMEGData() {
  if (dataSets) {
    // No trial is kept from a dataset that is no longer current.
    megData = dataSets->getSessionData(-1);
    megTrial = megData ? megData->getTrialqv(-1) : nullptr;
  }
  return megTrial ? 1 : 0;
}

int CAtmDta2DRnd2FidCnt03Electrode::resolveDataset(CMEGDataqv* data) {
  if (data) {
    megData = data;
    megTrial = data->getCurrentTrialPt();
  } else {
    updateMEGData();
  }
  return megData && megTrial ? 1 : 0;
}

// With slice 100 current, indices 99, 100 and 101 pass, so a mark shows on three neighbouring
// slices.
bool CAtmDta2DRnd2FidCnt03Electrode::nearCurrentSlice(int plane, INT64 s, bool everySlice) const {
  if (everySlice) return true;
  const INT64 c = planeSlice(plane);
  return s >= c - 1 && s <= c + 1;
}

int CAtmDta2DRnd2FidCnt03Electrode::showElectrode(CMEGDataqv* data, CDC* dc, CRect, int colour, int plane) {
  if (!resolveDataset(data)) return 0;
  if (!megData->getCurrentTrialPt()) return 0;
  if (dc && anaData) drawChannelMarks(megData, *dc, colour, plane, false, showAllElectrodes);
  return 1;
}

int CAtmDta2DRnd2FidCnt03Electrode::drawChannelMarks(CMEGDataqv* data, CDC& dc, int colour, int plane, bool meg,
                                                     bool allOfKind) {
  plane = planeOrZero(plane);
  if (!plane) return 0;
  CMDTrialqv* trial = data->getCurrentTrialPt();
  if (!trial) return 0;
  INT64 sample = 0, last = 0;
  data->getSelect(sample, last);
  const bool everySlice = data->getShowSensor2DOverlap() != 0;
  const int size = data->getSensorSize2D();

  CBrush grey(kMarkBrush);
  CPen pen(PS_SOLID, 1, kMarkPen);
  CSelectedDrawTools kept(dc);
  dc.SelectObject(&grey);
  dc.SelectObject(&pen);
  const int channels = trial->getTotalChannel();
  for (int i = 0; i < channels; ++i) {
    CMDChannelqv* ch = trial->getChannel(i);
    if (!ch) continue;
    double x = 0, y = 0, z = 0;
    int r = size;
    if (meg) {
      const CMEGSensorqv* sensor = ch->getMEGSensorqv();
      if (!sensor) continue;
      if (allOfKind ? !ch->isMEGChannel() : !ch->isMEGMeasureChannel()) continue;
      if (!sensor->getSnsPos(CMEGSensor::hwNone, 0, x, y, z)) continue;
    } else {
      const CEEGelectrodeqv* electrode = ch->getEegElectrode(0);
      if (!electrode) continue;
      if (allOfKind ? !ch->isEEGChannel() : !ch->isEEGMeasureChannel()) continue;
      r = size + electrodeExtraRadius;
      electrode->getElectrodePositionD(x, y, z);
    }
    int px = 0, py = 0, s = 0;
    if (!fidCntPtMm2ImgPixelZoom(plane, x, y, z, px, py, s)) continue;
    if (!nearCurrentSlice(plane, s, everySlice)) continue;
    // AngleArc draws a line from the current position to the start of its arc; moving first to
    // angle 0, the rightmost point, keeps that line from showing. The inside stays unpainted, so
    // the slice remains visible there.
    if (!colour) {
      dc.MoveTo(px + r, py);
      dc.AngleArc(px, py, r, 0, 360);
      continue;
    }
    // The value brush, when the dataset's colour display gives one, fills this mark only.
    CBrush valueBrush;
    if (ch->getDataWave()) data->set2DSensorColorBrush(&dc, &valueBrush, ch->getCurrentV(sample, sample));
    dc.Ellipse(px - r, py - r, px + r, py + r);
    // valueBrush is destroyed at the end of this pass, so it must leave the DC first; the next
    // channel then also starts from grey.
    if (dc.GetCurrentBrush() == &valueBrush) dc.SelectObject(&grey);
  }
  return 1;
}

int CAtmDta2DRnd2FidCnt03Electrode::drawSphereCut(CDC* dc, const CSphereqv* sphere, int plane) {
  if (!dc || !sphere || !sphere->sphereFlag1 || !anaData) return 0;
  plane = planeOrZero(plane);
  if (!plane) return 0;
  CAnaDataqv& v = *anaData;
  if (v.originKind == -1) v.setXYZoMm2Best();
  const PlaneAxes ax = axesOf(plane);
  const double spacing[3] = {v.spaceX, v.spaceY, v.spaceZ};
  const double corner[3] = {v.lftPstBtmMm.centreX, v.lftPstBtmMm.centreY, v.lftPstBtmMm.centreZ};
  const double centre[3] = {sphere->centreX, sphere->centreY, sphere->centreZ};
  // The slice's place in millimetres on the fixed axis: slice 100 with spacing 1 and corner -128
  // lies at -28. For a sphere centred at -20 with radius 10, d is 8 and the circle's radius rho is
  // sqrt(100 - 64) = 6.
  const double p = static_cast<double>(planeSlice(plane)) * spacing[ax.fixed] + corner[ax.fixed];
  const double d = std::fabs(p - centre[ax.fixed]), r = sphere->radius;
  // A sphere that only touches the slice, or a NaN, draws nothing but still counts as success; the
  // test also keeps the square root's argument positive.
  if (!(r > d)) return 1;
  const double rho = std::sqrt(r * r - d * d);
  const int k = planeSlot(plane);
  const double f = planeZoom(plane), a = centre[ax.column], b = centre[ax.row];
  const double sc = spacing[ax.column], sr = spacing[ax.row];
  const int left = static_cast<int>((a - rho) / sc * f + imgLeft[k]);
  const int right = static_cast<int>((a + rho) / sc * f + imgLeft[k]);
  // Rows grow upward in the volume and downward on the screen, so the high edge b + rho gives the
  // top. With b = 30, rho = 6, spacing 1, zoom 2 and imgTop 300, top is 228 and bottom 252.
  const int top = static_cast<int>(imgTop[k] - (b + rho) / sr * f);
  const int bottom = static_cast<int>(imgTop[k] - (b - rho) / sr * f);
  CPen pen(PS_SOLID, 1, kSpherePen);
  CSelectedDrawTools kept(*dc);
  dc->SelectObject(&pen);
  // Equal start and end points make Arc draw the whole ellipse, without filling it.
  dc->Arc(left, top, right, bottom, right, top, right, top);
  return 1;
}

int CAtmDta2DRnd2FidCnt03Electrode::showEegSphere(CDC* dc, CRect, CSphereqv* sphere, int plane) {
  // The pointer is kept even when nothing can be drawn, so the sphere must outlive the later calls
  // that pass null.
  if (sphere) eegSphere = sphere;
  return drawSphereCut(dc, eegSphere, plane);
}

int CAtmDta2DRnd2FidCnt03Electrode::showEegSphereXYZR(CDC* dc, CRect, double* xyzr, int plane) {
  if (!xyzr) return 0;
  CSphereqv s;
  s.setSphere(xyzr[0], xyzr[1], xyzr[2], xyzr[3]);
  return drawSphereCut(dc, &s, plane);
}

int CAtmDta2DRnd2FidCnt03Electrode::showROIEegArray_Sphere(CDC* dc, CRect, double* box, int plane) {
  if (!box) return 0;
  CSphereqv s;
  // A box of 0..100, 0..80 and 0..60 gives centre (50, 40, 30) and radius (50 + 40 + 30) / 3 = 40,
  // so the sphere reaches past the box on z and stays inside it on x.
  s.setSphere((box[0] + box[1]) / 2, (box[2] + box[3]) / 2, (box[4] + box[5]) / 2,
              ((box[1] - box[0]) / 2 + (box[3] - box[2]) / 2 + (box[5] - box[4]) / 2) / 3);
  return drawSphereCut(dc, &s, plane);
}

int CAtmDta2DRnd2FidCnt03Electrode::drawBoxCut(CDC* dc, const double* box, int plane) {
  if (!box || !dc || !anaData) return 0;
  plane = planeOrZero(plane);
  if (!plane) return 0;
  CAnaDataqv& v = *anaData;
  if (v.originKind == -1) v.setXYZoMm2Best();
  COLORREF colour = kRegionDefault;
  int shape = 0;
  if (megData) {
    // The top byte of a COLORREF selects how GDI reads it; clearing it leaves a plain RGB value.
    colour = megData->getDewarRegion().colour & 0xFFFFFF;
    shape = megData->getDewarRegion().shape;
  }
  const PlaneAxes ax = axesOf(plane);
  const double spacing[3] = {v.spaceX, v.spaceY, v.spaceZ};
  const double corner[3] = {v.lftPstBtmMm.centreX, v.lftPstBtmMm.centreY, v.lftPstBtmMm.centreZ};
  const double p = static_cast<double>(planeSlice(plane)) * spacing[ax.fixed] + corner[ax.fixed];
  // Both faces are excluded: a slice exactly on one draws nothing and still returns 1.
  if (!(p > box[2 * ax.fixed] && p < box[2 * ax.fixed + 1])) return 1;
  const int k = planeSlot(plane);
  const double f = planeZoom(plane), sc = spacing[ax.column], sr = spacing[ax.row];
  const int left = static_cast<int>(box[2 * ax.column] / sc * f + imgLeft[k]);
  const int right = static_cast<int>(box[2 * ax.column + 1] / sc * f + imgLeft[k]);
  const int top = static_cast<int>(imgTop[k] - box[2 * ax.row + 1] / sr * f);
  const int bottom = static_cast<int>(imgTop[k] - box[2 * ax.row] / sr * f);
  CPen pen(PS_SOLID, 1, colour);
  CBrush brush(colour);
  CSelectedDrawTools kept(*dc);
  dc->SelectObject(&pen);
  dc->SelectObject(&brush);
  if (shape == 1) {
    // The radius is the mean of the two half sides: 100 by 60 pixels gives 160 / 4 = 40.
    const int cx = (left + right) / 2, cy = (top + bottom) / 2, r = ((right - left) + (bottom - top)) / 4;
    dc->MoveTo(cx + r, cy);
    dc->AngleArc(cx, cy, r, 0, 360);
  } else {
    const CRect rect(left, top, right, bottom);
    // FrameRect paints a thin border with the brush and ignores the pen, which serves the circle.
    dc->FrameRect(&rect, &brush);
  }
  return 1;
}

int CAtmDta2DRnd2FidCnt03Electrode::showEegArrayROI(CDC* dc, CRect, double* box, int plane) {
  return drawBoxCut(dc, box, plane);
}

int CAtmDta2DRnd2FidCnt03Electrode::placeVolumeAround(CMEGDataqv* data, bool meg) {
  if (!anaData) return 0;
  if (data) megData = data;
  else updateMEGData();
  if (!megData) return 0;
  CFiducialqv* fids = meg ? megData->getFidWorkMeg() : megData->getFidWorkEeg();
  if (!fids) return 0;
  double e[6] = {};
  if (meg) {
    if (!megData->getSnsDimension(e[0], e[1], e[2], e[3], e[4], e[5], true)) return 0;
  } else {
    // The electrode array's own extents: the MEG coils' would leave an EEG-only recording
    // without a box, and place the volume around the wrong array in a mixed one.
    CMDTrialqv* trial = megData->getTrialqv(-1);
    if (!trial || trial->getMeasureEegElctDimension() <= 0) return 0;
    const CContourMap2DInfoqv& x = trial->getSensorLayout().eegExtent;
    e[0] = x.xMin3D, e[1] = x.xMax3D, e[2] = x.yMin3D, e[3] = x.yMax3D, e[4] = x.zMin3D, e[5] = x.zMax3D;
  }
  return anaData->setDataLocation2MEG(e[0], e[1], e[2], e[3], e[4], e[5], fids) ? 1 : 0;
}

int CAtmDta2DRnd2FidCnt03Electrode::setEEG2AnaWHDFids(CMEGDataqv* data) { return placeVolumeAround(data, false); }
