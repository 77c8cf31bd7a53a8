// The upper layers of a waveform scan engine, shared by the EEG and MEG engines: result images
// for a window, the images of one trial (filtered or not, with active-minus-control and sums),
// the trial loop, and the scan entry with its checks. Each layer is a template on the layer
// below it; the engine's root supplies the pipeline, the per-thread copies and the voxel pass,
// its method-selection layer the time modes (caiGridScan03SelectMethods, scanModeRefusal), and
// the root the store accumulation (selectStoreAccumulation). Each engine instantiates these in
// its own library.
#pragma once

#include <memory>

class CMDTrialqv;
class CVolumSourcImagqv;

template <class Base>
class CCaiScanImages : public Base {
 protected:
  // A new zeroed result image for window w with the computation note; null (with the message)
  // when it cannot be made.
  std::unique_ptr<CVolumSourcImagqv> _filtVoxStorWndSelect(int window);
};

template <class Base>
class CCaiScanFilters : public Base {
 protected:
  // The images of one trial, added into the sums given (null for none) and attached to the
  // trial, all only when the whole trial was scanned.
  int filterGridScanCrnt(CMDTrialqv* trial, CVolumSourcImagqv* sumActive, CVolumSourcImagqv* sumControl,
                         CVolumSourcImagqv* sumDiff);
};

template <class Base>
class CCaiScanTrials : public Base {
 public:
  int getCheck1stTrl4InitFwdInvData();
  // The trial loop over the trials of the selection type; the document's current trial stays.
  int gridSrcScan01AllTrials();
};

template <class Base>
class CCaiScanEntry : public Base {
 public:
  // Lead fields, inverse lead fields, window check, operators, wave matrices and matcher of the
  // pipeline; refuses algorithms, filter and time modes it cannot run and scans beyond the
  // memory.
  int gridSrcScanInit();
  // gridSrcScanInit, then the trial loop; "Initializing scan error!" when the first fails.
  int gridSrcScan();
  // The checks of gridSrcScanInit after the pipeline's preparation (for a pipeline prepared by
  // its caller): settings, memory, per-thread copies.
  int gridSrcScanPrepared();
};
