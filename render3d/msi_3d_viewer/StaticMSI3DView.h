// The base layers of the MSI 3D view control: CStaticMSI3DView01Basic (all of the view's state,
// construction and ownership, device handling, the refresh and segment-mode callbacks),
// CStaticMSI3DView02Process (the multimodal utility), CStaticMSI3DView03EEG and
// CStaticMSI3DView03MEG (the sensor layer and its commands).
//
// The callbacks carry the view they were taken from: each view binds its own plain function
// pointers (one of a fixed set of slots) and its own std::function, so a dialog that holds them
// refreshes that view, never another one built later; once the view is destroyed they answer 0.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/MessageMap.h"
#include "render3d/common_3d_render_d3d/ShowD3DSelect.h"
#include "render3d/meg_render_3d_d3d/FaceSrcImg3D.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"
#include "render3d/mri_render_3d_surface_d3d/FaceMsiRnd.h"

#include <functional>
#include <memory>
#include <vector>

class C3DSurfaceMakerqv;
class CAnaDataqv;
class CAnaDatProcessqv;
class CD3DPickqv;
class CFaceAnaDataqv;
class CFaceVolumSourceCoherenProcessqv;
class CFaceVolumSourceImageqv;
class CMultiModalUtilityqv;
class CSrcCohFaceqv;
class CSrcNet3Drenderqv;
class CVICS3Drenderqv;

// The refresh and segment-mode callbacks as other subsystems' dialogs take them.
using MSI3DViewCallback = int (*)(bool);

// One text handed to the engine's text drawing by the information overlay.
struct CMSI3DOverlayText {
  CString text;
  DWORD placement = 0;  // DT_ flags: 0 top left, 2 top right, 8 bottom left, 10 bottom right
  DWORD colour = 0;
};

class CStaticMSI3DView01Basic : public CStatD3DMqv {
 public:
  // Command ids of the view's menu 2609.
  enum : UINT {
    IDM_ZQW3D = 2609,
    ID_VIEW_SHOWSENSORS = 2608,
    ID_OPTION_ZOOM = 2612,
    ID_VIEW_SHOWIMAGESELECTOR = 2621,
    ID_VIEW_RESET = 2622,
    ID_MOVE_IMAGESELECTOR = 2623,
    ID_ZQW3D_SENSORSIZE = 2634,
    ID_ZQW3D_SENSORFIDUCIALSIZE = 2636,
    ID_VIEW_AUTOFIT = 2641,
    ID_VIEW_ROTATE = 2642,
    ID_ZOOM_IMAGESELECTOR = 2656,
    ID_MOVE_SOURCESELECTOR = 2658,
    ID_ZOOM_SOURCESELECTOR = 2659,
    ID_SET_IMAGERANGE = 2660,
    ID_SET_IMAGECONTRAST = 2662,
    ID_SET_IMAGEFIDUCIALSIZE = 2668,
    ID_SHOW_IMAGE = 2671,
    ID_SENSOR_ALLMEGSENSOR = 2672,
    ID_SENSOR_ALLMEGCOILS = 2673,
    ID_SHOW_SOURCES = 2690,
    ID_SET_SOURCEFIDUCIALSIZE = 2691,
    ID_SHOW_SOURCESELECTOR = 2693,
    ID_SOURCE_REGIONMEASURE = 2694,
    ID_SETUP_IMAGESELECTOR = 2695,
    ID_SELECT_ALL = 2696,
    ID_SELECT_OUT = 2697,
    ID_SELECT_IN = 2698,
    ID_NEURONET_FIDUCIALS = 2709,
    ID_NEURONET_AXES = 2710,
    ID_NEURONET_LINKS = 2715,
    ID_NEURONET_SOURCES = 2716,
  };
  // "Call to Reset() failed with D3DERR_INVALIDCALL! " is shown for this resize result.
  static constexpr int kInvalidCall = static_cast<int>(0x8876086C);

  // The base control, the embedded renderers and the values below; pointer mode 301; the view's
  // own callbacks bound.
  CStaticMSI3DView01Basic();
  CStaticMSI3DView01Basic(const CStaticMSI3DView01Basic&) = delete;
  CStaticMSI3DView01Basic& operator=(const CStaticMSI3DView01Basic&) = delete;
  // releaseM3D, msi3DClean, an owned segmentation tool, both network renderers; the callbacks
  // stop reaching the view.
  ~CStaticMSI3DView01Basic() override;

  // Deletes the source coherence processor and the 3D picker. 1.
  int msi3DClean();
  // Releases the Direct3D objects of the sensors and coils, of every source render item and
  // surface render set, and of both selector drawers. 1.
  int releaseM3D();
  // The segmentation tool; with create, one is built (and owned) when there is none.
  C3DSurfaceMakerqv* getSegmentFace(bool create);
  // Deletes an owned tool and keeps the given one, which the view never deletes. 1.
  int set3DSurfaceMakerqv(C3DSurfaceMakerqv* tool);
  // The network renderers, built first when missing and create is not 0.
  CVICS3Drenderqv* getVICS3Drenderqv(int create);
  CSrcNet3Drenderqv* getSwNet3Drender(int create);
  // Before the device is reset: the source render items, surface render sets and sensor
  // objects let go of it. 1.
  int _04InvalidD3DDeviceMSI();
  // After a reset: the window's camera and the render state; 0 when either fails.
  int _06restoreD3DDeviceMSI();
  // Command 2641: the swap chain resized to the client rectangle, then camera and render state.
  void OnViewAutofit();

