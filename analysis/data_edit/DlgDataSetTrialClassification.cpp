// The mark list dialog: template and menu, the two lists, editing of classes and points, sorting
// and picking a mark to show it.
#include "analysis/data_edit/DlgDataSetTrialClassification.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/Menu.h"
#include "afxui/SystemColors.h"
#include "afxui/WndClass.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/MarkerStoreOfKind.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"

#include <new>

namespace {

using afxui::Control;
using D = CDlgDataSetTrialClassification;

// The sort entries and the view modes reach their handlers through id ranges in the message map,
// so an id that is added or renumbered must stay inside its range. The order of the entries here
// has no effect on that.
const afxui::MenuTemplateRegistration registerMenu({
    .id = D::IDR_MENU,
    .items = {{0, "File", {}},
              {0,
               "View",
               {{D::ID_VIEW_LATENCY_MEASURE, "Trial Channel Latency Measure...", {}},
                {D::ID_VIEW_SAMPLE, "Trial Channel Sample...", {}},
                {D::ID_VIEW_LATENCY_NAME, "Trial Channel Latency Name...", {}},
                {D::ID_VIEW_NAME_MEASURE, "Trial Name Measure...", {}},
                {D::ID_VIEW_REDRAW, "Redraw Marked Waveforms...", {}}}},
              {0,
               "Process",
               {{D::ID_SORT_R, "Sort R", {}},
                {D::ID_SORT_RR, "Sort RR", {}},
                {D::ID_SORT_MAG, "Sort Mag", {}},
                {D::ID_SORT_DEVIAT, "Sort Deviat", {}},
                {D::ID_SORT_LATENCY, "Sort Latency", {}},
                {D::ID_SORT_CHANNEL, "Sort Channel", {}}}}}});

// Both lists are owner-drawn with LBS_HASSTRINGS: the box keeps the text, which drawMarkItem reads
// back with GetText, and the item data stays free for the row's colour.
afxui::DialogTemplate classificationTemplate() {
  afxui::DialogTemplate t{
      .id = D::IDD,
      .caption = "Trial Classification",
      .cx = 260,
      .cy = 260,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
      .controls = {
          {IDC_STATIC, Control::Text, "Name", 7, 9, 22, 8},
          {D::IDC_NAME, Control::Edit, "", 34, 7, 90, 13, ES_AUTOHSCROLL},
          {IDC_STATIC, Control::Text, "Pre-Mark", 130, 9, 32, 8},
          {D::IDC_PRE, Control::Edit, "", 164, 7, 36, 13, ES_AUTOHSCROLL},
          {IDC_STATIC, Control::Text, "Post-Mark", 130, 25, 32, 8},
          {D::IDC_POST, Control::Edit, "", 164, 23, 36, 13, ES_AUTOHSCROLL},
          {D::IDC_COLOUR, Control::PushButton, "COLOR", 206, 7, 47, 14},
          {D::IDC_CLASS_ADD, Control::PushButton, "Add", 7, 40, 40, 14},
          {D::IDC_CLASS_APPLY, Control::PushButton, "Apply", 51, 40, 40, 14},
          {D::IDC_CLASS_DELETE, Control::PushButton, "Delete", 95, 40, 40, 14},
          {D::IDC_CLASSES, Control::ListBox, "", 7, 58, 246, 70,
           LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL},
          {IDC_STATIC, Control::Text, "Trial", 7, 136, 20, 8},
          {D::IDC_TRIAL, Control::Edit, "", 30, 134, 30, 13, ES_AUTOHSCROLL},
          {IDC_STATIC, Control::Text, "Begin ID", 66, 136, 30, 8},
          {D::IDC_BEGIN, Control::Edit, "", 98, 134, 44, 13, ES_AUTOHSCROLL},
          {IDC_STATIC, Control::Text, "End ID", 148, 136, 24, 8},
          {D::IDC_END, Control::Edit, "", 174, 134, 44, 13, ES_AUTOHSCROLL},
          {D::IDC_GET, Control::PushButton, "Get...", 7, 152, 40, 14},
          {D::IDC_POINT_ADD, Control::PushButton, "Add", 51, 152, 40, 14},
          {D::IDC_POINT_APPLY, Control::PushButton, "Apply", 95, 152, 40, 14},
          {D::IDC_POINT_DELETE, Control::PushButton, "Delete", 139, 152, 40, 14},
          {D::IDC_POINTS, Control::ListBox, "", 7, 170, 246, 83,
           LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL},
      }};
  t.menu = D::IDR_MENU;
  return t;
}

const afxui::DialogTemplateRegistration registerClassification(classificationTemplate());

// Win32's numbers of the display elements the items use.
constexpr int kHighlightText = 14, kGrayText = 17;
// The list box style that makes it expand tabs (LBS_USETABSTOPS).
constexpr DWORD kUseTabStops = 0x0080;

}  // namespace

