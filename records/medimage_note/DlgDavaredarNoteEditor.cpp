// The note editor window: its template and menus, the note list box, the shape and pen buttons,
// deleting notes and the layout when the window is resized.
#include "records/medimage_note/DlgDavaredarNoteEditor.h"

#include "records/medimage_note/DavaredarNoteFace.h"
#include "records/medimage_note/DlgMedImageNotePenSetup.h"

#include "afxui/BitmapResource.h"
#include "afxui/DC.h"
#include "afxui/WndClass.h"

#include <cmath>

namespace {

// The five button pictures: black line drawings on white, the pen in colour.
void outline(CDC& dc, const std::function<void(CDC&)>& shape) {
  CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&pen);
  dc.SelectStockObject(NULL_BRUSH);
  shape(dc);
  dc.SelectObject(oldPen);
}

const afxui::IconPictureRegistration lineIcon(IDI_NOTE_LINE, [](CDC& dc) {
  // An arrow pointing up and to the left.
  outline(dc, [](CDC& d) {
    d.MoveTo(26, 26);
    d.LineTo(7, 7);
    d.MoveTo(7, 16);
    d.LineTo(7, 7);
    d.LineTo(16, 7);
  });
});

const afxui::IconPictureRegistration rectIcon(IDI_NOTE_RECT, [](CDC& dc) {
  outline(dc, [](CDC& d) { d.Rectangle(6, 6, 26, 26); });
});

const afxui::IconPictureRegistration ellipseIcon(IDI_NOTE_ELLIPSE, [](CDC& dc) {
  outline(dc, [](CDC& d) { d.Ellipse(5, 5, 27, 27); });
});

const afxui::IconPictureRegistration polygonIcon(IDI_NOTE_POLYGON, [](CDC& dc) {
  // A five-pointed star: outer and inner corners in turn, the first point up.
  POINT corners[10];
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? 13.0 : 5.2;
    const double angle = -M_PI / 2 + i * M_PI / 5;
    corners[i] = {LONG(std::lround(16 + radius * std::cos(angle))), LONG(std::lround(17 + radius * std::sin(angle)))};
  }
  outline(dc, [&corners](CDC& d) { d.Polygon(corners, 10); });
});

const afxui::IconPictureRegistration penIcon(IDI_NOTE_PEN, [](CDC& dc) {
  // A sheet with lines of writing, a coloured pen nib over it.
  {
    CPen sheet(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&sheet);
    dc.SelectStockObject(WHITE_BRUSH);
    dc.Rectangle(3, 5, 23, 30);
    for (int y = 10; y <= 24; y += 5) {
      dc.MoveTo(6, y);
      dc.LineTo(19, y);
    }
    dc.SelectObject(oldPen);
  }
  CPen edge(PS_SOLID, 1, RGB(0, 0, 128));
  CBrush body(RGB(0, 64, 255));
  CPen* oldPen = dc.SelectObject(&edge);
  CBrush* oldBrush = dc.SelectObject(&body);
  const POINT nib[] = {{29, 4}, {31, 6}, {16, 21}, {12, 24}, {14, 19}};
  dc.Polygon(nib, 5);
  CBrush tip(RGB(255, 200, 0));
  dc.SelectObject(&tip);
  const POINT point[] = {{16, 21}, {12, 24}, {14, 19}};
  dc.Polygon(point, 3);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
});

const afxui::DialogTemplateRegistration registerNoteEditor({
    .id = IDD_DLG_DAVAREDAR_NOTE_EDITOR,
    .caption = "Medical Image Notes",
    .cx = 202,
    .cy = 202,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDC_BTN_NOTE_LINE, afxui::Control::PushButton, "", 7, 7, 24, 22, BS_ICON | WS_TABSTOP},
        {IDC_BTN_NOTE_RECT, afxui::Control::PushButton, "", 34, 7, 24, 22, BS_ICON | WS_TABSTOP},
        {IDC_BTN_NOTE_ELLIPSE, afxui::Control::PushButton, "", 61, 7, 24, 22, BS_ICON | WS_TABSTOP},
        {IDC_BTN_NOTE_POLYGON, afxui::Control::PushButton, "", 88, 7, 24, 22, BS_ICON | WS_TABSTOP},
        {IDC_BTN_NOTE_PEN, afxui::Control::PushButton, "", 115, 7, 24, 22, BS_ICON | WS_TABSTOP},
        {IDC_LIST_MINOTES, afxui::Control::ListBox, "", 7, 34, 36, 161,
         LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
        {IDC_RICHEDIT_NOTE_TEXT, afxui::Control::RichEdit, "", 47, 34, 148, 161,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    }});

const afxui::MenuTemplateRegistration registerNoteTextMenu({
    .id = IDR_MENU_NOTE_TEXT,
    .items = {{0, "Edit", {{ID_NOTE_TEXT_CUT, "Cut", {}}, {ID_NOTE_TEXT_COPY, "Copy", {}}, {ID_NOTE_TEXT_PASTE, "Paste", {}}}}}});

