// SEEG probes and their contacts over a slice.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt03SeegProbe.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "core/sensors/electric/SeegProbe.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws each shown depth probe as a line and its contacts as circles on the current slice. Both
// public calls go through eachProbe, which settles the dataset and trial, picks the probes by
// their own flags, selects their pens and brushes and calls the draw method for one shaft or one
// contact. Unless the dataset's switches ask for every slice, shafts are clipped in millimetres to
// the slab from one slice below to one above the current one, and contacts are tested by slice
// index. The switches read megData, so the dataset must be resolved before drawing.
int fixedAxis(int plane) { return plane == kPlaneSagittal ? 0 : plane == kPlaneAxial ? 1 : 2; }

}  // namespace

// The two SEEG values the dataset archives with its display settings: contacts, then probes
// drawn on every slice.
bool CAtmDta2DRnd2FidCnt03SeegProbe::contactsOnAllSlices() const {
  return megData && megData->getDisplaySettings().electrodes.seegValues[0] != 0;
}
bool CAtmDta2DRnd2FidCnt03SeegProbe::probesOnAllSlices() const {
  return megData && megData->getDisplaySettings().electrodes.seegValues[1] != 0;
}

int CAtmDta2DRnd2FidCnt03SeegProbe::eachProbe(CMEGDataqv* data, CDC* dc, bool contacts, int plane) {
  if (!resolveDataset(data)) return 0;
  CMDTrialqv* trial = megData->getCurrentTrialPt();
  if (!trial || trial->getTotalSeegProbe() <= 0) return 0;
  if (!dc || !anaData) return 1;
  CSelectedDrawTools kept(*dc);
  for (int i = 0; i < trial->getTotalSeegProbe(); ++i) {
    CSeegProbeqv* probe = trial->getSeegProbe(i);
    if (!probe || !(contacts ? probe->showContacts : probe->visible)) continue;
    CBrush brush(probe->contactColor);
    CPen pen(PS_SOLID, contacts ? probe->contactPenSize : probe->probeSize2D,
             contacts ? probe->contactColor : probe->probeColor);
    dc->SelectObject(&brush);
    dc->SelectObject(&pen);
    if (!contacts) drawSeegProbe(dc, plane, probe->probeSize2D, probe);
    else
      for (INT_PTR j = 0; j < probe->getContactCount(); ++j)
        drawSeegContacts(dc, plane, probe->contactSize2D, static_cast<SEEG_CONTACT*>(probe->contacts[j]));
    // This probe's pen and brush go before they are deleted.
    dc->SelectStockObject(BLACK_PEN);
    dc->SelectStockObject(WHITE_BRUSH);
  }
  return 1;
}

int CAtmDta2DRnd2FidCnt03SeegProbe::showSeegProbe(CMEGDataqv* data, CDC* dc, CRect, int plane) {
  return eachProbe(data, dc, false, plane);
}

int CAtmDta2DRnd2FidCnt03SeegProbe::showSeegContact(CMEGDataqv* data, CDC* dc, CRect, int plane) {
  return eachProbe(data, dc, true, plane);
}

int CAtmDta2DRnd2FidCnt03SeegProbe::drawSeegProbe(CDC* dc, int plane, int, CSeegProbeqv* probe) {
  if (!dc || !probe) return 0;
  plane = planeOrZero(plane);
  if (!plane || !anaData) return 1;
  const double* base = probe->basePoint;
  const double* tip = probe->tipPoint;
  int x0, y0, s0, x1, y1, s1;
  if (probesOnAllSlices()) {
    fidCntPtMm2ImgPixelZoom(plane, base[0], base[1], base[2], x0, y0, s0);
    fidCntPtMm2ImgPixelZoom(plane, tip[0], tip[1], tip[2], x1, y1, s1);
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
    return 1;
  }
  const CAnaDataqv& v = *anaData;
  const int k = fixedAxis(plane);
  const double spacing[3] = {v.spaceX, v.spaceY, v.spaceZ};
  const double corner[3] = {v.lftPstBtmMm.centreX, v.lftPstBtmMm.centreY, v.lftPstBtmMm.centreZ};
  const double c = static_cast<double>(planeSlice(plane));
  // With slice 20, spacing 1 and corner 0 the slab runs from 19 to 21 mm.
  const double lo = (c - 1) * spacing[k] + corner[k], hi = (c + 1) * spacing[k] + corner[k];
  // Only the part of the shaft inside the slab is drawn: a probe that ends before the slab,
  // or one that lies in a plane outside it, is not there.
  const double* from = base;
  const double* to = tip;
  // Only the local pointers change places, so that from is the lower end on the fixed axis; the
  // probe keeps its base and tip.
  if (to[k] < from[k]) std::swap(from, to);
  double a[3], b[3];
  const double t = to[k] - from[k];
  if (t > 0) {
    const double l = std::max(lo, from[k]), h = std::min(hi, to[k]);
    // The shaft ends below the slab or starts above it.
    if (l > h) return 1;
    for (int m = 0; m < 3; ++m) {
      // For a shaft from 10 to 50 on the fixed axis and 0 to 80 on another, the slab 19 to 21 cuts
      // at 9/40 and 11/40 of the length, giving 18 and 22 on that other axis.
      a[m] = from[m] + (l - from[k]) * (to[m] - from[m]) / t;
      b[m] = from[m] + (h - from[k]) * (to[m] - from[m]) / t;
    }
    // The fixed axis gets the clip values themselves, free of the rounding in the interpolation.
    a[k] = l, b[k] = h;
  } else {
    // A shaft parallel to the slice has t = 0 and cannot be interpolated, so it is drawn whole or
    // not at all.
    if (from[k] < lo || from[k] > hi) return 1;
    for (int m = 0; m < 3; ++m) a[m] = from[m], b[m] = to[m];
  }
  fidCntPtMm2ImgPixelZoom(plane, a[0], a[1], a[2], x0, y0, s0);
  fidCntPtMm2ImgPixelZoom(plane, b[0], b[1], b[2], x1, y1, s1);
  const INT64 mean = static_cast<INT64>((s0 + s1) / 2.0);
  if (!nearCurrentSlice(plane, mean, false)) return 1;
  dc->MoveTo(x0, y0);
  dc->LineTo(x1, y1);
  return 1;
}

int CAtmDta2DRnd2FidCnt03SeegProbe::drawSeegContacts(CDC* dc, int plane, int radius, SEEG_CONTACT* contact) {
  if (!dc || !contact) return 0;
  plane = planeOrZero(plane);
  int x, y, s;
  if (!plane || !fidCntPtMm2ImgPixelZoom(plane, contact->pos[0], contact->pos[1], contact->pos[2], x, y, s))
    return 1;
  if (!nearCurrentSlice(plane, s, contactsOnAllSlices())) return 1;
  // At least one pixel, so a contact of size 0 still shows.
  const int r = std::max(1, radius);
  dc->MoveTo(x + r, y);
  dc->AngleArc(x, y, r, 0, 360);
  return 1;
}