// Picks the colours of one row from its state alone, without drawing. A coloured row shows its
// colour as text on the window background and, when selected, as the background itself. Selection
// wins over disabled, so the grey text appears only on rows that are not selected.
MarkItemColours markItemColours(bool hasColour, COLORREF itemColour, bool selected, bool disabled) {
  MarkItemColours c;
  if (hasColour) {
    c.fill = selected;
    c.fillColour = selected ? itemColour : GetSysColor(COLOR_WINDOW);
    // The selected row's text has to stand out from its own colour: red (255, 0, 0) gives cyan
    // text (0, 255, 255).
    const COLORREF complement =
        RGB(255 - GetRValue(itemColour), 255 - GetGValue(itemColour), 255 - GetBValue(itemColour));
    c.textColour = selected ? complement : disabled ? GetSysColor(kGrayText) : itemColour;
  } else {
    c.fillColour = GetSysColor(COLOR_WINDOW);
    c.textColour = selected   ? GetSysColor(kHighlightText)
                   : disabled ? GetSysColor(kGrayText)
                              : GetSysColor(COLOR_WINDOWTEXT);
  }
  return c;
}

// A fixed-height owner-drawn box asks for this once, so all its rows share the height of a menu
// check mark.
void measureMarkItem(LPMEASUREITEMSTRUCT measureItem) {
  if (measureItem) measureItem->itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENUCHECK));
}

// Paints one row, or only toggles its focus rectangle. The state and colour come from the draw
// structure, the text from the box, so the item data must have been set by the fill methods for a
// colour to show.
void drawMarkItem(CListBox& box, LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = drawItem ? CDC::FromHandle(drawItem->hDC) : nullptr;
  if (!dc) return;
  CRect rect(drawItem->rcItem);
  const bool focused = (drawItem->itemState & ODS_FOCUS) != 0;
  // Only the focus changed: the focus rectangle is drawn by inverting, so once toggles it.
  if (drawItem->itemAction == ODA_FOCUS || drawItem->itemID == static_cast<UINT>(-1)) {
    // Item -1 means an empty list: there is no text to fetch, but a focused box still shows where
    // the focus is.
    if (drawItem->itemAction == ODA_FOCUS || focused) dc->DrawFocusRect(&rect);
    return;
  }
  const bool selected = (drawItem->itemState & ODS_SELECTED) != 0;
  // Rows turn grey when either the row or the whole box is disabled.
  const bool disabled = (drawItem->itemState & ODS_DISABLED) != 0 || !box.IsWindowEnabled();
  // A colour lies in the low 24 bits; an entry with nothing there or anything above has none.
  const bool hasColour = drawItem->itemData != 0 && (drawItem->itemData >> 24) == 0;
  const MarkItemColours colours =
      markItemColours(hasColour, static_cast<COLORREF>(drawItem->itemData), selected, disabled);
  // A selected row without a colour lies on the highlight, where the highlight text shows.
  dc->FillSolidRect(&rect, !hasColour && selected ? GetSysColor(COLOR_HIGHLIGHT) : colours.fillColour);
  CString text;
  box.GetText(static_cast<int>(drawItem->itemID), text);
  // In opaque mode the text would paint the device context's background colour over the row fill.
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(colours.textColour);
  UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  if (box.GetStyle() & kUseTabStops) format |= DT_EXPANDTABS;
  dc->DrawText(text, &rect, format);
  // The device context belongs to the list box, so its text colour and background mode are put
  // back before returning.
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
  // Drawn last, over the finished row, so that a later focus-only change can remove it by
  // inverting the same pixels.
  if (focused) dc->DrawFocusRect(&rect);
}

// ---- The lists ----

IMPLEMENT_DYNAMIC(CListBoxMainClass, CListBox)
BEGIN_MESSAGE_MAP(CListBoxMainClass, CListBox)
END_MESSAGE_MAP()

