// The source-scan workspace window ("Pelmira", dialog 2100, menu 2118): the coronal, sagittal and
// axial slice views and the 3D view in a two-by-two grid under a tool row, bound to the
// document's datasets, volumes and the current trial's source images.
//
// CDlgMEGSourceScan01 holds the members, the bindings and the shared redraw steps; the layers
// up to CDlgMEGSourceScan09File are where the sensor, source, network and import/export command
// layers and the pointer handling go (their hooks are declared here with small bodies);
// CDlgMEGSourceScanqv handles the frame: creation, layout, menu states and the frame commands.
//
// Ownership: the window owns its views, controls, the source-vertex post-processor and, while
// the document has no volume, a transient placeholder volume that the views show; everything
// else is borrowed from the document and the facade.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "afxui/Menu.h"
#include "afxui/ScrollBar.h"
#include "afxui/ToolTip.h"
#include "render3d/meg_source_scan/StaticMEGSrcScn2D.h"
#include "render3d/meg_source_scan/StaticMEGSrcScn3DMS.h"

#include <memory>
#include <string_view>
#include <vector>

class CAnaDataqv;
class CArchive;
class CAnaDatProcessqv;
class CArrayMEDataSetqv;
class CAtmDta2DRndqv;
class CFaceAnaDataqv;
class CFaceMsi2DViewer;
class CFaceVlmSrcImgPrcsqv;
class CFaceVolumSourceCoherenceImageqv;
class CFaceVolumSourceCoherenProcessqv;
class CFaceVolumSourceImageqv;
class CMDTrialqv;
class CMEGDataProcFaceqv;
class CMEGDataqv;
class CMEGTimeFreqAnalyzFaceqv;
class CMEGVolumetricLocalizeFaceqv;
class CMEGVolumetricLocalizeSpctmFaceqv;
class CMenu;
class CMSI3DViewFaceqv;
class CMultiModalUtilityqv;
class C3DSurfaceMakerqv;
class CSpctmCCDataPrcsFaceqv;
class CSrcNet3Drenderqv;
class CVICS3Drenderqv;

namespace megsrcscn {
inline constexpr UINT IDD_WORKSPACE = 2100;
inline constexpr UINT kMenuWorkspace = 2118;
inline constexpr UINT kIconWorkspace = 2242;

// Controls of the tool row and the views.
enum : int {
  IDC_SHOW_MRI = 2136, IDC_MRI_LIST = 2243, IDC_SHOW_SRC = 2167, IDC_SRC_LIST = 2240,
  IDC_PREV_SLICE = 2178, IDC_SLICE_COUNT = 2182, IDC_SLICE_INDEX = 2180, IDC_NEXT_SLICE = 2179,
  IDC_PLAY = 2181, IDC_APPLY = 2176, IDC_SHOW_MEG = 2011, IDC_SHOW_EEG = 2012, IDC_REFRESH = 2191,
  IDC_MEASURE = 2177,
  IDC_VIEW_CORONAL = 2183, IDC_VIEW_SAGITTAL = 2184, IDC_VIEW_AXIAL = 2185, IDC_VIEW_3D = 2189,
  IDC_SCROLL_CORONAL = 2186, IDC_SCROLL_SAGITTAL = 2187, IDC_SCROLL_AXIAL = 2188,
  IDC_LABEL_ANTERIOR = 2104, IDC_LABEL_POSTERIOR = 2102, IDC_LABEL_RIGHT = 2107, IDC_LABEL_LEFT = 2110,
  IDC_LABEL_INFERIOR = 2113, IDC_LABEL_SUPERIOR = 2115,
};

// Frame commands of menu 2118.
enum : UINT {
  ID_WS_REFRESH = 2120, ID_WS_AUTOFIT_PLACE = 2131, ID_WS_BACKGROUND = 2201, ID_WS_AUTOFIT_COLOUR = 2214,
  ID_WS_EXIT = 2222, ID_WS_AUTOFIT_SIZE = 2223, ID_WS_ZOOM1 = 2224, ID_WS_ZOOM2 = 2225, ID_WS_ZOOM3 = 2226,
  ID_WS_SET_CENTER = 2227, ID_WS_MERGED_SOURCES = 2229, ID_WS_SHOW_TOOLTIPS = 2241,
};

// The items the command layers add to the popups of menu 2118 ("File", "View", "Electrode",
// "Sensor", "Source", "Structure", "Neuronet", "Integration"), each from the layer's own file;
// empty for a popup the layer has no items in.
std::vector<afxui::MenuItem> sensorLayerMenu(std::string_view popup);   // electrodes, sensors, structure
std::vector<afxui::MenuItem> sourceLayerMenu(std::string_view popup);   // source images
std::vector<afxui::MenuItem> networkLayerMenu(std::string_view popup);  // networks, integration, viewers
std::vector<afxui::MenuItem> fileLayerMenu(std::string_view popup);     // import and export

// The private message that asks the window to refill its source list.
inline constexpr UINT kMsgSourcesChanged = 0x8000 + 31;
}  // namespace megsrcscn

