// The display dialog bar: its template, the position fields and scroll bar filled from the
// active view's waveform drawer, and the moves through the trial.
#include "app/DlgToolbarShowSetting.h"

#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Frame.h"
#include "afxui/ScrollBar.h"
#include "app/SoravexDoc.h"
#include "app/SoravexView.h"
#include "dataset/megdata/MEGDataqv.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Scroll-bar units of a pixel count, held inside the int range (no value for a NaN).
int heldScrollUnits(double v) {
  // std::clamp hands a NaN back unchanged and converting that to int is undefined, so it becomes 0
  // first.
  if (std::isnan(v)) return 0;
  // Both limits are exact as doubles, so the cast stays in range: 3e9 units become 2147483647.
  return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

using afxui::Control;

// These ids tie the template, the tooltips and the message map together. The main frame uses two
// of them as plain numbers: it handles command 134 itself and looks up control 198 to stretch the
// scroll bar when it is resized.
enum : UINT {
  IDC_UPDATE = 134,
  IDC_TRIGGERS = 122,
  IDC_BEGIN = 129,
  IDC_PREVIOUS = 397,
  IDC_MIDDLE = 137,
  IDC_NEXT = 133,
  IDC_END = 125,
  IDC_SET = 126,
  IDC_SAMPLE = 1022,
  IDC_LATENCY = 1023,
  IDC_PAGE = 1024,
  IDC_PAGES = 1025,
  IDC_SCROLL = 198,
};

// Registered during static initialization, so the template is known by its id before createBar
// asks for it. Positions are in dialog units; the scroll bar ends at 372 + 116 = 488, the
// template's width.
const afxui::DialogTemplateRegistration registerBar({
    .id = CDlgToolbarShowSetting::IDD,
    .caption = "",
    .cx = 488,
    .cy = 17,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_CHILD,
    .controls = {{IDC_UPDATE, Control::PushButton, "Update", 8, 0, 31, 16},
                 {IDC_TRIGGERS, Control::DropDownList, "", 42, 1, 59, 95},
                 {IDC_BEGIN, Control::PushButton, "||<-", 107, 0, 18, 17},
                 {IDC_PREVIOUS, Control::PushButton, "<-", 128, 0, 18, 17},
                 {IDC_MIDDLE, Control::PushButton, "->|<-", 149, 0, 18, 17},
                 {IDC_NEXT, Control::PushButton, "->", 170, 0, 18, 17},
                 {IDC_END, Control::PushButton, "->||", 191, 0, 18, 17},
                 {IDC_SET, Control::PushButton, "Set", 212, 0, 18, 17},
                 {IDC_SAMPLE, Control::Edit, "", 232, 2, 34, 14, ES_AUTOHSCROLL},
                 {IDC_LATENCY, Control::Edit, "", 268, 2, 40, 14, ES_AUTOHSCROLL},
                 {IDC_PAGE, Control::Edit, "", 310, 2, 25, 14, ES_AUTOHSCROLL},
                 {IDC_PAGES, Control::Edit, "", 337, 2, 25, 14, ES_AUTOHSCROLL | ES_READONLY},
                 {IDC_SCROLL, Control::ScrollBar, "", 372, 1, 116, 16}},
});

// A field's number (0 for text that is none); the user types these.
double numberOf(const CString& text) {
  // std::stod reads a leading number and ignores what follows, so "12abc" gives 12. It throws for
  // empty text, text without a number and values beyond a double, and each of these ends as 0.
  try {
    return std::stod(text.toUtf8());
  } catch (...) {
    return 0.0;
  }
}

// Null when the document, its display or its drawer is missing, so callers may pass a null
// document and test only the result.
CMEGDrawqv* drawerOf(CSoravexDocqv* doc) {
  CMEGShow2DFaceqv* show = doc ? doc->getShow2DFace() : nullptr;
  return show ? show->getMegDrawqv() : nullptr;
}

// Goes from the frame to its active MDI child and on to that child's active view. The view pointer
// is written on failure too, as null, so a view from an earlier call does not linger.
CSoravexDocqv* activeDocumentOf(CWnd* owner, CSoravexViewqv** view) {
  auto* frame = dynamic_cast<CMDIFrameWnd*>(owner);
  CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
  auto* v = child ? dynamic_cast<CSoravexViewqv*>(child->GetActiveView()) : nullptr;
  if (view) *view = v;
  return v ? v->GetDocument() : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgToolbarShowSetting, CDialogBar)
  ON_BN_CLICKED(IDC_BEGIN, &CDlgToolbarShowSetting::onBegin)
  ON_BN_CLICKED(IDC_END, &CDlgToolbarShowSetting::onEnd)
  ON_BN_CLICKED(IDC_MIDDLE, &CDlgToolbarShowSetting::onMiddle)
  ON_BN_CLICKED(IDC_NEXT, &CDlgToolbarShowSetting::onNextPage)
  ON_BN_CLICKED(IDC_PREVIOUS, &CDlgToolbarShowSetting::onPreviousPage)
  ON_BN_CLICKED(IDC_SET, &CDlgToolbarShowSetting::onSet)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgToolbarShowSetting::onUpdate)
  ON_EN_CHANGE(IDC_SAMPLE, &CDlgToolbarShowSetting::onSampleChanged)
  ON_EN_CHANGE(IDC_LATENCY, &CDlgToolbarShowSetting::onLatencyChanged)
  ON_EN_CHANGE(IDC_PAGE, &CDlgToolbarShowSetting::onPageChanged)
  // Every button and field of the bar works whenever it is shown.
  ON_UPDATE_COMMAND_UI(IDC_UPDATE, &CDlgToolbarShowSetting::onUpdateEnabled)
  ON_UPDATE_COMMAND_UI(IDC_BEGIN, &CDlgToolbarShowSetting::onUpdateEnabled)
  ON_UPDATE_COMMAND_UI(IDC_END, &CDlgToolbarShowSetting::onUpdateEnabled)
  ON_UPDATE_COMMAND_UI(IDC_SET, &CDlgToolbarShowSetting::onUpdateEnabled)
  ON_UPDATE_COMMAND_UI(IDC_NEXT, &CDlgToolbarShowSetting::onUpdateEnabled)
  ON_UPDATE_COMMAND_UI(IDC_MIDDLE, &CDlgToolbarShowSetting::onUpdateEnabled)
  ON_UPDATE_COMMAND_UI(IDC_PREVIOUS, &CDlgToolbarShowSetting::onUpdateEnabled)
  ON_UPDATE_COMMAND_UI(IDC_SAMPLE, &CDlgToolbarShowSetting::onUpdateEnabled)
  ON_UPDATE_COMMAND_UI(IDC_LATENCY, &CDlgToolbarShowSetting::onUpdateEnabled)
  ON_UPDATE_COMMAND_UI(IDC_PAGE, &CDlgToolbarShowSetting::onUpdateEnabled)
  ON_UPDATE_COMMAND_UI(IDC_PAGES, &CDlgToolbarShowSetting::onUpdateEnabled)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDlgToolbarShowSetting::CDlgToolbarShowSetting() = default;

