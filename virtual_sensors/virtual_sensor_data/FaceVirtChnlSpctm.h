// The virtual-channel spectrum set a trial holds: its spectra with a current one, the
// time-frequency selection shared by all of them, time points turned into trial samples, and
// the check of its nested archive.
#pragma once

#include "afx/Types.h"

#include <memory>
#include <vector>

class CArchive;
class CVirtChnlSpctmqv;

class CFaceVirtChnlSpctm {
 public:
  CFaceVirtChnlSpctm();
  CFaceVirtChnlSpctm(const CFaceVirtChnlSpctm&) = delete;
  CFaceVirtChnlSpctm& operator=(const CFaceVirtChnlSpctm&) = delete;
  ~CFaceVirtChnlSpctm();

  // Deletes every spectrum; no current spectrum afterwards. 1.
  int cleanVirtSpctm();
  // The set takes `spectrum` (may be null: an empty slot); returns its index, -1 when the
  // pointer was null and nothing was added.
  INT64 addVirtChnlSpctm(std::unique_ptr<CVirtChnlSpctmqv> spectrum);
  INT64 getTotalVirtChnlSpctm() const { return static_cast<INT64>(m_spectra.size()); }
  // Index -1 is the current spectrum, others are clamped into the set; null on an empty set
  // (an entry itself may be null).
  CVirtChnlSpctmqv* getVirtChnlSpctm(INT64 index) const;
  // -1 keeps the current index; others are clamped (an empty set gives -1). The new index.
  int setCurrent(int index);
  // The selection's first and last time point and band; 0 on an empty set (all outputs 0),
  // else the number of selected time points.
  int getSelect(INT64& t0, INT64& t1, INT64& f0, INT64& f1) const;
  // Each -1 keeps the stored bound; bounds are clamped into the current spectrum's size.
  // 0 on an empty set or without a current spectrum.
  int setSelect(INT64 t0, INT64 t1, INT64 f0, INT64 f1);

 protected:
  INT64 clampedIndex(INT64 index) const;

  std::vector<std::unique_ptr<CVirtChnlSpctmqv>> m_spectra;
  INT64 m_current = -1;
  INT64 m_selectT0 = 0;
  INT64 m_selectT1 = 0;
  INT64 m_selectF0 = 0;
  INT64 m_selectF1 = 0;
};

class CFaceVirtChnlSpctm2Process : public CFaceVirtChnlSpctm {
 public:
  // The trial sample of time point t of the current spectrum; -1 on an empty set or without a
  // current spectrum.
  INT64 getSpctmTimePt(INT64 t) const;
};

class CFaceVirtChnlSpctm9File : public CFaceVirtChnlSpctm2Process {
 public:
  static constexpr int kVersion = 20120228;

  // Tag "VIRTSPCTMCHNLQV", version 20120228. The body's layout is not built yet: storing writes
  // nothing and returns 0 (the trial then writes presence flag 0), and loading checks tag and
  // version and returns 0.
  int serializeSpctmC(CArchive& ar);
};

class CFaceVirtChnlSpctmqv : public CFaceVirtChnlSpctm9File {};
