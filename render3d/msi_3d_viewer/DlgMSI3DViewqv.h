// CDlgMSI3DViewqv: the modeless window "MSI 3D VIEWER" (template 2602, menu 2606) that holds the
// MSI 3D view control over placeholder 2604, with the check boxes, buttons and lists of the
// structural images, the source images and their time slices and the sensors. It forwards
// pointer input to the view, plays the time slices of the current source image on timer 100,
// keeps the menus' check marks in step with the data and exports data.
//
// The layers follow the window's menus; the commands of the data menus ("Electrode", "Sensor",
// "Structure", "Source", "Neuronet", "Integration") belong to the middle layers, each with its
// own message map, so that a layer's handler is found before the base's. Menu ids of every
// popup are in kMenuIds below.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/Dialog.h"
#include "afxui/Menu.h"
#include "afxui/ToolTip.h"
#include "render3d/msi_3d_viewer/StaticMSI3DViewqv.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class C3DSurfaceMakerqv;
class CAnaDataqv;
class CArchive;
class CFaceVolumSourceImageqv;
class CMEGDataqv;
struct CElectrodeDisplay;

inline constexpr UINT IDD_DLG_MSI3DVIEW = 2602;
inline constexpr UINT IDR_MENU_MSI3DVIEW = 2606;

class CDlgMSI3DView01Basic : public CDialog {
 public:
  enum { IDD = IDD_DLG_MSI3DVIEW };
  enum : int {
    IDC_VIEW = 2604,
    IDC_SHOW_MRI = 2676,
    IDC_MRI_DATA = 2677,
    IDC_MRI_VIEW = 2678,
    IDC_VOLUMES = 2607,
    IDC_MARK_FILTER = 2610,
    IDC_SELECT_VIEW = 2613,
    IDC_3D_SETUP = 2649,
    IDC_REFRESH = 2639,
    IDC_UPDATE = 2683,
    IDC_APPLY = 2682,
    IDC_SHOW_SRC = 2681,
    IDC_SRC_DATA = 2679,
    IDC_SRC_VIEW = 2680,
    IDC_SOURCES = 2603,
    IDC_PREVIOUS = 2684,
    IDC_SLICE_TOTAL = 2689,
    IDC_SLICE = 2686,
    IDC_NEXT = 2685,
    IDC_PLAY = 2687,
    IDC_SHOW_SNS = 2675,
    IDC_SHOW_NET = 2688,
    IDC_NEURONET = 2651,
    IDC_SENSORS = 2653,
    IDC_SHOW_ELCT = 2690,
    IDC_SEEG = 2654,
  };
  // A source-image setting or the current image changed (sent by the source image facade).
  static constexpr UINT kMsgSourceSetting = WM_APP + 31;
  static constexpr UINT_PTR kPlayTimer = 100;
  static constexpr int kIconBig = 2674;

  explicit CDlgMSI3DView01Basic(CWnd* parent = nullptr);
  // The window and the view control are destroyed; the facades the window registered with for
  // setting messages no longer list it.
  ~CDlgMSI3DView01Basic() override;

  // The current dataset refreshed and the source facade of its current trial taken again
  // (stored in the view); null without one.
  CFaceVolumSourceImageqv* refreshSourceFace();
  // Registers the window with the facade for setting messages, remembering it so that the
  // window leaves the facade's list when it is destroyed. 1.
  int registerSourceSettings(CFaceVolumSourceImageqv* face);
  // The source image list (2603) filled from the current source facade; 0 when it has no
  // images (or there is none).
  int fillSourceList();
  // The structural list (2607) filled from the volume list, and 2610 and 2613 selected from
  // the current volume; 0 without a volume list.
  int fillStructuralLists();
  // The texts of a list (for tests and the lists' own refill); empty without the window.
  std::vector<CString> listTexts(int id) const;
  int listSelection(int id) const;

  // Playback: "Play" starts or stops timer 100; a tick steps one slice; "<<<", ">>>" and
  // "Apply" show the previous, next or the edited slice.
  void OnPlay();
  void OnPlayTick();
  void OnPrevious();
  void OnNext();
  void OnApply();

