// CView: a window that shows its document. It paints through OnDraw (also when printing),
// hears of document changes through OnUpdate, gets the commands first when it is the active
// view of its frame, and prints through MFC's printing hooks (Print.h).
#pragma once

#include "afxui/Wnd.h"

class CDC;
class CDocument;
class CFrameWnd;
class CPrintInfo;
struct CCreateContext;

inline constexpr DWORD AFX_WS_DEFAULT_VIEW = WS_CHILD | WS_VISIBLE | WS_BORDER;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  // A child window of the frame; with a context the view joins the context's document.
  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      CCreateContext* context = nullptr);

  virtual void OnDraw(CDC* dc) = 0;
  // After the frame is made: OnUpdate(null, 0, null).
  virtual void OnInitialUpdate();
  // The document changed: the default repaints the whole view.
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  virtual void OnActivateView(BOOL activate, CView* activatedView, CView* deactivatedView);
  virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);

  // Printing: OnPreparePrinting must call DoPreparePrinting (the print dialog; FALSE when it
  // was cancelled or there is no printer); then OnBeginPrinting, for each page OnPrepareDC and
  // OnPrint (whose default is OnDraw), and OnEndPrinting.
  virtual BOOL OnPreparePrinting(CPrintInfo* info);
  BOOL DoPreparePrinting(CPrintInfo* info);
  virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
  virtual void OnPrint(CDC* dc, CPrintInfo* info);
  virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);

  // Commands reach the view first, then its document.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // MFC's print commands (the program's map names them): Print shows the print dialog, Print
  // Direct prints on the application's printer, Print Preview shows the pages first.
  afx_msg void OnFilePrint();
  afx_msg void OnFilePrintDirect();
  afx_msg void OnFilePrintPreview();

  CDocument* m_pDocument = nullptr;

 protected:
  CView() = default;
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnPaint();
  // Views are made on the heap by their frame and go with their window.
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  friend class CFrameWnd;
  void printPages(bool direct);
  bool m_keepObject = false;
  CFrameWnd* m_pFrame = nullptr;  // the frame that lists this view
};
