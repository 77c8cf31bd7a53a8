// CFaceMsi2DViewer to CFaceMsi2DViewerqv: the facade of the axial, coronal and sagittal source
// image slice viewers, and its settings record in the document. The viewer windows are not
// built yet: opening one answers null and storing the segmentation tools or the utility
// answers 0.
//
// Record "FACEMSI2DVIEWER", version 20240601: int32 number of viewer windows (3), then for
// the axial, coronal and sagittal viewer in turn an int32 flag, 1 when that viewer's settings
// follow. Every flag is 0 while the viewers are not built, and a record with a flag of 1 is
// refused for now.
#pragma once

class C3DSurfaceMakerqv;
class CAnaDatProcessqv;
class CArchive;
class CArrayMEDataSetqv;
class CDialog;
class CFaceAnaDataqv;
class CMultiModalUtilityqv;

class CFaceMsi2DViewer {
 public:
  static constexpr int kViewers = 3;

  CFaceMsi2DViewer() = default;
  CFaceMsi2DViewer(const CFaceMsi2DViewer&) = delete;
  CFaceMsi2DViewer& operator=(const CFaceMsi2DViewer&) = delete;
  virtual ~CFaceMsi2DViewer() = default;

  int setSegmentTools(C3DSurfaceMakerqv* tools);
  int setMultiModalUtilityqv(CMultiModalUtilityqv* utility);
  CDialog* showDlgMsi2dViewAxial(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy, CAnaDatProcessqv* processing,
                                 CMultiModalUtilityqv* utility);
  CDialog* showDlgMsi2dViewCoronal(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy, CAnaDatProcessqv* processing,
                                   CMultiModalUtilityqv* utility);
  CDialog* showDlgMsi2dViewSagittal(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy, CAnaDatProcessqv* processing,
                                    CMultiModalUtilityqv* utility);
};

class CFaceMsi2DViewer09File : public CFaceMsi2DViewer {
 public:
  static constexpr int kVersion = 20240601;

  CFaceMsi2DViewer09File() = default;
  ~CFaceMsi2DViewer09File() override = default;

  // 1 written or read; loading gives 0 for another tag, version or viewer count, or a viewer
  // flag of 1 (no viewer settings can be read yet).
  int serialize(CArchive& ar);
};

class CFaceMsi2DViewerqv : public CFaceMsi2DViewer09File {
 public:
  CFaceMsi2DViewerqv() = default;
  ~CFaceMsi2DViewerqv() override = default;
};
