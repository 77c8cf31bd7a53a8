// The virtual sensor wave display facade and its archive.
#include "display/virtual_wave/VirtualSensorWave2DShowFace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "display/virtual_wave/DlgVirtSnsWaveView.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include <new>

CVirtualSensorWave2DShowFace::~CVirtualSensorWave2DShowFace() { delete drawer; }

// Loading demands an exact version match: with kVersion 20190809, an archive marked 20190808
// leaves result at 0, shows the message and keeps the present drawer.
int CVirtualSensorWave2DShowFace09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("VIRTUALSENSORWAVE2DSHOWFACE") << static_cast<INT32>(kVersion);
    ar << static_cast<INT32>(drawer ? 1 : 0);
    if (drawer && !drawer->serializeqv(ar)) {
      AfxMessageBox("Virtual sensor wave show-face is corrupted or wrong!!!?");
      return 0;
    }
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("VIRTUALSENSORWAVE2DSHOWFACE")) {
    AfxMessageBox("Virtual sensor wave show-face is corrupted or wrong!");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  int result = 0;
  if (version == kVersion) {
    // The old drawer goes only once tag and version have matched. Clearing the pointer matters
    // because flag 0 returns straight away, and the destructor would otherwise delete the same
    // drawer again.
    delete drawer;
    drawer = nullptr;
    INT32 flag = 0;
    ar >> flag;
    if (!flag) return 1;
    drawer = new (std::nothrow) CDrawVirtSnsWaveqv;
    result = drawer ? drawer->serializeqv(ar) : 0;
  }
  if (!result) AfxMessageBox("Virtual sensor wave show-face is corrupted or wrong!!!?");
  return result;
}

// The viewer's wave window holds a plain pointer to the drawer, so the viewer must be gone before
// the base destructor deletes it.
CVirtualSensorWave2DShowFaceqv::~CVirtualSensorWave2DShowFaceqv() { delete viewer; }

int CVirtualSensorWave2DShowFaceqv::showDlgVirtSnsWave(int waveSet, CArrayMEDataSetqv* list,
                                                       CDocument* (*newDocument)(),
                                                       int (*addDatasets)(CPtrArray*, CDocument*)) {
  if (!viewer) {
    viewer = new (std::nothrow) CDlgVirtSnsWaveViewerqv;
    if (!viewer) return 0;
    if (!viewer->Create(CDlgVirtSnsWaveView::IDD, nullptr)) {
      // Resetting the pointer lets the next call try to create the window again.
      delete viewer;
      viewer = nullptr;
      return 0;
    }
  }
  if (!drawer) {
    drawer = new (std::nothrow) CDrawVirtSnsWaveqv;
    if (!drawer) return 0;
  }
  drawer->waveSetIndex = waveSet;
  CDlgVirtSnsWaveViewerqv& v = *viewer;
  CStatVirtSnsWaveqv& window = v.waveWindow;
  window.ownerDialog = &v;
  window.addDataSets = addDatasets;
  window.getDocument = newDocument;
  window.drawer = drawer;
  drawer->setDrawMEGData(list);
  // A wave set shown anew is drawn anew.
  if (drawer->waveSet) drawer->waveSet->redrawNeeded = 1;
  window.updateDataPointers();
  v.dataSetList = list;
  v.updateData();
  v.ShowWindow(SW_SHOWNORMAL);
  // Refreshed once more so that the scale and title below come from the drawer's current binding.
  window.updateDataPointers();
  if (window.waveSet) v.amplitudeScale = window.waveSet->amplitudeScale;
  v.horizontalScale = drawer->pixelsPerSample;
  if (window.waveSet) v.title.Format("Virtual Sensor/electrode Wave Viewer (ID:%d->%s)", waveSet, window.waveSet->setName);
  else v.title = "Virtual sensor drawer has not been initialized";
  v.SetWindowText(v.title);
  v.fillCombos();
  v.updateMenuStates();
  // Copies the dialog's members into its controls, so the scales have to be set before it.
  v.UpdateData(FALSE);
  window.redrawAll();
  return 1;
}

int CVirtualSensorWave2DShowFaceqv::serialize(CArchive& ar) {
  const int result = CVirtualSensorWave2DShowFace09File::serialize(ar);
  // Compared whatever the result, since a load that fails after the version check has already
  // deleted the old drawer.
  if (viewer && viewer->waveWindow.drawer != drawer) {
    viewer->waveWindow.drawer = drawer;
    // The cached images came from the old drawer; without a screen image the next OnPaint has to
    // render again, or shows its "No data!" text when no drawer is left.
    viewer->waveWindow.releaseBuffers();
    if (viewer->GetSafeHwnd()) viewer->waveWindow.InvalidateRect(nullptr, FALSE);
  }
  return result;
}

int CVirtualSensorWave2DShowFaceqv::setVirtualSensorAnalysis(CFaceVirtualSensorAnalysisqv* analysis, int open) {
  if (!viewer) return 0;
  // Stored before the statistics open, so that they start with this facade.
  viewer->analysisFace = analysis;
  if (open) viewer->openStatistics();
  return 1;
}
