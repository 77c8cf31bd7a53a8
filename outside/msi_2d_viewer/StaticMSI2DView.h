// CStaticMSI2DView to CStaticMSI2DView09File: one slice view of the source imaging viewers, a
// static control that shows one plane (10 coronal, 11 sagittal, 12 axial) of the current
// volume through the shared 2D slice renderer with the source image, networks, sensors,
// electrodes, SEEG probes and their fiducials over it.
//
// CStaticMSI2DView holds the view's settings and its borrowed bindings; CStaticMSI2DView01Basic
// refreshes the bindings, draws each layer into a device context and keeps the double buffer;
// CStaticMSI2DView09File reads and writes the view's settings in its archive.
//
// Archive "STATICMSI2DVIEW", version 1: int32 plane, uint32 background colour, int32
// autofit-place flag, int32 select-lines option, int32 select-information option, the slice
// caption (string). Loading changes the view only when the whole record was read and the plane
// is 10, 11 or 12.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/Controls.h"

#include <cstdint>
#include <functional>

class C3DSelectqv;
class C3DSurfaceMakerqv;
class CArchive;
class CArrayMEDataSetqv;
class CAnaDataqv;
class CAtmDta2DRndqv;
class CBitmap;
class CDC;
class CFaceAnaDataqv;
class CFaceMsi2DViewerqv;
class CFiducialqv;
class CFaceVolumSourceImageqv;
class CMEGDataqv;
class CMEGVolumetricLocalizeFaceqv;
class CMEGVolumetricLocalizeSpctmFaceqv;
class CSrcCohFaceqv;
class CVolumSourcCoherencImagqv;
class CVolumSourcImagqv;

namespace msi2d {
inline constexpr int kPlaneCoronal = 10;
inline constexpr int kPlaneSagittal = 11;
inline constexpr int kPlaneAxial = 12;

// Pointer modes of the slice views, written through the owner's mode address.
inline constexpr int kModeDefault = 200;           // a press synchronises the three views
inline constexpr int kModeSensorFiducialSize = 203;
inline constexpr int kModeSensorSize = 204;
inline constexpr int kModeMoveSphere = 208;
inline constexpr int kModeSphereSize = 210;
inline constexpr int kModeImageFiducialSize = 211;
inline constexpr int kModeImageSliceFlip = 212;
inline constexpr int kModeImageVisibility = 213;
inline constexpr int kModeSourceFiducialSize = 214;

// Colours of the selection lines (the current point's cross-hair) and the information text.
inline constexpr COLORREF kSelectLineColour = RGB(0, 255, 0);
inline constexpr COLORREF kSelectInfoColour = RGB(255, 255, 0);
}  // namespace msi2d

// The display switches that the owner window keeps for all of its views (int32, 1 = on); each
// view reads them through its pointer (a view without the pointer uses the defaults).
struct CMSI2DViewSwitches {
  INT32 showSources = 1;          // the source image over the slice
  INT32 showSourceFiducials = 1;  // the source image's working fiducials
  INT32 showAllSources = 0;       // 0: the current source image only
  INT32 showSourceInLatency = 0;
  INT32 showNetwork = 1;           // the volume source network image
  INT32 showNetworkFiducials = 0;  // the network image's working fiducials
  INT32 optionA = 0;
  INT32 sensorActivity = 0;  // the copy of the dataset's show-sensor-activity option ("Show as Ellipse...")
  // Options of the slice renderer that it does not hold itself: the current image of the set
  // in its multi-volume colours, and the volume's voxel fiducials as the ones shown.
  INT32 multipleItems = 0;
  INT32 voxelFiducialMode = 0;
};

class CStaticMSI2DView : public CStatic {
  DECLARE_DYNAMIC(CStaticMSI2DView)
 public:
  CStaticMSI2DView() = default;
  CStaticMSI2DView(const CStaticMSI2DView&) = delete;
  CStaticMSI2DView& operator=(const CStaticMSI2DView&) = delete;
  ~CStaticMSI2DView() override = default;

