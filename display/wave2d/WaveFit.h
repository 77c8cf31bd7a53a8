// Fitting the waveform display to the data: the amplitude gains of the channel kinds from the
// samples of the current trial, the level a wave is drawn about, and the unit a kind's values
// are written in.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CMDChannelqv;
class CMEGDataqv;

namespace wave2d {

// The part of a row that the typical channel of a kind spans after a fit.
inline constexpr double kFitRowShare = 2.0 / 3.0;

// The width between the 2nd and the 98th percentile of the channel's samples (of every sample
// when that width is 0, as for a trigger channel that is mostly at rest), in the channel's unit;
// 0 without samples or for a channel whose samples are all equal. Long channels are measured
// on evenly spaced samples.
double robustSpread(const CMDChannelqv& channel);

// Sets the gain of every zoom kind that a channel of the current trial is drawn with, so that
// the median robust spread of the kind's channels (the shown ones where the kind has any) spans
// `pixels`. Kinds whose channels are all flat keep their gain. The number of kinds set; 0
// without a trial or for pixels not above 0.
int fitZoomKinds(CMEGDataqv* data, double pixels);

// The level a wave is drawn about, so that a recording's standing offset does not carry it
// away from its baseline: the mean of the samples first .. last - 1 (both held within the
// samples), 0 when none lies there or the mean is not a number.
double waveLevel(const double* samples, INT64 count, INT64 first, INT64 last);

// The unit the values of a zoom kind are written in with the scale note: "fT" for MEG kinds, "uV"
// for EEG kinds, otherwise the unit the channel names (empty for one it does not know).
CString kindUnit(int kind, const CMDChannelqv* channel);

// True for a recording of EEG: its current trial holds EEG channels and no MEG channel. The
// display's defaults that name a channel type (the channel group box, the amplitude field)
// follow it.
bool isEegRecording(CMEGDataqv* data);

}  // namespace wave2d
