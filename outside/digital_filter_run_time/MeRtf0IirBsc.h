// The run-time IIR engines of the acquisition filters: a cascade of second-order sections run
// block after block over a channel's samples with its state carried on, the Butterworth engine
// that designs its cascade from the acquisition settings, and the per-sample DC blocker.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "dsp/filters/DigitFiltCoefMak.h"
#include "dsp/filters/SosCascade.h"

#include <vector>

class CFilterDcLtSetAcqqv;

// A cascade with its delay state and the bookkeeping the acquisition filter reads: the last
// filtered position and the channel filtered since ready2filter. Copies carry coefficients and
// state, so that every channel's copy of a template filters on its own. The settings dialogs use
// the designers' frequency and width range (initFiltRange4SmplRate, correctFilterRange).
class CMeRtf0IirBsc : public CDigitFiltCoefMak {
 public:
  // Clears the delay state, the last filtered position (0) and the filtered channel (-1).
  int reset();
  // Number of sections of the cascade.
  int getEnableFilters() const { return int(sections.size()); }
  // Marks the engine as not having filtered a channel yet; returns 1.
  int ready2filter();
  // Samples from ... to - 1 in place, continuing the state of earlier calls; records to and the
  // channel. The two trial flags change nothing: the state runs on across trials. 0 for null
  // samples or a range outside 0 ... count.
  int filtDataAcq(double* samples, INT64 count, INT64 from, INT64 to, int endOfTrial, int startOfTrial, int channel);
  // The number of channels filtDataAcqLanes runs side by side.
  static constexpr int kLanes = 4;
  // The same block of up to kLanes channels at once, each engine with its own state (all
  // must hold the same cascade): each channel comes out as filtDataAcq gives it, to the bit.
  static int filtDataAcqLanes(CMeRtf0IirBsc* const* engines, double* const* samples, int channels, INT64 count,
                              INT64 from, INT64 to, const int* channelIndex);

  sos::Cascade sections;
  std::vector<double> states;  // two per section
  INT64 lastFilteredPos = 0;
  int filteredChannel = -1;

 protected:
  // Takes a new cascade and starts it from rest.
  void takeSections(sos::Cascade s);
};

// The Butterworth engine: a high pass at the settings' high-pass frequency, a low pass at their
// low-pass frequency, band stops over the four notch bands and over each power-line harmonic,
// each switched on by its settings switch and each a Butterworth design of the settings' filter
// order (scipy.signal.butter(order, ..., output='sos'); a band stop uses half the order as its
// prototype, so that every stage has `order` poles).
class CMeRtfButterworthqv : public CMeRtf0IirBsc {
 public:
  static constexpr int kNotches = 4;
  static constexpr int kMaxHarmonics = 60;

  // Takes the switches, edges, order and sample rate from the settings; nonzero when at least
  // one stage is switched on and can be designed. Without a sample rate the settings are not
  // usable: "Please setup the filter parameters first!" and 0.
  int setCheckCoefs(const CFilterDcLtSetAcqqv& settings);
  // Designs the sections of every stage taken by setCheckCoefs; the number of sections made.
  int makeAllButterworthCoeffs(int onlyEnabled);
  // One line per stage with its edges and sections, then the positions.
  CStringA getFilterInfo(int detail) const;

  // A stage: kind 0 low pass at high, 1 high pass at low, 3 band stop low ... high.
  struct Stage {
    int kind;
    double low, high;
  };
  std::vector<Stage> stages;
  int order = 4;
};

// The DC blocker of the acquisition filter: a first-order Butterworth high pass (by default at
// 0.1 Hz) run on every sample, its state kept from block to block and across trials.
class CMeRtDcBlockerqv : public CMeRtf0IirBsc {
 public:
  static constexpr double kDefaultCornerHz = 0.1;
  // Designs the high pass for fs at cornerHz; 0 (and no section) when fs or the corner is not
  // usable.
  int setSampleRate(double fs);

  double cornerHz = kDefaultCornerHz;
};
