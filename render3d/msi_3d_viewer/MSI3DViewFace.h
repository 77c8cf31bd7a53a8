// CMSI3DViewFace, CMSI3DViewFace09File and CMSI3DViewFaceqv: the facade of the magnetic source
// imaging 3D viewer, and its record "MSI3DVIEWFACE" in the document. The viewer window is not
// built yet: the facade holds no window object, so it stores a window flag of 0; opening the
// viewer answers null and handing it data or tools answers 0.
#pragma once

class C3DSurfaceMakerqv;
class CAnaDatProcessqv;
class CArchive;
class CArrayMEDataSetqv;
class CDialog;
class CFaceAnaDataqv;
class CMultiModalUtilityqv;

class CMSI3DViewFace {
 public:
  CMSI3DViewFace() = default;
  CMSI3DViewFace(const CMSI3DViewFace&) = delete;
  CMSI3DViewFace& operator=(const CMSI3DViewFace&) = delete;
  virtual ~CMSI3DViewFace() = default;
};

class CMSI3DViewFace09File : public CMSI3DViewFace {
 public:
  static constexpr int kVersion = 20130327;

  CMSI3DViewFace09File() = default;
  ~CMSI3DViewFace09File() override = default;

  // Storing: tag, 20130327 and the window flag 0; 1. Loading: 1 for a record without a window
  // block; 0 for another tag ("MSI3DView File format error"), another version, or a window
  // block, whose reader comes with the viewer window.
  int serialize(CArchive& ar);
};

class CMSI3DViewFaceqv : public CMSI3DViewFace09File {
 public:
  CMSI3DViewFaceqv() = default;
  ~CMSI3DViewFaceqv() override = default;

  CDialog* showDlgMSI3DView(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy, CAnaDatProcessqv* processing,
                            CMultiModalUtilityqv* utility);
  int setFaceAnaDataqv(CFaceAnaDataqv* anatomy);
  int setSegmentTools(C3DSurfaceMakerqv* tools);
};
