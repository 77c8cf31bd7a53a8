// What the multi-wave and the multi-frequency viewers share: the display control that paints its
// drawer through a memory picture, and the window with the layout fields, the drawing switches,
// the list of waves, the movie, the spin steps and the mouse (select or move). Each viewer names
// its drawer and supplies what differs: its entries, its caption, its x scale and its files.
#pragma once

#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "afxui/afxui.h"

#include <memory>
#include <vector>

// The dialog template both viewers lay out (the same controls; these texts and the display's
// rectangle differ) and the move cursor they share.
namespace multi_line_viewer {
struct Layout {
  UINT id = 0;
  const char* caption = "";
  const char* okText = "";
  const char* addText = "";
  int displayTop = 0, displayHeight = 0;
};
afxui::DialogTemplate dialogTemplate(const Layout& layout);
// The File, Edit and View menus; the View menu ends with `moreView`.
afxui::MenuTemplate menuTemplate(UINT moveForward, UINT moveBackward, UINT stopMoving, UINT addChannel,
                                 UINT makeVirtual, UINT addVirtualSensor, std::vector<afxui::MenuItem> moreView);
}  // namespace multi_line_viewer

template <class Drawer>
class CMultiLineDisplay : public CStatic {
 public:
  ~CMultiLineDisplay() override { releaseMemoryDC(); }

  // The drawing into the memory bitmap (made at the rectangle's size when missing); 0 when the
  // drawer has no entries.
  int drawMultiWaves(CDC* paintDC, CRect client);
  // Drops the memory bitmap, so that the next paint makes it at the new size.
  void releaseMemoryDC() {
    memDC.reset();
    memBitmap.reset();
  }
  CDC* memoryDC() const { return memDC.get(); }

  Drawer drawer;
  std::unique_ptr<CBitmap> memBitmap;
  std::unique_ptr<CDC> memDC;
  int showBaseline = 1, showAxis = 1, showScaleBar = 0, showSelect = 1, showLineNote = 1;
  int moving = 0;
  int moviePeriod = 100;
  INT64 movieStep = 10;
  INT64 movieTimer = 100;

 protected:
  explicit CMultiLineDisplay(int baseline) : showBaseline(baseline) {}
  virtual bool hasEntries() = 0;
  virtual void drawBaseline(CDC* dc, CRect client) = 0;
  virtual void drawAxis(CDC* dc, CRect client) = 0;
  // The memory picture when the drawer has a lead entry; else a note on the background.
  void paintDisplay(bool hasLead);
};

// The ids both viewers' templates, menus and timers use.
struct CMultiLineViewerIds {
  // The cursor resource of the move mode.
  static constexpr UINT kMoveCursor = 2067;
  enum : UINT {
    IDM_MENU = 21003,
    IDC_DISPLAY = 21000,
    IDC_ADD_WAVE = 21004,
    IDC_REFRESH = 21005,
    IDC_WAVE_X = 21006,
    IDC_WAVE_Y = 21007,
    IDC_BGN_ID = 21008,
    IDC_WAVE_WIDTH = 21009,
    IDC_TIME_SCALE = 21010,
    IDC_AMP_SCALE = 21011,
    IDC_AUTOFIT = 21012,
    IDC_SELECT_PEN = 21013,
    IDC_WAVE_LIST = 21014,
    IDC_SHOW_SELECT = 21015,
    IDC_SHOW_SCALE_BAR = 21016,
    IDC_SHOW_BASELINE = 21017,
    IDC_SHOW_AXIS = 21018,
    IDC_NOTE_X = 21019,
    IDC_AXIS_Y = 21020,
    IDC_LINE_SIZE = 21021,
    IDC_SHOW_LINE_NOTE = 21022,
    IDC_DELETE = 21023,
    IDC_VIEW = 21024,
    IDC_MOVE_DRAW = 21025,
    IDC_FORWARD = 21026,
    IDC_AMP_SPIN = 21027,
    IDC_TIME_SPIN = 21028,
    IDC_BGN_SPIN = 21029,
    IDC_BACKWARD = 21030,
    ID_FILE_OPEN = 32771,
    ID_FILE_SAVE = 32772,
    ID_FILE_EXIT = 32773,
    ID_WAVEFORM_SETTINGS = 32774,
    ID_VIEW_MODE = 32775,
    ID_MOVE_MODE = 32776,
  };
  enum : UINT_PTR { kForwardTimer = 100, kBackwardTimer = 101 };
};