int CListBoxMainClass::fillMarkers(CMarkerManagerqv* store, bool reset) {
  // A null store with reset off refills the list from the store kept by an earlier call. With
  // reset on, null detaches the old store, and the list stays empty with 0 returned.
  if (reset) manager = nullptr;
  if (store) manager = store;
  ResetContent();
  if (!manager) return 0;
  for (int i = 0; i < manager->getTotalMarkqv(); ++i) {
    CMarkerDataqv* cls = manager->getMarker(i, false);
    if (!cls) continue;
    CString line;
    line.Format("%s(%I64d)", cls->getName(), cls->getTotalTrgMrkPts());
    const int row = AddString(line);
    // The template sets no LBS_SORT, so AddString appends and the rows follow the store's order.
    // OnClassPicked hands the row back as the class index, which sorting the box would break.
    cls->m_nAuxIndex = row;
    // drawMarkItem takes the row's colour from here. Black is 0 and counts as no colour there, so
    // such a class is drawn in the normal window text colour.
    SetItemData(row, static_cast<DWORD_PTR>(cls->m_nColour));
  }
  // Setting the selection from code sends no LBN_SELCHANGE, so a refill does not run
  // OnClassPicked.
  SetCurSel(manager->getCurrentMark());
  return 1;
}

IMPLEMENT_DYNAMIC(CListBoxSubType, CListBox)
BEGIN_MESSAGE_MAP(CListBoxSubType, CListBox)
END_MESSAGE_MAP()

CString CListBoxSubType::pointLine(int mode, INT64 index, const MarkTrigClass& p) {
  CString line;
  const int i = static_cast<int>(index);
  switch (mode) {
    case 1:
      // The sample shown is the middle of the mark in whole numbers: a mark from 100 to 105 reads
      // "Sample:102 (100->105)".
      line.Format("%d Trial:%d Chnl:%d Sample:%I64d (%I64d->%I64d) -%s", i, p.trial, p.channel, (p.ptBegin + p.ptEnd) / 2,
                  p.ptBegin, p.ptEnd, p.label);
      break;
    case 2:
      // The same layout in time: the middle is a floating-point mean here, so a half is kept.
      line.Format("%d Trial:%d Chnl:%d Latency:%f (%f->%f) -%s", i, p.trial, p.channel, (p.timeBegin + p.timeEnd) * 0.5,
                  p.timeBegin, p.timeEnd, p.label);
      break;
    case 3:
      // Here and in the default layout the label takes the place of the channel number after
      // "Chnl:".
      line.Format("%d Trial:%d Chnl:%s R: %f Rr: %f Mag: %f Deviat: %f", i, p.trial, p.label, p.matchValue[0],
                  p.matchValue[1], p.matchValue[2], p.matchValue[3]);
      break;
    default:
      // The latency in this layout is the begin of the mark, not its middle as in mode 2.
      line.Format("%d Trial:%d Chnl:%s Latency:%f  R: %f Rr: %f Mag: %f Deviat: %f", i, p.trial, p.label, p.timeBegin,
                  p.matchValue[0], p.matchValue[1], p.matchValue[2], p.matchValue[3]);
      break;
  }
  return line;
}

// Writes one row per mark of the class in the layout chosen by viewMode. Null and reset work as in
// CListBoxMainClass::fillMarkers, so passing null without reset rewrites the rows of the class
// already shown, which is how a new view mode or sort order reaches the screen.
int CListBoxSubType::fillMarkPoints(CMarkerDataqv* cls, bool reset) {
  if (reset) markerClass = nullptr;
  if (cls) markerClass = cls;
  ResetContent();
  // An empty markerClass is also what makes the dialog's point handlers return without doing
  // anything.
  if (!markerClass) return 0;
  for (INT64 i = 0; i < markerClass->getTotalTrgMrkPts(); ++i) {
    MarkTrigClass* p = markerClass->pointAt(static_cast<INT_PTR>(i));
    if (!p) continue;
    const int row = AddString(pointLine(viewMode, i, *p));
    // Ties the mark to its row. The number holds only until the next fill, which assigns it again.
    p->listId = row;
    // Marks have no colour of their own here: each row takes that of its class.
    SetItemData(row, static_cast<DWORD_PTR>(markerClass->m_nColour));
  }
  return 1;
}

