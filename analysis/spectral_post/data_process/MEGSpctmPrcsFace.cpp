// The spectral processing facade.
#include "analysis/spectral_post/data_process/MEGSpctmPrcsFace.h"

#include "afx/MessageBox.h"
#include "analysis/spectral_post/data_process/DlgSelectClassOperator.h"

#include <new>

CMEGSpctmPrcsFaceqv::~CMEGSpctmPrcsFaceqv() {
  delete m_pDlgClassOperator;
  m_pDlgClassOperator = nullptr;
}

int CMEGSpctmPrcsFaceqv::showDlgSpctmSelectClassOperator(CArrayMEDataSetqv* list) {
  if (!m_pDlgClassOperator) {
    auto* d = new (std::nothrow) CDlgSelectClassOperator();
    if (!d) return 1;
    if (!d->Create(CDlgSelectClassOperator::IDD, nullptr)) {
      delete d;
      AfxMessageBox("Create spectral class operator window failed!");
      return 1;
    }
    m_pDlgClassOperator = d;
  }
  m_pDlgClassOperator->m_pDataSetList = list;
  m_pDlgClassOperator->m_pProcess = this;
  m_pDlgClassOperator->ShowWindow(SW_SHOWNORMAL);
  m_pDlgClassOperator->SetForegroundWindow();
  return 1;
}