  // The view control; its parent and owner are this window.
  CStaticMSI3DViewqv m_view;
  CPoint m_ptMouseLast{0, 0};
  long long m_nTimeSliceTotal = 0;
  long long m_nTimeSlice = 0;
  int m_iPlayInterval = 100;
  UINT_PTR m_nPlayTimer = 0;
  int m_iPlaying = 0;
  // 1 once the window exists (set by the facade).
  int m_iCreated = 0;
  CToolTipCtrl m_toolTip;
  int m_iToolTips = 0;
  // The Play button's text: "Start", "Stop", or "Start?!" after a tick stopped the playback.
  CString m_strPlay{"Start"};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Reads the controls into the members; true without a window.
  bool readControls();
  // Shows the members in the controls.
  void showValues();
  // Invalidates the window and the view.
  void redraw(BOOL erase);
  // The view's rectangle in this window's client coordinates; false without the view.
  bool viewRect(CRect& at) const;
  void stopPlaying();
  void setPlayText(const char* text);

  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnContextMenu(CWnd* window, CPoint screenPoint);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnSourceSetting(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void forgetSourceSettings();
  std::vector<std::pair<CFaceVolumSourceImageqv*, std::weak_ptr<const void>>> m_settingsOf;
};

// The data-menu layers; their commands are added with their message maps.

// The "Electrode" commands and the "Elct" box (the dataset's show-electrodes switch), with the
// steps the data layers above share.
class CDlgMSI3DView02EEG : public CDlgMSI3DView01Basic {
 public:
  enum : UINT {
    ID_SHOW_ELECTRODE = 2343,
    ID_SHOW_ELECTRODE_ACTIVE = 2344,
    ID_ELECTRODE_FIDUCIALS = 2349,
    ID_ELECTRODE_FIDUCIAL_SIZE = 2350,
    ID_SHOW_SEEG_PROBE = 2356,
    ID_SHOW_SEEG_PROBE_ACTIVE = 2357,
    ID_SHOW_SEEG_CONTACTS = 2361,
    ID_SEEG_PROBE_MANAGER = 2358,
    // The electrode 3D shape items: bound, with no effect.
    ID_ELECTRODE_TORUS = 2346,
    ID_ELECTRODE_BALL = 2347,
    ID_ELECTRODE_CUBE = 2348,
  };
  using CDlgMSI3DView01Basic::CDlgMSI3DView01Basic;

  void OnShowElct();
  void OnShowElectrode();
  void OnShowElectrodeActive();
  void OnElectrodeFiducials();
  void OnElectrodeFiducialSize();
  void OnShowSeegProbe();
  void OnShowSeegProbeActive();
  void OnShowSeegContacts();
  void OnSeegProbeManager();
  // The items bound to no action of this viewer (2346 to 2348, 2625, 2335, 2647).
  void OnNoAction() {}
  void OnNoActionRange(UINT) {}

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The view's dataset and trial refreshed; true when there is a current trial.
  bool refreshTrial();
  // The controls read, the data refreshed and the source facade taken again; with one, its
  // current image shows the window's time slice and the window joins the facade's settings
  // list. The facade, or null.
  CFaceVolumSourceImageqv* applySlice();
  // Invalidates the view only.
  void redrawView(BOOL erase);
  // Read; after a successful refresh the change on the current dataset; show; redraw, erase.
  void changeAfterRefresh(const std::function<void(CMEGDataqv&)>& change);
  // The same, turning one of the dataset's electrode switches over.
  void toggleDisplay(int CElectrodeDisplay::* electrodeSwitch);
  // The view leaves the volumes' and source images' viewer lists it joined (when drawing or
  // for the 3D segmentation) before the window goes, so none of them keeps a closed view.
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// The "Sensor" commands, the "Sns" box and the "Sensors" button.
class CDlgMSI3DView02MEG : public CDlgMSI3DView02EEG {
 public:
  enum : UINT {
    ID_SHOW_SENSORS = 2608,
    ID_SHOW_SENSOR_FIDUCIALS = 2615,
    ID_SHOW_SENSOR_ACTIVE = 2611,
    ID_SHOW_SENSOR_ORIENTATION = 2624,
    ID_SET_ORIENTATION_LENGTH = 2640,
    ID_SET_ORIENTATION_SIZE = 2638,
    ID_SET_SENSOR_SIZE = 2634,
    ID_SET_SENSOR_FIDUCIAL_SIZE = 2636,
    ID_SHOW_REFERENCE_SENSORS = 2672,
    ID_SHOW_ALL_COILS = 2673,
    ID_DEWAR_MOVE = 2616,
    ID_DEWAR_ROTATE = 2618,
    ID_DEWAR_RESTORE = 2625,  // bound, with no effect
  };
  using CDlgMSI3DView02EEG::CDlgMSI3DView02EEG;