IMPLEMENT_DYNAMIC(CButtonColorEdit, CButton)
BEGIN_MESSAGE_MAP(CButtonColorEdit, CButton)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CButtonColorEdit::OnPaint() {
  // CPaintDC validates the area to be painted; without it Windows would keep sending WM_PAINT. The
  // button's default drawing is not called, so its caption never shows and the whole face is the
  // colour.
  CPaintDC dc(this);
  CRect rect;
  GetClientRect(&rect);
  CBrush brush(colour);
  dc.FillRect(&rect, &brush);
}

// ---- The dialog ----

IMPLEMENT_DYNAMIC(CDlgDataSetTrialClassification, CDialog)

BEGIN_MESSAGE_MAP(CDlgDataSetTrialClassification, CDialog)
  ON_BN_CLICKED(CDlgDataSetTrialClassification::IDC_GET, &CDlgDataSetTrialClassification::OnGet)
  ON_BN_CLICKED(CDlgDataSetTrialClassification::IDC_CLASS_ADD, &CDlgDataSetTrialClassification::OnClassAdd)
  ON_BN_CLICKED(CDlgDataSetTrialClassification::IDC_CLASS_APPLY, &CDlgDataSetTrialClassification::OnClassApply)
  ON_BN_CLICKED(CDlgDataSetTrialClassification::IDC_CLASS_DELETE, &CDlgDataSetTrialClassification::OnClassDelete)
  ON_BN_CLICKED(CDlgDataSetTrialClassification::IDC_COLOUR, &CDlgDataSetTrialClassification::OnColour)
  ON_BN_CLICKED(CDlgDataSetTrialClassification::IDC_POINT_ADD, &CDlgDataSetTrialClassification::OnPointAdd)
  ON_BN_CLICKED(CDlgDataSetTrialClassification::IDC_POINT_APPLY, &CDlgDataSetTrialClassification::OnPointApply)
  ON_BN_CLICKED(CDlgDataSetTrialClassification::IDC_POINT_DELETE, &CDlgDataSetTrialClassification::OnPointDelete)
  ON_LBN_SELCHANGE(CDlgDataSetTrialClassification::IDC_CLASSES, &CDlgDataSetTrialClassification::OnClassPicked)
  ON_LBN_SELCHANGE(CDlgDataSetTrialClassification::IDC_POINTS, &CDlgDataSetTrialClassification::OnPointPicked)
  ON_COMMAND_RANGE(CDlgDataSetTrialClassification::ID_VIEW_SAMPLE, CDlgDataSetTrialClassification::ID_VIEW_NAME_MEASURE,
                   &CDlgDataSetTrialClassification::OnViewMode)
  ON_COMMAND_RANGE(CDlgDataSetTrialClassification::ID_SORT_R, CDlgDataSetTrialClassification::ID_SORT_CHANNEL,
                   &CDlgDataSetTrialClassification::OnSort)
  ON_COMMAND(CDlgDataSetTrialClassification::ID_VIEW_REDRAW, &CDlgDataSetTrialClassification::OnToggleRedraw)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgDataSetTrialClassification::CDlgDataSetTrialClassification(CWnd* parent) : CDialog(IDD, parent) {
  // A plain back pointer is enough: the list is a member and cannot outlive the dialog.
  subList.dialog = this;
}

// The window goes while the list, button and text members tied to it still exist. The base class
// destructor would run only after they were destroyed.
CDlgDataSetTrialClassification::~CDlgDataSetTrialClassification() { DestroyWindow(); }

// Works in both directions: UpdateData(TRUE) reads the typed values into the members,
// UpdateData(FALSE) writes the members to the fields. The first pass also binds the lists and the
// colour button to their windows, so they cannot be filled before that.
void CDlgDataSetTrialClassification::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CLASSES, mainList);
  DDX_Control(pDX, IDC_POINTS, subList);
  DDX_Control(pDX, IDC_COLOUR, colourButton);
  DDX_Text(pDX, IDC_NAME, markName);
  DDX_Text(pDX, IDC_PRE, preMark);
  DDX_Text(pDX, IDC_POST, postMark);
  DDX_Text(pDX, IDC_TRIAL, markTrial);
  DDX_Text(pDX, IDC_BEGIN, beginId);
  DDX_Text(pDX, IDC_END, endId);
}

BOOL CDlgDataSetTrialClassification::OnInitDialog() {
  CDialog::OnInitDialog();
  // The button paints from its own copy of the colour, so each change of markColor has to be
  // passed on to it.
  colourButton.colour = markColor;
  return TRUE;
}

