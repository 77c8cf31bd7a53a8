// The rule by which a captured 8-bit sound sample counts as a sound response, shared by the
// run-time detection of the sound packages and the sound-capture settings dialog.
#pragma once

#include "afx/Types.h"

// Unsigned 8-bit sound is silent at this value.
inline constexpr BYTE kSoundSilenceByte = 127;

// A captured sample with the sensitivity applied around the silence level:
// 127 + (s - 127) x k in float, truncated toward zero and clamped to 0 ... 255, so that silence
// stays silence whatever the sensitivity (the clamp is for drawing). A sensitivity that is not a
// number gives silence.
BYTE soundScaledSample(BYTE sample, float sensitivity);

// The silence band of a threshold: 127 - t (at least 0) to 127 + t (at most 255).
struct SoundThresholdBand {
  int lo = 0;
  int hi = 255;
};
SoundThresholdBand soundThresholdBand(short threshold);

// Whether a sample is a sound response: its scaled value, not clamped to the byte range, lies
// below the band or above it.
bool isSoundDetection(BYTE sample, short threshold, float sensitivity);
