// The impedance test facade: creating, binding, feeding and stopping the dialog.
#include "acquisition/me_acquisition_test_impedance/FaceAcqTestImpedance.h"

#include "acquisition/me_acquisition_test_impedance/DlgImpedanceShow.h"
#include "afx/MessageBox.h"

namespace {
// How long a stop from the host waits for the run to end; the run sees a stop within 10 ms.
constexpr uint64_t kStopWaitMs = 10000;
}  // namespace

CFaceAcqTestImpedance::~CFaceAcqTestImpedance() = default;

// Repeated calls rebind the one dialog. A null processing keeps the earlier one, while controller
// and parent are overwritten even with null. A failed creation also returns 1.
int CFaceAcqTestImpedanceqv::showDlgImpedanceTopograph(CMeAcqDataqv* data, CFaceAcqDataPrcsqv* processing,
                                                       CFaceMeAcqqv* controller, CWnd* parent) {
  if (!m_pDlgImpedance) {
    // Kept in a local until Create succeeds, so that a failure leaves m_pDlgImpedance null and the
    // next call tries again.
    auto dlg = std::make_shared<CDlgImpedanceShow>();
    if (!dlg->Create(CDlgImpedanceShow::IDD, nullptr)) return 1;
    m_pDlgImpedance = std::move(dlg);
  }
  CDlgImpedanceShow* dlg = m_pDlgImpedance.get();
  CStaticImpedanceMapqv& map = dlg->m_map;
  map.bindData(data);
  if (processing) map.m_pFacePrcs = processing;
  map.m_pFaceAcq = controller;
  map.m_pParent = parent;
  dlg->ShowWindow(SW_SHOWNORMAL);
  map.setShown(true);
  if (dlg->m_nFirstShow) dlg->firstShow();
  dlg->SetForegroundWindow();
  return 1;
}

int CFaceAcqTestImpedanceqv::newData4ImpedanceMeasure(CMeAcqDataqv* data) {
  CDlgImpedanceShow* dlg = m_pDlgImpedance.get();
  return dlg ? dlg->onNewImpedanceData(data) : 0;
}

int CFaceAcqTestImpedanceqv::stopImpedanceTest() {
  CDlgImpedanceShow* dlg = m_pDlgImpedance.get();
  if (!dlg) return 0;
  CStaticImpedanceMapqv& map = dlg->m_map;
  // Answering No leaves the run and the window as they are; the result is 0 here too, so callers
  // can't tell the two apart.
  if (map.m_nRunMode.load() != 0 && AfxMessageBox("Stop impedance measuring?!", MB_YESNO) == IDNO) return 0;
  map.requestStop();
  map.waitRunEnd(kStopWaitMs);
  if (dlg->IsWindowVisible()) dlg->ShowWindow(SW_HIDE);
  map.setShown(false);
  // Hiding ends a run as well, so this covers one begun after the first wait.
  map.waitRunEnd(kStopWaitMs);
  return 0;
}
