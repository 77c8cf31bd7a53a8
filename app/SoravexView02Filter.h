// The filter layer of the view: the dataset filters and the multi-filter analysis of the
// processing facade, and the page positioning commands of the right-click menu.
#pragma once

#include "app/SoravexView01Edit.h"

class CMEGDataProcFace;

class CSoravexView02Filter : public CSoravexView01Edit {
  DECLARE_DYNAMIC(CSoravexView02Filter)
 public:
  ~CSoravexView02Filter() override;

 protected:
  CSoravexView02Filter();
  // Moves the drawn page (0 begin, 1 middle, 2 end, 3 a sample asked for, 4 the selection).
  void showPosition(int position);
  using Filter = int (CMEGDataProcFace::*)(CMEGDataqv*, CArrayMEDataSetqv*, CWnd*);
  // Runs a filter of the processing facade on the current dataset; a repaint when it changed.
  void runFilter(Filter filter, bool repaint);

  afx_msg void onShowFromBegin();
  afx_msg void onShowMiddle();
  afx_msg void onShowToEnd();
  afx_msg void onShowSpecificPoint();
  afx_msg void onShowSelectPoints();
  afx_msg void onFilterBasic();
  afx_msg void onFilterStandard();
  afx_msg void onFilterProfessional();
  afx_msg void onMultiFilterAnalysis();
  DECLARE_MESSAGE_MAP()
};
