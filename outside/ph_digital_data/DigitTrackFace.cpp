// The digitiser facade without a tracker behind it.
#include "outside/ph_digital_data/DigitTrackFace.h"

int CDigitTrackFaceqv::getSnsPosition(double* values) {
  (void)values;
  return 0;
}
