// Printing: the print dialog (CPrintDialog), what a print job knows (CPrintInfo) and the
// application's printer, which is a printer by name or a PDF file. Print, Print Direct and
// Print Preview of a view (View.h) paint each page through OnPrint, that is OnDraw, on a page
// image of 96 pixels per inch that goes to the printer.
//
// The dialogs go through replaceable handlers, as the file dialogs do: Qt's print dialog and
// print preview in the program, scripted answers in tests (testsupport::PrintScript).
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/Gdi.h"
#include "afxui/Wnd.h"

#include <functional>
#include <memory>

// PRINTDLG flags.
inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_SELECTION = 0x00000001;
inline constexpr DWORD PD_PAGENUMS = 0x00000002;
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_COLLATE = 0x00000010;
inline constexpr DWORD PD_PRINTTOFILE = 0x00000020;
inline constexpr DWORD PD_PRINTSETUP = 0x00000040;
inline constexpr DWORD PD_RETURNDC = 0x00000100;
inline constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
inline constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

// What a print dialog shows and what the user chose in it.
struct PrintDialogRequest {
  bool setupOnly = false;  // Print Setup: only the printer is chosen
  int minPage = 1;
  int maxPage = 0xFFFF;  // 0xFFFF: the number of pages is not known
  int fromPage = 1;
  int toPage = 0xFFFF;
  bool pageRange = false;  // out: only fromPage..toPage
  int copies = 1;
  CString printerName;  // out: the printer, or empty with an output file
  CString outputFile;   // out: a PDF file to print into
};
// IDOK or IDCANCEL; on IDOK the request holds the choice.
using PrintDialogHandler = std::function<int(PrintDialogRequest& request)>;

// A print preview: the pages of the document, drawn on request.
class PrintPreviewJob {
 public:
  virtual ~PrintPreviewJob() = default;
  // The pages the document has (its last page when it is not known ahead: one).
  virtual int pageCount() = 0;
  // Page (1-based) as the printer would get it; FALSE past the last page.
  virtual BOOL renderPage(int page, CBitmap& image) = 0;
};
using PrintPreviewHandler = std::function<void(PrintPreviewJob& job)>;

namespace afxui {
// Each returns the previous handler; an empty handler restores Qt's dialogs.
PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler);
PrintPreviewHandler setPrintPreviewHandler(PrintPreviewHandler handler);
// The application's printer: a printer name, or (with outputFile) a PDF file. Both empty:
// the system's default printer.
void choosePrinter(const CString& printerName, const CString& outputFile);
CString chosenPrinterName();
CString chosenOutputFile();
}  // namespace afxui

class CPrintDialog {
 public:
  explicit CPrintDialog(BOOL printSetupOnly,
                        DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                      PD_NOSELECTION,
                        CWnd* parent = nullptr);
  virtual ~CPrintDialog() = default;
  // Shows the dialog with the application's printer; IDOK with the choice filled in.
  virtual INT_PTR DoModal();
  // The application's printer without a dialog; FALSE when there is none at all.
  BOOL GetDefaults();

  int GetFromPage() const;
  int GetToPage() const;
  BOOL PrintAll() const { return !PrintRange() ? TRUE : FALSE; }
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) ? TRUE : FALSE; }
  int GetCopies() const { return m_pd.nCopies; }
  CString GetDeviceName() const { return m_printerName; }
  CString GetOutputFile() const { return m_outputFile; }

  struct {
    DWORD Flags = 0;
    WORD nFromPage = 1;
    WORD nToPage = 0xFFFF;
    WORD nMinPage = 1;
    WORD nMaxPage = 0xFFFF;
    WORD nCopies = 1;
  } m_pd;
  CString m_printerName;
  CString m_outputFile;

 private:
  bool m_setupOnly;
};

class CPrintInfo {
 public:
  CPrintInfo();
  ~CPrintInfo();
  CPrintInfo(const CPrintInfo&) = delete;
  CPrintInfo& operator=(const CPrintInfo&) = delete;

  void SetMinPage(UINT page) { m_pPD->m_pd.nMinPage = static_cast<WORD>(page); }
  void SetMaxPage(UINT page) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(page); }
  UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
  UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
  // The pages chosen in the dialog (all pages: the minimum to the maximum).
  UINT GetFromPage() const;
  UINT GetToPage() const;

  CPrintDialog* m_pPD;  // owned
  BOOL m_bDirect = FALSE;
  BOOL m_bPreview = FALSE;
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  UINT m_nNumPreviewPages = 1;
  LPVOID m_lpUserData = nullptr;
  CRect m_rectDraw;  // the page being printed, in the page image's pixels
  CString m_strPageDesc;
};
