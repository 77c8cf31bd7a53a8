// The spectral filter facade: the filter and its two settings dialogs.
#pragma once

class CArrayMEDataSetqv;
class CMEGSpctmFilterqv;
class CWnd;

// The filter, made on first use and owned.
class CMEGSpctmPostPrcsFace {
 public:
  CMEGSpctmPostPrcsFace() = default;
  ~CMEGSpctmPostPrcsFace();
  CMEGSpctmPostPrcsFace(const CMEGSpctmPostPrcsFace&) = delete;
  CMEGSpctmPostPrcsFace& operator=(const CMEGSpctmPostPrcsFace&) = delete;

  // The filter, made on first use; null when it cannot be made.
  CMEGSpctmFilterqv* _01checkInitMEGFilter();

  CMEGSpctmFilterqv* m_pFilter = nullptr;
};

class CMEGSpctmPostPrcsFaceqv : public CMEGSpctmPostPrcsFace {
 public:
  // Shows the filter's moving-average ("Basic") settings dialog on the list, refreshed with the
  // moving-average defaults; 0 always.
  int doFilterBasic(CArrayMEDataSetqv* list, CWnd* view);
  // Shows the filter's Butterworth settings dialog on the list; 1 when there are spectra to
  // filter.
  int doFilterStd(CArrayMEDataSetqv* list, CWnd* view);
};
