// "Source Vertex Process": the modeless dialog from which the user runs the image filters and
// the basic voxel operations on the current image or on every image of an image facade,
// restores the values held when the dialog was opened, and makes offset copies of images.
#pragma once

#include "afxui/afxui.h"

#include <cstdint>
#include <memory>

class CFaceVolumSourceImageqv;
class CVlmSrcImgProcessqv;
class CVolumSourcImagqv;

class CDlgVlmSrcImgPrcs : public CDialogEx {
  DECLARE_DYNAMIC(CDlgVlmSrcImgPrcs)
 public:
  enum { IDD = 3031 };
  enum {
    IDC_ALL_IMAGES = 22002,
    IDC_AUTOFIT = 22004,
    IDC_RANGE = 3010,
    IDC_INVERSE_ID = 3012,
    IDC_DECENTRALIZE = 22000,
    IDC_SPHERE_WEIGHTS = 3013,
    IDC_INNER_CUT = 3017,
    IDC_OUTER_CUT = 3018,
    IDC_DEEP_CUT = 3019,
    IDC_CENTER_MODE = 22007,
    IDC_SPHERE_GROUP = 22003,
    IDC_FOCAL_WINDOW = 3023,
    IDC_FOCAL_WEIGHTS = 3015,
    IDC_TEMPORAL_WEIGHTS = 3025,
    IDC_OFFSET_ID = 3030,
    IDC_NORMALIZE = 22009,
    IDC_ENHANCE = 3006,
    IDC_NORMAL100 = 3008,
    IDC_DC_OFFSET = 3009,
    IDC_LOCAL_FOCUS = 3007,
    IDC_INVERSE = 3011,
    IDC_SPHERE_REGULATE = 3014,
    IDC_SPHERE_TEST = 3020,
    IDC_SPHERE_CUT = 3028,
    IDC_SPHERE_DEEP_CUT = 3029,
    IDC_FOCAL_AMPLIFIER = 3016,
    IDC_AMPLIFY_NORM = 3024,
    IDC_TEMPORAL_AMPLIFIER = 3026,
    IDC_TEMPORAL_NORM = 3027,
    IDC_UPDATE = 3021,
    IDC_LOAD_RAW = 3022,
    IDC_OFFSET = 3031,
  };

  CDlgVlmSrcImgPrcs();
  ~CDlgVlmSrcImgPrcs() override = default;

  // The bound objects (neither owned); either may be null, and the commands that need one do
  // nothing then. The images are looked up in the facade by every command, never kept.
  void setProcess(CVlmSrcImgProcessqv* process) { m_pProcess = process; }
  // The facade is forgotten when it ends while the dialog is open: imageFacade() is null then.
  void setImageFacade(CFaceVolumSourceImageqv* images);
  CFaceVolumSourceImageqv* imageFacade() const { return m_imagesLife.expired() ? nullptr : m_pImages; }
  // Reads the controls, writes the distance range of the last spherical operation into the
  // caption of the sphere group and writes the members back.
  void refreshSphereCaption();

  int m_bAllImages = 0;
  int m_bAutofit = 1;
  int m_nRange = 1;
  long long m_nInverseID = 0;
  int m_bDecentralize = 1;
  double m_dSphereWeights = 1.0;
  double m_dInnerCut = 0.08;
  double m_dOuterCut = 0.62;
  double m_dDeepCut = 0.0;
  int m_nCenterMode = -1;  // the selection of the centre list; -1 none
  CString m_strSphereGroup = CString("Spherical Regulate");
  int m_nFocalWindow = 1;
  double m_dFocalWeights = 1.0;
  double m_dTemporalWeights = 1.0;
  int m_nOffsetID = 7;
  int m_bNormalize = 1;
  CComboBox m_centerList;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnEnhance();
  afx_msg void OnLocalFocus();
  afx_msg void OnNormal100();
  afx_msg void OnDcOffset();
  afx_msg void OnInverse();
  afx_msg void OnSphereRegulate();
  afx_msg void OnSphereTest();
  afx_msg void OnSphereCut();
  afx_msg void OnSphereDeepCut();
  afx_msg void OnFocalAmplifier();
  afx_msg void OnAmplifyNorm();
  afx_msg void OnTemporalAmplifier();
  afx_msg void OnTemporalNorm();
  afx_msg void OnUpdateCaption();
  afx_msg void OnLoadRaw();
  afx_msg void OnOffset();
  afx_msg void OnCenterModeChanged();
  afx_msg void OnSphereWeightsChanged();
  DECLARE_MESSAGE_MAP()

 private:
  // What a command needs bound: the image facade, also the processing object, or also the
  // sphere settings copied into it first.
  enum class Needs { Images, Process, Sphere };
  // Reads the controls and, when the objects needs names are bound, runs op on all-or-current
  // images (the current one only with currentOnly), then the redraw step, and writes the
  // members back; false (nothing run) when a control does not parse or an object is missing.
  template <class Op>
  bool command(Needs needs, bool currentOnly, Op op);
  // Runs op on every image of the facade (all) or on its current image; missing images are
  // skipped and a failing image does not stop the others.
  template <class Op>
  void forImages(bool all, Op op);
  // The post-process autofit on the same images, then every visible viewer repainted.
  void redraw(bool all);
  void copySphereSettings();
  // Reads the controls; false when a value does not parse (the message is shown then).
  bool readControls();
  void focalCommand(bool squared);

  CVlmSrcImgProcessqv* m_pProcess = nullptr;   // not owned
  CFaceVolumSourceImageqv* m_pImages = nullptr;  // not owned; read through imageFacade()
  std::weak_ptr<const void> m_imagesLife;         // the facade's end-of-life notice
  bool m_initialised = false;
};
