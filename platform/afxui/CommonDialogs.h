// The file, folder and colour choosers (CFileDialog, CFolderPickerDialog, CColorDialog) and the
// wait cursor. Each chooser
// goes through a replaceable handler: Qt's dialogs in the program, scripted answers in tests.
#pragma once

#include "afx/Collections.h"
#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/Gdi.h"

#include <functional>
#include <vector>

class CWnd;

enum : DWORD {
  OFN_READONLY = 0x00000001,
  OFN_OVERWRITEPROMPT = 0x00000002,
  OFN_HIDEREADONLY = 0x00000004,
  OFN_NOCHANGEDIR = 0x00000008,
  OFN_ALLOWMULTISELECT = 0x00000200,
  OFN_PATHMUSTEXIST = 0x00000800,
  OFN_FILEMUSTEXIST = 0x00001000,
  OFN_CREATEPROMPT = 0x00002000,
  OFN_EXPLORER = 0x00080000,
  OFN_ENABLESIZING = 0x00800000,
};

enum : DWORD {
  CC_RGBINIT = 0x00000001,
  CC_FULLOPEN = 0x00000002,
  CC_PREVENTFULLOPEN = 0x00000004,
  CC_ANYCOLOR = 0x00000100,
  CC_SOLIDCOLOR = 0x00000080,
};

enum : DWORD {
  CF_SCREENFONTS = 0x00000001,
  CF_PRINTERFONTS = 0x00000002,
  CF_EFFECTS = 0x00000100,
  CF_INITTOLOGFONTSTRUCT = 0x00000040,
};

// What a file dialog was asked to show. `filter` is MFC's form ("Text(*.txt)|*.txt|All(*.*)|*.*||").
struct FileDialogRequest {
  bool open = true;
  CString defaultExtension;
  CString fileName;      // initial name
  CString filter;
  CString initialFolder;
  CString title;
  DWORD flags = 0;
  int filterIndex = 1;   // 1-based, as in MFC
  // A folder chooser: only folders are shown and the chosen path is a folder (open is true).
  bool pickFolder = false;
  // Out, with OFN_ALLOWMULTISELECT: every chosen path in order. A handler that leaves it empty
  // chose the one path it returns.
  std::vector<CString> paths;
};

// Shows the request; on IDOK fills the chosen path (and may change filterIndex).
using FileDialogHandler = std::function<int(FileDialogRequest& request, CString& chosenPath)>;
// Shows the colour chooser with an initial colour; on IDOK fills the chosen colour.
using ColorDialogHandler = std::function<int(COLORREF initial, DWORD flags, COLORREF& chosen)>;
// Shows the font chooser with an initial font and text colour (the colour only with CF_EFFECTS);
// on IDOK fills the chosen font and colour.
using FontDialogHandler =
    std::function<int(const LOGFONT& initial, COLORREF initialColour, DWORD flags, LOGFONT& chosen, COLORREF& colour)>;

namespace afxui {
// Each returns the previous handler; an empty handler restores the Qt dialog.
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);
ColorDialogHandler setColorDialogHandler(ColorDialogHandler handler);
FontDialogHandler setFontDialogHandler(FontDialogHandler handler);
// The 16 custom colours of the colour chooser being shown (m_cc.lpCustColors), which the user
// may change in it; null while none is shown or its caller gave none.
COLORREF* colorDialogCustomColors();
}  // namespace afxui

class CFileDialog {
 public:
  CFileDialog(BOOL openFileDialog, const CString& defaultExtension = CString(), const CString& fileName = CString(),
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const CString& filter = CString(),
              CWnd* parent = nullptr);
  virtual ~CFileDialog() = default;
  virtual INT_PTR DoModal();

  CString GetPathName() const { return m_path; }
  CString GetFileName() const;   // name with extension
  CString GetFileTitle() const;  // name without extension
  CString GetFileExt() const;    // extension without the dot
  CString GetFolderPath() const;
  // The chosen paths of a multiple selection (one for a single choice), as MFC walks them.
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& position) const;

  // MFC's OPENFILENAME fields that callers set before DoModal.
  struct {
    DWORD Flags = 0;
    DWORD nFilterIndex = 1;
    CString lpstrInitialDir;
    CString lpstrTitle;
  } m_ofn;

 protected:
  bool m_pickFolder = false;

 private:
  bool m_open;
  CString m_defaultExtension;
  CString m_fileName;
  CString m_filter;
  CString m_path;
  std::vector<CString> m_paths;
};

// The file-open chooser with the pick-folders option: GetPathName gives the chosen folder.
class CFolderPickerDialog : public CFileDialog {
 public:
  explicit CFolderPickerDialog(const CString& folder = CString(), DWORD flags = 0, CWnd* parent = nullptr);
};

class CColorDialog {
 public:
  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
  virtual ~CColorDialog() = default;
  virtual INT_PTR DoModal();
  COLORREF GetColor() const { return m_cc.rgbResult; }
  void SetCurrentColor(COLORREF c) { m_cc.rgbResult = c; }

  struct {
    COLORREF rgbResult = 0;
    DWORD Flags = 0;
    // 16 custom colours the chooser offers and keeps what the user makes of them (on OK and on
    // cancel alike); null for the chooser's own.
    COLORREF* lpCustColors = nullptr;
  } m_cc;
};

// The font chooser. The font is taken from (and, on OK, given back to) the caller's LOGFONT when
// one is passed; the text colour is m_cf.rgbColors.
class CFontDialog {
 public:
  explicit CFontDialog(LOGFONT* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS, CDC* printer = nullptr,
                       CWnd* parent = nullptr);
  virtual ~CFontDialog() = default;
  virtual INT_PTR DoModal();
  void GetCurrentFont(LOGFONT* font) const {
    if (font) *font = m_font;
  }
  COLORREF GetColor() const { return m_cf.rgbColors; }
  CString GetFaceName() const { return CString(m_font.lfFaceName); }
  // The chosen size in tenths of a point (at 96 dots per inch).
  int GetSize() const;

  struct {
    DWORD Flags = 0;
    COLORREF rgbColors = 0;
    LOGFONT* lpLogFont = nullptr;
  } m_cf;

 private:
  LOGFONT m_font;
};

namespace afxui {
// The font chooser (screen fonts with effects) preset with a font and a text colour, as the
// displays' font settings open it: OK replaces both and gives 1; Cancel leaves both and gives 0.
int chooseFontAndColour(CFont& font, COLORREF& colour);
}  // namespace afxui

// Shows the busy cursor while alive (made on the user-interface thread; elsewhere it shows nothing).
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore() {}

 private:
  bool m_shown = false;
};