BOOL CDlgToolbarShowSetting::createBar(CWnd* frame) {
  // The window id is IDC_SHOW_SETTINGS, not the template's IDD: the frame's command that shows and
  // hides the bar finds it by that id.
  if (!Create(frame, IDD, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC, IDC_SHOW_SETTINGS)) return FALSE;
  // Tooltips are optional: when their window cannot be made, the bar is still created and works
  // without them.
  if (m_tips.Create(this)) {
    const struct {
      UINT id;
      const char16_t* tip;
    } tips[] = {{IDC_BEGIN, u"Show from the begin..."},
                {IDC_PREVIOUS, u"Show previous page..."},
                {IDC_MIDDLE, u"Show the middle of the data..."},
                {IDC_NEXT, u"Show next page..."},
                {IDC_END, u"Show the end..."},
                {IDC_SET, u"Set the show data points/latency..."},
                {IDC_SAMPLE, u"Current data sample/point ID at the begin/center..."},
                {IDC_LATENCY, u"Current data latency (sec) at the begin/center..."},
                {IDC_PAGE, u"Current page in the view.."},
                {IDC_PAGES, u"Total pages for view..."}};
    for (const auto& t : tips)
      if (CWnd* w = GetDlgItem(static_cast<int>(t.id))) m_tips.AddTool(w, t.tip);
    m_tips.Activate(TRUE);
  }
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_TRIGGERS))) {
    list->AddString(u"No Trigger");
    list->SetCurSel(0);
  }
  writeFields();
  return TRUE;
}

