// CMEGDatashowCohFaceqv: the facade of the OpenGL coherence 3D views, held by the document. Its
// windows are not built yet; the facade holds nothing.
#pragma once

class CMEGDatashowCohFaceqv {
 public:
  CMEGDatashowCohFaceqv() = default;
  CMEGDatashowCohFaceqv(const CMEGDatashowCohFaceqv&) = delete;
  CMEGDatashowCohFaceqv& operator=(const CMEGDatashowCohFaceqv&) = delete;
  virtual ~CMEGDatashowCohFaceqv() = default;
};
