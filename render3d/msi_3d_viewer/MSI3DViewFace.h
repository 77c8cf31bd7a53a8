// CMSI3DViewFace, CMSI3DViewFace09File and CMSI3DViewFaceqv: the facade of the magnetic source
// imaging 3D viewer and its record "MSI3DVIEWFACE" in the document. The facade owns at most one
// viewer window, built on first need and kept for the facade's life; closing the window only
// hides it.
#pragma once

#include <memory>

class C3DSurfaceMakerqv;
class CAnaDatProcessqv;
class CArchive;
class CArrayMEDataSetqv;
class CDialog;
class CDlgMSI3DViewqv;
class CFaceAnaDataqv;
class CMultiModalUtilityqv;

class CMSI3DViewFace {
 public:
  CMSI3DViewFace();
  // The window owns its view and the document's data is only bound: the facade is not copied.
  CMSI3DViewFace(const CMSI3DViewFace&) = delete;
  CMSI3DViewFace& operator=(const CMSI3DViewFace&) = delete;
  // Destroys the window (and its view) when there is one.
  virtual ~CMSI3DViewFace();

  // The window object, null until first needed.
  CDlgMSI3DViewqv* getDlgMSI3DView() const { return m_pDlg.get(); }
  // Destroys the window object; the owner calls it before the datasets and volumes the window
  // shows are deleted, since the view lets go of them when it is destroyed.
  void releaseViewer();

 protected:
  // Builds the window object (not the window itself) when there is none; null when it cannot
  // be built.
  CDlgMSI3DViewqv* ensureWindowObject();

  std::unique_ptr<CDlgMSI3DViewqv> m_pDlg;
};

class CMSI3DViewFace09File : public CMSI3DViewFace {
 public:
  static constexpr int kVersion = 20130327;

  CMSI3DViewFace09File() = default;
  ~CMSI3DViewFace09File() override = default;

  // Tag, 20130327, the window flag and, with a window object, its block; 1 on success. A load
  // keeps the facade as it was unless the whole record was accepted: another tag ("MSI3DView
  // File format error"), another version (no message) or a refused window block give 0, and a
  // window object built for the record is dropped again. A flag of 0 leaves any window as it is.
  int serialize(CArchive& ar);
};

class CMSI3DViewFaceqv : public CMSI3DViewFace09File {
 public:
  CMSI3DViewFaceqv() = default;
  ~CMSI3DViewFaceqv() override = default;

  // Opens or raises the viewer: the window object built when missing, the data bound, the
  // window created on first need, the processor bound, the window shown with its lists
  // refreshed and brought to the front. The window; null when it cannot be built or created.
  CDialog* showDlgMSI3DView(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy, CAnaDatProcessqv* processing,
                            CMultiModalUtilityqv* utility);
  // Binds the volume list and, when not null, its current volume. 0 when the window object
  // cannot be built, else 1.
  int setFaceAnaDataqv(CFaceAnaDataqv* anatomy);
  // The view's segmentation tool becomes the given one, which the caller keeps owning (a tool
  // the view had built itself is deleted). 0 when the window object cannot be built, else 1.
  int setSegmentTools(C3DSurfaceMakerqv* tools);
};