// Null when there is no list, when the list is empty or when the current id lies past its end;
// callers test the result instead of repeating these checks.
CMEGDataqv* CDlgDataSetTrialClassification::currentDataset() const {
  if (!datasetList || datasetList->getTotalDataset() <= 0) return nullptr;
  if (datasetList->getCurrentID() >= datasetList->getTotalDataset()) return nullptr;
  return datasetList->getSessionData(-1);
}

// Looked up again on each call, so a change of dataset or editMode counts at once, whereas
// mainList.manager stays the store of the last fill.
CMarkerManagerqv* CDlgDataSetTrialClassification::storeOfMode() {
  CMEGDataqv* data = currentDataset();
  if (!data) return nullptr;
  if (editMode == 6) return data->getMkManagerSelect4Move();
  return markerkind::commonStore(*data, editMode);
}

// Null together with reset makes both lists forget their store and class, not just clear their
// rows.
void CDlgDataSetTrialClassification::emptyLists() {
  mainList.fillMarkers(nullptr, true);
  subList.fillMarkPoints(nullptr, true);
  UpdateData(FALSE);
}

// The common refresh after an edit: refills the classes from the store, then the points from its
// current class, and returns 0 when there is no store. It ends by writing the members over the
// fields, so a handler that needs typed values must call UpdateData(TRUE) before changing
// anything.
int CDlgDataSetTrialClassification::loadMarkManager() {
  SetWindowText(dialogCaption);
  CMEGDataqv* data = currentDataset();
  CMarkerManagerqv* store = storeOfMode();
  if (data && store) {
    mainList.fillMarkers(store, true);
    CMarkerDataqv* cls = store->getMarker(-1, false);
    subList.fillMarkPoints(cls, true);
    if (cls) {
      markColor = static_cast<COLORREF>(cls->m_nColour);
      colourButton.colour = markColor;
      colourButton.Invalidate();
    }
    UpdateData(FALSE);
    return 1;
  }
  if (data && !store) {
    // With a dataset but no store, the range defaults to the whole trial. It is set before
    // emptyLists, whose UpdateData(FALSE) puts it in the fields.
    preMark = 0;
    postMark = data->getTotalSample();
  }
  emptyLists();
  return 0;
}

// Adds the range selected in the dataset to the current class as a mark on the current trial and
// channel. Each refusal empties the lists and returns 0. A return of 1 does not promise a new
// mark: it also comes back when no class is defined or there is no current trial.
int CDlgDataSetTrialClassification::addMouseSelection() {
  SetWindowText(dialogCaption);
  if (!datasetList) {
    AfxMessageBox("Please initialize the MEG data first!");
    emptyLists();
    return 0;
  }
  // storeOfMode would give null here too; the separate test lets the user see a different message.
  if (datasetList->getTotalDataset() <= 0) {
    AfxMessageBox("Data Size error!");
    emptyLists();
    return 0;
  }
  CMarkerManagerqv* store = storeOfMode();
  CMEGDataqv* data = currentDataset();
  if (!store || !data) {
    AfxMessageBox("Please set up a main type for the data set");
    emptyLists();
    return 0;
  }
  mainList.fillMarkers(store, true);
  CMarkerDataqv* cls = store->getMarker(-1, false);
  if (!cls) {
    AfxMessageBox("Please check and/or define at least one type of Marker!");
  } else {
    markTrial = data->getCurrentTrialIndx();
    if (CMDTrialqv* trial = data->getCurrentTrialPt()) {
      // The selection goes straight into the dialog's members, so the final UpdateData(FALSE)
      // shows the same range that was added.
      data->getSelect(beginId, endId);
      cls->addClassifyTrial(markTrial, trial->getCurntChnlIndx(), beginId, endId, data->getSampleRate(),
                            data->getPreTrigMsc());
    }
  }
  subList.fillMarkPoints(cls, true);
  // The class rows carry their mark counts, which the added mark has made out of date. The store
  // is unchanged, so no reset is needed.
  mainList.fillMarkers(store, false);
  UpdateData(FALSE);
  return 1;
}

// Typed text is not read first, so it is replaced by the values the members hold.
void CDlgDataSetTrialClassification::OnGet() { loadMarkManager(); }

