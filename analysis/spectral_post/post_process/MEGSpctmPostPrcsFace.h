// The spectral filter facade: the filter and its settings dialog.
#pragma once

class CArrayMEDataSetqv;
class CDlgMEGSpctmFilterButterworthSet;
class CMEGSpctmFilterqv;
class CWnd;

class CMEGSpctmPostPrcsFaceqv {
 public:
  CMEGSpctmPostPrcsFaceqv() = default;
  ~CMEGSpctmPostPrcsFaceqv();
  CMEGSpctmPostPrcsFaceqv(const CMEGSpctmPostPrcsFaceqv&) = delete;
  CMEGSpctmPostPrcsFaceqv& operator=(const CMEGSpctmPostPrcsFaceqv&) = delete;

  // Shows the Butterworth settings dialog on the list; 1 when there are spectra to filter.
  int doFilterStd(CArrayMEDataSetqv* list, CWnd* view);

  CMEGSpctmFilterqv* m_pFilter = nullptr;
  CDlgMEGSpctmFilterButterworthSet* m_pDlgButterworth = nullptr;
};