// Redraws the most recently constructed workspace (refreshViews with the erase flag); 0 when no
// workspace exists.
int workspaceRedrawCallback(bool erase);

class CDlgMEGSourceScan01 : public CDialog {
 public:
  CDlgMEGSourceScan01();
  ~CDlgMEGSourceScan01() override;

  // ---- Views and controls (owned) ----
  CStaticMEGSrcScn2Dqv m_viewCoronal, m_viewSagittal, m_viewAxial;
  CStaticMEGSrcScn3DMSqv m_view3D;
  CScrollBar m_scrollCoronal, m_scrollSagittal, m_scrollAxial;
  CStatic m_lblAnterior, m_lblPosterior, m_lblRight, m_lblLeft, m_lblInferior, m_lblSuperior;
  CButton m_btnPlay;
  CComboBox m_comboMri, m_comboSrc;
  CToolTipCtrl m_toolTip;
  CPoint m_ptLast{0, 0};        // the last pointer position, window coordinates
  CWnd* m_pViewUnder = nullptr;  // the view last under the pointer

  // ---- Borrowed bindings ----
  CFaceAnaDataqv* m_pFaceAnaData = nullptr;
  CAnaDataqv* m_pAnaData = nullptr;
  CAtmDta2DRndqv* m_pRnd = nullptr;
  CAnaDatProcessqv* m_pAnaDatProcess = nullptr;
  CArrayMEDataSetqv* m_pArrMEGData = nullptr;
  CMEGDataqv* m_pMEGData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  CFaceVolumSourceImageqv* m_pSrcFace = nullptr;
  // Borrowed facades.
  CMEGTimeFreqAnalyzFaceqv* m_pTimeFreq = nullptr;
  CMEGDataProcFaceqv* m_pDataProc = nullptr;
  CSpctmCCDataPrcsFaceqv* m_pSpctmProc = nullptr;
  CMultiModalUtilityqv* m_pMultiModal = nullptr;
  CMSI3DViewFaceqv* m_pMsi3DFace = nullptr;
  C3DSurfaceMakerqv* m_pSegTools = nullptr;
  CFaceVlmSrcImgPrcsqv* m_pSrcImgPrcs = nullptr;
  CMEGVolumetricLocalizeFaceqv* m_pLocalize = nullptr;
  CMEGVolumetricLocalizeSpctmFaceqv* m_pLocalizeSpctm = nullptr;
  // Owned.
  CFaceVolumSourceCoherenProcessqv* m_pSrcCohProcess = nullptr;

  // ---- Switches and values ----
  INT32 m_iMouseMode = msi2d::kModeDefault;
  CMSI2DViewSwitches m_switches;  // shared by pointer with the slice views
  INT32 m_iMarkCurrentChannel = 0;
  INT32 m_iZoomAllPlanes = 0;
  INT64 m_llTimeSlice = 0;
  INT64 m_llTimeSlices = 0;
  INT32 m_iPlayIntervalMs = 100;
  INT32 m_iSelectedMri = 0;
  INT32 m_iReserved = 0;
  INT32 m_iPlaying = 0;
  UINT_PTR m_timerId = 0;
  INT32 m_iCreated = 0;
  INT32 m_iShowToolTips = 0;
  INT32 m_iAutofitPlace = 0;
  INT32 m_i3DActive = 0;
  INT32 m_iShow3DInfo = 0;
  int (*m_pfnRedraw)(bool) = workspaceRedrawCallback;

