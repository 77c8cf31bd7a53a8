// The epilepsy review window: a frame with a menu, a toolbar, a status bar and one review view,
// in which one dataset archive is opened and played through by the waveform display: stepping
// forward or backward by timer or running the display's movie, faster or slower. The facade
// CMegEpiFace to CMegEpiFaceqv makes and shows it.
#pragma once

#include "afxui/afxui.h"
#include "afxui/ControlBar.h"
#include "afxui/Document.h"
#include "afxui/Frame.h"
#include "afxui/Splitter.h"
#include "afxui/View.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "display/wave2d/MEGShow2DFace.h"

class CMEGDataqv;

class CMegEpiView : public CView {
  DECLARE_DYNCREATE(CMegEpiView)
 public:
  CMegEpiView() = default;
  ~CMegEpiView() override;
  void OnDraw(CDC* dc) override;
  void releaseBuffer();

  COLORREF backColor = RGB(255, 255, 255);
  CBitmap* backBitmap = nullptr;
  CDC* memDC = nullptr;
  CMEGShow2DFaceqv* display = nullptr;  // not owned
  CMEGDataqv* dataset = nullptr;        // not owned

 protected:
  DECLARE_MESSAGE_MAP()
};

// The review window's document class: no data of its own; the window makes no document.
class CMegEpiDoc : public CDocument {
  DECLARE_DYNCREATE(CMegEpiDoc)
 public:
  void Serialize(CArchive& ar) override;
};

// The frame's static splitter of one row and two columns.
class CSplidWndqv : public CSplitterWnd {};

class CMegEpiMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMegEpiMainFrame)
 public:
  enum : UINT { IDR_EPI = 228, ID_OPEN = 32780, ID_CLOSE = 32772, ID_EXIT = 32774, ID_REDO = 32773, ID_MOVIE = 32781,
                ID_BACKWARD = 32775, ID_FORWARD = 32776, ID_STOP = 32777, ID_FASTER = 32778, ID_SLOWER = 32779 };
  enum : UINT_PTR { kTimer = 600 };
  // The longest period a timer takes (slower stops there).
  static constexpr unsigned kMaxInterval = 0x7FFFFFFF;
  CMegEpiMainFrame();
  ~CMegEpiMainFrame() override;

  // Reads a dataset archive into a new dataset that replaces the shown one (a running play mode
  // goes on with it); a file that cannot be opened or read whole changes nothing. 1 when the
  // dataset was replaced.
  int openDataset(const CString& path);
  // The enabled and checked states of a command in the current play state.
  void commandState(UINT id, bool& enabled, bool& checked) const;
  // One tick of timer 600.
  void timerTick();
  CMEGDataqv* dataset() const { return dataSetList.getSessionData(-1); }
  // Cleared when the window goes, so that the facade never uses a destroyed frame.
  CWnd** ownerSlot = nullptr;

  unsigned movieInterval = 30;
  CSplidWndqv splitter;
  CMEGShow2DFaceqv display;
  // The opened dataset, the only one of the list the display is given.
  CArrayMEDataSetqv dataSetList;
  CStatusBar statusBar;
  CToolBar toolBar;
  CMegEpiView* reviewView = nullptr;  // the splitter's left pane
  unsigned stepInterval = 600;
  int playMode = 0;  // 0 stopped, 1 forward, 2 backward, 3 movie
  UINT_PTR timerId = 0;

 protected:
  // The placement stored at the last close or "Exit" (section "MainFrameMEEPWndSet"), unless
  // "MEG_EEG_SET_MAIN_WND_POS" of "MEG_EEG_SET" is 0.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCreateClient(LPCREATESTRUCT createStruct, CCreateContext* context) override;
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnOpen();
  afx_msg void OnMovie();
  afx_msg void OnBackward();
  afx_msg void OnForward();
  afx_msg void OnStop();
  afx_msg void OnFaster();
  afx_msg void OnSlower();
  afx_msg void OnExit();
  afx_msg void OnUpdateCommand(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  void start(int mode, unsigned interval);
  void stopTimer();
  void repaint(bool erase);
  void savePlacement();
};

class CMegEpiFace {
 public:
  CMegEpiFace() = default;
  CMegEpiFace(const CMegEpiFace&) = delete;
  CMegEpiFace& operator=(const CMegEpiFace&) = delete;
  virtual ~CMegEpiFace();
  // Makes the window on first use (a closed one is made again) and shows it maximised; 0 with
  // "Initialize failed:%d " when it cannot be made.
  int initialMegEpi();
  CMegEpiMainFrame* getFrame() const { return static_cast<CMegEpiMainFrame*>(frame); }

 protected:
  CWnd* frame = nullptr;
};

class CMegEpiFaceqv : public CMegEpiFace {};
