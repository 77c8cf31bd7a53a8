// CNormalize ... CNormalizeqv: the normalisation of a trial's channels against their common mean
// (subtract, divide, or both) or by their root mean square over a window, and the small modal
// dialog that chooses the kind and the ratio.
#pragma once

#include "afxui/afxui.h"

#include "afx/Types.h"

class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;

class CNormalize {
 public:
  CNormalize() = default;
  CNormalize(const CNormalize&) = default;
  CNormalize& operator=(const CNormalize&) = default;
  virtual ~CNormalize();

  int normalizeKind = 1;  // 1 subtract the common mean, 2 divide by it, 3 (any other) both, by the ratio
  double normalizeRatio = 2.0;
};

class CNormalize01Wave : public CNormalize {
 public:
  CNormalize01Wave() = default;
  CNormalize01Wave(const CNormalize01Wave&) = default;
  CNormalize01Wave& operator=(const CNormalize01Wave&) = default;
  ~CNormalize01Wave() override;

  // The dataset's current trial, sample by sample, against the mean of its shown MEG and EEG
  // channels; only those channels change. 0 when there is nothing to normalise or the ratio is
  // 0 for a kind that divides by it (nothing changes then). With kind 2 a sample whose common
  // mean is 0 against the channels' size is left as it is.
  int normalizeChannelAmp(CMEGDataqv* data);
  // Every channel of the trial divided by the RMS of the selected channels over start ... end;
  // 1, or 0 when nothing was divided.
  int normalizechannelWaveRMS(CMEGDataqv* data, CMDTrialqv* trial, INT64 start, INT64 end, int shownOnly, int goodOnly);
  // The mean of the squared samples start ... end (-1: the first and the last); 0 for end < start.
  double getMeanSqureChnl(CMDChannelqv* channel, INT64 start, INT64 end);
};

class CNormalize03Operator : public CNormalize01Wave {
 public:
  CNormalize03Operator() = default;
  CNormalize03Operator(const CNormalize03Operator&) = default;
  CNormalize03Operator& operator=(const CNormalize03Operator&) = default;
  ~CNormalize03Operator() override;
};

class CNormalizeqv : public CNormalize03Operator {
 public:
  CNormalizeqv() = default;
  CNormalizeqv(const CNormalizeqv&) = default;
  CNormalizeqv& operator=(const CNormalizeqv&) = default;
  ~CNormalizeqv() override;

  // The "MEG Data Operator" dialog, modal; kind and ratio taken on Exit. Always 0.
  int normalizeSettings();
};

// The settings dialog of the normaliser.
class CDlgMegDataPrcs : public CDialog {
  DECLARE_DYNAMIC(CDlgMegDataPrcs)
 public:
  enum { IDD = 3241 };
  enum : int { IDC_SUBTRACT = 3251, IDC_DIVIDE = 3253, IDC_RATIO = 3255 };

  explicit CDlgMegDataPrcs(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  double ratio = 0;
  int divide = 0;
  int subtract = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
