// The facade of the OpenGL 3D contour maps and its windows.
#include "render3d/meg_render_contour_map_3d_gl/C3DRendDlgFace.h"

#include "afx/MessageBox.h"
#include "render3d/meg_render_contour_map_3d_gl/ContMapWindows.h"

#include <new>

// Defined here and not in the header, where CShow3DCntMapqv is only forward-declared: destroying a
// unique_ptr needs the complete type.
C3DRendDlgFace::C3DRendDlgFace() = default;
C3DRendDlgFace::~C3DRendDlgFace() = default;

// With create false it only hands back what exists, possibly null. The nothrow new turns a failed
// allocation into the message box instead of an exception.
CShow3DCntMapqv* C3DRendDlgFace::getShow3DCntMapqv(bool create) {
  if (create && !m_map) {
    m_map.reset(new (std::nothrow) CShow3DCntMapqv);
    if (!m_map) AfxMessageBox("Initializing m_pShow3DCntMapqvZQW error!");
  }
  return m_map.get();
}

// Resets the four switches at every call, so a caller's own choices must be set again after each
// binding; the thresholds and show flags are not touched here.
int C3DRendDlgFace::setZqwMEGData(CMEGDataqv* data) {
  CShow3DCntMapqv* map = getShow3DCntMapqv(true);
  if (!map) return 0;
  map->setMegData(data);
  map->autofitColor = 0;
  map->autofitPlace = 0;
  map->colorSensors = 0;
  map->colorMap = 0;
  return 1;
}

// Never makes the map itself: setZqwMEGData or getShow3DCntMapqv(true) has to come first.
int C3DRendDlgFace::showZQWSensor() {
  if (!m_map) return 0;
  m_map->show3DCntMap();
  return 1;
}

C3DRendDlgFaceqv::C3DRendDlgFaceqv() = default;

C3DRendDlgFaceqv::~C3DRendDlgFaceqv() {
  // The windows go before the embedded map.
  for (CDialog* dialog : {static_cast<CDialog*>(m_timeDomain.get()), static_cast<CDialog*>(m_frequency.get()),
                          static_cast<CDialog*>(m_spectral.get()), static_cast<CDialog*>(m_modeling.get())})
    if (dialog && dialog->GetSafeHwnd()) dialog->DestroyWindow();
}

namespace {

// One dialog object serves every show. Since closing only hides it, its settings survive and later
// shows just bind new data.
template <class Dialog>
Dialog* created(std::unique_ptr<Dialog>& dialog) {
  if (!dialog) {
    dialog = std::make_unique<Dialog>();
    dialog->Create(Dialog::IDD);
  }
  return dialog.get();
}

void showInFront(CDialog& dialog) {
  dialog.ShowWindow(SW_SHOW);
  dialog.SetForegroundWindow();
}

bool shown(const CDialog* dialog) { return dialog && dialog->GetSafeHwnd() && dialog->IsWindowVisible(); }

}  // namespace

// markFlag points into the dialog that also holds the control, so both live equally long. The
// owner lets "Pick Sensor" refresh the check box. loadFromMap comes after binding and checking, so
// the fields show the map as the check left it.
int C3DRendDlgFaceqv::show3DContMapTimeDomain(CMEGDataqv* data, int (*callback)(int, int), CWnd*) {
  CDlgContMap3DTimedomain* dialog = created(m_timeDomain);
  CStaticContMap& control = dialog->m_contMap;
  control.map.markFlag = &dialog->m_markSelection;
  control.bindData(data);
  control.channelCallback = callback;
  control.map._checkSensorPosVlm();
  control.owner = dialog;
  dialog->ShowWindow(SW_SHOW);
  dialog->loadFromMap();
  dialog->SetForegroundWindow();
  return 1;
}

int C3DRendDlgFaceqv::show3DContMapFrqc(CMEGDataqv* data, CWnd*) {
  CDlg3DContourMapFrq* dialog = created(m_frequency);
  dialog->m_contMap.bindData(data);
  dialog->m_contMap.map._checkSensorPosVlmFrqc();
  dialog->ShowWindow(SW_SHOW);
  dialog->loadFromMap();
  dialog->SetForegroundWindow();
  return 1;
}

int C3DRendDlgFaceqv::show3DContMapSpctm(CMEGDataqv* data, CWnd*) {
  CDlg3DContourmapSpctm* dialog = created(m_spectral);
  dialog->m_contMap.bindData(data);
  dialog->m_contMap.map._checkSensorPosVlmSpctm();
  dialog->ShowWindow(SW_SHOW);
  dialog->loadFromMap();
  dialog->SetForegroundWindow();
  return 1;
}

int C3DRendDlgFaceqv::show3DContMapModeling() {
  showInFront(*created(m_modeling));
  return 1;
}

// Works on the dataset bound at the last show; another dataset needs a new show call.
int C3DRendDlgFaceqv::updateContourMap() {
  if (!shown(m_timeDomain.get())) return 0;
  m_timeDomain->m_contMap.map._checkSensorPosVlm();
  m_timeDomain->m_contMap.Invalidate(FALSE);
  return 1;
}

int C3DRendDlgFaceqv::updateContourMapSelectChannel() {
  if (!shown(m_timeDomain.get())) return 0;
  // The same variable that markFlag points at, so it is set by the check box as well as by "Pick
  // Sensor".
  if (m_timeDomain->m_markSelection) {
    m_timeDomain->m_contMap.map._checkSensorPosVlm();
    m_timeDomain->m_contMap.Invalidate(FALSE);
  }
  return 1;
}

int C3DRendDlgFaceqv::updateContourMapFrqc() {
  if (!shown(m_frequency.get())) return 0;
  m_frequency->m_contMap.map._checkSensorPosVlmFrqc();
  m_frequency->m_contMap.Invalidate(FALSE);
  return 1;
}

int C3DRendDlgFaceqv::updateContourMapSpctm(CWnd*) {
  if (!shown(m_spectral.get())) return 0;
  m_spectral->m_contMap.map._checkSensorPosVlmSpctm();
  m_spectral->m_contMap.Invalidate(FALSE);
  return 1;
}
