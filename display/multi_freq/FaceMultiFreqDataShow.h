// CFaceMultiFreqDataShow to CFaceMultiFreqDataShowqv: the facade of the multi-frequency and
// frequency-data viewers. The viewers are not built yet: opening one answers 0.
#pragma once

class CArrayMEDataSetqv;
class CWnd;

class CFaceMultiFreqDataShow {
 public:
  CFaceMultiFreqDataShow() = default;
  CFaceMultiFreqDataShow(const CFaceMultiFreqDataShow&) = delete;
  CFaceMultiFreqDataShow& operator=(const CFaceMultiFreqDataShow&) = delete;
  virtual ~CFaceMultiFreqDataShow() = default;

  int showDlgMultiFreqView(CArrayMEDataSetqv* list);
};

class CFaceMultiFreqDataShow09File : public CFaceMultiFreqDataShow {
 public:
  CFaceMultiFreqDataShow09File() = default;
  ~CFaceMultiFreqDataShow09File() override = default;
};

class CFaceMultiFreqDataShowqv : public CFaceMultiFreqDataShow09File {
 public:
  CFaceMultiFreqDataShowqv() = default;
  ~CFaceMultiFreqDataShowqv() override = default;

  int showDlgFreqDataAct(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgFreqDataCtl(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgFreqDataXac(CArrayMEDataSetqv* list, CWnd* parent);
};
