// CEegSourceAnalyzeFaceqv: the facade of the EEG dipole fit, held by the document. Its windows
// and drivers are not built yet; the facade holds nothing.
#pragma once

class CEegSourceAnalyzeFaceqv {
 public:
  CEegSourceAnalyzeFaceqv() = default;
  CEegSourceAnalyzeFaceqv(const CEegSourceAnalyzeFaceqv&) = delete;
  CEegSourceAnalyzeFaceqv& operator=(const CEegSourceAnalyzeFaceqv&) = delete;
  virtual ~CEegSourceAnalyzeFaceqv() = default;
};
