// The virtual-sensor layer of the dataset chain: the dataset's two lists of virtual-sensor
// positions and orientations, and latencies of the current trial's virtual-channel spectra.
#pragma once

#include "afx/Types.h"
#include "dataset/megdata/MEGData3Spctm.h"

#include <memory>

class CVirtSnsPOXlistqv;

// Virtual-sensor lists of the dataset.
class CMEGData5VirtualSns : public CMEGData4SpctmProcess {
 public:
  CMEGData5VirtualSns() = default;
  ~CMEGData5VirtualSns() override;

  // The list for virtual waves or virtual spectra; a missing list is made (empty) when `create`
  // is non-zero. Null when the list does not exist or cannot be made. The dataset owns both.
  CVirtSnsPOXlistqv* getVirtSnsPOXlist4Wave(int create);
  CVirtSnsPOXlistqv* getVirtSnsPOXlist4Spctm(int create);

  // Latency in ms of a time point of the current virtual-channel spectrum; -1 without a current
  // trial or without its first virtual spectrum set.
  double getLatencyMs4VirtSpctmTimePt(INT64 timePoint);
  // Latencies of the selected time points of the current virtual-channel spectrum: 1 for one
  // point (to is the latency of the next point), 2 for a range, 0 without a spectrum (both
  // outputs 0).
  int getVirtSpctmSelectTime2LatencyMsec(double& from, double& to);

 private:
  static CVirtSnsPOXlistqv* listOf(std::unique_ptr<CVirtSnsPOXlistqv>& slot, int create);
};