// The tooltip control has to see the mouse messages before they are dispatched. Relaying does not
// consume the message, which goes on to the base class.
BOOL CDlgToolbarShowSetting::PreTranslateMessage(MSG* msg) {
  m_tips.RelayEvent(msg);
  return CDialogBar::PreTranslateMessage(msg);
}

void CDlgToolbarShowSetting::onUpdateEnabled(CCmdUI* ui) { ui->Enable(TRUE); }

// The pointers are good for the current action only, as the user may switch or close documents in
// between. Call this before using m_pDoc or m_pView; after true, the dataset and the drawer exist
// as well.
bool CDlgToolbarShowSetting::takeActive() {
  m_pDoc = activeDocumentOf(GetOwner() ? GetOwner() : GetParentFrame(), &m_pView);
  return m_pDoc && m_pView && m_pDoc->getCurrentData() && drawerOf(m_pDoc);
}

// Copies the typed text into the members; sample and page lose any fraction, so "12.7" becomes
// sample 12. The latency is in seconds.
void CDlgToolbarShowSetting::readFields() {
  CString text;
  GetDlgItemText(IDC_SAMPLE, text);
  m_nSample = static_cast<INT64>(numberOf(text));
  GetDlgItemText(IDC_LATENCY, text);
  m_dLatency = numberOf(text);
  GetDlgItemText(IDC_PAGE, text);
  m_nPage = static_cast<int>(numberOf(text));
}

void CDlgToolbarShowSetting::writeFields() {
  // The change handlers set m_nLastEdited to 1, 2 or 3, so its value is kept across the writes
  // below.
  const int edited = m_nLastEdited;
  CString text;
  text.Format(u"%lld", static_cast<long long>(m_nSample));
  SetDlgItemText(IDC_SAMPLE, text);
  text.Format(u"%.4f", m_dLatency);
  SetDlgItemText(IDC_LATENCY, text);
  text.Format(u"%d", m_nPage);
  SetDlgItemText(IDC_PAGE, text);
  text.Format(u"%d", m_nTotalPages);
  SetDlgItemText(IDC_PAGES, text);
  m_nLastEdited = edited;  // writing the fields is no edit of the user's
}

// Called after the drawer has been moved. The fields are filled from the drawer again, so they
// show where it really stands rather than what was asked for.
void CDlgToolbarShowSetting::redrawView() {
  if (m_pView) m_pView->invalidateData();
  refreshPosition(m_pDoc, 1);
}