// Makes a class from the name, range and colour in the dialog. It goes into the store the list was
// last filled from, so the lists must have been loaded once.
void CDlgDataSetTrialClassification::OnClassAdd() {
  UpdateData(TRUE);
  if (!mainList.manager) {
    AfxMessageBox("Please initialize classification manager!");
    return;
  }
  auto* cls = new (std::nothrow) CMarkerDataqv;
  // Without memory the click has no effect, and the store and lists stay as they were.
  if (!cls) return;
  cls->m_strName = markName;
  cls->m_nColour = static_cast<int>(markColor);
  cls->m_nPreRangeCentre = preMark;
  cls->m_nPostRangeCentre = postMark;
  // The class is complete before the store gets the pointer, and it is not deleted here
  // afterwards.
  mainList.manager->addMarker(cls);
  loadMarkManager();
}

// Overwrites the name, colour and range of the store's current class; its marks are not touched.
// With no class the lists are only reloaded.
void CDlgDataSetTrialClassification::OnClassApply() {
  UpdateData(TRUE);
  CMarkerManagerqv* store = storeOfMode();
  CMarkerDataqv* cls = store ? store->getMarker(-1, false) : nullptr;
  if (cls) {
    cls->m_strName = markName;
    cls->m_nColour = static_cast<int>(markColor);
    cls->m_nPreRangeCentre = preMark;
    cls->m_nPostRangeCentre = postMark;
  }
  loadMarkManager();
}

void CDlgDataSetTrialClassification::OnClassDelete() {
  UpdateData(TRUE);
  CMarkerManagerqv* store = storeOfMode();
  // The count is tested first so that an empty store is never asked to delete its current class.
  if (store && store->getTotalMarkqv() > 0) store->deleteMegMarkerqv(-1);
  mainList.fillMarkers(store, true);
  // Until this refill, subList.markerClass may still refer to the class just removed, so nothing
  // may use the point list in between.
  loadMarkManager();
}

// Changes only the dialog's colour. A class receives it through Add or Apply, and picking or
// loading a class before that replaces it with the colour of that class.
void CDlgDataSetTrialClassification::OnColour() {
  CColorDialog dialog(markColor);
  if (dialog.DoModal() != IDOK) return;
  markColor = dialog.GetColor();
  colourButton.colour = markColor;
  colourButton.Invalidate();
  Invalidate();
}

void CDlgDataSetTrialClassification::OnPointAdd() {
  UpdateData(TRUE);
  CMEGDataqv* data = currentDataset();
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  // The trial number comes from the field, but the channel is the one current in the displayed
  // trial, so a point cannot be added without such a trial.
  if (!subList.markerClass || !trial) return;
  subList.markerClass->addClassifyTrial(markTrial, trial->getCurntChnlIndx(), beginId, endId, data->getSampleRate(),
                                        data->getPreTrigMsc());
  loadMarkManager();
}

void CDlgDataSetTrialClassification::OnPointApply() {
  UpdateData(TRUE);
  if (!subList.markerClass) return;
  // The mark is changed in place through this pointer, and the reload then rewrites its row.
  if (MarkTrigClass* p = subList.markerClass->getMarkPt(-1)) {
    p->trial = markTrial;
    p->ptBegin = beginId;
    p->ptEnd = endId;
  }
  loadMarkManager();
}

void CDlgDataSetTrialClassification::OnPointDelete() {
  UpdateData(TRUE);
  if (subList.markerClass && subList.markerClass->getTotalTrgMrkPts() > 0) subList.markerClass->deleteMarker(-1);
  loadMarkManager();
}

// Turns the wave display to the marks of this editMode and switches its synchronised view on. Null
// is ignored, so callers pass currentDataset() untested.
void CDlgDataSetTrialClassification::markChosen(CMEGDataqv* data) {
  if (!data) return;
  wave2d::setMarkLineType(data, editMode);
  wave2d::setSyncView(data, 1);
}

void CDlgDataSetTrialClassification::OnClassPicked() {
  const int row = mainList.GetCurSel();
  // GetCurSel gives LB_ERR, which is -1, when no row is selected.
  if (row < 0) {
    AfxMessageBox("Wrong selection");
    return;
  }
  CMarkerManagerqv* store = mainList.manager;
  CMarkerDataqv* cls = store ? store->getMarker(row, true) : nullptr;
  if (!cls) return;
  markName = cls->getName();
  preMark = cls->m_nPreRangeCentre;
  postMark = cls->m_nPostRangeCentre;
  subList.fillMarkPoints(cls, true);
  // A class without marks gives null: the trial and range fields then keep their earlier values,
  // and no sample is shown below.
  MarkTrigClass* point = cls->getMarkPt(-1);
  if (point) {
    markTrial = point->trial;
    beginId = point->ptBegin;
    endId = point->ptEnd;
  }
  markColor = static_cast<COLORREF>(cls->m_nColour);
  colourButton.colour = markColor;
  colourButton.Invalidate();
  UpdateData(FALSE);
  CMEGDataqv* data = currentDataset();
  markChosen(data);
  if (trialSampleCallback && point) {
    // Requested before the callback, so the redraw is already due when the callback moves to the
    // mark.
    if (data) wave2d::requestMainRedraw(data);
    trialSampleCallback(-1, point->trial, point->ptBegin, true);
  }
}

