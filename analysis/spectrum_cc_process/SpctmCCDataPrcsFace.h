// CSpctmCCDataPrcsFace and CSpctmCCDataPrcsFaceqv: the facade of the frequency-domain cross-
// channel processing. The processor and its settings dialog are not built yet: opening the
// settings answers 0.
#pragma once

class CArrayMEDataSetqv;

class CSpctmCCDataPrcsFace {
 public:
  CSpctmCCDataPrcsFace() = default;
  CSpctmCCDataPrcsFace(const CSpctmCCDataPrcsFace&) = delete;
  CSpctmCCDataPrcsFace& operator=(const CSpctmCCDataPrcsFace&) = delete;
  virtual ~CSpctmCCDataPrcsFace() = default;
};

class CSpctmCCDataPrcsFaceqv : public CSpctmCCDataPrcsFace {
 public:
  CSpctmCCDataPrcsFaceqv() = default;
  ~CSpctmCCDataPrcsFaceqv() override = default;

  // The spectral coherence settings for the list; 0 while they are not built.
  int computSpctmDataCoh(CArrayMEDataSetqv* list);
};