  void OnShowSensors();
  void OnShowSensorFiducials();
  void OnShowSensorActive();
  void OnShowSensorOrientation();
  void OnShowReferenceSensors();
  void OnShowAllCoils();
  void OnShowSns();
  void OnSensorsSetup();

 protected:
  // The pointer-mode commands of this layer and the structural one: the view's mode of the
  // command id.
  void OnViewMode(UINT id);
  DECLARE_MESSAGE_MAP()
};

// The "Structure" commands, the "MRI" box, the "MRI Data", "MRI View", "3D Setup" and "SEEG"
// buttons and the structural lists (2607, 2610, 2613).
class CDlgMSI3DView03MRI : public CDlgMSI3DView02MEG {
 public:
  enum : UINT {
    ID_SETUP_MSI_RENDER = 2649,
    ID_SHOW_IMAGE = 2617,
    ID_IMAGE_MANAGER = 2670,
    ID_3D_VIEW_SETTINGS = 2620,
    ID_SETUP_SELECTOR = 2654,
    ID_SHOW_SELECTOR = 2621,
    ID_MOVE_SELECTOR = 2623,
    ID_ZOOM_SELECTOR = 2656,
    ID_SHOW_IMAGE_FIDUCIAL = 2619,
    ID_SHOW_MARK_OPTIONS = 2665,
    ID_SEGMENT_STANDARD = 2661,
    ID_SEGMENT_PROFESSIONAL = 2663,
    ID_SEGMENT_3D = 2664,
    ID_SETUP_3D_PICKER = 2667,
    ID_SEGMENT_MODE = 2666,
    ID_PICK_MODE = 2669,
    ID_SELECT_ALL = 2696,
    ID_SELECT_OUT = 2697,
    ID_SELECT_IN = 2698,
    ID_COORDINATE_TRANSFORM = 2700,
    ID_SPACE_TRANSFORM = 2705,
    ID_SHOW_IMAGE_CURRENT = 2718,
  };
  using CDlgMSI3DView02MEG::CDlgMSI3DView02MEG;

  void OnSetupMsiRender();
  void OnShowImage();
  void OnShowMri();
  void OnMriData();
  void OnImageManager();
  void On3DViewSettings();
  void OnSetupSelector();
  void OnShowSelector();
  void OnShowImageFiducial();
  void OnShowMarkOptions();
  void OnSegmentStandard();
  void OnSegmentProfessional();
  void OnSegment3D();
  void OnSetup3DPicker();
  void OnSelectAll();
  void OnSelectOut();
  void OnSelectIn();
  void OnVolumeListChange();
  void OnMarkFilterChange();
  void OnSelectViewChange();
  void OnCoordinateTransform();
  void OnSpaceTransform();
  void OnShowImageCurrent();

 protected:
  // The view's current volume re-read from its list; null without one.
  CAnaDataqv* currentVolume();
  // The same for the structural lists, which say "No MRI/CT data?!" without one.
  CAnaDataqv* listedVolume();
  // The view's segmentation tool (built when missing) while there is a volume list.
  C3DSurfaceMakerqv* segmentTool();
  // The current volume's select view mode, when there is one; redraw, erase.
  void setSelectViewMode(int mode);
  DECLARE_MESSAGE_MAP()
};
// The "Source" commands, the "SRC" box and buttons and the source list (2603).
class CDlgMSI3DView04SrcImg : public CDlgMSI3DView03MRI {
 public:
  enum : UINT {
    ID_SOURCE_SETTING = 2629,
    ID_SOURCE_MANAGER = 2628,
    ID_SETUP_SOURCE_RENDER = 2646,
    ID_SHOW_SOURCE = 2626,
    ID_SHOW_SOURCE_FIDUCIAL = 2645,
    ID_SHOW_MULTIPLE_ITEMS = 2355,
    ID_SHOW_SOURCE_CURRENT = 2635,
    ID_SOURCE_PROCESS = 2650,
    ID_SETUP_SOURCE_SELECTOR = 2633,
    ID_SOURCE_SELECTOR_MATERIAL = 2652,
    ID_SHOW_SOURCE_SELECTOR = 2720,
    ID_MOVE_SOURCE_SELECTOR = 2658,
    ID_ZOOM_SOURCE_SELECTOR = 2659,
    ID_SOURCE_ANALYSIS = 2632,
    ID_SOURCE_TRANSFORM = 2631,
    ID_SOURCE_PEAK_ANALYZE = 2630,
    ID_SOURCE_PEAK_COMPUTE = 2721,
    ID_SOURCE_COLOR_BAR = 2719,
  };
  using CDlgMSI3DView03MRI::CDlgMSI3DView03MRI;