void CDlgDataSetTrialClassification::OnPointPicked() {
  if (!subList.markerClass) return;
  const int row = subList.GetCurSel();
  if (row < 0) {
    AfxMessageBox("Wrong selection");
    return;
  }
  CMarkerDataqv* cls = subList.markerClass;
  // Makes the picked row the class's current mark first, since Apply and Delete pass -1 instead of
  // a row.
  cls->setCurrentTrig(row);
  MarkTrigClass* point = cls->getMarkPt(row);
  if (!point) return;
  markTrial = point->trial;
  beginId = point->ptBegin;
  endId = point->ptEnd;
  CMEGDataqv* data = currentDataset();
  markChosen(data);
  // The dataset moves to the mark's trial and channel before anyone is told, so a receiver already
  // finds them current.
  if (data) data->setCurrentChannel(point->trial, point->channel);
  // A window to notify takes precedence over the callback; only one of them is used. SendMessage
  // returns after the receiver has finished, so the pointer to the mark has to hold only for that
  // call.
  if (notifyWnd)
    notifyWnd->SendMessage(WM_MARK_PICKED, reinterpret_cast<WPARAM>(point), static_cast<LPARAM>(redrawMarked));
  else if (trialSampleCallback)
    trialSampleCallback(-1, point->trial, point->ptBegin, true);
  UpdateData(FALSE);
}

void CDlgDataSetTrialClassification::OnViewMode(UINT id) {
  // These are the layouts of pointLine: ID_VIEW_LATENCY_NAME gives 2, the middle latency with both
  // ends, and an id not named here gives 3.
  subList.viewMode = id == ID_VIEW_LATENCY_MEASURE ? 0 : id == ID_VIEW_SAMPLE ? 1 : id == ID_VIEW_LATENCY_NAME ? 2 : 3;
  subList.fillMarkPoints(nullptr, false);
}

void CDlgDataSetTrialClassification::OnSort(UINT id) {
  if (!subList.markerClass) return;
  // Translates the menu id to the key number that sort expects; what is left over, the channel
  // entry, becomes 1.
  const int key = id == ID_SORT_R         ? 3
                  : id == ID_SORT_RR      ? 4
                  : id == ID_SORT_MAG     ? 5
                  : id == ID_SORT_DEVIAT  ? 6
                  : id == ID_SORT_LATENCY ? 2
                                          : 1;
  subList.markerClass->sort(key);
  // The marks have changed places in the class itself. Without this refill a picked row would lead
  // to a different mark from the one it shows.
  subList.fillMarkPoints(nullptr, false);
}

// Redraws nothing by itself: the flag travels with the next WM_MARK_PICKED, and the callback does
// not receive it.
void CDlgDataSetTrialClassification::OnToggleRedraw() { redrawMarked = redrawMarked ? 0 : 1; }

void CDlgDataSetTrialClassification::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // WM_SIZE already arrives while the window is being created, before the lists are bound to their
  // controls.
  if (!mainList.GetSafeHwnd() || !subList.GetSafeHwnd()) return;
  CRect r;
  mainList.GetWindowRect(&r);
  // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its parent's
  // client area.
  ScreenToClient(&r);
  // Only the width follows the dialog, leaving 10 pixels at the right: with the list at 10 and a
  // client width of 400 it becomes 380.
  mainList.MoveWindow(r.left, r.top, cx - 10 - r.left, r.bottom - r.top);
  subList.GetWindowRect(&r);
  ScreenToClient(&r);
  // The lower list takes the extra height as well: with its top at 280 and a client height of 500
  // it becomes 210 high, 10 pixels above the bottom.
  subList.MoveWindow(r.left, r.top, cx - 10 - r.left, cy - 10 - r.top);
}
