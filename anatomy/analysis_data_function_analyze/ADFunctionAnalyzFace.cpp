// Opening the functional MRI dialogs.
#include "anatomy/analysis_data_function_analyze/ADFunctionAnalyzFace.h"

#include "anatomy/analysis_data_function_analyze/DlgList3AnaDatItm.h"
#include "anatomy/analysis_data_function_analyze/DlgfMRIProcess.h"

#include <memory>
#include <new>

// Creates each of the two modeless dialogs on the first request, keeps it for later requests and
// deletes it with the facade. Each show call binds the caller's data first, then shows the window
// and fills its lists from that data.
CADFunctionAnalyzFace::~CADFunctionAnalyzFace() {
  delete m_pDlgfMRIProcess;
  m_pDlgfMRIProcess = nullptr;
  delete m_pDlgList3AnaDatItm;
  m_pDlgList3AnaDatItm = nullptr;
}

int CADFunctionAnalyzFace::showAnaDataListDlg(CPtrArray* items, CWnd* notify, int* tag) {
  if (items == nullptr) return 0;
  if (m_pDlgList3AnaDatItm == nullptr) {
    // The dialog stays in the unique_ptr until Create succeeds. A failure therefore frees it and
    // leaves the member null, so the next call tries again.
    std::unique_ptr<CDlgList3AnaDatItm> dialog(new (std::nothrow) CDlgList3AnaDatItm);
    if (!dialog || !dialog->Create(CDlgList3AnaDatItm::IDD, nullptr)) return 0;
    m_pDlgList3AnaDatItm = dialog.release();
  }
  CDlgList3AnaDatItm* dialog = m_pDlgList3AnaDatItm;
  dialog->m_pItems = items;
  dialog->m_pNotify = notify;
  dialog->m_pTag = tag;
  dialog->ShowWindow(SW_SHOWNORMAL);
  dialog->fillList();
  return 1;
}

int CADFunctionAnalyzFace::showfMriProcxDlg(CPtrArray* items, CWnd* notify, int* tag) {
  if (items == nullptr) return 0;
  if (m_pDlgfMRIProcess == nullptr) {
    std::unique_ptr<CDlgfMRIProcess> dialog(new (std::nothrow) CDlgfMRIProcess);
    if (!dialog || !dialog->Create(CDlgfMRIProcess::IDD, nullptr)) return 0;
    m_pDlgfMRIProcess = dialog.release();
  }
  CDlgfMRIProcess* dialog = m_pDlgfMRIProcess;
  // Passing this facade lets the dialog's Select command open the selector through it.
  dialog->bindItems(items, this, notify, tag);
  dialog->ShowWindow(SW_SHOWNORMAL);
  dialog->refreshLists();
  return 1;
}
