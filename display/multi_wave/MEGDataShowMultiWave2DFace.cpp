// The multi-wave display facade and its archive.
#include "display/multi_wave/MEGDataShowMultiWave2DFace.h"

#include "afx/MessageBox.h"
#include "display/multi_wave/DlgMultiWaveViewer.h"
#include "display/multi_wave/WaveDataChnl.h"

#include <new>

// Creates the viewer window and an own epoch on demand, binds an epoch to the viewer and brings it
// to the front. The show calls differ in where the epoch's waves come from, but all make sure of
// the viewer and bind before they call show(), which uses the viewer unchecked. Loading a document
// goes through the same path, then lets the drawer read its record. At the end the viewer has to
// go while the epoch bound to it still exists.
CMEGDataShowMultiWave2DFace::~CMEGDataShowMultiWave2DFace() {
  if (viewer) {
    // The drawer empties the epoch bound to it when it goes, as the viewer's owner expects.
    if (CWaveDataEpochqv* bound = viewer->waveDisplay.drawer.epoch) bound->cleanWaveShowData();
    delete viewer;
  }
  // Last, because the drawer's destructor still reaches into the bound epoch. Only the facade's
  // own epoch is deleted; one passed in by a caller stays the caller's.
  delete waveEpoch;
}

int CMEGDataShowMultiWave2DFace::makeViewer() {
  if (viewer) return 1;
  auto* v = new (std::nothrow) CDlgMultiWaveViewer(nullptr);
  // The member is set only after the window exists, so a failure leaves it null and the next call
  // tries again.
  if (!v || !v->Create(CDlgMultiWaveViewer::IDD, nullptr)) {
    delete v;
    AfxMessageBox("Error creating Dialog!");
    return 0;
  }
  viewer = v;
  return 1;
}

bool CMEGDataShowMultiWave2DFace::makeEpoch() {
  if (!waveEpoch) waveEpoch = new (std::nothrow) CWaveDataEpochqv;
  return waveEpoch != nullptr;
}

void CMEGDataShowMultiWave2DFace::show() {
  viewer->ShowWindow(SW_SHOWNORMAL);
  viewer->updateControls();
  viewer->SetForegroundWindow();
  // The fit runs once per facade, after the window is shown; later calls keep the layout the user
  // has.
  if (firstShow) {
    viewer->runCommand(CDlgMultiWaveViewer::IDC_AUTOFIT);
    firstShow = 0;
  }
}

int CMEGDataShowMultiWave2DFace::showDlgMultiWaves(CMEGDataqv* (*currentDataset)()) {
  if (!makeViewer() || !makeEpoch()) return 0;
  viewer->bindEpoch(waveEpoch);
  waveEpoch->currentDataGetter = currentDataset;
  show();
  return 1;
}

int CMEGDataShowMultiWave2DFace::showDlgMultiWaveTrl(CMDTrialqv* trial, CMEGDataqv* data, int centre) {
  if (!makeViewer() || !makeEpoch()) return 0;
  waveEpoch->setTrl2epoch(trial, data, centre);
  viewer->bindEpoch(waveEpoch);
  // The epoch is shared with showDlgMultiWaves, so a getter left from there is cleared.
  waveEpoch->currentDataGetter = nullptr;
  show();
  return 1;
}

int CMEGDataShowMultiWave2DFace::showDlgMultiWavesPro(CWaveDataEpochqv* epoch) {
  if (!epoch) {
    if (!makeEpoch()) return 0;
    epoch = waveEpoch;
  }
  if (!makeViewer()) return 0;
  viewer->bindEpoch(epoch);
  epoch->currentDataGetter = nullptr;
  show();
  return 1;
}

// Creates nothing, so the result can be null. The own epoch comes first once it exists, even while
// a caller's epoch is bound.
CWaveDataEpochqv* CMEGDataShowMultiWave2DFace::getWaveDataEpoch() {
  if (waveEpoch) return waveEpoch;
  return viewer ? viewer->waveDisplay.epoch : nullptr;
}

int CMEGDataShowMultiWave2DFace09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MEDATAMULTIWAVE2DFACE") << static_cast<INT32>(20221202) << static_cast<INT32>(viewer ? 1 : 0);
    if (viewer) {
      ar << static_cast<INT32>(1);
      if (!viewer->waveDisplay.drawer.serialize(ar)) return 0;
    }
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("MEDATAMULTIWAVE2DFACE")) {
    AfxMessageBox("This is not QORDA document file!");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  if (version != 20221202) return 1;
  INT32 present = 0;
  ar >> present;
  // Saved without a viewer: the record ends here and no window is opened.
  if (present == 0) return 1;
  // Opens the viewer on the facade's own epoch, so the drawer has a bound epoch that can take over
  // the waves read next.
  if (!showDlgMultiWavesPro(nullptr)) return 0;
  INT32 drawer = 0;
  ar >> drawer;
  // The drawer's own result: 1 for a drawer archive that could not be read would report a failed
  // load as success.
  if (drawer != 0 && viewer) return viewer->waveDisplay.drawer.serialize(ar);
  return 1;
}
