// CMEGDataEditFace ... CMEGDataEditFaceqv: the facade of data editing. It opens the seven mark
// list dialogs, one for each of the dataset's marker stores, and the cut-or-replace dialog, each
// made on first use and kept.
#pragma once

#include "afx/Collections.h"
#include "afx/Types.h"

class CArrayMEDataSetqv;
class CDlgCutSelect;
class CDlgDataSetTrialClassification;
class CDocument;
class CMEGDataqv;
class CWnd;

class CMEGDataEditFace {
 public:
  // Edit modes: the dataset's mark-line types, one a marker store.
  static constexpr int kModes = 7;

  CMEGDataEditFace() = default;
  CMEGDataEditFace(const CMEGDataEditFace&) = delete;
  CMEGDataEditFace& operator=(const CMEGDataEditFace&) = delete;
  ~CMEGDataEditFace();

  int showDlgAcqTriggers(CArrayMEDataSetqv* list, CWnd* notify) { return showMarks(0, list, notify); }
  int showDlgUserMarkers(CArrayMEDataSetqv* list, CWnd* notify) { return showMarks(1, list, notify); }
  int showDlgUserSegments(CArrayMEDataSetqv* list, CWnd* notify) { return showMarks(2, list, notify); }
  int showDlgMEGDataTrialClassification(CArrayMEDataSetqv* list, CWnd* notify) { return showMarks(3, list, notify); }
  int showDlgThresholdMk(CArrayMEDataSetqv* list, CWnd* notify) { return showMarks(4, list, notify); }
  int showDlgPatternMatchMk(CArrayMEDataSetqv* list, CWnd* notify) { return showMarks(5, list, notify); }
  int showDlgSelect4MoveMk(CArrayMEDataSetqv* list, CWnd* notify) { return showMarks(6, list, notify); }
  // The mark list of the mode shown, then the view's selection added to its current class;
  // "Unknown edit mode!" and 0 for a mode outside 0 to 6.
  int setMouseSelectDataTrialPt(CArrayMEDataSetqv* list, CWnd* notify, unsigned mode);
  int setCbfDatasetTrialSample(int (*callback)(int, int, INT64, bool));
  // The mark lists that are hidden reloaded for another dataset. 1.
  int updateDlgs(CWnd* notify, CMEGDataqv* data, unsigned);

  // The dialog of a mode, made on first use; null when it cannot be made.
  CDlgDataSetTrialClassification* marksDialog(int mode);

  CDlgDataSetTrialClassification* markDialogs[kModes] = {};
  CDlgCutSelect* cutSelectDialog = nullptr;

 protected:
  int showMarks(int mode, CArrayMEDataSetqv* list, CWnd* notify);
  int (*m_trialSample)(int, int, INT64, bool) = nullptr;
};

class CMEGDataEditFace02CutPaste : public CMEGDataEditFace {
 public:
  using NewDocument = CDocument* (*)();
  using HandOver = int (*)(CPtrArray* datasets, CDocument* document);

  // The cut-or-replace dialog for the list's current dataset; "There is no data!" and 0 without
  // a dataset with trials.
  int showDlgSelectCutSettings(CArrayMEDataSetqv* list, CWnd* parent, NewDocument newDocument, HandOver handOver);
};

class CMEGDataEditFaceqv : public CMEGDataEditFace02CutPaste {};
