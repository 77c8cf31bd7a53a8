// The renderer settings archive: the renderer's members to the settings record and back.
#include "display/slice_renderer/AtmDta2DRnd9File.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <cmath>

// Copies the renderer's state into a record that is returned by value, so later changes to either
// side do not reach the other. Storing passes true to include the note maps. Loading passes false
// and uses the record as the starting values that the archive then overwrites. A member added here
// needs its counterpart in applySettings, or it is saved but not restored.
CAtmDta2DRndSettings CAtmDta2DRnd9File::captureSettings(bool withNotes) const {
  CAtmDta2DRndSettings s;
  s.focusShown = focusShown;
  // The record keeps this as a signed number and applySettings casts it back to UINT32. The bits
  // survive the round trip: 4294967295 is held as -1 and comes back as 4294967295.
  s.focusScale = static_cast<INT32>(focusScale);
  s.autoZoom = autoZoom;
  s.autoCentre = static_cast<INT32>(autoCentre);
  s.reservedSettingA = reservedSettingA;
  s.reservedSettingB = reservedSettingB;
  s.notesShown = static_cast<INT32>(notesShown);
  s.highQualityScaling = static_cast<INT32>(highQualityScaling);
  s.dashDotPen1 = dashDotPen1.logPen();
  s.dashDotPen2 = dashDotPen2.logPen();
  s.polygon = polygon;

  s.voxelShift = voxelShift;
  s.voxelGain = voxelGain;
  s.overlayZoom = overlayZoom;
  s.zoomCoronal = zoomCoronal, s.zoomSagittal = zoomSagittal, s.zoomAxial = zoomAxial;
  s.showSubjectInfo = static_cast<INT32>(showSubjectInfo);
  s.textColour = textColour;
  s.orientationColour = orientationColour;
  s.showOrientation = showOrientation;
  s.textPointSize = static_cast<INT32>(textPointSize);
  s.textLogFont = textLogFont;
  // GetLogFont gives 0 when the font object holds no font; present is then false and applySettings
  // leaves the orientation font alone.
  s.orientationFont.present = orientationFont.GetLogFont(&s.orientationFont.font) != 0;

  s.showTrackPointer = showTrackPointer;
  s.showFiducialPts = showFiducialPts;
  s.showSensorPts = showSensorPts;
  s.showShapePts = showShapePts;
  s.showDigitOverlay = showDigitOverlay;

  s.showSrcImg2D = showSam2D;
  s.srcImgFactor = samSetting;
  s.mergeWithMri = mergeMriSam;
  s.lowerColourGrey = colourGreyLow, s.upperColourGrey = colourGreyHigh;
  s.showAllMegSensors = showAllMEGSensors, s.showVirtualOnly = showVirtChnlOnly;

  RendFullScreen& f = s.fullScreen;
  f.fullScreen = fullScreenOn, f.fullScreenActive = fullScreenActive;
  // These tables map index 0, 1, 2 to the record's axial, coronal and sagittal fields, the order
  // of gridRect and gridLayout. applySettings has the same tables, and the two must stay in step
  // or one plane's grid is restored to another.
  INT32* grids[3] = {f.axialGrid, f.coronalGrid, f.sagittalGrid};
  INT32* layouts[3][3] = {{&f.axialStart, &f.axialColumns, &f.axialRows},
                          {&f.coronalStart, &f.coronalColumns, &f.coronalRows},
                          {&f.sagittalStart, &f.sagittalColumns, &f.sagittalRows}};
  for (int i = 0; i < 3; ++i) {
    const GridRect& g = gridRect[i];
    grids[i][0] = g.originY, grids[i][1] = g.endY, grids[i][2] = g.originX, grids[i][3] = g.endX;
    *layouts[i][0] = gridLayout[i].start, *layouts[i][1] = gridLayout[i].columns, *layouts[i][2] = gridLayout[i].rows;
  }
  f.imageBorder = imageBorder;

  s.showColorCodeMarks = showColorCodeMarks;
  for (int i = 0; i < 3; ++i) {
    s.imgLeft[i] = imgLeft[i], s.imgTop[i] = imgTop[i];
    s.imgRight[i] = imgRight[i], s.imgBottom[i] = imgBottom[i];
  }
  if (withNotes) {
    copyNoteMap(sagittalNotes, s.sagittalNotes);
    copyNoteMap(coronalNotes, s.coronalNotes);
    copyNoteMap(axialNotes, s.axialNotes);
  }
  s.centreAnchored = centreAnchored;
  for (int i = 0; i < 6; ++i) s.displaySwitches[i] = displaySwitches[i];

  s.currentViewPlane = static_cast<INT32>(currentViewPlane);
  // The display values belong to the volume, not to the renderer; without a volume the record
  // keeps its own defaults for them.
  if (anaData) {
    s.volume.brightness2D = anaData->brightness2D;
    s.volume.contrast2D = anaData->contrast2D;
    s.volume.grayMin = anaData->grayMin, s.volume.grayMax = anaData->grayMax;
    s.volume.showMin2D = anaData->showMin2D, s.volume.showMax2D = anaData->showMax2D;
  }
  return s;
}

