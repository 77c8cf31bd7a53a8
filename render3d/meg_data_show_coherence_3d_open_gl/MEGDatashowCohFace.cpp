// The OpenGL coherence facade: its two windows and the drawing entry point.
#include "render3d/meg_data_show_coherence_3d_open_gl/MEGDatashowCohFace.h"

#include "render3d/meg_data_show_coherence_3d_open_gl/DlgCoherence3DTimeData.h"

#include <new>

// Each entry point gets its window through checkWindow, which makes one for an empty slot and
// afterwards hands back the one held, then works on the map inside that window's control. Binding
// a dataset runs through showOnData for either slot, while drawing and the settings call use the
// time window alone, so its flags decide what showCoh3D draws. The two slots own their windows,
// and the destructor deletes both.
CMEGDatashowCohFace::~CMEGDatashowCohFace() {
  delete timeWindow;
  timeWindow = nullptr;
  delete spectrumWindow;
  spectrumWindow = nullptr;
}

CDlgCoherence3DTimeData* CMEGDatashowCohFace::checkWindow(CDlgCoherence3DTimeData*& window) {
  if (window) return window;
  window = new (std::nothrow) CDlgCoherence3DTimeData;
  if (window && !window->Create(CDlgCoherence3DTimeData::IDD, nullptr)) {
    // The slot goes back to null, so the next call tries again instead of returning a window that
    // was not created.
    delete window;
    window = nullptr;
  }
  return window;
}

int CMEGDatashowCohFace::showCoh3D(CSnsCohFaceqv* face) {
  CDlgCoherence3DTimeData* window = checkWindow(timeWindow);
  if (!window) return 0;
  CShowCoh3DMap01Sensor& map = window->mapControl.map;
  // Null keeps the facade already held; one set here lasts until getCohDataqv finds a trial and
  // replaces it.
  if (face) map.cohFace = face;
  if (map.drawSensors) map.drawSensor();
  if (map.drawFans) map.drawSensorTriFan();
  if (map.fiducialFlag) map.drawFiducial();
  return 1;
}

int CMEGDatashowCohFace::showOnData(CDlgCoherence3DTimeData*& slot, CMEGDataqv* data) {
  CDlgCoherence3DTimeData* window = checkWindow(slot);
  if (!window) return 0;
  if (data) {
    window->mapControl.dataset = data;
    window->mapControl.map.spectrumFlag = 0;
    window->mapControl.map.setMEGDataqv(data);
  }
  window->ShowWindow(SW_SHOW);
  return 1;
}

int CMEGDatashowCohFace::showDlgCohTime3D(CMEGDataqv* data) { return showOnData(timeWindow, data); }

int CMEGDatashowCohFace::showDlgCohSpctm3D(CMEGDataqv* data) { return showOnData(spectrumWindow, data); }

int CMEGDatashowCohFace::showDlgCoh3DSettings(CSnsCohFaceqv* face) {
  CDlgCoherence3DTimeData* window = checkWindow(timeWindow);
  if (!window) return 0;
  if (face) window->mapControl.map.cohFace = face;
  window->ShowWindow(SW_SHOW);
  return 1;
}
