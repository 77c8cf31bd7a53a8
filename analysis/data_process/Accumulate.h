// CAccumulate and CAccumulateqv: the accumulation entry points of the processing facade, which
// accumulate nothing yet: they return no dataset and change nothing.
#pragma once

class CArrayMEDataSetqv;
class CMEGDataqv;

class CAccumulate {
 public:
  CAccumulate() = default;
  CAccumulate(const CAccumulate&) = default;
  CAccumulate& operator=(const CAccumulate&) = default;
  virtual ~CAccumulate();

  CMEGDataqv* accumulateAllX(CArrayMEDataSetqv* list, bool flag);
  CMEGDataqv* accumulateFreqncyX(CArrayMEDataSetqv* list, bool flag);
  int accumulateData2(CMEGDataqv* a, CMEGDataqv* b, int kind);

 protected:
  int accumulateData2Amp(CMEGDataqv* a, CMEGDataqv* b, int kind);
  int accumulateData2Freq(CMEGDataqv* a, CMEGDataqv* b, int kind);
  int accumulateData2Spctm(CMEGDataqv* a, CMEGDataqv* b, int kind);

  int value1 = 0;
  int value2 = 0;
};

class CAccumulateqv : public CAccumulate {
 public:
  CAccumulateqv() = default;
  CAccumulateqv(const CAccumulateqv&) = default;
  CAccumulateqv& operator=(const CAccumulateqv&) = default;
  ~CAccumulateqv() override;
};
