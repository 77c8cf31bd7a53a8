// The spectral filter facade.
#include "analysis/spectral_post/post_process/MEGSpctmPostPrcsFace.h"

#include "afx/MessageBox.h"
#include "analysis/spectral_post/post_process/DlgMEGSpctmFilterButterworthSet.h"
#include "analysis/spectral_post/post_process/MEGSpctmFilter.h"

#include <new>

CMEGSpctmPostPrcsFaceqv::~CMEGSpctmPostPrcsFaceqv() {
  delete m_pDlgButterworth;
  delete m_pFilter;
}

int CMEGSpctmPostPrcsFaceqv::doFilterStd(CArrayMEDataSetqv* list, CWnd* view) {
  if (!m_pFilter) m_pFilter = new (std::nothrow) CMEGSpctmFilterqv();
  if (!m_pFilter) return 0;
  if (!m_pDlgButterworth) {
    auto* d = new (std::nothrow) CDlgMEGSpctmFilterButterworthSet();
    if (!d || !d->Create(CDlgMEGSpctmFilterButterworthSet::IDD, nullptr)) {
      delete d;
      AfxMessageBox("Creating filter dialog error!");
      return 0;
    }
    m_pDlgButterworth = d;
  }
  m_pFilter->m_pDataSetList = list;
  m_pFilter->updateMEGData();
  m_pDlgButterworth->m_pDataSetList = list;
  m_pDlgButterworth->m_pFilter = m_pFilter;
  m_pDlgButterworth->m_pView = view;
  m_pDlgButterworth->ShowWindow(SW_SHOWNORMAL);
  return m_pDlgButterworth->refresh();
}
