// C3DRendDlgFaceqv: the facade of the OpenGL 3D contour map. Its window is not built yet, so it
// is never visible: the refreshes answer 0.
#pragma once

class C3DRendDlgFaceqv {
 public:
  C3DRendDlgFaceqv() = default;
  C3DRendDlgFaceqv(const C3DRendDlgFaceqv&) = delete;
  C3DRendDlgFaceqv& operator=(const C3DRendDlgFaceqv&) = delete;
  virtual ~C3DRendDlgFaceqv() = default;

  int updateContourMap();
  int updateContourMapSelectChannel();
};
