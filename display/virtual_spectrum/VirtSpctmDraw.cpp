// The virtual spectrum drawer's settings, binding, colour-table choice and archive.
#include "display/virtual_spectrum/VirtSpctmDraw.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <algorithm>
#include <cmath>

// Sets up the drawer's font and pens, binds it to the current trial's spectrum set and stores or
// loads its settings. Binding goes through refresh(), which setDrawMEGData() and updateMEGData()
// share. One field sequence serves for storing, loading and the in-memory copy that serializeqv()
// puts back when a load throws.
CVirtSpctmDraw::CVirtSpctmDraw() {
  logFont.lfHeight = 12;
  const char16_t face[] = u"Arial";
  // std::end of the array lies past the terminating zero, so the name is copied with its end mark.
  std::copy(std::begin(face), std::end(face), logFont.lfFaceName);
}

// The base constructor has already filled logFont, which CreateFontIndirect needs here.
CVirtSpctmDraw3OneChnl::CVirtSpctmDraw3OneChnl() {
  penRed.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  penText.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  penBaseLine.CreatePen(PS_SOLID, 1, RGB(255, 125, 44));
  penGridMinor.CreatePen(PS_DOT, 1, RGB(80, 116, 248));
  penGridMajor.CreatePen(PS_SOLID, 1, RGB(40, 116, 248));
  penSpare.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  penScale.CreatePen(PS_SOLID, 1, RGB(255, 20, 20));
  font.CreateFontIndirect(&logFont);
  backColor = 0xFFFFFF;
  textBackColor = 0xFFFFFF;
  textColor = 0x000000;
}

int CVirtSpctmDraw::refresh() {
  if (dataSetList) dataSet = dataSetList->getSessionData(-1);
  // This exit leaves trial and spectrumSet as they were, so callers go by the return value, not by
  // the pointers.
  if (!dataSet) return 0;
  trial = dataSet->getTrialqv(-1);
  if (!trial) return 0;
  spectrumSet = trial->getFaceVirtChnlSpctmqv(0);
  return spectrumSet ? 1 : 0;
}

int CVirtSpctmDraw::setDrawMEGData(CArrayMEDataSetqv* list) {
  dataSetList = list;
  return refresh();
}

int CVirtSpctmDraw::updateMEGData() { return refresh(); }

VirtSpctmTables CVirtSpctmDraw::tables() const { return colorMap.getContourRamps(colorCount); }

// With n = 256, index 300 gives entry 255 and -1 gives entry 0; a null or empty table gives 0,
// black.
COLORREF CVirtSpctmDraw::entry(const DWORD* table, int n, INT64 i) {
  if (!table || n <= 0) return 0;
  return table[std::clamp<INT64>(i, 0, n - 1)];
}

// The order and types of these calls are the record layout, so a field moved, added or removed
// here makes stored records unreadable. selectLow, selectHigh, polarityView, showSource and the
// two bar switches are not part of it.
int CVirtSpctmDraw9File::serialize20120218(CArchive& ar) {
  exchange(ar, {&reservedB, &reservedC});
  exchange(ar, {&backColor, &textBackColor, &textColor});
  exchange(ar, {&visibleChannelCount, &selectedRow, &colorCount});
  exchange(ar, drawTimeGrid);
  exchange(ar, {&gridStep, &gridMajorSpan});
  exchange(ar, {&showMax, &showMin});
  exchange(ar, {&selectLineX, &reservedA, &columnGap, &bottomMargin, &nameWidth, &topMargin, &linkedBeginSample,
                &linkedBeginBand});
  exchange(ar, viewMode);
  exchange(ar, {&dataMin, &dataMax});
  exchange(ar, {&refitPending, &reservedD});
  exchange(ar, {&reservedE[0], &reservedE[1], &reservedE[2], &reservedE[3]});
  exchange(ar, {&showSelect, &showInfo, &showTitle});
  exchange(ar, zoom);
  exchange(ar, {&originX, &originY, &firstTimePoint, &firstBand, &resized, &verticalDrag});
  exchange(ar, {&columnCount, &reservedF, &drawBaseLine, &drawChannelName, &rowsPerColumn, &columnWidth,
                &rowHeight});
  if (ar.IsLoading()) {
    // Values the drawing divides by or steps with: a damaged record must not stall or break it.
    if (!std::isfinite(zoom) || zoom < 1.0) zoom = 1.0;
    if (columnCount < 1) columnCount = 1;
    // A stored 0 becomes 20, the member's default, while columnCount above is raised only to 1,
    // not to its default of 3.
    if (gridStep < 1) gridStep = 20;
  }
  return 1;
}

int CVirtSpctmDraw9File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("VIRTSPCTMDRAW") << kVersion;
    serialize20120218(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("VIRTSPCTMDRAW")) {
    AfxMessageBox("MEG spectral draw file is corrupted!");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  // Both versions are read with the same body layout.
  if (version != 20120218 && version != 20080120) {
    AfxMessageBox("Wrong spectral draw  wave file format!!?");
    return 0;  // 1 here would report an unread body as loaded and misread the records after it
  }
  // A record cut short leaves the settings as they were: keep a copy to put back.
  CMemFile saved;
  {
    // The copy is taken before the first body field is read, and the block ends this archive
    // before another one opens on the same memory file.
    CArchive out(&saved, CArchive::store);
    serialize20120218(out);
    out.Close();
  }
  try {
    return serialize20120218(ar);
  } catch (...) {
    // Writing left the position at the end, so the copy must be rewound before it is read.
    saved.SeekToBegin();
    CArchive back(&saved, CArchive::load);
    serialize20120218(back);
    // Passes the original exception on, so the caller learns that the load failed although the
    // settings are back.
    throw;
  }
}
