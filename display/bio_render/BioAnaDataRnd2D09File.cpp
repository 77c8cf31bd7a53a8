// The bio-image renderer's settings archive. Its body is made of the same blocks as the slice
// renderer's settings archive (base, parameters, planes with notes, full screen), so the record
// and block readers of that archive are used for it; a load goes into such a record and is
// taken over only when it was read whole.
#include "display/bio_render/BioAnaDataRnd2D09File.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "display/slice_renderer/AtmDta2DRndSettings.h"

#include <cmath>

namespace {

// Writes and reads the renderer's settings through a CAtmDta2DRndSettings record that stands
// between the renderer and the archive. Storing copies the fields into the record with captureBody
// and then writes it; loading fills a fresh record and calls applyBody only after the last block
// was read. bodyBlocks serves both directions, so the order of the blocks is stated once. A tag
// and a version precede the body and must match before any of it is read.
const char* const kFormatError = "CBioAnaDataRnd2D09File file format error!";

// The old GDI pen is released first, because a CPen holds one handle at a time.
void recreatePen(CPen& pen, const LOGPEN& lp) {
  pen.DeleteObject();
  pen.CreatePenIndirect(&lp);
}

}  // namespace

// The mirror of applyBody: a setting has to appear in both, or it is lost on storing or ignored on
// loading.
void CBioAnaDataRnd2D09File::captureBody(CAtmDta2DRndSettings& s) const {
  s.focusShown = lowCutFlag;
  s.focusScale = showFocusScale;
  s.autoZoom = autoFit;
  s.autoCentre = centreImage;
  s.reservedSettingA = reserved1;
  s.reservedSettingB = reserved2;
  s.notesShown = showNotes;
  s.highQualityScaling = highQualityDraw;
  s.dashDotPen1 = dashPen1.logPen();
  s.dashDotPen2 = dashPen2.logPen();
  s.polygon = polygon;

  s.voxelShift = voxelShift;
  s.voxelGain = voxelZoom;
  s.overlayZoom = fullScreenZoom;
  s.zoomCoronal = zoomCoronal, s.zoomSagittal = zoomSagittal, s.zoomAxial = zoomAxial;
  s.showSubjectInfo = showSubjectInfo;
  s.textColour = infoTextColor;
  s.orientationColour = orientationTextColor;
  s.showOrientation = showOrientation;
  s.textPointSize = infoFontSize;
  s.textLogFont = infoLogFont;
  // The flag records whether there was a font to describe; applyBody keeps its current orientation
  // font when it is 0.
  s.orientationFont.present = orientationFont.GetLogFont(&s.orientationFont.font) != 0;

  s.showColorCodeMarks = showColorCodeMarks;
  for (int i = 0; i < 3; ++i) {
    s.imgLeft[i] = drawLeft[i], s.imgTop[i] = drawTop[i];
    s.imgRight[i] = drawRight[i], s.imgBottom[i] = drawBottom[i];
  }
  copyNoteMap(notesSagittal, s.sagittalNotes);
  copyNoteMap(notesCoronal, s.coronalNotes);
  copyNoteMap(notesAxial, s.axialNotes);

  RendFullScreen& f = s.fullScreen;
  f.fullScreen = fsReserved, f.fullScreenActive = fullScreenActive;
  // In the order of fsRect, so one index serves both arrays.
  INT32* grids[3] = {f.axialGrid, f.coronalGrid, f.sagittalGrid};
  for (int i = 0; i < 3; ++i) {
    const FsRect& g = fsRect[i];
    // Top, bottom, left, right: the member order of FsRect, on which the brace initialisation in
    // applyBody relies.
    grids[i][0] = g.top, grids[i][1] = g.bottom, grids[i][2] = g.left, grids[i][3] = g.right;
  }
  const int axial = planeSlot(kPlaneAxial), coronal = planeSlot(kPlaneCoronal), sagittal = planeSlot(kPlaneSagittal);
  f.axialStart = fsLayout[axial].first, f.axialColumns = fsLayout[axial].columns, f.axialRows = fsLayout[axial].rows;
  f.sagittalStart = fsLayout[sagittal].first, f.sagittalColumns = fsLayout[sagittal].columns;
  f.sagittalRows = fsLayout[sagittal].rows;
  f.coronalStart = fsLayout[coronal].first, f.coronalColumns = fsLayout[coronal].columns;
  f.coronalRows = fsLayout[coronal].rows;
  f.imageBorder = tileGap;
  s.centreAnchored = rectCentredMode;
}