int CDlgToolbarShowSetting::refreshPosition(CSoravexDocqv* doc, int force) {
  if (!doc) doc = activeDocumentOf(GetOwner() ? GetOwner() : GetParentFrame(), nullptr);
  CMEGDataqv* data = doc ? doc->getCurrentData() : nullptr;
  CMEGDrawqv* drawer = drawerOf(doc);
  if (!data || !drawer) return 0;
  const INT64 first = drawer->beginSample;
  // With m_nBeginSwitch set, the sample and latency fields describe the first sample shown;
  // otherwise they describe the drawer's own data point.
  m_nSample = m_nBeginSwitch ? first : drawer->getDrawDataPtCnt();
  m_dLatency = data->getLatency4ptSecond(m_nSample);
  const INT64 perPage = drawer->ptsPerView;
  const INT64 total = data->getTotalSample();
  if (perPage > 0) {
    // Pages count from 0 and only whole ones are totalled: with 1000 samples a page, 2500 in all
    // and the view starting at 1500, this gives page 1 and a total of 2.
    m_nPage = static_cast<int>(first / perPage);
    m_nTotalPages = static_cast<int>(total / perPage);
  } else {
    m_nPage = 0;
    m_nTotalPages = 10;
  }
  const double pixels = drawer->timeScale;
  // The trace's width stays a double: a long recording at many pixels a sample is wider than
  // an int holds.
  const double width = pixels * static_cast<double>(total);
  int position, page;
  // The negated test sends a NaN width here as well. Wide traces are scaled to 32000 units: 100000
  // samples at 2 pixels are 200000 pixels wide, the factor is 0.16, and a view starting at sample
  // 25000 stands at 50000 * 0.16 = 8000. A width that is not finite gets factor 0.
  if (!(width < 32000.0)) {
    m_nScrollRange = 32000;
    m_dScrollFactor = std::isfinite(width) ? 32000.0 / width : 0.0;
    position = heldScrollUnits(static_cast<double>(first) * pixels * m_dScrollFactor);
    page = heldScrollUnits(static_cast<double>(perPage) * pixels * m_dScrollFactor);
  } else {
    // A narrower trace needs no scaling: one scroll unit is one pixel.
    m_nScrollRange = heldScrollUnits(width);
    m_dScrollFactor = 1.0;
    position = heldScrollUnits(static_cast<double>(first) * pixels);
    page = heldScrollUnits(static_cast<double>(perPage) * pixels);
  }
  if (auto* bar = static_cast<CScrollBar*>(GetDlgItem(IDC_SCROLL))) {
    SCROLLINFO info;
    bar->GetScrollInfo(&info, SIF_ALL);
    // Without force the bar is written only when its range or page size differs. A changed
    // position alone does not count, so a caller that has moved the view passes 1.
    if (force || info.nMin != 0 || info.nMax != m_nScrollRange || info.nPage != static_cast<UINT>(std::max(page, 0))) {
      info.fMask = SIF_ALL;
      info.nMin = 0;
      info.nMax = m_nScrollRange;
      info.nPage = static_cast<UINT>(std::max(page, 0));
      info.nPos = info.nTrackPos = position;
      bar->SetScrollInfo(&info, TRUE);
    }
  }
  writeFields();
  return 1;
}

int CDlgToolbarShowSetting::refreshTriggerList(CSoravexDocqv* doc) {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_TRIGGERS));
  if (!list) return 0;
  // Emptied before the document is looked up, so classes of an earlier dataset never stay in the
  // list.
  list->ResetContent();
  if (!doc) doc = activeDocumentOf(GetOwner() ? GetOwner() : GetParentFrame(), nullptr);
  CMEGDataqv* data = doc ? doc->getCurrentData() : nullptr;
  CMarkerManagerqv* triggers = data ? data->getTrigManager() : nullptr;
  if (triggers && triggers->getTotalMarkqv() > 0) {
    // The dataset's trigger classes by name (a FIF stimulus channel's "STI101 1" for code 1), the
    // current trial's class chosen; an average keeps its source's classes.
    for (int i = 0; i < triggers->getTotalMarkqv(); ++i) list->InsertString(i, triggers->markerAt(i)->getName());
    // InsertString put each class at its index in the manager, so the trial's class id serves
    // directly as the list selection. A negative id selects the first entry.
    const int current = triggers->getTrialTrigID(data->getCurrentTrialIndx());
    list->SetCurSel(current < 0 ? 0 : current);
    return 1;
  }
  list->AddString(u"No Trigger");
  list->SetCurSel(0);
  return 0;
}

// The move buttons share this order: read the fields, take the active document, move the drawer,
// redraw. Without an active display they stop before anything moves.
void CDlgToolbarShowSetting::onBegin() {
  CWaitCursor wait;
  readFields();
  if (!takeActive()) return;
  drawerOf(m_pDoc)->setDrawBeginSampleIDX(0);
  redrawView();
}

void CDlgToolbarShowSetting::onEnd() {
  CWaitCursor wait;
  readFields();
  if (!takeActive()) return;
  // The last sample's index is the total less 1; an empty dataset gives 0 instead of -1.
  drawerOf(m_pDoc)->setDrawBeginSampleIDX(std::max<INT64>(m_pDoc->getCurrentData()->getTotalSample() - 1, 0));
  redrawView();
}

void CDlgToolbarShowSetting::onMiddle() {
  CWaitCursor wait;
  readFields();
  if (!takeActive()) return;
  drawerOf(m_pDoc)->setDrawDataCnt2ViewCnt(1);
  redrawView();
}

