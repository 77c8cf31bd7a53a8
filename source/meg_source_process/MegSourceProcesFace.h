// CMegSourceProcesFaceqv: the facade of the MEG dipole fit, held by the document. Its windows
// and drivers are not built yet; the facade holds nothing.
#pragma once

class CMegSourceProcesFaceqv {
 public:
  CMegSourceProcesFaceqv() = default;
  CMegSourceProcesFaceqv(const CMegSourceProcesFaceqv&) = delete;
  CMegSourceProcesFaceqv& operator=(const CMegSourceProcesFaceqv&) = delete;
  virtual ~CMegSourceProcesFaceqv() = default;
};