  // The callbacks' work. Refresh: with rebuild, the Direct3D objects are made again and the
  // sensor colours refitted; the sources are marked for refresh and the view repainted (erased
  // with rebuild). 1. Segment mode: pointer mode 800 when on, 405 when off. 1.
  int refreshView(bool rebuild);
  int setSegmentMode(bool segment);
  // The same as callbacks bound to this view; they answer 0 once the view is destroyed.
  std::function<int(bool)> refreshCallback() const;
  std::function<int(bool)> segmentModeCallback() const;

  // Embedded renderers.
  CFaceSrcImg3Dqv m_faceSrcImg3D;
  CFaceMsiRndqv m_faceMsiRnd;
  CShowD3DSelectqv m_drawImageSelector;
  CShowD3DSelectqv m_drawSourceSelector;

  // Bindings, not owned.
  CMultiModalUtilityqv* m_pMultiModalUtility = nullptr;
  CFaceVolumSourceImageqv* m_pFaceSam = nullptr;  // re-fetched from the current trial before use
  CSrcCohFaceqv* m_pSrcCohFace = nullptr;         // re-fetched from the source wave network renderer
  CFaceAnaDataqv* m_pFaceAnaData = nullptr;
  CAnaDataqv* m_pAnaData = nullptr;
  CAnaDatProcessqv* m_pAnaDatProcess = nullptr;

  // Owned, null until first needed.
  C3DSurfaceMakerqv* m_pSegmentFace = nullptr;
  INT32 m_iSegmentFaceOwned = 0;  // 1 when the view built the tool
  CFaceVolumSourceCoherenProcessqv* m_pSrcCohProcess = nullptr;
  CD3DPickqv* m_pMsiPick = nullptr;
  CVICS3Drenderqv* m_pVICS3Drender = nullptr;
  CSrcNet3Drenderqv* m_pSrcNet3Drender = nullptr;

  // Switches and values.
  INT32 m_iShowSources = 1;
  INT32 m_iShowSourceFiducials = 1;
  INT32 m_iReservedA = 0;
  INT32 m_iSourceRefresh = 0;
  INT32 m_iShowAllSources = 0;
  INT32 m_iCurrentSourceItem = 0;
  INT32 m_iShowStructural = 1;
  INT32 m_iCurrentStructuralItem = 0;
  INT32 m_iReservedB = 1;
  INT32 m_iWhiteText = 0;
  INT32 m_iShowInfo = 0;
  INT32 m_iShowNeuronet = 0;
  INT32 m_iShowSrcWaveNet = 1;
  DWORD m_crOverlayText = 0xFFFFFF00;
  // A wait cursor is shown while painting.
  INT32 m_iWaitCursor = 0;

  // The plain callbacks of this view; null when every slot is taken by a living view.
  MSI3DViewCallback m_cbfRefresh = nullptr;
  MSI3DViewCallback m_cbfSegmentMode = nullptr;

  // The texts of the last information overlay, in the order they were handed to the engine.
  std::vector<CMSI3DOverlayText> m_lastOverlay;

 protected:
  // Repaints, erasing first or not; nothing without a window.
  void redraw(BOOL erase);
  // Releases what a device reset or resize invalidates.
  void releaseDeviceObjects();
  // Deletes both network renderers.
  void deleteNetworkRenderers();

  DECLARE_MESSAGE_MAP()

 private:
  std::shared_ptr<CStaticMSI3DView01Basic*> m_self;
  int m_iCallbackSlot = -1;
};

class CStaticMSI3DView02Process : public CStaticMSI3DView01Basic {
 public:
  // Keeps the utility. 1.
  int setMultiModalUtilit(CMultiModalUtilityqv* utility);
};

class CStaticMSI3DView03EEG : public CStaticMSI3DView02Process {};

class CStaticMSI3DView03MEG : public CStaticMSI3DView03EEG {
 public:
  // The MEG sensors when there is a dataset with a current trial and a selection; 1 then.
  int rendSensor3D();

  // Command 2608: the owner window's controls stored (its "Sns" box is the dataset's
  // show-sensors switch), shown again and the view redrawn; "No MEG data!?" without a dataset.
  void OnViewShowsensors();
  // Commands 2634 (mode 407), 2636 (mode 406), 2673 (all coils), 2672 (reference sensors).
  void OnZqw3dSensorsize();
  void OnZqw3dSensorFiducialsize();
  void OnSensorAllmegcoils();
  void OnSensorAllmegsensor();

 protected:
  DECLARE_MESSAGE_MAP()
};
