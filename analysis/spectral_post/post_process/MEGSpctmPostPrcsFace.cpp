// The spectral filter facade.
#include "analysis/spectral_post/post_process/MEGSpctmPostPrcsFace.h"

#include "analysis/spectral_post/post_process/MEGSpctmFilter.h"

#include <new>

// The filter destroys its dialogs.
CMEGSpctmPostPrcsFace::~CMEGSpctmPostPrcsFace() { delete m_pFilter; }

CMEGSpctmFilterqv* CMEGSpctmPostPrcsFace::_01checkInitMEGFilter() {
  // A failed allocation leaves m_pFilter null and the next call tries again; once made, the same
  // filter serves both entry points, so what one of them leaves in it is what the other starts
  // from.
  if (!m_pFilter) m_pFilter = new (std::nothrow) CMEGSpctmFilterqv();
  return m_pFilter;
}

int CMEGSpctmPostPrcsFaceqv::doFilterBasic(CArrayMEDataSetqv* list, CWnd* view) {
  CMEGSpctmFilterqv* filter = _01checkInitMEGFilter();
  return filter ? filter->filterCommonSettings(list, view) : 0;
}

int CMEGSpctmPostPrcsFaceqv::doFilterStd(CArrayMEDataSetqv* list, CWnd* view) {
  CMEGSpctmFilterqv* filter = _01checkInitMEGFilter();
  return filter ? filter->filterButterworthSettings(list, view) : 0;
}
