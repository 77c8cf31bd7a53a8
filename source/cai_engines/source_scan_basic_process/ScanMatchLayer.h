// The scan-information layer that the EEG and MEG scan pipelines share: the moments of one row,
// the preparation of the matcher of the pipeline's match type, the settings a copy of the
// pipeline takes (a worker's snapshot), and the forward and inverse settings dialogs. Base is
// the imaging layer below; each pipeline keeps its own key-sensor check and the rest of its
// settings copy, and instantiates this layer in its own library.
#pragma once

#include <cstdint>

template <class Base>
class CScanMatchLayer : public Base {
 public:
  int getSrcMomTimC(int window, int64_t row, int& components, double*& moments);
  int showDlgForwardSettings();
  int showDlgInverseSettings();

 protected:
  // The matcher of matchType for s inverse sensors: types 1 and 2 the amplitude and gradient
  // matchers, 0, 3 and 4 the pick matchers on the forward sensors (the cross-channel ones by
  // the amplitude matcher's pair type, 0 to 9); "Pattern Match parameter error!" and 0 for
  // another type.
  int prepareMatchers(int64_t s);
  // The settings of other: the prepared matchers (linked to this object's own amplitude
  // matcher), dataset, trial, trial flags and selection, windows, host dialog and stop flag,
  // imaging and match type, the forward data pointer (not owned) and the inverse data shared
  // without ownership.
  void copyScanSettings(const CScanMatchLayer& other);
};
