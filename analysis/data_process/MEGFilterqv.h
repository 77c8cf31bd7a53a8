// CMEGFilterqv: the complete dataset filter, which also opens the filter settings dialogs and
// the kernel viewer with itself as their subject and keeps them alive.
#pragma once

#include "analysis/data_process/MEGFilter.h"

class CDlgDesignFilters;
class CDlgFilterRemeze;
class CDlgMEGFilterMoveAvrgSettings;
class CDlgMegFiltButterworthSettings;

class CMEGFilterqv : public CMEGFilter10AiFilter {
 public:
  CMEGFilterqv();
  // The copy owns no dialogs.
  CMEGFilterqv(const CMEGFilterqv& other);
  // Copies the all-trials flag, the settings, the offset remover and the moving-average and
  // Butterworth designers; everything else of the target stays.
  CMEGFilterqv& operator=(const CMEGFilterqv& other);
  ~CMEGFilterqv() override;

  // The moving-average dialog; always 0.
  int filterCommonSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* view);
  // The Butterworth dialog; what its load gave, 0 when it cannot be made.
  int filterButterworthSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* view);
  // The Remez dialog; 1, 0 when it cannot be made.
  int filterRemezeSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* view);
  // The kernel viewer with a copy of the table; 1, 0 when it cannot be made.
  int showDlgFrqKnlDataView(double** values, INT64 rows, INT64 columns, CString title);

  CDlgMEGFilterMoveAvrgSettings* dlgMoveAvrgSettings = nullptr;
  CDlgFilterRemeze* dlgFilterRemeze = nullptr;
  CDlgMegFiltButterworthSettings* dlgButterworthSettings = nullptr;
  CDlgDesignFilters* dlgDesignFilters = nullptr;
};
