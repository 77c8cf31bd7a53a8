// CListStimPatternParallel and CListStimPatternParallelqv: the list of the parallel pattern
// item's children in its settings dialog, with the commands that add, edit and remove them.
#pragma once

#include "afxui/afxui.h"
#include "stimulus/items/stimulus_pattern_parallel/PatternChildren.h"

class CDlgStimPatternParallelSettings;
class CStimFaceqvPatternParallelqv;
class CStimParaqvgPatternParallelqv;

// The menu commands of the settings dialog (menu 19024, popup "Stimulus").
inline constexpr UINT IDR_MENU_PATTERN_PARALLEL = 19024;
inline constexpr UINT ID_PP_RECORD_SOUND = 19010;
inline constexpr UINT ID_PP_ADD_AUDITORY_2D = 19001;
inline constexpr UINT ID_PP_ADD_AUDITORY_3D = 19033;
inline constexpr UINT ID_PP_CAPTURE_IMAGE = 19009;
inline constexpr UINT ID_PP_ADD_VISUAL_IMAGE = 19004;
inline constexpr UINT ID_PP_ADD_VISUAL_PATTERN = 19006;
inline constexpr UINT ID_PP_ADD_VISUAL_MOTION = 19005;
inline constexpr UINT ID_PP_ADD_VISUAL_ZOOM = 19027;
inline constexpr UINT ID_PP_ADD_VISUAL_RANDOM_DOTS = 19029;
inline constexpr UINT ID_PP_ADD_VISUAL_RANDOM_PIXELS = 19031;
inline constexpr UINT ID_PP_ADD_VISUAL_LANGUAGE = 19003;
inline constexpr UINT ID_PP_ADD_VIDEO = 19025;
inline constexpr UINT ID_PP_ADD_SENSORY = 19002;
inline constexpr UINT ID_PP_ADD_MOTOR = 19035;
inline constexpr UINT ID_PP_DELETE = 19007;
inline constexpr UINT ID_PP_EDIT = 19008;
// The icons of the image lists, in image order.
inline constexpr UINT IDI_PP_CHILD_OTHER = 19020;
inline constexpr UINT IDI_PP_CHILD_AUDITORY = 19018;
inline constexpr UINT IDI_PP_CHILD_VISUAL = 19023;
inline constexpr UINT IDI_PP_CHILD_SENSORY = 19022;
inline constexpr UINT IDI_PP_CHILD_MOTOR = 19026;

class CListStimPatternParallel : public CListCtrl {
  DECLARE_DYNAMIC(CListStimPatternParallel)

 public:
  CListStimPatternParallel() = default;
  ~CListStimPatternParallel() override;

  int initImageLists();
  int initColumns();
  // The rows again, one per child; then the owner dialog reloads its values. 0 without parameters.
  int refillList();
  // The row of the child at `index`; the row number becomes the child's list item id.
  int insertStimRow(int index);
  // Image index of a child's module code.
  static int iconIndexOfModule(int module);

  CDlgStimPatternParallelSettings* m_pDlgOwner = nullptr;
  CStimFaceqvPatternParallelqv* m_pStimFace = nullptr;
  CStimParaqvgPatternParallelqv* m_pStimPara = nullptr;
  CImageList m_imageLarge;  // 32 x 32
  CImageList m_imageSmall;  // 16 x 16
};

class CListStimPatternParallelqv : public CListStimPatternParallel {
  DECLARE_DYNAMIC(CListStimPatternParallelqv)

 public:
  // The current child's own design dialog, then the rows again.
  void editCurrentChildStim();

 protected:
  // What an add command checks among the visual children before it adds one.
  enum VisualCheck { kNoCheck, kWarnVisual, kWarnVisualLanguage, kWarnVisualOrVideo, kAskVisual, kRefuseVisual };
  void addChild(PatternChildKind kind, VisualCheck check);

  afx_msg void OnRecordSound();
  afx_msg void OnAddAuditory2D();
  afx_msg void OnAddAuditory3D();
  afx_msg void OnCaptureImage();
  afx_msg void OnAddVisualImage();
  afx_msg void OnAddVisualPattern();
  afx_msg void OnAddVisualMotion();
  afx_msg void OnAddVisualZoom();
  afx_msg void OnAddVisualRandomDots();
  afx_msg void OnAddVisualRandomPixels();
  afx_msg void OnAddVisualLanguage();
  afx_msg void OnAddVideo();
  afx_msg void OnAddSensory();
  afx_msg void OnAddMotor();
  afx_msg void OnDeleteSelected();
  afx_msg void OnEditSelected();
  afx_msg void OnDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};
