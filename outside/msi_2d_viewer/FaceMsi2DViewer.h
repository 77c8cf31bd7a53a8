// CFaceMsi2DViewer to CFaceMsi2DViewerqv: the facade of the axial, coronal and sagittal source
// image slice viewers, and its settings record in the document. The facade owns at most one
// viewer window per plane, built on first need and kept for the life of the facade; closing
// a window only hides it.
//
// Record "FACEMSI2DVIEWER", version 20240601: int32 number of viewer windows (3), then for
// the axial, coronal and sagittal viewer in turn an int32 flag, 1 when that viewer exists,
// followed by its view's record (CStaticMSI2DView09File).
#pragma once

#include <memory>

class C3DSurfaceMakerqv;
class CAnaDatProcessqv;
class CArchive;
class CArrayMEDataSetqv;
class CDialog;
class CDlgMsi2DViewqv;
class CFaceAnaDataqv;
class CMultiModalUtilityqv;

class CFaceMsi2DViewer {
 public:
  static constexpr int kViewers = 3;

  CFaceMsi2DViewer();
  CFaceMsi2DViewer(const CFaceMsi2DViewer&) = delete;
  CFaceMsi2DViewer& operator=(const CFaceMsi2DViewer&) = delete;
  virtual ~CFaceMsi2DViewer();

  // The tools and the utility are borrowed and handed to the windows opened later; 1.
  int setSegmentTools(C3DSurfaceMakerqv* tools);
  int setMultiModalUtilityqv(CMultiModalUtilityqv* utility);
  // Builds the plane's window on first need, binds it to the dataset list and the volume list,
  // shows it and returns it; null when the window cannot be made.
  CDialog* showDlgMsi2dViewAxial(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy, CAnaDatProcessqv* processing,
                                 CMultiModalUtilityqv* utility);
  CDialog* showDlgMsi2dViewCoronal(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy, CAnaDatProcessqv* processing,
                                   CMultiModalUtilityqv* utility);
  CDialog* showDlgMsi2dViewSagittal(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy, CAnaDatProcessqv* processing,
                                    CMultiModalUtilityqv* utility);

  // The window of slot 0 (axial), 1 (coronal) or 2 (sagittal); null before it is built.
  // Destroys the viewer windows: they read the datasets and volumes, so their owner closes them
  // before it frees those.
  void closeViewers();
  // The shown windows take their lists' current volumes and are drawn again (the document's
  // datasets or volumes changed); the number of windows redrawn.
  int redrawViewers();
  CDlgMsi2DViewqv* viewer(int slot) const { return slot >= 0 && slot < kViewers ? m_viewers[slot].get() : nullptr; }

 protected:
  CDialog* showViewer(int slot, CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy, CMultiModalUtilityqv* utility);

  std::unique_ptr<CDlgMsi2DViewqv> m_viewers[kViewers];  // axial, coronal, sagittal
  C3DSurfaceMakerqv* m_pSegTools = nullptr;
  CMultiModalUtilityqv* m_pUtility = nullptr;
};

class CFaceMsi2DViewer09File : public CFaceMsi2DViewer {
 public:
  static constexpr int kVersion = 20240601;

  CFaceMsi2DViewer09File() = default;
  ~CFaceMsi2DViewer09File() override = default;

  // 1 written or read; loading gives 0 for another tag, version or viewer count, a viewer
  // record that cannot be read or names another plane, and then changes no viewer. A viewer
  // read that did not exist is built (its window is made when it is first shown).
  int serialize(CArchive& ar);
};

class CFaceMsi2DViewerqv : public CFaceMsi2DViewer09File {
 public:
  CFaceMsi2DViewerqv() = default;
  ~CFaceMsi2DViewerqv() override = default;
};