// Puts a record into the renderer. The record is not const because its polygon is moved out, so it
// must not be applied or stored again afterwards. Parts with a "read" or "present" flag are taken
// only when the flag is set; the rest is assigned, with checks where a bad number would spoil
// later drawing.
void CAtmDta2DRnd9File::applySettings(CAtmDta2DRndSettings& s) {
  focusShown = s.focusShown;
  focusScale = static_cast<UINT32>(s.focusScale);
  autoZoom = s.autoZoom;
  autoCentre = static_cast<UINT32>(s.autoCentre);
  reservedSettingA = s.reservedSettingA;
  reservedSettingB = s.reservedSettingB;
  notesShown = static_cast<UINT32>(s.notesShown);
  highQualityScaling = static_cast<UINT32>(s.highQualityScaling);
  // The old pen has to be released first, because creating a pen attaches a new GDI handle to the
  // same object. The second pen and the orientation font below follow the same order.
  dashDotPen1.DeleteObject();
  dashDotPen1.CreatePenIndirect(&s.dashDotPen1);
  dashDotPen2.DeleteObject();
  dashDotPen2.CreatePenIndirect(&s.dashDotPen2);
  polygon = std::move(s.polygon);

  voxelShift = s.voxelShift;
  // The next permanent zoom divides by the gain: a zero or non-finite one keeps the current.
  if (std::isfinite(s.voxelGain) && s.voxelGain != 0) voxelGain = s.voxelGain;
  takeZoom(overlayZoom, s.overlayZoom);
  takeZoom(zoomCoronal, s.zoomCoronal);
  takeZoom(zoomSagittal, s.zoomSagittal);
  takeZoom(zoomAxial, s.zoomAxial);
  showSubjectInfo = static_cast<UINT32>(s.showSubjectInfo);
  textColour = s.textColour;
  orientationColour = s.orientationColour;
  showOrientation = s.showOrientation;
  textPointSize = static_cast<UINT32>(s.textPointSize);
  // The text font is rebuilt only when the archive brought one. The new font is complete before it
  // replaces the one in use.
  if (s.textFontRead) {
    textLogFont = s.textLogFont;
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&textLogFont);
    textFont = std::move(font);
  }
  if (s.orientationFont.present) {
    orientationFont.DeleteObject();
    orientationFont.CreateFontIndirect(&s.orientationFont.font);
  }

  showTrackPointer = s.showTrackPointer;
  showFiducialPts = s.showFiducialPts;
  showSensorPts = s.showSensorPts;
  showShapePts = s.showShapePts;
  showDigitOverlay = s.showDigitOverlay;

  showSam2D = s.showSrcImg2D;
  samSetting = s.srcImgFactor;
  mergeMriSam = s.mergeWithMri;
  colourGreyLow = s.lowerColourGrey, colourGreyHigh = s.upperColourGrey;
  showAllMEGSensors = s.showAllMegSensors, showVirtChnlOnly = s.showVirtualOnly;

  const RendFullScreen& f = s.fullScreen;
  fullScreenOn = f.fullScreen, fullScreenActive = f.fullScreenActive;
  const INT32* grids[3] = {f.axialGrid, f.coronalGrid, f.sagittalGrid};
  const INT32* layouts[3][3] = {{&f.axialStart, &f.axialColumns, &f.axialRows},
                                {&f.coronalStart, &f.coronalColumns, &f.coronalRows},
                                {&f.sagittalStart, &f.sagittalColumns, &f.sagittalRows}};
  const int planes[3] = {kPlaneAxial, kPlaneCoronal, kPlaneSagittal};
  for (int i = 0; i < 3; ++i) {
    // Aggregate initialisation goes by position: originY, endY, originX, endX, the order in which
    // captureSettings fills the four numbers.
    gridRect[i] = {grids[i][0], grids[i][1], grids[i][2], grids[i][3]};
    gridLayout[i] = {*layouts[i][0], *layouts[i][1], *layouts[i][2]};
    // The file may give any numbers: with a volume they are bounded as a layout set on it is
    // (a renderer without one bounds the cells it makes by the volume it draws).
    if (anaData && anaData->dimX > 0 && anaData->dimY > 0 && anaData->dimZ > 0) {
      // The limit depends on the plane's number of slices. With 256 slices, 300 columns become 255
      // and 0 columns become 1.
      const INT64 size = axisSize(planes[i]);
      gridLayout[i].columns = boundedGridCount(gridLayout[i].columns, size);
      gridLayout[i].rows = boundedGridCount(gridLayout[i].rows, size);
    }
  }
  imageBorder = f.imageBorder;
  // The grid cells were built for the old layout.
  _cleanFullScreenColor();

  showColorCodeMarks = s.showColorCodeMarks;
  for (int i = 0; i < 3; ++i) {
    imgLeft[i] = s.imgLeft[i], imgTop[i] = s.imgTop[i];
    imgRight[i] = s.imgRight[i], imgBottom[i] = s.imgBottom[i];
  }
  // A record without notes leaves the renderer's present notes in place rather than emptying them.
  if (s.notesRead) {
    takeNoteMap(s.sagittalNotes, sagittalNotes);
    takeNoteMap(s.coronalNotes, coronalNotes);
    takeNoteMap(s.axialNotes, axialNotes);
  }
  centreAnchored = s.centreAnchored;
  for (int i = 0; i < 6; ++i) displaySwitches[i] = s.displaySwitches[i];

  if (s.infoLayoutRead) {
    // Made when the renderer has none; the loaded lists replace the layout's.
    if (!infoControl) infoControl = std::make_unique<CDlgImgInfoShowCntrl>();
    CDlgImgInfoShowCntrl& layout = *infoControl;
    // The position in this array is the index into the record's lists, so changing the order would
    // put loaded entries into the wrong corner of the image.
    CListbImgParm* const order[5] = {&layout.middleList, &layout.bottomRightList, &layout.topRightList,
                                     &layout.bottomLeftList, &layout.topLeftList};
    for (int i = 0; i < 5; ++i) s.infoLayout.lists[static_cast<size_t>(i)].applyTo(*order[i]);
    layout.refreshLists();
  }
  // A plane code other than coronal, sagittal or axial keeps the current plane.
  setCurrentViewPlane(s.currentViewPlane);
  // These go to the attached volume itself, so whatever else draws from that volume sees them too.
  if (s.volumeRead && anaData) {
    anaData->brightness2D = s.volume.brightness2D;
    // Contrast scales every grey value drawn; a non-finite one keeps the current.
    if (std::isfinite(s.volume.contrast2D)) anaData->contrast2D = s.volume.contrast2D;
    anaData->grayMin = s.volume.grayMin, anaData->grayMax = s.volume.grayMax;
    anaData->showMin2D = s.volume.showMin2D, anaData->showMax2D = s.volume.showMax2D;
  }
}