  // ---- Shared steps ----
  // With erase: the renderer's slice bitmaps freed, the 3D scene released and rebuilt with its
  // colours refitted and marked for rebuilding. Then the four views invalidated. 1.
  int refreshViews(bool erase);
  // The dataset's 2D sensor colour range fitted to the MEG values at the selected sample.
  int autofitSensorColor();
  // Each slice view fits its image to its window; the four views invalidated without erasing.
  int autofit2DViews();
  int bindDatasetList(CArrayMEDataSetqv* list);
  // Binds the volume list. Without a current volume the views show a placeholder volume that
  // the window owns (empty standard, or fitted to the dataset's head frame); the list itself is
  // never changed.
  int bindAnaData(CFaceAnaDataqv* list);
  int updateCurrentVolume();
  int bindSourceImage();
  int fillSourceList(CFaceVolumSourceImageqv* images);
  // The full refresh of bindings, slices, scroll bars and lists, then the controls.
  int updateWorkspace();
  // The views, labels and scroll bars placed for a client area of cx by cy.
  void layoutViews(int cx, int cy);
  // The placeholder volume, or null while the document supplies one.
  CAnaDataqv* placeholderVolume() const { return m_placeholder.get(); }
  // The view (one of the four) whose window contains the point in window coordinates, or null.
  CWnd* viewAt(CPoint point);
  // The context menu of the view under the screen point, given the point in its coordinates;
  // 1 when a view showed its menu.
  int contextMenuAt(CPoint screenPoint);

  // ---- Hooks of the command layers, filled there ----
  // Menu states of the sensor, source and structure layers when the menu bar opens.
  virtual void initMenuSensor(CMenu*) {}
  virtual void initMenuSource(CMenu*) {}
  virtual void initMenuStructure(CMenu*) {}
  // Pointer handling over the four views (points in window coordinates): the 3D view takes
  // presses, drags and turns of the wheel over it as its own operation; the slice views act by
  // the workspace's mouse mode. While the window holds the capture a drag stays with the view it
  // began in. 1 when a view took the event.
  virtual int mouseDownWorkspace(UINT flags, CPoint point);
  virtual int mouseMoveWorkspace(UINT flags, CPoint point);
  virtual int mouseUpWorkspace(UINT flags, CPoint point);
  // The wheel over the view under the last pointer position: the 3D view's own, or the next
  // (delta > 0) or previous slice of a slice view's plane.
  virtual int mouseWheelWorkspace(UINT flags, short delta, CPoint point);
  // A double click: the 3D view turns to rotation and opens the MSI 3D viewer, a slice view
  // opens its plane's 2D viewer; 1 when a viewer was opened.
  int mouseDoubleClickWorkspace(CPoint point);
  // Scroll bar 2186, 2187 or 2188 moved by code (SB_*) to its plane's slice; 1 when it moved.
  int scrollSliceBar(int barId, UINT code, UINT position);
  // Makes the slice of the view's plane `slice` (limited to the volume), prepares it, shows it
  // in the caption and the plane's scroll bar and redraws the view; 0 without volume.
  int setViewSlice(CStaticMEGSrcScn2Dqv& view, INT64 slice);
  // The slice index of the view's plane, or -1 without volume.
  INT64 viewSlice(const CStaticMEGSrcScn2Dqv& view) const;
  // The pointer messages over the views are delivered to the window from its creation on.
  int routePointer();
  // 1 while a press on the 3D view is being dragged.
  INT32 m_i3DDragging = 0;
  // A change of the source list's selection, the playback timer's tick.
  virtual void sourceSelectionChanged() {}
  virtual void playbackTick() {}

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The four views invalidated.
  void invalidateViews(BOOL erase);
  // The dataset list's current dataset and its current trial; 1 with a trial.
  int updateDatasetAndTrial();

  std::unique_ptr<CAnaDataqv> m_placeholder;
};

// EEG electrodes and SEEG probes.
class CDlgMEGSourceScan02EEG : public CDlgMEGSourceScan01 {
 public:
  // "Electrode" popup and the check box "EEG".
  void OnShowElectrode();
  void OnShowElectrodeActive();
  void OnElectrodeFiducials();
  void OnShowEeg();
  void OnShowSeegProbe();
  void OnShowSeegProbeActive();
  void OnSeegManager();
  void OnShowSeegContact();
  void OnSeegContactOverlap();
  void OnSeegProbeOverlap();
  // "Electrode Fiducial Size" and the electrode shapes: nothing.
  void OnElectrodeNothing() {}