  // Settings.
  int m_iPlane = msi2d::kPlaneCoronal;
  COLORREF m_clrBackground = RGB(0, 0, 0);
  bool m_bActive = false;
  CPoint m_ptLast{0, 0};
  int m_iAutofitPlace = 1;  // the owner fits the image to the client when it refreshes
  int m_iSelectLines = 1;
  int m_iSelectInfo = 1;
  CString m_strCaption;

  // The double buffer (owned) and the client rectangle it was made for.
  CBitmap* m_pMemoBitmap = nullptr;
  CDC* m_pMemoDC = nullptr;
  CRect m_rcMemo{0, 0, 0, 0};

  // Borrowed bindings.
  CArrayMEDataSetqv* m_pArrMEGData = nullptr;
  CMEGDataqv* m_pMEGData = nullptr;
  CFaceVolumSourceImageqv* m_pSrcFace = nullptr;
  CVolumSourcImagqv* m_pSrcImg = nullptr;
  CVolumSourcCoherencImagqv* m_pNetImg = nullptr;
  CSrcCohFaceqv* m_pSrcWaveNet = nullptr;
  CFaceAnaDataqv* m_pFaceAnaData = nullptr;
  CAnaDataqv* m_pAnaData = nullptr;
  CAtmDta2DRndqv* m_pRnd = nullptr;
  C3DSurfaceMakerqv* m_pSegTools = nullptr;
  C3DSelectqv* m_p3DSelect = nullptr;
  CFaceMsi2DViewerqv* m_pMsi2DFace = nullptr;
  CMEGVolumetricLocalizeFaceqv* m_pLocalize = nullptr;
  CMEGVolumetricLocalizeSpctmFaceqv* m_pLocalizeSpctm = nullptr;
  CWnd* m_pOwner = nullptr;
  // Handed on to dialogs that take a plain function; true rebuilds and redraws.
  int (*m_pfnRedraw)(bool) = nullptr;
  // Redraws every view of the owner; it carries its own owner (set by the owner window).
  std::function<void()> m_redrawAll;
  int* m_piMouseMode = nullptr;
  CMSI2DViewSwitches* m_pSwitches = nullptr;
  // The volume this view registered with as a 2D viewer, or null.
  CAnaDataqv* m_pRegisteredVolume = nullptr;

 protected:
  // The owner's switches, or the defaults without them.
  const CMSI2DViewSwitches& switches() const;

 private:
  static const CMSI2DViewSwitches kDefaultSwitches;
};

class CStaticMSI2DView01Basic : public CStaticMSI2DView {
  DECLARE_DYNAMIC(CStaticMSI2DView01Basic)
 public:
  CStaticMSI2DView01Basic() = default;
  ~CStaticMSI2DView01Basic() override;

  // Binds the dataset (null clears it) and refreshes the source and network bindings from its
  // current trial; 1.
  int setMegData(CMEGDataqv* data);
  // Each re-reads its bindings and is non-zero when the object is there: the dataset (from the
  // list when one is bound, with its current trial); the trial's source images and their
  // current image; the current volume of the volume list, handed to the renderer; the trial's
  // current network image.
  int updateMEGData();
  int updateSrcFace();
  int updateAnaDataRnd();
  // Takes the volume list's current volume; one other than the volume shown is fitted to the
  // window (with the autofit switch on). 1 when the volume shown changed.
  int followVolumeList();
  int updateNetwkFace();

