// The middle layers of the trial chain, from CMDTrial1Source to CMDTrial9FileC: each adds the
// operations of one concern over the data of CMDTrial.
#pragma once

#include "dataset/trial/MDTrial0SensorInfo.h"

// Volume source images.
class CMDTrial1Source : public CMDTrial0SensorInfo {
 public:
  CMDTrial1Source() = default;
  ~CMDTrial1Source() override = default;
};

// Volume source-coherence images.
class CMDTrial1SourceCoherenc : public CMDTrial1Source {
 public:
  CMDTrial1SourceCoherenc() = default;
  ~CMDTrial1SourceCoherenc() override = default;
};

// Signal processing of the trial.
class CMDTrial2Process : public CMDTrial1SourceCoherenc {
 public:
  CMDTrial2Process() = default;
  ~CMDTrial2Process() override = default;
};

// Common- and individual-reference montages.
class CMDTrial3Montage : public CMDTrial2Process {
 public:
  CMDTrial3Montage() = default;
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
  // The first channel whose name contains `name`, -1 when none.
  int findChnlContainingName(const CString& name) const;
  bool isValidChnl(int index) const { return channels && index >= 0 && index < channelCount; }
};

// Trial and channel spectra, frequency data.
class CMDTrial4Spctm : public CMDTrial3Montage {
 public:
  CMDTrial4Spctm() = default;
  ~CMDTrial4Spctm() override = default;
};

// Spectrum processing.
class CMDTrial4SpctmProcess : public CMDTrial4Spctm {
 public:
  CMDTrial4SpctmProcess() = default;
  ~CMDTrial4SpctmProcess() override = default;
};

// Wave-analysis results.
class CMDTrial6Analysis : public CMDTrial4SpctmProcess {
 public:
  CMDTrial6Analysis() = default;
  ~CMDTrial6Analysis() override = default;
};

// ICA data.
class CMDTrial6IcaFace : public CMDTrial6Analysis {
 public:
  CMDTrial6IcaFace() = default;
  ~CMDTrial6IcaFace() override = default;
};

// SEEG probes.
class CMDTrial6SeegIeeg : public CMDTrial6IcaFace {
 public:
  CMDTrial6SeegIeeg() = default;
  ~CMDTrial6SeegIeeg() override = default;
};

// Virtual-sensor waves, spectra and source coherence.
class CMDTrial6VirtSns : public CMDTrial6SeegIeeg {
 public:
  CMDTrial6VirtSns() = default;
  ~CMDTrial6VirtSns() override = default;
};

// Channel coherence in time.
class CMDTrial7Coh01TimeData : public CMDTrial6VirtSns {
 public:
  CMDTrial7Coh01TimeData() = default;
  ~CMDTrial7Coh01TimeData() override = default;
};

// Cross-channel spectra.
class CMDTrial7Coh02SpctmData : public CMDTrial7Coh01TimeData {
 public:
  CMDTrial7Coh02SpctmData() { cxcSpectra = nullptr; }
  ~CMDTrial7Coh02SpctmData() override = default;
};

// 2D sensor and electrode layout.
class CMDTrial8Show : public CMDTrial7Coh02SpctmData {
 public:
  CMDTrial8Show() = default;
  ~CMDTrial8Show() override = default;
};

// File path operations and file search.
class CMDTrial9FileA : public CMDTrial8Show {
 public:
  CMDTrial9FileA() = default;
  ~CMDTrial9FileA() override = default;
};

// Trial archive and text export.
class CMDTrial9FileB : public CMDTrial9FileA {
 public:
  CMDTrial9FileB() = default;
  ~CMDTrial9FileB() override = default;
};

// Acquired-trial archive.
class CMDTrial9FileBRecord : public CMDTrial9FileB {
 public:
  CMDTrial9FileBRecord() = default;
  ~CMDTrial9FileBRecord() override = default;
};

// Trial files chosen in file dialogs.
class CMDTrial9FileC : public CMDTrial9FileBRecord {
 public:
  CMDTrial9FileC() = default;
  ~CMDTrial9FileC() override = default;
};