int CAtmDta2DRnd9File::loadBody(CArchive& ar, INT32 version) {
  if (!CAtmDta2DRndSettings::isKnownVersion(version)) return 0;
  // The older layouts restore values of the volume: without one they are not read.
  if (CAtmDta2DRndSettings::isOlderLayout(version) && !anaData) return 0;
  // Starting from the current settings means that a value the archive does not supply, through an
  // older layout or an early end, is applied back unchanged. Notes are left out of the copy, as
  // they are taken over only when read.
  CAtmDta2DRndSettings s = captureSettings(false);
  try {
    // On a 0 result the record is dropped without being applied, so the renderer stays as it was.
    if (!s.readBody(ar, version)) return 0;
  } catch (const CArchiveException&) {
    // A file cut short: what was read up to there stays, and the caller gets the exception.
    applySettings(s);
    throw;
  }
  applySettings(s);
  return 1;
}

// Stores or loads a head followed by the body. The version found in the head selects the layout
// that loadBody reads; a head that is not accepted gives 0 before any setting changes.
int CAtmDta2DRnd9File::serializeAtmDta2DRndqvx(CArchive& ar) {
  if (ar.IsStoring()) {
    CAtmDta2DRndSettings s = captureSettings(true);
    CAtmDta2DRndSettings::writeHead(ar);
    const int result = s.serialize20160909(ar);
    // Passes on what the archive still buffers, so the record is written out by the time the
    // caller gets the result.
    ar.Flush();
    return result;
  }
  INT32 version = 0;
  if (!CAtmDta2DRndSettings::readHead(ar, version)) return 0;
  return loadBody(ar, version);
}

// The body alone, without a head. Loading therefore assumes the current layout, kVersion, and the
// archive must stand at the start of a body. Data written by serializeAtmDta2DRndqvx begins with a
// head, which would be taken for settings here.
int CAtmDta2DRnd9File::serialize20160909(CArchive& ar) {
  if (ar.IsStoring()) return captureSettings(true).serialize20160909(ar);
  return loadBody(ar, CAtmDta2DRndSettings::kVersion);
}
