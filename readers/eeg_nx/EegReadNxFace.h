// The EEG reader facade: the only way into the Neuroscan and BrainVision readers. Each read
// appends one new dataset to the caller's array, bound to the caller's document.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"

class CDocument;
class CMarkerDataqv;

// The extension checks.
class CEegReadNxFace {
 public:
  CEegReadNxFace() = default;
  // 1 for ".eeg", ".avg" or ".cnt" in any case; otherwise the user decides.
  int checkNxFileFormat(const CString& path);
  // 1 for ".vhdr", ".vmrk", ".ahdr", ".amrk" or ".eeg" in any case; otherwise the user decides.
  int checkBrainVisionFileFormat(const CString& path);

 protected:
  // After a successful read trial 0 of every dataset in the array is opened.
  static void openFirstTrials(CPtrArray* datasets);
  // Removes and deletes a dataset that a failed read left at `index`.
  static void dropFailed(CPtrArray* datasets, INT_PTR index);
};

// BrainVision entry points. The marker-data argument is accepted for the callers and not used.
class CEegReadNxFace02BrainVision : public CEegReadNxFace {
 public:
  CEegReadNxFace02BrainVision() = default;
  int readBrainVisionData2PA(const CString& path, CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers);
  // Asks for the file first; 0 when cancelled.
  int openReadBrainVisionData2PA(CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers);
};

// Neuroscan entry points; the class callers make.
class CEegReadNxFaceqv : public CEegReadNxFace02BrainVision {
 public:
  CEegReadNxFaceqv() = default;
  int readNeuroScanData2PA(const CString& path, CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers);
  int openReadNeuroScanData2PA(CPtrArray* datasets, CDocument* document, CMarkerDataqv* markers);
};