  void OnSourceSetting();
  void OnSourceManager();
  void OnSetupSourceRender();
  void OnShowSource();
  void OnShowSrcBox();
  void OnShowSourceFiducial();
  void OnShowMultipleItems();
  void OnShowSourceCurrent();
  void OnSourceListChange();
  void OnSourceProcess();
  void OnSetupSourceSelector();
  void OnSourceSelectorMaterial();
  void OnShowSourceSelector();
  void OnMoveSourceSelector();
  void OnZoomSourceSelector();
  void OnSourceAnalysis();
  void OnSourceTransform();
  void OnSourcePeakAnalyze();
  void OnSourcePeakCompute();
  void OnSourceColorBar();

 protected:
  // The source facade of the current trial, taken again and remembered as the last one seen.
  CFaceVolumSourceImageqv* currentSourceFace();
  // The last facade seen while it still exists; null once it has ended.
  CFaceVolumSourceImageqv* lastSourceFace() const;
  DECLARE_MESSAGE_MAP()

 private:
  CFaceVolumSourceImageqv* m_pLastFace = nullptr;
  std::weak_ptr<const void> m_lastFaceLife;
};

// The volumetric network commands of "Neuronet" and the "Net" box and "Neuronet" button.
class CDlgMSI3DView06Neuronet : public CDlgMSI3DView04SrcImg {
 public:
  enum : UINT {
    ID_NET_SETTINGS = 2714,
    ID_NET_MANAGER = 2707,
    ID_SHOW_NET = 2708,
    ID_NET_LINKS = 2715,
    ID_NET_SOURCES = 2716,
    ID_NET_FIDUCIALS = 2709,
    ID_NET_AXES = 2710,
    ID_NET_MATERIAL_BASIC = 2711,
    ID_NET_MATERIAL_POSITIVE = 2712,
    ID_NET_MATERIAL_NEGATIVE = 2713,
    ID_NET_CODED_COLOR = 2336,
    ID_NET_CODED_SIZE = 2337,
    ID_NET_DIRECTION = 2338,
    ID_NET_LINK_COLOR = 2335,  // bound, with no effect
  };
  using CDlgMSI3DView04SrcImg::CDlgMSI3DView04SrcImg;

  void OnShowNetBox();
  void OnNeuronetButton();
  void OnNetSettings();
  void OnNetManager();
  void OnShowNet();
  // 2715, 2716, 2709, 2710, 2336 to 2338: a switch of the renderer turned over.
  void OnNetSwitch(UINT id);
  // 2711 to 2713: the material dialog of a connection material.
  void OnNetMaterial(UINT id);

 protected:
  // The view's network synchronised; on failure "No neural network data?!" when asked.
  bool syncNeuronet(bool report);
  DECLARE_MESSAGE_MAP()
};

// The source wave network (virtual sensor) commands of "Neuronet".
class CDlgMSI3DView06VirtWavNet : public CDlgMSI3DView06Neuronet {
 public:
  enum : UINT {
    ID_SHOW_WAVE_NET = 2326,
    ID_WAVE_NET_MANAGER = 2327,
    ID_WAVE_NET_SETTINGS = 2328,
    ID_WAVE_MATERIAL_BASIC = 2331,
    ID_WAVE_MATERIAL_POSITIVE = 2332,
    ID_WAVE_MATERIAL_NEGATIVE = 2333,
    ID_WAVE_LINKS = 2339,
    ID_WAVE_LINK_COLOR = 2340,
    ID_WAVE_CODED_COLOR = 2341,
    ID_WAVE_CODED_SIZE = 2342,
  };
  using CDlgMSI3DView06Neuronet::CDlgMSI3DView06Neuronet;

  void OnShowWaveNet();
  void OnWaveNetManager();
  void OnWaveNetSettings();
  // 2331 to 2333: the material dialog of a link material.
  void OnWaveMaterial(UINT id);
  // 2339 to 2342: a switch of the renderer turned over.
  void OnWaveSwitch(UINT id);

