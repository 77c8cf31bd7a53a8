// The spectral filter facade.
#include "analysis/spectral_post/post_process/MEGSpctmPostPrcsFace.h"

#include "afx/MessageBox.h"
#include "ui/SettingsDialogParts.h"
#include "analysis/spectral_post/post_process/DlgMEGSpctmFilterButterworthSet.h"
#include "analysis/spectral_post/post_process/DlgMEGSpctmFilterMovAvrgSet.h"
#include "analysis/spectral_post/post_process/MEGSpctmFilter.h"

#include <new>

namespace {

// The dialog of slot, made without a parent on first use; null (said) when it cannot be made.
template <class Dialog>
Dialog* dialogOf(Dialog*& slot) {
  return settingsparts::modelessDialog(slot, "Creating filter dialog error!", true);
}

template <class Dialog>
int showOn(Dialog* d, CMEGSpctmFilterqv* filter, CArrayMEDataSetqv* list, CWnd* view) {
  if (!d) return 0;
  filter->m_pDataSetList = list;
  filter->updateMEGData();
  d->m_pDataSetList = list;
  d->m_pFilter = filter;
  d->m_pView = view;
  d->ShowWindow(SW_SHOWNORMAL);
  return d->refresh();
}

}  // namespace

CMEGSpctmPostPrcsFace::~CMEGSpctmPostPrcsFace() { delete m_pFilter; }

// The dialogs go before the filter they were handed.
CMEGSpctmPostPrcsFaceqv::~CMEGSpctmPostPrcsFaceqv() {
  delete m_pDlgBasic;
  delete m_pDlgButterworth;
}

CMEGSpctmFilterqv* CMEGSpctmPostPrcsFace::_01checkInitMEGFilter() {
  if (!m_pFilter) m_pFilter = new (std::nothrow) CMEGSpctmFilterqv();
  return m_pFilter;
}

int CMEGSpctmPostPrcsFaceqv::doFilterBasic(CArrayMEDataSetqv* list, CWnd* view) {
  CMEGSpctmFilterqv* filter = _01checkInitMEGFilter();
  if (!filter) return 0;
  return showOn(dialogOf(m_pDlgBasic), filter, list, view);
}

int CMEGSpctmPostPrcsFaceqv::doFilterStd(CArrayMEDataSetqv* list, CWnd* view) {
  CMEGSpctmFilterqv* filter = _01checkInitMEGFilter();
  if (!filter) return 0;
  return showOn(dialogOf(m_pDlgButterworth), filter, list, view);
}
