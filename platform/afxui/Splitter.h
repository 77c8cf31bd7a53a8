// CSplitterWnd: a static splitter, a child window whose client area is divided into a grid of
// panes (views or nested splitters) with a bar between neighbouring rows and columns that the
// user can drag. Each row and column has an ideal and a minimum size; the last row and column
// take what is left. A splitter made with a frame as parent and the id AFX_IDW_PANE_FIRST fills
// the frame's client area, as a view would.
#pragma once

#include "afxui/Wnd.h"

#include <vector>

struct CCreateContext;

class CSplitterWnd : public CWnd {
  DECLARE_DYNAMIC(CSplitterWnd)
 public:
  // Width of the bar between two panes, in pixels.
  static constexpr int kBarSize = 6;

  CSplitterWnd() = default;
  ~CSplitterWnd() override;

  // The splitter window with rows x cols empty panes (1 to 16 of each). FALSE when it exists,
  // without a parent window or for a grid outside those bounds. Inside another splitter, the id
  // names the pane it fills (IdFromRowCol of the outer one).
  virtual BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                            UINT id = 0xE900);
  // Makes a view of the class in the pane with the initial size (its row's and column's ideal
  // size unless set before). FALSE for a pane outside the grid or taken, a class that is not a
  // view, or a view whose window cannot be made.
  virtual BOOL CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initialSize,
                          CCreateContext* context);

  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  int GetColumnCount() const { return static_cast<int>(m_cols.size()); }
  // The pane's window id: AFX_IDW_PANE_FIRST + 16 * row + col.
  int IdFromRowCol(int row, int col) const;
  // The window in the pane; null for an empty pane or one outside the grid.
  CWnd* GetPane(int row, int col) const;
  void SetRowInfo(int row, int ideal, int minimum);
  void SetColumnInfo(int col, int ideal, int minimum);
  // The current and minimum size; both 0 outside the grid.
  void GetRowInfo(int row, int& current, int& minimum) const;
  void GetColumnInfo(int col, int& current, int& minimum) const;
  // Places the panes over the client area.
  virtual void RecalcLayout();
  // The panes' windows go first (views delete themselves), then the splitter's.
  BOOL DestroyWindow() override;

  // For a nested splitter: takes the window of the pane with the id (AFX_IDW_PANE_FIRST +
  // 16 * row + col). FALSE when the id names no free pane.
  BOOL adoptPane(CWnd* pane, UINT id);
  // A bar drag on the client area, as the mouse does it: from a point on a bar to another point.
  // FALSE when the first point is on no bar.
  BOOL dragBar(CPoint from, CPoint to);

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  struct Track {
    int ideal = 0;
    int minimum = 0;
    int current = 0;
  };
  static void lay(std::vector<Track>& tracks, int total);
  std::vector<Track> m_rows;
  std::vector<Track> m_cols;
  std::vector<HWND> m_panes;  // row-major; null for an empty pane
};
