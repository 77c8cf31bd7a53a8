// The time-domain layer of the view: the amplitude and time-scale buttons and fields of the
// display toolbar, its channel region box, contour maps, gradients and the sensor setup.
#pragma once

#include "app/SoravexView04Group.h"

class CSoravexView06TimeDomain : public CSoravexView04Group {
  DECLARE_DYNAMIC(CSoravexView06TimeDomain)
 public:
  ~CSoravexView06TimeDomain() override;

 protected:
  CSoravexView06TimeDomain();
  void zoomAmplitude(double factor);
  void scaleTime(double factor);

  afx_msg void onIncreaseAmplitude();
  afx_msg void onDecreaseAmplitude();
  afx_msg void onIncreaseTimeScale();
  afx_msg void onDecreaseTimeScale();
  afx_msg void onAmplitudeField();
  afx_msg void onTimeScaleField();
  afx_msg void onRegionBox();
  afx_msg void onContourMapMeg();
  afx_msg void onContourMapEeg();
  afx_msg void onContourMap3DMeg();
  afx_msg void onContourMap3DEeg();
  afx_msg void onTopographicWaveMeg();
  afx_msg void onTopographicWaveEeg();
  afx_msg void onHighOrderGradient();
  afx_msg void onSetupChannel();
  DECLARE_MESSAGE_MAP()
};