void CDlgToolbarShowSetting::onNextPage() {
  CWaitCursor wait;
  readFields();
  if (!takeActive()) return;
  // No limit is checked here; the drawer decides where the page step ends, and redrawView reads
  // the result back.
  drawerOf(m_pDoc)->setDrawNextPage(1);
  redrawView();
}

void CDlgToolbarShowSetting::onPreviousPage() {
  CWaitCursor wait;
  readFields();
  if (!takeActive()) return;
  drawerOf(m_pDoc)->setDrawPreviousPage(1);
  redrawView();
}

// Moves the view by the field edited last and ignores the other two; without an edit since the
// last Set it does nothing.
void CDlgToolbarShowSetting::onSet() {
  readFields();
  if (!takeActive() || m_nLastEdited == 0) return;
  CMEGDataqv* data = m_pDoc->getCurrentData();
  CMEGDrawqv* drawer = drawerOf(m_pDoc);
  // The field holds seconds and the dataset expects milliseconds: 0.25 is passed as 250.
  if (m_nLastEdited == 2) m_nSample = data->getPts4LatencyMs(m_dLatency * 1000.0);
  INT64 first;
  if (m_nLastEdited == 3) {
    // Widened before multiplying, so a large page number times the page size does not overflow an
    // int.
    first = static_cast<INT64>(m_nPage) * drawer->ptsPerView;
  } else if (m_nBeginSwitch) {
    first = m_nSample;
  } else {
    // The sample is handed to the drawer as its data point, and the first sample that results is
    // taken from it.
    drawer->setDrawDataPtCnt(m_nSample, 1);
    first = drawer->beginSample;
  }
  const INT64 total = data->getTotalSample();
  // std::clamp needs a lower limit no greater than the upper one, so the inner max keeps the upper
  // limit at 0 for an empty dataset.
  drawer->setDrawBeginSampleIDX(std::clamp<INT64>(first, 0, std::max<INT64>(total - 1, 0)));
  // The edit is used up, and writeFields keeps the 0 it finds while redrawView fills the fields.
  m_nLastEdited = 0;
  redrawView();
}

void CDlgToolbarShowSetting::onUpdate() {
  readFields();
  refreshTriggerList(nullptr);
  refreshPosition(nullptr, 1);
}

void CDlgToolbarShowSetting::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (bar && bar->GetDlgCtrlID() == IDC_SCROLL) {
    // While the thumb is dragged only the thumb moves; the data are redrawn once, when it is
    // released.
    if (code == SB_THUMBTRACK) bar->SetScrollPos(static_cast<int>(pos));
    if (code == SB_THUMBPOSITION) {
      bar->SetScrollPos(static_cast<int>(pos));
      if (takeActive()) {
        CMEGDrawqv* drawer = drawerOf(m_pDoc);
        const INT64 total = m_pDoc->getCurrentData()->getTotalSample();
        const double pixels = drawer->timeScale;
        if (pixels > 0) {
          // Undoes the scaling of refreshPosition: at 2 pixels a sample, position 8000 gives 4000,
          // and dividing by the factor 0.16 gives sample 25000.
          double sample = static_cast<double>(pos) / pixels;
          // The width test must stay the same as in refreshPosition, which also left the factor
          // used here. A factor of 0 leads to the first sample.
          if (!(static_cast<double>(total) * pixels < 32000.0)) sample = m_dScrollFactor > 0.0 ? sample / m_dScrollFactor : 0.0;
          const double last = static_cast<double>(std::max<INT64>(total - 1, 0));
          // The end of the range lies one past the last sample: in the same example 32000 gives
          // 100000, which is held to 99999.
          const INT64 first = static_cast<INT64>(std::isfinite(sample) ? std::clamp(sample, 0.0, last) : 0.0);
          // A thumb released where the view already starts causes no redraw.
          if (first != drawer->beginSample) {
            drawer->setDrawBeginSampleIDX(first);
            if (m_pView) m_pView->invalidateData();
          }
        }
      }
    }
  }
  // The base class gets every scroll message, including those handled above.
  CDialogBar::OnHScroll(code, pos, bar);
}