const afxui::MenuTemplateRegistration registerNoteListMenu({
    .id = IDR_MENU_NOTE_LIST, .items = {{0, "List", {{ID_NOTE_LIST_DELETE, "Delete", {}}}}}});

const afxui::StringTableRegistration registerNoteStrings({{IDS_NOTE_LIST_EMPTY, "Non "}});

// The pen colour a note is listed in.
COLORREF penColour(const CDavaredarNoteItem* note) {
  return note && note->m_pPen ? note->m_pPen->logPen().lopnColor : RGB(255, 0, 0);
}

}  // namespace

// ---- CListBoxMINotes --------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CListBoxMINotes, CListBoxColorStringMks)

void CListBoxMINotes::MeasureItem(LPMEASUREITEMSTRUCT measureItem) {
  if (measureItem) measureItem->itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENUCHECK));
}

int CListBoxMINotes::fillNoteList(CDavaredarNoteFace* face) {
  ResetContent();
  m_pNoteFace = face;
  if (!face) return 0;
  int last = 0;
  int shown = 0;
  for (INT_PTR i = 0; i < face->m_arNoteItems.GetSize(); ++i) {
    const auto* note = static_cast<const CDavaredarNoteItemqv*>(face->m_arNoteItems[i]);
    if (!note) continue;
    last = AddString(CString::Formatted("%d", ++shown));
    SetItemData(last, penColour(note));
  }
  if (shown == 0) {
    last = AddString(afxui::loadString(IDS_NOTE_LIST_EMPTY));
    SetItemData(last, RGB(255, 0, 0));
  }
  return last;
}

// ---- CDlgDavaredarNoteEditor ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgDavaredarNoteEditor, CDialog)

BEGIN_MESSAGE_MAP(CDlgDavaredarNoteEditor, CDialog)
  ON_BN_CLICKED(IDC_BTN_NOTE_LINE, &CDlgDavaredarNoteEditor::OnBtnLine)
  ON_BN_CLICKED(IDC_BTN_NOTE_RECT, &CDlgDavaredarNoteEditor::OnBtnRect)
  ON_BN_CLICKED(IDC_BTN_NOTE_ELLIPSE, &CDlgDavaredarNoteEditor::OnBtnEllipse)
  ON_BN_CLICKED(IDC_BTN_NOTE_POLYGON, &CDlgDavaredarNoteEditor::OnBtnPolygon)
  ON_BN_CLICKED(IDC_BTN_NOTE_PEN, &CDlgDavaredarNoteEditor::OnBtnPen)
  ON_LBN_SELCHANGE(IDC_LIST_MINOTES, &CDlgDavaredarNoteEditor::OnSelchangeNotes)
  ON_WM_CONTEXTMENU()
  ON_COMMAND(ID_NOTE_TEXT_CUT, &CDlgDavaredarNoteEditor::OnTextCut)
  ON_COMMAND(ID_NOTE_TEXT_COPY, &CDlgDavaredarNoteEditor::OnTextCopy)
  ON_COMMAND(ID_NOTE_TEXT_PASTE, &CDlgDavaredarNoteEditor::OnTextPaste)
  ON_COMMAND(ID_NOTE_LIST_DELETE, &CDlgDavaredarNoteEditor::OnNoteDelete)
  ON_WM_SIZE()
END_MESSAGE_MAP()

// The rich-edit controls need their library loaded before any note dialog shows one.
CDlgDavaredarNoteEditor::CDlgDavaredarNoteEditor(CWnd* parent)
    : CDialog(IDD, parent), m_pPen(new CPen(PS_DASHDOT, 1, RGB(255, 0, 255))) {
  AfxInitRichEdit2();
}

CDlgDavaredarNoteEditor::~CDlgDavaredarNoteEditor() {
  if (m_hWnd) DestroyWindow();
  delete m_pPen;
}

void CDlgDavaredarNoteEditor::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_BTN_NOTE_LINE, m_btnLine);
  DDX_Control(pDX, IDC_BTN_NOTE_RECT, m_btnRect);
  DDX_Control(pDX, IDC_BTN_NOTE_ELLIPSE, m_btnEllipse);
  DDX_Control(pDX, IDC_BTN_NOTE_POLYGON, m_btnPolygon);
  DDX_Control(pDX, IDC_BTN_NOTE_PEN, m_btnPen);
  DDX_Control(pDX, IDC_LIST_MINOTES, m_listNotes);
  DDX_Control(pDX, IDC_RICHEDIT_NOTE_TEXT, m_richNote);
  DDX_Text(pDX, IDC_RICHEDIT_NOTE_TEXT, m_strNote);
}

BOOL CDlgDavaredarNoteEditor::OnInitDialog() {
  CDialog::OnInitDialog();
  const HINSTANCE resources = AfxGetResourceHandle();
  m_btnLine.SetIcon(LoadIcon(resources, MAKEINTRESOURCE(IDI_NOTE_LINE)));
  m_btnRect.SetIcon(LoadIcon(resources, MAKEINTRESOURCE(IDI_NOTE_RECT)));
  m_btnEllipse.SetIcon(LoadIcon(resources, MAKEINTRESOURCE(IDI_NOTE_ELLIPSE)));
  m_btnPolygon.SetIcon(LoadIcon(resources, MAKEINTRESOURCE(IDI_NOTE_POLYGON)));
  m_btnPen.SetIcon(LoadIcon(resources, MAKEINTRESOURCE(IDI_NOTE_PEN)));
  return TRUE;
}

