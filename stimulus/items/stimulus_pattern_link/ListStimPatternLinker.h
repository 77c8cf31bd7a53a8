// CListStimPatternLinker and CListStimPatternLinkerqv: the list of the linked pattern item's
// elements in its settings dialog, with the commands that add, edit and remove them.
#pragma once

#include "afxui/afxui.h"
#include "stimulus/items/stimulus_pattern_parallel/PatternChildren.h"

class CDlgStimPatternLinkSettings;
class CStimFaceqv;
class CStimFaceqvPatternLinkqv;
class CStimParaqvPatternLinkqv;

// The menu commands of the settings dialog (menu 18034, popup "Stimulus").
inline constexpr UINT IDR_MENU_PATTERN_LINK = 18034;
inline constexpr UINT ID_PL_RECORD_SOUND = 18011;
inline constexpr UINT ID_PL_ADD_AUDITORY_2D = 18001;
inline constexpr UINT ID_PL_ADD_AUDITORY_3D = 18023;
inline constexpr UINT ID_PL_CAPTURE_IMAGE = 18010;
inline constexpr UINT ID_PL_ADD_VISUAL_IMAGE = 18005;
inline constexpr UINT ID_PL_ADD_VISUAL_PATTERN = 18007;
inline constexpr UINT ID_PL_ADD_VISUAL_MOTION = 18006;
inline constexpr UINT ID_PL_ADD_VISUAL_ZOOM = 18017;
inline constexpr UINT ID_PL_ADD_VISUAL_RANDOM_DOTS = 18019;
inline constexpr UINT ID_PL_ADD_VISUAL_RANDOM_PIXELS = 18021;
inline constexpr UINT ID_PL_ADD_VISUAL_LANGUAGE = 18004;
inline constexpr UINT ID_PL_ADD_MULTI_LANGUAGE = 18015;
inline constexpr UINT ID_PL_ADD_VIDEO = 18013;
inline constexpr UINT ID_PL_ADD_SENSORY = 18002;
inline constexpr UINT ID_PL_ADD_MOTOR = 18026;
inline constexpr UINT ID_PL_ADD_PARALLEL = 18024;
inline constexpr UINT ID_PL_DELETE = 18008;
inline constexpr UINT ID_PL_EDIT = 18009;
// The icons of the image lists, in image order.
inline constexpr UINT IDI_PL_ELEMENT_OTHER = 18028;
inline constexpr UINT IDI_PL_ELEMENT_AUDITORY = 18025;
inline constexpr UINT IDI_PL_ELEMENT_VISUAL = 18033;
inline constexpr UINT IDI_PL_ELEMENT_VIDEO = 18036;
inline constexpr UINT IDI_PL_ELEMENT_SENSORY = 18030;
inline constexpr UINT IDI_PL_ELEMENT_MOTOR = 18035;
inline constexpr UINT IDI_PL_ELEMENT_PARALLEL = 18040;

class CListStimPatternLinker : public CListCtrl {
  DECLARE_DYNAMIC(CListStimPatternLinker)

 public:
  CListStimPatternLinker() = default;
  ~CListStimPatternLinker() override;

  // The image lists, the columns, then the one-click-activate and track-select styles.
  int initImageLists();
  int initColumns();
  // The rows again, one per element; then the owner dialog runs refreshTotals. 0 without
  // parameters.
  int refillList();
  // The row of the element at `index`; the row number becomes the record's nListItemId.
  int insertStimRow(int index);
  static int iconIndexOfModule(int module);
  // A new element around `face` (owned from now on) with one trial, appended and made current;
  // the parameters are made on the linked item's facade when there are none. 0 for null.
  int appendLinkStim(CStimFaceqv* face);

  CDlgStimPatternLinkSettings* m_pDlgOwner = nullptr;
  CStimParaqvPatternLinkqv* m_pStimPara = nullptr;
  CStimFaceqvPatternLinkqv* m_pStimFace = nullptr;
  CImageList m_imageLarge;  // 32 x 32
  CImageList m_imageSmall;  // 16 x 16
};

class CListStimPatternLinkerqv : public CListStimPatternLinker {
  DECLARE_DYNAMIC(CListStimPatternLinkerqv)

 public:
  // The current element's own dialog; the owner shows its name and totals again.
  void editCurrentLinkStim();

 protected:
  void addElement(PatternChildKind kind);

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
  afx_msg void OnAddMultiVisualLanguage();
  afx_msg void OnAddVideo();
  afx_msg void OnAddSensory();
  afx_msg void OnAddMotor();
  afx_msg void OnAddPatternParallel();
  afx_msg void OnDeleteSelected();
  afx_msg void OnEditSelected();
  afx_msg void OnUpdateSelectedCommand(CCmdUI* ui);
  afx_msg void OnDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};