 protected:
  DECLARE_MESSAGE_MAP()
};

// The "Integration" commands: the coordinate dialogs of the multimodal utility, the MRI/CT
// constraint of the source images and the multiple structural data operator.
class CDlgMSI3DView07Integration : public CDlgMSI3DView06VirtWavNet {
 public:
  enum : UINT {
    ID_MRI_COORDINATES = 2701,
    ID_MEG_COORDINATES = 2702,
    ID_SOURCE_COORDINATES = 2703,
    ID_NET_COORDINATES = 2325,
    ID_MRI_CONSTRAIN = 2704,
    ID_MULTI_VOLUME_OPERATOR = 2360,
    ID_CHECK_FIDUCIALS = 2647,  // "Co-register MEG/EEG to MRI/CT": bound, with no effect
  };
  using CDlgMSI3DView06VirtWavNet::CDlgMSI3DView06VirtWavNet;

  void OnMriCoordinates();
  void OnMegCoordinates();
  void OnSourceCoordinates();
  void OnNetCoordinates();
  // Every source image of the current trial that has data gets a masked copy, added to the
  // facade: values of voxels outside the current volume's non-zero raw voxels are 0. The
  // originals are kept, so the constraint is undone by deleting the copies. The number of
  // images added.
  int constrainSourcesToMri();
  void OnMriConstrain();
  void OnMultiVolumeOperator();

 protected:
  DECLARE_MESSAGE_MAP()
};

// The "View" commands of the window and the menus' check marks.
class CDlgMSI3DView08Show : public CDlgMSI3DView07Integration {
 public:
  enum : UINT {
    ID_REFRESH = 2639,
    ID_AUTOFIT = 2641,
    ID_ROTATE = 2642,
    ID_ZOOM = 2643,
    ID_MOVE = 2644,
    ID_SHOW_INFORMATION = 2614,
    ID_BACKGROUND_COLOR = 2359,
    ID_RENDER_STATES = 2648,
    ID_RENDER_CURSOR = 2699,
    ID_TOOL_TIPS = 2706,
    ID_EXIT = 2692,
  };
  using CDlgMSI3DView07Integration::CDlgMSI3DView07Integration;

  // The check marks of the menu's items from the data (items the menu lacks are skipped). 1.
  int updateMenuChecks(CMenu& menu);

  void OnRefresh();
  void OnAutofit();
  void OnRotate();
  void OnZoom();
  void OnMove();
  void OnShowInformation();
  void OnBackgroundColor();
  void OnRenderStates();
  void OnRenderCursor();
  void OnToolTips();
  void OnExit();

 protected:
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  DECLARE_MESSAGE_MAP()
};

// The window's record "DlgMSI3DVIEW" and the "File" commands.
class CDlgMSI3DView09File : public CDlgMSI3DView08Show {
 public:
  static constexpr int kVersion = 20130327;
  enum : UINT { ID_EXPORT_MRI = 2351, ID_EXPORT_SOURCE = 2352, ID_EXPORT_NETWORK = 2353, ID_EXPORT_WAVE_NETWORK = 2354 };
  using CDlgMSI3DView08Show::CDlgMSI3DView08Show;

  // Tag, version 20130327, play interval and the view's record; 1 on success. A load changes
  // nothing unless the whole record was read and accepted: another tag ("DlgMSI3DViewFile File
  // format error"), another version (no message) or a refused view record give 0.
  int serializeDlg(CArchive& ar);

  void OnExportMri();
  void OnExportSource();
  void OnExportNetwork();
  void OnExportWaveNetwork();

 protected:
  DECLARE_MESSAGE_MAP()
};

class CDlgMSI3DViewqv : public CDlgMSI3DView09File {
 public:
  using CDlgMSI3DView09File::CDlgMSI3DView09File;

  // The data read into the window again: dataset and source facade, the time slice total, the
  // source list, the current volume and the structural lists, shown in the controls. 1.
  int updateSourceAndMri();
  void OnUpdate();

 protected:
  DECLARE_MESSAGE_MAP()
};

namespace msi3dview {
// The command ids of menu 2606, popup by popup ("File", "View", "Electrode", "Sensor",
// "Source", "Structure", "Neuronet", "Integration").
struct MenuPopup {
  const char* title;
  std::vector<std::pair<UINT, const char*>> items;
};
const std::vector<MenuPopup>& menuPopups();
}  // namespace msi3dview
