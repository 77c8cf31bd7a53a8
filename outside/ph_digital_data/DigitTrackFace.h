// CDigitTrackFaceqv: the digitiser facade as the channel-geometry manager uses it: one measured
// sensor position and direction at a time.
#pragma once

class CDigitTrackFaceqv {
 public:
  CDigitTrackFaceqv() = default;
  virtual ~CDigitTrackFaceqv() = default;

  // Fills six doubles (position x, y, z, direction x, y, z); non-zero when a position was
  // delivered. Without a digitiser nothing is measured: 0, and `values` stays as it is.
  virtual int getSnsPosition(double* values);
};
