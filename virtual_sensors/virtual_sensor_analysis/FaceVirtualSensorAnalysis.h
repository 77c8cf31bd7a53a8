// CFaceVirtualSensorAnalysisqv: the statistics facade of virtual sensor waves; the document
// holds one per wave group. Its statistics are not built yet; the facade holds nothing.
#pragma once

class CFaceVirtualSensorAnalysisqv {
 public:
  CFaceVirtualSensorAnalysisqv() = default;
  CFaceVirtualSensorAnalysisqv(const CFaceVirtualSensorAnalysisqv&) = delete;
  CFaceVirtualSensorAnalysisqv& operator=(const CFaceVirtualSensorAnalysisqv&) = delete;
  virtual ~CFaceVirtualSensorAnalysisqv() = default;
};