 protected:
  DECLARE_MESSAGE_MAP()
};

// MEG sensors, the dewar and the head frames.
class CDlgMEGSourceScan02MEG : public CDlgMEGSourceScan02EEG {
 public:
  // Menu states of the "Electrode" and "Sensor" popups.
  void initMenuSensor(CMenu* menu) override;

  // "Sensor" popup and the coordinate items of "Integration".
  void OnShowSensors();
  void OnShowSensorActive();
  void OnShowSensorFiducials();
  void OnShowSensorOrientation();
  void OnShowDewarRoi();
  void OnOrientationLength();
  void OnOrientationSize();
  void OnVirtualSensorOnly() {}
  void OnMegEegCoordinates();
  void OnSourceCoordinates();
  void OnStandardCoordinate();
  void OnDewarCoordinate();
  void OnHeadCoordinate();
  void OnSetupDewarRoi();
  void OnDewarRoiRectangle();
  void OnDewarRoiSphere();
  // Fits the current volume's frame to the sensors; without a document volume the window's
  // placeholder is fitted, and the document gets no volume.
  void OnDewarRoiTo2DFrame();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void setDewarShape(int shape);
  // The mouse mode of the window and the 3D view's operation.
  void setBothModes(int mode);
};

// Structural images, fiducials, the 3D selector and the transforms.
class CDlgMEGSourceScan03MRI : public CDlgMEGSourceScan02MEG {
 public:
  // Menu states of the "Structure" popup.
  void initMenuStructure(CMenu* menu) override;
  // The current volume when the document holds it (not the placeholder); null otherwise.
  CAnaDataqv* documentVolume();

  // "Structure" popup, the check box "MRI", the MRI/CT list and "MRI/CT Coordinates...".
  void OnShowImages();
  void OnShowImageFiducials();
  void On2DViewSettings();
  void On2DFiducialOverlap();
  void On2DFiducialSize();
  void On2DDefaultView();
  void On2DViewVisibility();
  void OnMriCoordinates();
  void OnCheckFiducials();
  void On3DViewSettings();
  void OnCoordinateTransform();
  void OnSpaceTransform();
  void OnSpace3DFormat();
  void OnStructuralManager();
  void OnMriListChanged();
  void OnSetupMsi3DRender();
  void OnAllVoxels();
  void OnAllMarks();
  void OnShowImageCurrent();
  void OnSynchronizeViews();
  void OnShow3DSelector();
  void OnMove3DSelector();
  void OnZoom3DSelector();
  void OnSetup3DSelector();
  void OnRenderRange();
  void OnRenderContrast();
  void OnImageFiducialSize3D();
  void OnViewSelectAll();
  void OnViewSelectOut();
  void OnViewSelectIn();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // The processor bound to the document volume and the renderer; null without either.
  CAnaDatProcessqv* boundProcessor();
  void setVoxelSource(int source);
  // The 3D view's operation number, then the 3D view redrawn (erased when asked).
  void operation3D(int mode, bool redraw);
  void setSelectViewMode(int mode);
  void redraw3D(BOOL erase);
};

class CMEGVolumetricLocalizeSrcWaveFaceqv;
class CVolumSourcImagqv;

// The current trial's source images and their time slices.
class CDlgMEGSourceScan04Src : public CDlgMEGSourceScan03MRI {
 public:
  // Borrowed: the source-wave scan front end, when the program hands one (command 2233).
  CMEGVolumetricLocalizeSrcWaveFaceqv* m_pLocalizeSrcWave = nullptr;

  // The "Source" items enabled and ticked from the switches, greyed without source images.
  void initMenuSource(CMenu* menu) override;
  // The chosen item of the source list becomes the current image.
  void sourceSelectionChanged() override;
  // Timer 100: the next time slice of the current image, wrapping; playback stops without
  // source images or with one slice or none.
  void playbackTick() override;

