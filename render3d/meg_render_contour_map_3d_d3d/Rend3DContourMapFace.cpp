// The facade of the time-domain 3D contour-map windows.
#include "render3d/meg_render_contour_map_3d_d3d/Rend3DContourMapFace.h"

#include "render3d/meg_render_contour_map_3d_d3d/DlgContourMap3DWaveform.h"

#include "dataset/megdata/MEGDataqv.h"

namespace {

// Makes the window at the first show, binds the list, fits centre and colours and shows it.
template <class Dialog>
int showMap(Dialog*& dialog, int kind, CArrayMEDataSetqv* list, int (*callback)(int, int)) {
  if (!dialog) {
    dialog = new Dialog;
    if (!dialog->Create(Dialog::IDD, nullptr)) {
      delete dialog;
      dialog = nullptr;
      return 0;
    }
    dialog->m_map.setCbfGetMEGData(list);
    if (CMEGDataqv* data = dialog->m_map.m_pMEGData) {
      CDatasetDisplay d = data->getDisplaySettings();
      (kind == 0 ? d.sensors.showSensors : d.electrodes.showElectrodes) = 1;
      data->setDisplaySettings(d);
    }
  }
  CStaticContourMap3DWaveform& map = dialog->m_map;
  map.m_iSnsType = kind;
  map.setCbfGetMEGData(list);
  map.m_cbfNotify = callback;
  map.m_pWndOwner = dialog;
  map.autofitSensorCenter(map.m_pMEGData);
  map.autofitColor2MeasureData(map.m_pMEGData);
  dialog->showAndLoad();
  return 1;
}

// Refits a shown map, brings its surface up to date and repaints it. The sensors take their
// colours from the selection, so the map is repainted also when the surface has nothing to
// update (an uncoloured surface answers 0). The surface update's result, or -1 while hidden.
int updateMap(CDlgContourMap3DWave* dialog, CMEGDataqv* data) {
  if (!dialog || !dialog->GetSafeHwnd() || !dialog->IsWindowVisible() || !dialog->m_map.GetSafeHwnd() ||
      !dialog->m_map.IsWindowVisible())
    return -1;
  CStaticContourMap3DWaveform& map = dialog->m_map;
  map.autofitColor2MeasureData(data);
  const int surface = map.checkSns3DRnd1(data);
  map.Invalidate(TRUE);
  return surface;
}

}  // namespace

CRend3DContourMapFaceqv::~CRend3DContourMapFaceqv() {
  delete m_pDlgMeg;
  delete m_pDlgEeg;
}

int CRend3DContourMapFaceqv::setCbfGetMEGData(CArrayMEDataSetqv* list) {
  if (m_pDlgMeg) m_pDlgMeg->m_map.setCbfGetMEGData(list);
  if (m_pDlgEeg) m_pDlgEeg->m_map.setCbfGetMEGData(list);
  return 1;
}

int CRend3DContourMapFaceqv::show3DContMapTimeDomainMeg(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd*) {
  return showMap(m_pDlgMeg, 0, list, callback);
}

int CRend3DContourMapFaceqv::show3DContMapTimeDomainEeg(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd*) {
  return showMap(m_pDlgEeg, 1, list, callback);
}

int CRend3DContourMapFaceqv::update3DCntmapWaveMeg(CMEGDataqv* data) { return updateMap(m_pDlgMeg, data) > 0 ? 1 : 0; }

int CRend3DContourMapFaceqv::update3DCntmapWaveEeg(CMEGDataqv* data) { return updateMap(m_pDlgEeg, data) < 0 ? 0 : 1; }