  // Moves the other two planes' slices to the voxel under the last point; 0 outside the image.
  int mouseDnPtSync3Views();
  // Centres the volume's head-frame origin in the client, at the largest zoom that shows the
  // plane when the renderer's autofit-size option is on, else at the plane's zoom; 0 without
  // renderer or volume.
  int autoFit2DShow();
  // Redraws every view of the owner (or, alone, this view and the volume's 2D views); 1.
  int _updateAllViewers();
  // After a fiducial point changed: recounts the volume's shown fiducial set (the voxel set in
  // voxel-fiducial mode, else the millimetre set) and redraws the view; 0 without volume.
  int _upDataFiducialPt();
  // Whether the point lies within 3 pixels of the dataset's fitted sphere's centre or border
  // on this plane; moving sets the centre's two in-plane coordinates to the point's.
  int _isOverSphereCenter(CPoint pt);
  int _isOverSphereBorder(CPoint pt);
  int _moveSphereCenter(CPoint pt);
  // Frees the double buffer; 1.
  int _cleanMemoDraw();
  // Registers the view with its volume as a 2D viewer that the volume redraws; the view
  // leaves the volume's list again when it is bound to another volume this way or destroyed
  // (the volume must outlive the view, or be handed to forgetVolume first). 0 without volume.
  int registerWithVolume();
  // Drops the registration with a volume that goes away before the view; 1.
  int forgetVolume(CAnaDataqv* volume);

  // Drawing steps into dc; each is non-zero when it drew. The merged image is non-zero only
  // when it drew the merged bitmap.
  int _p2D06MergeMriSam(CDC* dc);
  int _p2D03StructureImag(CDC* dc);
  int _p2D02FunctionImag(CDC* dc);
  int _p2D02FunctionImagFiducialPts(CDC* dc);
  int _p2D03StructureImagFiducialPts(CDC* dc);
  int _p2D04NetGtSwImag(CDC* dc);
  int _p2D04NetGtSwImagFiducialPts(CDC* dc);
  int _p2D01Sensor(CDC* dc);
  int _p2D01SensorFiducialPts(CDC* dc);
  int _p2D01SensorDewarROI(CDC* dc);
  int _p2D01Electrode(CDC* dc);
  int _p2D01ElectrodeFiducialPts(CDC* dc);
  int _p2D01SeegProbe(CDC* dc);
  int _p2D01SeegProbeContact(CDC* dc);
  // The cross-hair through the centre of the current voxel, across the client.
  int _drawSelectLine(CDC* dc);
  // The caption, the current point in head-frame millimetres and its grey value, top left;
  // while a source image is shown and the point lies in its grid, the image's shown value
  // there ("Src: ").
  int _drawSelectInfo(CDC* dc);
  // The text _drawSelectInfo writes; empty without renderer or volume.
  CString selectInfoText();

  // Every layer in paint order into dc over the client rectangle filled with the background.
  int drawAllLayers(CDC* dc, const CRect& client);
  // The double-buffered paint: the buffer is made (again) when missing or when the client size
  // changed, the layers are drawn into it and it is copied to dc in one block.
  void paintBuffered(CDC& dc);

  // The pixel (across, down) of the centre of voxel (i, j, k) on this plane; 0 without
  // renderer or volume.
  int voxelCentrePixel(INT64 i, INT64 j, INT64 k, int& px, int& py);

 protected:
  // The renderer with this view's volume; null without one of them.
  CAtmDta2DRndqv* rendererWithVolume();
  CRect clientRect();
  // A fiducial set in head-frame millimetres over the slice; 0 without renderer or volume.
  int drawFiducialSet(CDC* dc, CFiducialqv* fids);
};

class CStaticMSI2DView09File : public CStaticMSI2DView01Basic {
  DECLARE_DYNAMIC(CStaticMSI2DView09File)
 public:
  static constexpr int kVersion = 1;

  CStaticMSI2DView09File() = default;
  ~CStaticMSI2DView09File() override = default;

  int serializeStaticMsi2Dview(CArchive& ar);
  // Takes over the settings that the archive keeps; 1.
  int copySettingsFrom(const CStaticMSI2DView& other);
};

// The view of the separate viewer windows: the double-buffered paint.
class CStaticMSI2DViewqv : public CStaticMSI2DView09File {
  DECLARE_DYNAMIC(CStaticMSI2DViewqv)
 public:
  CStaticMSI2DViewqv() = default;
  ~CStaticMSI2DViewqv() override = default;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
