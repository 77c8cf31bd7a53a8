// The ICA component viewer "ICA Waveform Viewer" (CDlgIcaWaveViewer with its view control
// CStatIcaWaveqv), the component selection dialog CDlgIcaSelect, and the facade
// CFaceShowIca2D to CFaceShowIca2Dqv that the program calls from "Show ICA Data".
#pragma once

#include "analysis/wave_result/show/ResultViewerParts.h"

#include "afxui/afxui.h"
#include "afxui/MouseInput.h"
#include "afxui/ScrollBar.h"
#include "ui/RichInfo.h"

#include "afx/Types.h"

#include <functional>
#include <memory>
#include <vector>

class CArrayMEDataSetqv;
class CDrawIcaWaveqv;
class CFaceIcaqv;
class CMDTrialqv;
class CMEGDataqv;
class CTrialIcaDataqv;

class CStatIcaWave : public CWaveViewControl {
 public:
  // The list's current dataset, its current trial and the trial's ICA facade; false without
  // the facade.
  bool refresh();
  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* curData = nullptr;
  CMDTrialqv* curTrial = nullptr;
  CFaceIcaqv* curIca = nullptr;
  CDrawIcaWaveqv* drawer = nullptr;  // not owned
};

class CStatIcaWaveqv : public CStatIcaWave {
 public:
  // The drawing into the back buffer (made at the client's size), then onto dc.
  int paintView(CDC* dc);
  CPoint dragStart;
  CRichInfoqv* results = nullptr;  // the measurement lines' window, not owned

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  // The sample under the point and whether it hit a trace (1) or a name (2).
  INT64 hitTest(CPoint point, int& hit);
  void writeMeasurement();
};

class CDlgIcaSelect : public CDialog {
 public:
  enum { IDD = 5208, IDI_SELECT = 24001, IDI_TO_EXCLUDED = 3081, IDI_TO_INCLUDED = 3082 };
  enum : int { IDC_ADD = 3007, IDC_EXCLUDED = 3052, IDC_INCLUDED = 3054, IDC_GROUP = 3053, IDC_APPLY = 3010,
               IDC_APPLY_ALL = 3011, IDC_UPDATE = 3013 };
  explicit CDlgIcaSelect(CWnd* parent = nullptr);
  void bind(CArrayMEDataSetqv* list, CWnd* view);
  bool refresh();
  int fillComponentLists();
  int applySelection();

  CButton addButton;
  CListBox excluded, included;
  CComboBox group;
  // The selected rows of the list that "Add" moves from: room for selCapacity indexes, selCount
  // of them in use.
  std::vector<int> selIndex;
  int selCapacity = 0;
  int addToIncluded = 0;
  int selCount = 0;
  CWnd* viewToRedraw = nullptr;
  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* curData = nullptr;
  CMDTrialqv* curTrial = nullptr;
  CFaceIcaqv* curIca = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnAdd();
  afx_msg void OnApply();
  afx_msg void OnUpdate();
  afx_msg void OnExcludedDoubleClick();
  afx_msg void OnIncludedDoubleClick();
  afx_msg void OnExcludedFocus();
  afx_msg void OnIncludedFocus();
  DECLARE_MESSAGE_MAP()

 private:
  void moveItem(CListBox& from, CListBox& to, int index);
};

class CDlgIcaWaveViewer : public CWaveViewerDialog {
 public:
  enum { IDD = 5206, IDR_MENU = 24000, IDI_ICA = 24001 };
  enum : int { IDC_SHOW_ALL = 2036, ID_REMOVE_SELECT = 32771, ID_VIEW_SHOW_ALL = 32772, ID_HIDE_SELECT = 32773 };
  CDlgIcaWaveViewer();
  // The controls into the members; the facade's amplitude factor and the drawer's scale from them.
  int apply() override;
  // The trial, layout and column boxes as the wave-result viewer fills them.
  void fillCombos();
  // ICA data the viewer has not shown yet (other data, or the same computed anew) open on the
  // drawer's fit to the view: columns that fit, the whole trial, the amplitude from the data,
  // and the selection narrowed to the first sample, so that the default selection does not
  // invert the whole picture. The fields follow.
  void fitNewData();
  void refitView() override;

  CFaceIcaqv* icaAtShow = nullptr;
  // Gives the manager window of an ICA facade what this viewer's facade offers it.
  std::function<void(CFaceIcaqv*)> bindManager;
  CStatIcaWaveqv view;
  CComboBox datasets;
  // The ICA data the viewer last gave its default window (the whole trial), and their length:
  // other data, or the same data computed anew, start in the default window again.
  const CTrialIcaDataqv* fittedData = nullptr;
  INT64 fittedSamples = -1;

 protected:
  CWaveViewControl& viewControl() override { return view; }
  CWaveResultDrawBase* layout() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnRefresh();
  afx_msg void OnSetPen();
  afx_msg void OnSelect();
  afx_msg void OnManager();
  afx_msg void OnShowAll();
  afx_msg void OnRemoveSelect();
  afx_msg void OnHideSelect();
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTrialChange();
  DECLARE_MESSAGE_MAP()
};

class CFaceShowIca2D {
 public:
  CFaceShowIca2D();
  CFaceShowIca2D(const CFaceShowIca2D&) = delete;
  CFaceShowIca2D& operator=(const CFaceShowIca2D&) = delete;
  virtual ~CFaceShowIca2D();
  CDrawIcaWaveqv* getDrawer() const { return drawer.get(); }

 protected:
  std::unique_ptr<CDrawIcaWaveqv> drawer;
};

class CFaceShowIca2D02Prcs : public CFaceShowIca2D {};
class CFaceShowIca2D09File : public CFaceShowIca2D02Prcs {};

class CFaceShowIca2Dqv : public CFaceShowIca2D09File {
 public:
  ~CFaceShowIca2Dqv() override;
  // Makes on first use and shows the viewer of the list's current trial's components; 1.
  int showDlgIcaWave(CArrayMEDataSetqv* list);
  CDlgIcaWaveViewer* getViewer() const { return viewer.get(); }
  // Gives the manager window of face its busy test (any dataset of the list being processed)
  // and its "Show in Viewer", which shows the list's current trial when that trial holds face.
  // Both do nothing once this facade is gone.
  void bindIcaManager(CFaceIcaqv* face, CArrayMEDataSetqv* list);

 private:
  std::unique_ptr<CDlgIcaWaveViewer> viewer;
  std::shared_ptr<int> alive = std::make_shared<int>(0);  // expires with the facade
};