  // The commands, public so that the facade and tests can drive them.
  void OnShowSource();
  void OnShowSourceFiducial();
  void OnShowSourceCurrent();
  void OnShowSourceInLatency();
  void OnSourceManager();
  void OnSourceSetting();
  void OnSourceAnalysis();
  void OnSourcePeakCompute();
  void OnSourcePeakAnalyze();
  void OnSourceTransform();
  void OnSetupSource3DSelector();
  void OnPostImagingProcess();
  void OnSourceColorBar();
  void OnSourceColorBarMultiple();
  void OnShowSource3DSelector();
  void OnCheckSources();
  void OnShowMultipleItems();
  void OnSourceProcess();
  void OnMeasure();
  void OnRefreshSources();
  void OnPreviousSlice();
  void OnNextSlice();
  void OnApplySlice();
  void OnPlay();
  void OnBasicSourceImaging();
  void OnStandardSourceImaging();
  void OnProfessionalSourceImaging();
  // "MRI/CT Constrain MEG/EEG": for each source image with data, a new image in which every
  // voxel that lies outside the structural image (outside its grid, or where its raw voxel
  // value is 0) is 0 in every time slice and component, added to the set as the current image;
  // the originals stay as they were; run again with the same volume it adds nothing. The number
  // of images added.
  int constrainSourcesToStructure();
  void OnConstrainSources() { constrainSourcesToStructure(); }

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // The current image shows the given time slice (marked as changed first when asked); the
  // window takes the image's actual index, the views are invalidated (refreshed with erase when
  // asked) and the members go to the controls. 0 without a current image.
  int showTimeSlice(INT64 index, bool markChanged, bool refresh);
  // "<<<" (-1) and ">>>" (+1): the neighbouring slice of the current image, wrapping at both ends.
  void stepTimeSlice(int step);
  // The current image, or null without source images.
  CVolumSourcImagqv* currentSourceImage();
  void stopPlayback();
  // The playback button's label from the playing flag.
  void labelPlayButton();
};

// Volumetric source networks.
class CDlgMEGSourceScan06Netwk : public CDlgMEGSourceScan04Src {
 public:
  // Menu "Neuronet": the volumetric network commands.
  enum : UINT {
    ID_NET_SHOW = 2368, ID_NET_SHOW_FIDUCIALS = 2369, ID_NET_SHOW_LINKS = 2370, ID_NET_SHOW_SOURCES = 2371,
    ID_NET_SHOW_AXES = 2372, ID_NET_MANAGER = 2373, ID_NET_3D_SETTINGS = 2374, ID_NET_MATERIAL_BASIC = 2375,
    ID_NET_MATERIAL_POSITIVE = 2376, ID_NET_MATERIAL_NEGATIVE = 2377, ID_NET_2D_SETTINGS = 2378,
  };
  // The slice views leave the 2D viewer list of the network set they joined.
  ~CDlgMEGSourceScan06Netwk() override;

  // The commands, public so that the facade and tests can drive them.
  void OnShowNeuronet();
  void OnShowNeuronetFiducials();
  void OnShowNeuronetLinks();
  void OnShowNeuronetSources();
  void OnShowNeuronetAxes();
  void OnNeuronetManager();
  void OnNeuronet3DSettings();
  void OnMaterialBasicLink();
  void OnMaterialPositiveLink();
  void OnMaterialNegativeLink();
  void OnNeuronet2DSettings();

  // The network set the slice views were registered with as 2D viewers, or null.
  CFaceVolumSourceCoherenceImageqv* net2DViewersSet() const { return m_pNet2DViewersOf; }

 protected:
  // The axial and 3D views invalidated without erasing.
  void redrawNetworkViews();
  // The 3D view's network renderer when the view has network data, else null.
  CVICS3Drenderqv* networkRenderer();
  // The slice views leave m_pNet2DViewersOf when the current trial still holds it.
  void leaveNet2DViewers();
  DECLARE_MESSAGE_MAP()

 private:
  CFaceVolumSourceCoherenceImageqv* m_pNet2DViewersOf = nullptr;
};

// Source-wave networks of virtual sensors.
class CDlgMEGSourceScan06Swnt : public CDlgMEGSourceScan06Netwk {
 public:
  enum : UINT {
    ID_SWNT_SHOW = 2380, ID_SWNT_LINK_DIRECTION = 2381, ID_SWNT_LINK_SIZE = 2382, ID_SWNT_MANAGER = 2383,
    ID_SWNT_3D_SETTINGS = 2384,
  };
  void OnShowSrcWaveNet();
  void OnSrcWaveLinkDirection();
  void OnSrcWaveLinkSize();
  void OnSrcWaveNetManager();
  void OnSrcWaveNet3DSettings();