template <class Display>
class CMultiLineViewer : public CDialogEx, public CMultiLineViewerIds {
 public:
  ~CMultiLineViewer() override;

  int onMoveForward();
  int onMoveBackward();
  void onStopMoving();
  // The spin buttons' steps: delta -1 or +1.
  void stepFirstSample(int delta);
  void stepTimeScale(int delta);
  void stepAmpScale(int delta);
  // The command of a button of the window, as its click gives it (the facades run "Autofit").
  void runCommand(UINT id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // One movie step for the timer's id; unless the movie runs until stopped, it stops at either
  // end of the data.
  void movieTick(UINT_PTR id);
  // The mouse in the display control's client coordinates.
  void mouseDown(CPoint p);
  void mouseMove(CPoint p);
  void mouseUp(CPoint p);

  Display waveDisplay;
  CComboBox waveList;
  CButton forwardButton;
  int mouseMode = 0;
  CPoint lastMousePt;
  bool captured = false;
  CString caption;
  int waveX = 0, waveY = 0, axisY = 0, noteX = 0, lineSize = 0;
  INT64 bgnID = 0, waveWidth = 0;
  double timeScale = 1.0, ampScale = 1.0;
  int showSelect = 1, showScaleBar = 0, showBaseline = 1, showAxis = 1, showLineNote = 1;

 protected:
  // bigIcon: the icon resource of the window's large icon.
  CMultiLineViewer(UINT id, const char* initialCaption, UINT bigIcon, CWnd* parent);

  // The fields from the display and its drawer, the list, the caption; and back.
  int updateFields();
  int applyFields();

  // What each viewer supplies.
  virtual void listEntries() = 0;
  // Sets the caption; true with the lead entry's index in the list when there is a lead.
  virtual bool describeLead(INT64& index) = 0;
  virtual double& xScale() = 0;
  virtual double shownXScale() = 0;
  // Makes entry `sel` the lead; false when there is nothing to select.
  virtual bool selectLead(int sel) = 0;
  virtual void deleteLead() = 0;
  // The last sample the movie reaches.
  virtual INT64 movieEnd() = 0;
  virtual INT64 sampleAt(CPoint displayPoint) = 0;
  virtual void openDrawing() = 0;
  virtual void saveDrawing() = 0;
  // The pen dialog for the lead's pen ("No data" without one); the pen is kept when cancelled.
  void choosePen(CPen* pen);
  // Whether a movie runs until "Stop Moving", the "Forward" button starting the forward one
  // whatever its caption; else the button stops a running movie, and a movie stops at either
  // end of the data.
  bool m_movieUntilStopped = false;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnRefresh();
  afx_msg void OnAutofit();
  afx_msg void OnWaveListChange();
  afx_msg void OnShowSwitch();
  afx_msg void OnDelete();
  afx_msg void OnViewMode();
  afx_msg void OnMoveMode();
  afx_msg virtual void OnSelectPen() = 0;
  afx_msg void OnOpen();
  afx_msg void OnSave();
  afx_msg void OnForward();
  // The "Move Forward" menu command: starts the forward movie (a running one is not stopped).
  afx_msg void OnMoveForwardCommand();
  afx_msg void OnBackward();
  afx_msg void OnStop();
  afx_msg void OnNothing();
  afx_msg void OnBgnSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnTimeSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnAmpSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  // The move cursor in move mode; the default one in select mode.
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
  afx_msg LRESULT OnMouseMove(WPARAM flags, LPARAM point);
  afx_msg LRESULT OnLButtonUp(WPARAM flags, LPARAM point);
  DECLARE_MESSAGE_MAP()

  void redraw(BOOL erase) { waveDisplay.Invalidate(erase); }

 private:
  UINT m_bigIcon;
  CPoint toDisplay(CPoint dialogPoint) const;
  bool overDisplay(CPoint displayPoint) const;
};