// Uses the record up, since the polygon is moved out of it; the record must not be applied twice
// or stored afterwards.
void CBioAnaDataRnd2D09File::applyBody(CAtmDta2DRndSettings& s) {
  lowCutFlag = s.focusShown;
  showFocusScale = s.focusScale;
  autoFit = s.autoZoom;
  centreImage = s.autoCentre;
  reserved1 = s.reservedSettingA;
  reserved2 = s.reservedSettingB;
  showNotes = s.notesShown;
  highQualityDraw = s.highQualityScaling;
  recreatePen(dashPen1, s.dashDotPen1);
  recreatePen(dashPen2, s.dashDotPen2);
  polygon = std::move(s.polygon);

  voxelShift = s.voxelShift;
  // The next permanent value zoom divides by this one: zero or non-finite keeps the current.
  if (std::isfinite(s.voxelGain) && s.voxelGain != 0) voxelZoom = s.voxelGain;
  takeZoom(fullScreenZoom, s.overlayZoom);
  takeZoom(zoomCoronal, s.zoomCoronal);
  takeZoom(zoomSagittal, s.zoomSagittal);
  takeZoom(zoomAxial, s.zoomAxial);
  showSubjectInfo = s.showSubjectInfo;
  infoTextColor = s.textColour;
  orientationTextColor = s.orientationColour;
  showOrientation = s.showOrientation;
  infoFontSize = s.textPointSize;
  infoLogFont = s.textLogFont;
  // The new font is complete before the old one is deleted, so infoFont does not point to a
  // deleted object in between, even if the allocation throws.
  auto* font = new CFont;
  font->CreateFontIndirect(&infoLogFont);
  delete infoFont;
  infoFont = font;
  if (s.orientationFont.present) {
    orientationFont.DeleteObject();
    orientationFont.CreateFontIndirect(&s.orientationFont.font);
  }

  showColorCodeMarks = s.showColorCodeMarks;
  for (int i = 0; i < 3; ++i) {
    drawLeft[i] = s.imgLeft[i], drawTop[i] = s.imgTop[i];
    drawRight[i] = s.imgRight[i], drawBottom[i] = s.imgBottom[i];
  }
  takeNoteMap(s.sagittalNotes, notesSagittal);
  takeNoteMap(s.coronalNotes, notesCoronal);
  takeNoteMap(s.axialNotes, notesAxial);

  const RendFullScreen& f = s.fullScreen;
  fsReserved = f.fullScreen, fullScreenActive = f.fullScreenActive;
  const INT32* grids[3] = {f.axialGrid, f.coronalGrid, f.sagittalGrid};
  for (int i = 0; i < 3; ++i) fsRect[i] = {grids[i][0], grids[i][1], grids[i][2], grids[i][3]};
  // In slot order axial, coronal, sagittal, because planeSlot indexes both this array and fsLayout
  // below. The record names its fields in another order, so take care when adding one.
  const FsLayout layouts[3] = {{f.axialStart, f.axialColumns, f.axialRows},
                               {f.coronalStart, f.coronalColumns, f.coronalRows},
                               {f.sagittalStart, f.sagittalColumns, f.sagittalRows}};
  // The comparison must come before the assignment at the end of the loop, or no difference would
  // be found and old tiles would stay. For example, going from 2 x 1 to 3 x 1 tiles clears that
  // plane, while an equal layout keeps its tiles.
  for (int p : {kPlaneAxial, kPlaneCoronal, kPlaneSagittal}) {
    const int k = planeSlot(p);
    // Tiles made for another layout would not match it; they are made again when drawn.
    if (fsLayout[k].columns != layouts[k].columns || fsLayout[k].rows != layouts[k].rows ||
        fsLayout[k].first != layouts[k].first)
      _cleanFullScreenColorPlane(p);
    fsLayout[k] = layouts[k];
  }
  tileGap = f.imageBorder;
  rectCentredMode = s.centreAnchored;
}

// The order of the calls is the archive's layout, so it cannot change without making stored
// settings unreadable. The first block that fails ends the chain, and the later ones are not
// touched.
int CBioAnaDataRnd2D09File::bodyBlocks(CAtmDta2DRndSettings& s, CArchive& ar) {
  if (!s._01serializeAtmDta2DRnd(ar) || !s._02serializeAtmDta2DRn1Pmt(ar) || !s._06serializeAtmDta2DRnd2Plane(ar) ||
      !s._07serializeAtmDta2DRnd3FullScrn(ar))
    return 0;
  // Comes after the four blocks, as the last value of the body.
  exchange(ar, s.centreAnchored);
  return 1;
}

int CBioAnaDataRnd2D09File::serialize20140730(CArchive& ar) {
  // A local record: when a read fails or throws, it is discarded and the renderer keeps its
  // settings.
  CAtmDta2DRndSettings s;
  if (ar.IsStoring()) {
    captureBody(s);
    return bodyBlocks(s, ar);
  }
  if (!bodyBlocks(s, ar)) return 0;
  applyBody(s);
  return 1;
}

int CBioAnaDataRnd2D09File::serializeAtmDta2DRndqvx(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    const int result = serialize20140730(ar);
    // Flushed even when the body reported failure; the result is still passed on.
    ar.Flush();
    return result;
  }
  // An archive cut short raises the archive's exception for the owner of the archive; nothing
  // has been taken over by then.
  CString tag;
  ar >> tag;
  // Letter case is ignored, so "bioanarenddata" is accepted too.
  if (tag.CompareNoCase(CString(kTag)) != 0) {
    AfxMessageBox(kFormatError, MB_OK);
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  // Only the exact number is accepted, older and newer ones alike being refused before the body is
  // touched.
  if (version != kVersion) return 0;
  return serialize20140730(ar);
}