 protected:
  // The 3D view's source-wave renderer when the view has source-wave data, else null.
  CSrcNet3Drenderqv* srcWaveRenderer();
  DECLARE_MESSAGE_MAP()
};

// Network co-registration and multi-volume operations.
class CDlgMEGSourceScan07Integrat : public CDlgMEGSourceScan06Swnt {
 public:
  enum : UINT { ID_INT_NETWORK_COORDINATES = 2367, ID_INT_MULTI_VOLUME = 2410 };
  void OnNetworkCoordinates();
  void OnMultiVolumeOperation();

 protected:
  DECLARE_MESSAGE_MAP()
};

// The separate MSI 2D and 3D viewers, overlays and tool tips.
class CDlgMEGSourceScan08Show : public CDlgMEGSourceScan07Integrat {
 public:
  enum : UINT {
    ID_SHOW_MSI3D_VIEWER = 2245, ID_SHOW_MSI2D_AXIAL = 2246, ID_SHOW_MSI2D_CORONAL = 2248,
    ID_SHOW_MSI2D_SAGITTAL = 2249, ID_SHOW_2D_SELECT_LINES = 2251, ID_SHOW_2D_SELECT_INFO = 2125,
    ID_SHOW_3D_INFORMATION = 2253,
  };
  void OnMsi2DAxialViewer();
  void OnMsi2DCoronalViewer();
  void OnMsi2DSagittalViewer();
  void OnMsi3DViewer();
  // "Show Tool Tips" (the frame's item ID_WS_SHOW_TOOLTIPS).
  void OnShowToolTips();
  void OnShow2DSelectLines();
  void OnShow2DSelectInfo();
  void OnShow3DInformation();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // The 2D viewer of the view's facade opened by `open`; the message without a facade.
  void openMsi2DViewer(CStaticMEGSrcScn2Dqv& view,
                       CDialog* (CFaceMsi2DViewer::*open)(CArrayMEDataSetqv*, CFaceAnaDataqv*, CAnaDatProcessqv*,
                                                           CMultiModalUtilityqv*));
  // The three slice views take the opposite of the option of the axial view when it is active,
  // else of the coronal view (the sagittal view's when the coronal view has no window).
  void flipSliceOption(int CStaticMSI2DView::*option);
};

// The window's record "DlgPelmira" and the import and export of structural data, source images and networks.
class CDlgMEGSourceScan09File : public CDlgMEGSourceScan08Show {
 public:
  static constexpr int kVersion = 20130327;
  // The window's record; 1 on success.
  int serializeDlg(CArchive& ar);
  int serializeDlg20130327(CArchive& ar);

  // Menu "File": import and export of structural data, source images and networks.
  enum : UINT {
    ID_FILE_EXPORT_MRI = 2397, ID_FILE_IMPORT_MRI = 2398, ID_FILE_EXPORT_SOURCE = 2399,
    ID_FILE_EXPORT_NETWORK = 2400, ID_FILE_EXPORT_SRC_WAVE_NET = 2401, ID_FILE_IMPORT_SOURCE = 2409,
  };
  void OnExportMriCt();
  void OnImportMriCt();
  void OnExportSourceImage();
  void OnExportNetwork();
  void OnExportSrcWaveNet();
  void OnImportSourceImage();

 protected:
  DECLARE_MESSAGE_MAP()
};

class CDlgMEGSourceScanqv : public CDlgMEGSourceScan09File {
 public:
  CDlgMEGSourceScanqv() = default;
  ~CDlgMEGSourceScanqv() override = default;

  // The menu bar's states when it opens: the frame items, then the command layers' steps.
  void initMenuState(CMenu* menu);
  BOOL PreTranslateMessage(MSG* message) override;

  // The frame commands, public so that the facade and tests can drive them.
  void OnShowMeg();
  void OnRefresh();
  void OnAutofitPlace();
  void OnBackgroundColor();
  void OnAutofitColor();
  void OnExit();
  void OnAutofitSize();
  void OnZoom1();
  void OnZoom2();
  void OnZoom3();
  void OnSetCenter();
  void OnMergedSources();

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg LRESULT OnSourcesChanged(WPARAM, LPARAM);
  // The pointer over the four views and the slice scroll bars.
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  // The playback timer.
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  void setZoom(float zoom);
};
