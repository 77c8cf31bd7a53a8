// CMEGDataProcesCoherenceFace and CMEGDataProcesCoherenceFaceqv: the program's road to the
// waveform cross-channel processor. The facade is itself the processor; it keeps one modeless
// settings dialog, made on first use, whose Start runs the processor on a worker thread.
#pragma once

#include "analysis/coherence_process/MEGDataCoherence.h"

class CArrayMEDataSetqv;
class CDlgCoherenceSettings;
class CMEGFilterqv;

class CMEGDataProcesCoherenceFace : public CMEGDataCoherenceqv {
 public:
  CMEGDataProcesCoherenceFace() = default;
  // A copy takes the processor's settings and makes a dialog of its own when it needs one.
  CMEGDataProcesCoherenceFace(const CMEGDataProcesCoherenceFace& other) : CMEGDataCoherenceqv(other) {}
  CMEGDataProcesCoherenceFace& operator=(const CMEGDataProcesCoherenceFace& other) {
    CMEGDataCoherenceqv::operator=(other);
    return *this;
  }
  virtual ~CMEGDataProcesCoherenceFace() = default;
};

class CMEGDataProcesCoherenceFaceqv : public CMEGDataProcesCoherenceFace {
 public:
  CMEGDataProcesCoherenceFaceqv() = default;
  CMEGDataProcesCoherenceFaceqv(const CMEGDataProcesCoherenceFaceqv& other) : CMEGDataProcesCoherenceFace(other) {}
  CMEGDataProcesCoherenceFaceqv& operator=(const CMEGDataProcesCoherenceFaceqv& other) {
    CMEGDataProcesCoherenceFace::operator=(other);
    return *this;
  }
  // Deletes the dialog (which waits for a running worker) before the processor goes.
  ~CMEGDataProcesCoherenceFaceqv() override;

  // Shows the settings dialog for the list and the filter; 1, or 0 when the dialog cannot be
  // made.
  int computTimeDataCoh(CArrayMEDataSetqv* list, CMEGFilterqv* filter);
  CDlgCoherenceSettings* settingsDialog() const { return m_pDlg; }

 private:
  CDlgCoherenceSettings* m_pDlg = nullptr;
};
