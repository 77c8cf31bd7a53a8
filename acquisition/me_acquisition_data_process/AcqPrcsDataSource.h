// What the live processing (filter dialogs, trigger marks, facade) reads of the data set being
// acquired, beyond the filter's counters: its rate and pre-trigger time, the acquired-sample
// count and the marker manager that receives the live trigger marks. The data set plugs in by
// implementing this interface.
#pragma once

#include "acquisition/me_acquisition_data_process/AcqFilterSource.h"
#include "afx/Types.h"

class CMarkerManagerqv;

class CAcqPrcsDataSource : public CAcqFilterDataSource {
 public:
  virtual double getSampleRate() = 0;
  virtual double getPreTrigMsc() = 0;
  // Samples per channel of the trials being acquired.
  virtual INT64 getAcqSample() const = 0;
  virtual CMarkerManagerqv* getMarkerManager() = 0;
};
