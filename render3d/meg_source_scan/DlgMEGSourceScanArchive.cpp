// The workspace window's record "DlgPelmira": its switches and values, then the records of the
// axial, coronal and sagittal slice views and of the 3D view.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

namespace {
const char* const kTag = "DlgPelmira";
}

int CDlgMEGSourceScan09File::serializeDlg(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << static_cast<INT32>(kVersion);
    if (!serializeDlg20130327(ar)) return 0;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString(kTag)) {
    AfxMessageBox("DlgMEGSourceScan09File File format error");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  if (version != kVersion) return 0;
  return serializeDlg20130327(ar);
}

int CDlgMEGSourceScan09File::serializeDlg20130327(CArchive& ar) {
  CStaticMEGSrcScn2Dqv* const views[3] = {&m_viewAxial, &m_viewCoronal, &m_viewSagittal};
  if (ar.IsStoring()) {
    ar << m_iMouseMode << m_iMarkCurrentChannel << m_switches.optionA << m_switches.sensorActivity << m_iZoomAllPlanes
       << m_switches.showSources << m_switches.showSourceFiducials << m_switches.showAllSources
       << m_switches.showSourceInLatency << m_llTimeSlice << m_llTimeSlices << m_iPlayIntervalMs << m_iSelectedMri
       << m_iReserved;
    for (CStaticMEGSrcScn2Dqv* v : views)
      if (!v->serializeStaticMsi2Dview(ar)) return 0;
    return m_view3D.serializeStaticMsi3Dview(ar);
  }
  // Read into copies; the window takes them only after the last block (the 3D view's, which
  // itself changes the view only when read whole) was accepted.
  INT32 mode = 0, mark = 0, optionA = 0, activity = 0, zoomAll = 0, sources = 0, sourceFids = 0, allSources = 0,
        inLatency = 0, interval = 0, mri = 0, reserved = 0;
  INT64 slice = 0, slices = 0;
  ar >> mode >> mark >> optionA >> activity >> zoomAll >> sources >> sourceFids >> allSources >> inLatency >> slice >>
      slices >> interval >> mri >> reserved;
  // The program never writes a negative index or count; the source layer indexes with them.
  if (slice < 0 || slices < 0) return 0;
  CStaticMSI2DView09File read[3];
  for (int k = 0; k < 3; ++k) {
    read[k].copySettingsFrom(*views[k]);
    if (!read[k].serializeStaticMsi2Dview(ar)) return 0;
    // Each view keeps its plane: a record of another plane is damaged.
    if (read[k].m_iPlane != views[k]->m_iPlane) return 0;
  }
  if (!m_view3D.serializeStaticMsi3Dview(ar)) return 0;
  m_iMouseMode = mode;
  m_iMarkCurrentChannel = mark;
  m_switches.optionA = optionA;
  m_switches.sensorActivity = activity;
  m_iZoomAllPlanes = zoomAll;
  m_switches.showSources = sources;
  m_switches.showSourceFiducials = sourceFids;
  m_switches.showAllSources = allSources;
  m_switches.showSourceInLatency = inLatency;
  m_llTimeSlice = slice;
  m_llTimeSlices = slices;
  m_iPlayIntervalMs = interval;
  m_iSelectedMri = mri;
  m_iReserved = reserved;
  for (int k = 0; k < 3; ++k) views[k]->copySettingsFrom(read[k]);
  return 1;
}
