// The waveform channel coherence facade a trial holds: coherence data of the active, control
// and result kinds, with the check of its nested archive. Its manager dialog is not built yet:
// opening it answers 0.
#pragma once

#include "analysis/channel_coherence/SnsCohData.h"

class CArchive;
class CWnd;

class CSnsCohFace {
 public:
  CSnsCohFace() = default;
  CSnsCohFace(const CSnsCohFace&) = delete;
  CSnsCohFace& operator=(const CSnsCohFace&) = delete;
  // Deletes the data of every kind.
  virtual ~CSnsCohFace();

  // Kinds 0 to 2 become the current kind and give that kind's data (null when absent); -1
  // gives the current kind's data, and with no current kind shows "This is no data!"; any
  // other kind gives null and leaves the current kind as it is.
  CSnsCohDataqv* getCoherenceData(int kind);

  int currentKind = -1;                          // -1: none
  CSnsCohDataqv* cohData[3] = {nullptr, nullptr, nullptr};  // owned; 0 active, 1 control, 2 result
};

class CSnsCohFace09File : public CSnsCohFace {
 public:
  static constexpr int kVersion = 20121016;

  // Tag "SNSCOHFACE"; versions 20080721 and 20121016 are known. The facade's body is not
  // built yet: storing writes nothing and returns 0 (the trial then writes presence flag 0),
  // and loading checks tag and version and returns 0.
  int serialize(CArchive& ar);
};

class CSnsCohFaceqv : public CSnsCohFace09File {
 public:
  int showDlgSnsCohManager(CWnd* parent);
};