void CDlgDavaredarNoteEditor::OnOK() { ShowWindow(SW_HIDE); }

void CDlgDavaredarNoteEditor::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgDavaredarNoteEditor::setNoteType(UINT type) {
  if (m_pnNoteType) *m_pnNoteType = type;
}

void CDlgDavaredarNoteEditor::OnBtnLine() { setNoteType(kNoteLine); }
void CDlgDavaredarNoteEditor::OnBtnRect() { setNoteType(kNoteRectangle); }
void CDlgDavaredarNoteEditor::OnBtnEllipse() { setNoteType(kNoteEllipse); }
void CDlgDavaredarNoteEditor::OnBtnPolygon() { setNoteType(kNotePolygon); }

void CDlgDavaredarNoteEditor::OnBtnPen() {
  CDlgMedImageNotePenSetup dlg(this);
  if (dlg.DoModal() != IDOK) return;
  auto* pen = new CPen;
  if (!pen->CreatePen(dlg.m_nPenStyle, dlg.m_nPenWidth, dlg.m_crPenColor)) {
    delete pen;
    AfxMessageBox("Making draw line pen err", MB_OK);
    return;
  }
  delete m_pPen;
  m_pPen = pen;
}

void CDlgDavaredarNoteEditor::showSelectedNote() {
  const CDavaredarNoteItemqv* note = m_listNotes.m_pNoteFace ? m_listNotes.m_pNoteFace->noteAt(m_listNotes.GetCurSel()) : nullptr;
  m_strNote = note ? note->m_strNote : CString();
  UpdateData(FALSE);
}

void CDlgDavaredarNoteEditor::OnSelchangeNotes() {
  if (!m_listNotes.m_pNoteFace || m_listNotes.GetCount() <= 0) return;
  if (m_listNotes.GetCurSel() < 0) {
    AfxMessageBox("Wrong selection", MB_OK);
    return;
  }
  showSelectedNote();
}

void CDlgDavaredarNoteEditor::OnContextMenu(CWnd* window, CPoint point) {
  HWND clicked = window ? window->GetSafeHwnd() : nullptr;
  // A right click on the list can come as the dialog's own message: the control under the
  // point (screen coordinates) is the one clicked.
  if (clicked == GetSafeHwnd() && point != CPoint(-1, -1)) {
    for (CWnd* control : {static_cast<CWnd*>(&m_listNotes), static_cast<CWnd*>(&m_richNote)}) {
      CRect r;
      if (!control->GetSafeHwnd()) continue;
      control->GetWindowRect(&r);
      if (r.PtInRect(point)) clicked = control->GetSafeHwnd();
    }
  }
  UINT menuId = 0;
  if (clicked && clicked == m_richNote.GetSafeHwnd()) menuId = IDR_MENU_NOTE_TEXT;
  else if (clicked && clicked == m_listNotes.GetSafeHwnd()) menuId = IDR_MENU_NOTE_LIST;
  if (!menuId) return;
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  menu.DestroyMenu();
}

void CDlgDavaredarNoteEditor::OnTextCut() { m_richNote.Cut(); }
void CDlgDavaredarNoteEditor::OnTextCopy() { m_richNote.Copy(); }
void CDlgDavaredarNoteEditor::OnTextPaste() { m_richNote.Paste(); }

void CDlgDavaredarNoteEditor::OnNoteDelete() {
  if (!m_listNotes.m_pNoteFace) {
    m_listNotes.ResetContent();
    return;
  }
  UpdateData(TRUE);
  m_listNotes.m_pNoteFace->removeNoteAt(m_listNotes.GetCurSel());
  refreshNoteList();
}

void CDlgDavaredarNoteEditor::refreshNoteList() {
  CDavaredarNoteFace* face = m_listNotes.m_pNoteFace;
  m_listNotes.ResetContent();
  m_strNote.Empty();
  m_listNotes.fillNoteList(face);
  if (face && face->noteCount() > 0) {
    m_listNotes.SetCurSel(0);
    if (const CDavaredarNoteItemqv* note = face->noteAt(0)) m_strNote = note->m_strNote;
  }
  UpdateData(FALSE);
}

void CDlgDavaredarNoteEditor::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!m_richNote.GetSafeHwnd() || !m_listNotes.GetSafeHwnd()) return;
  CRect text;
  m_richNote.GetWindowRect(&text);
  ScreenToClient(&text);
  text.right = cx - 10;
  text.bottom = cy - 10;
  m_richNote.MoveWindow(&text, TRUE);
  CRect list;
  m_listNotes.GetWindowRect(&list);
  ScreenToClient(&list);
  list.bottom = cy - 10;
  m_listNotes.MoveWindow(&list, TRUE);
}
