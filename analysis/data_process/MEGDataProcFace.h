// CMEGDataProcFace and CMEGDataProcFaceqv: the facade of dataset processing. It owns the dataset
// filter (which other libraries share through it), the multi-filter analysis and the averaging,
// combining and cutting dialogs, makes each on first use and passes the caller's dataset list,
// dataset, window and callbacks to them.
#pragma once

#include "afx/Collections.h"
#include "afx/Types.h"
#include "analysis/data_process/Accumulate.h"
#include "analysis/data_process/Normalize.h"

class CArrayMEDataSetqv;
class CDlgAverager;
class CDlgCombineTrials;
class CDlgCutData2Trials;
class CDocument;
class CMEGDataqv;
class CMEGFilterqv;
class CMultiFilterAnalysesqv;
class CWnd;

class CMEGDataProcFace {
 public:
  using NewDocument = CDocument* (*)();
  using HandOver = int (*)(CPtrArray* datasets, CDocument* document);

  CMEGDataProcFace() = default;
  // A copy has the accumulator's and the normaliser's settings and none of the owned objects.
  CMEGDataProcFace(const CMEGDataProcFace& other);
  CMEGDataProcFace& operator=(const CMEGDataProcFace& other);
  virtual ~CMEGDataProcFace();

  // The dataset filter, made on first use; null when it cannot be had.
  CMEGFilterqv* _01checkInitMEGFilter();
  int doFilterBasic(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* view);
  int doFilterStd(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* view);
  int doFilterProf(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* view);
  int multiFreqAnalys(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* view);
  int doAverage(CArrayMEDataSetqv* list, NewDocument newDocument, HandOver handOver);
  int combineTrials(CArrayMEDataSetqv* list, NewDocument newDocument, HandOver handOver);
  int cutData2Trials(CArrayMEDataSetqv* list, NewDocument newDocument, HandOver handOver);
  CMEGDataqv* accumulateAllX(CArrayMEDataSetqv* list, bool flag);
  int accumulateData2(CMEGDataqv* a, CMEGDataqv* b, int kind);
  CMEGDataqv* accumulatizeX(CArrayMEDataSetqv* list, bool flag);
  // Always 1, whatever the normalisation gave.
  int normalizeChannel(CMEGDataqv* data, unsigned unused);
  int normalizeChannelX(CArrayMEDataSetqv* list);

  CAccumulateqv accumulator;
  CNormalizeqv normalizer;
  CMEGFilterqv* megFilter = nullptr;
  CMultiFilterAnalysesqv* multiFilterAnalyses = nullptr;
  CDlgAverager* dlgAverager = nullptr;
  CDlgCombineTrials* dlgCombineTrials = nullptr;
  CDlgCutData2Trials* dlgCutData2Trials = nullptr;

 private:
  void release();
};

class CMEGDataProcFaceqv : public CMEGDataProcFace {
 public:
  CMEGDataProcFaceqv() = default;
  CMEGDataProcFaceqv(const CMEGDataProcFaceqv&) = default;
  CMEGDataProcFaceqv& operator=(const CMEGDataProcFaceqv&) = default;
  ~CMEGDataProcFaceqv() override;
};
