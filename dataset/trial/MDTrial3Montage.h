// CMDTrial3Montage: the common- and individual-reference montages of a trial.
#pragma once

#include "dataset/trial/MDTrial1Source.h"

#include <memory>
#include <vector>

// Common- and individual-reference montages.
class CMDTrial3Montage : public CMDTrial2Process {
 public:
  CMDTrial3Montage();
  ~CMDTrial3Montage() override;

  // Appends a copy of a target channel to the common-reference unit, made when missing.
  int addCopyMcrChnl(class CMtgChnlIdNameqv* target);
  // Appends a copy of an individual-reference unit.
  int addCopyMuIr(class CMtgUnit4IndividualRefqv* unit);
  int cleanMontageCrInfo();
  int cleanMontageIrInfo();
  // Names the common reference, appends copies of the terms (CMtgChnlOperatorqv*) and stores
  // divisor and mode; the number of terms appended, 0 when a copy cannot be allocated.
  int setMontageCr(CString name, CPtrArray* terms, double divisor, int mode);
  // Replaces the individual-reference units by copies of `units`; the number copied.
  int setMontageIr(CPtrArray* units);
  // The common-reference unit, null when there is none; the individual-reference units, whose
  // entries may be empty (null).
  CMtgUnit4CommonRefqv* getMontageCr() const { return m_montageUnits.commonRef.get(); }
  int getMontageIrCount() const { return static_cast<int>(m_montageUnits.individualRefs.size()); }
  class CMtgUnit4IndividualRefqv* getMontageIr(int index) const;
  // The trial takes the common-reference unit (null: none), deleting the one it had.
  int setMontageCrUnit(CMtgUnit4CommonRefqv* unit);
  // The trial takes the individual-reference units as they are, empty entries included,
  // deleting the ones it had.
  int setMontageIrUnits(std::vector<std::unique_ptr<class CMtgUnit4IndividualRefqv>> units);
  // Whether the subtractions are applied, as the montage archive stores it.
  const CMontageApplied& getMontageApplied() const { return m_montageApplied; }
  int setMontageApplied(const CMontageApplied& applied) {
    m_montageApplied = applied;
    return 1;
  }
  int doCommonRefSubstractW();
  int reverseMontageCrW();
  int doIndividualRefSubstract();
  int reverseMontageIr();

 private:
  int reverseMontageCrWB();
  // Mode 0 reversal: adds the reference back to the targets.
  int reverseMontageCr0();
  // The reference of the common-reference terms over the current samples (or the raw backups
  // with `backup`): copied into `buffer` (owned by the caller), length its count; 0 when there
  // is none.
  int formCommonRef(bool backup, double*& buffer, const double*& ref, INT64& length) const;
  // The channel named `name`, else the first whose name contains it; -1 when none.
  int findChnlContainingName(const CString& name) const;
  bool isValidChnl(int index) const { return m_channels.inRange(index); }
  // Whether there are individual-reference units and channels to work on (the reference box when
  // there are no units).
  bool canWorkIndividualRefs() const;
  // Forms each unit's reference over a buffer of n samples and subtracts it from (or, with
  // `addBack`, adds it back to) the unit's target. The subtraction starts each target again
  // from its raw data and leaves one without raw data alone; the reversal leaves alone a
  // target without raw data. False when the buffer cannot be had.
  bool applyIndividualRefs(const std::vector<class CMtgUnit4IndividualRefqv*>& units, INT64 n, bool addBack);

  // What the last common-reference subtraction of this layer took away, so that its reversal
  // gives the targets back exactly; null when there is none to undo.
  struct AppliedCommonRef;
  std::unique_ptr<AppliedCommonRef> appliedCommonRef;
};
