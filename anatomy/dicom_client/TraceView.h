// The DICOM client's trace log: a view filled by an owner-drawn list box whose entries carry
// their own text colour, keeping the newest 256 lines.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Gdi.h"
#include "afxui/View.h"

// A list box whose entries are drawn in the colour stored as their item data (0x00BBGGRR).
class CColorListBox : public CListBox {
 public:
  CColorListBox() = default;
  ~CColorListBox() override;

  // Makes the box in code as a child of parent; FALSE when it cannot be made.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Appends the text and stores the colour as its item data; the index, or the box's negative
  // error.
  int addColorString(const CString& text, COLORREF colour);

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CTraceView : public CView {
  DECLARE_DYNCREATE(CTraceView)
 public:
  // Control id of the trace list inside the view.
  static constexpr UINT kTraceListId = 280369;
  // Lines kept; the oldest goes when a new one would pass this.
  static constexpr int kMaxLines = 256;

  CTraceView() = default;
  ~CTraceView() override;

  // The colour of a message kind: 1 green, 2 blue, 3 red, any other black.
  static COLORREF colourOfKind(int kind);

  // Formats the message, drops the oldest line when 256 are kept, appends it in the colour of
  // its kind and selects it.
  template <class... A>
  void printMessage(int kind, const CString& format, const A&... args) {
    CString text;
    text.Format(format, args...);
    printLine(kind, text);
  }
  void printLine(int kind, const CString& text);

  CColorListBox& traceList() { return m_list; }

  void OnDraw(CDC* dc) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnSize(UINT type, int cx, int cy);
  // The trace list is drawn on the button face: its text background and its brush.
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  CColorListBox m_list;
};
