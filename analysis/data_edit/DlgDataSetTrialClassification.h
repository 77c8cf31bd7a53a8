// CDlgDataSetTrialClassification: the dialog that lists and edits the marks of one of the
// dataset's marker stores: the classes above, the points of the current class below; picking a
// class or a point shows its trial at its sample. With its two lists and its colour button.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"
#include "afx/Types.h"

class CArrayMEDataSetqv;
class CMarkerDataqv;
class CMarkerManagerqv;
class CMEGDataqv;

// The colours an owner-drawn item of the two lists is drawn in: the fill and the text colour for
// an item of colour `itemColour` (hasColour false: none) in the given state.
struct MarkItemColours {
  bool fill = false;
  COLORREF fillColour = 0;
  COLORREF textColour = 0;
};
MarkItemColours markItemColours(bool hasColour, COLORREF itemColour, bool selected, bool disabled);

// How both lists paint a row: filled with its colour (the item data) when selected, its text in
// that colour, its complement when selected, grey when disabled; rows without a colour in the
// system's colours. Every row is as high as the system's menu check mark.
void drawMarkItem(CListBox& box, LPDRAWITEMSTRUCT drawItem);
void measureMarkItem(LPMEASUREITEMSTRUCT measureItem);

class CListBoxMainClass : public CListBox {
  DECLARE_DYNAMIC(CListBoxMainClass)
 public:
  // The classes of the store (null with reset false: the store shown before).
  int fillMarkers(CMarkerManagerqv* store, bool reset);
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override { drawMarkItem(*this, drawItem); }
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override { measureMarkItem(measureItem); }
  CMarkerManagerqv* manager = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CListBoxSubType : public CListBox {
  DECLARE_DYNAMIC(CListBoxSubType)
 public:
  // The points of the class in the view mode (null with reset false: the class shown before).
  int fillMarkPoints(CMarkerDataqv* cls, bool reset);
  // One line of a point in view mode 0 to 3.
  static CString pointLine(int mode, INT64 index, const struct MarkTrigClass& point);
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override { drawMarkItem(*this, drawItem); }
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override { measureMarkItem(measureItem); }
  CMarkerDataqv* markerClass = nullptr;
  int viewMode = 0;
  class CDlgDataSetTrialClassification* dialog = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CButtonColorEdit : public CButton {
  DECLARE_DYNAMIC(CButtonColorEdit)
 public:
  COLORREF colour = 255;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CDlgDataSetTrialClassification : public CDialog {
  DECLARE_DYNAMIC(CDlgDataSetTrialClassification)
 public:
  enum { IDD = 3008, IDR_MENU = 8001 };
  // Sent to the notify window with the picked point (WPARAM) and the redraw flag (LPARAM).
  static constexpr UINT WM_MARK_PICKED = WM_APP + 899;
  enum : int {
    IDC_NAME = 3081,
    IDC_PRE = 3085,
    IDC_POST = 3086,
    IDC_COLOUR = 3029,
    IDC_CLASS_ADD = 3027,
    IDC_CLASS_APPLY = 3028,
    IDC_CLASS_DELETE = 3030,
    IDC_CLASSES = 3110,
    IDC_TRIAL = 3082,
    IDC_BEGIN = 3083,
    IDC_END = 3084,
    IDC_GET = 3032,
    IDC_POINT_ADD = 3034,
    IDC_POINT_APPLY = 3033,
    IDC_POINT_DELETE = 3035,
    IDC_POINTS = 3108,
    ID_VIEW_LATENCY_MEASURE = 32773,
    ID_VIEW_SAMPLE = 32771,
    ID_VIEW_LATENCY_NAME = 32774,
    ID_VIEW_NAME_MEASURE = 32775,
    ID_VIEW_REDRAW = 32782,
    ID_SORT_R = 32776,
    ID_SORT_RR = 32777,
    ID_SORT_MAG = 32778,
    ID_SORT_DEVIAT = 32779,
    ID_SORT_LATENCY = 32780,
    ID_SORT_CHANNEL = 32781,
  };
  using ShowTrialSample = int (*)(int, int trial, INT64 sample, bool redraw);

  explicit CDlgDataSetTrialClassification(CWnd* parent = nullptr);
  ~CDlgDataSetTrialClassification() override;

  int loadMarkManager();
  int addMouseSelection();
  // The store of the edit mode in the current dataset; null without one.
  CMarkerManagerqv* storeOfMode();
  CMEGDataqv* currentDataset() const;

  CListBoxMainClass mainList;
  CListBoxSubType subList;
  CButtonColorEdit colourButton;
  CString markName = "Classification";
  int editMode = 0;
  INT64 preMark = 0;
  INT64 postMark = 0;
  COLORREF markColor = 255;
  int markTrial = 0;
  INT64 beginId = 0;
  INT64 endId = 0;
  CString dialogCaption = "MEG/EEG Marks";
  int redrawMarked = 0;
  CArrayMEDataSetqv* datasetList = nullptr;
  CWnd* notifyWnd = nullptr;
  ShowTrialSample trialSampleCallback = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnGet();
  afx_msg void OnClassAdd();
  afx_msg void OnClassApply();
  afx_msg void OnClassDelete();
  afx_msg void OnColour();
  afx_msg void OnPointAdd();
  afx_msg void OnPointApply();
  afx_msg void OnPointDelete();
  afx_msg void OnClassPicked();
  afx_msg void OnPointPicked();
  afx_msg void OnViewMode(UINT id);
  afx_msg void OnSort(UINT id);
  afx_msg void OnToggleRedraw();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void emptyLists();
  void markChosen(CMEGDataqv* data);
};
