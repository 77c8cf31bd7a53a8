// The epilepsy review window, its view and the facade.
#include "analysis/epilepsy/MegEpiFace.h"

#include "dataset/megdata/MEGDataqv.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/LastError.h"
#include "afx/MessageBox.h"
#include "afx/ProfileSettings.h"
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/FramePlacement.h"
#include "afxui/Menu.h"
#include "afxui/StringTable.h"
#include "afxui/WndClass.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

using F = CMegEpiMainFrame;

// LoadFrame looks up the menu, the accelerators and the title by one id, so these tables share
// IDR_EPI; OnCreate uses the same id for the icon and the toolbar.
const afxui::MenuTemplateRegistration registerMenu({
    .id = F::IDR_EPI,
    .items = {{0, "File", {{F::ID_OPEN, "Open", {}}, {F::ID_CLOSE, "Close", {}}, {0, "", {}}, {F::ID_EXIT, "Exit", {}}}},
              {0, "Edit", {{F::ID_REDO, "Redo", {}}}}},
});

const afxui::AcceleratorTableRegistration registerKeys({
    .id = F::IDR_EPI,
    .entries = {{FVIRTKEY | FCONTROL, 'N', 57600}, {FVIRTKEY | FCONTROL, 'O', 57601}, {FVIRTKEY | FCONTROL, 'S', 57603}},
});

// A 0 in the list is a separator, not a command.
const afxui::ToolBarTemplateRegistration registerTools({
    .id = F::IDR_EPI,
    .imageWidth = 32,
    .imageHeight = 32,
    .items = {F::ID_OPEN, 0, F::ID_MOVIE, F::ID_BACKWARD, F::ID_FORWARD, F::ID_STOP, F::ID_FASTER, F::ID_SLOWER, 57664,
              57665},
});

const afxui::StringTableRegistration registerStrings({{F::IDR_EPI, "MEG EEG Epilepsy Review"}});

// The placement switch (0 neither saves nor restores) and the placement's section.
bool keepsPlacement() {
  // The default is 1, so the placement is kept until the setting is explicitly 0.
  return afx::profile::getInt(CString("MEG_EEG_SET"), CString("MEG_EEG_SET_MAIN_WND_POS"), 1) != 0;
}
// Saving and restoring must use the same section name, or a saved placement is never found again.
const CString kPlacement("MainFrameMEEPWndSet");

}  // namespace

IMPLEMENT_DYNCREATE(CMegEpiDoc, CDocument)

void CMegEpiDoc::Serialize(CArchive&) {}

// The splitter creates its panes from the runtime class, which needs the dynamic creation set up
// here.
IMPLEMENT_DYNCREATE(CMegEpiView, CView)

BEGIN_MESSAGE_MAP(CMegEpiView, CView)
END_MESSAGE_MAP()

CMegEpiView::~CMegEpiView() { releaseBuffer(); }

// The DC goes first, because GDI does not delete a bitmap that is still selected into a DC. With
// both pointers null again, a second call does nothing and the next OnDraw builds a new buffer.
void CMegEpiView::releaseBuffer() {
  delete memDC;
  delete backBitmap;
  memDC = nullptr;
  backBitmap = nullptr;
}

// The back buffer is made on the first paint with something to show and then reused. The narrow
// second pane is never given a dataset by the frame, so it returns at the first test.
void CMegEpiView::OnDraw(CDC* dc) {
  if (!dc || !dataset || !dataset->hasData2Draw()) return;
  CRect client;
  GetClientRect(&client);
  if (client.Width() <= 0 || client.Height() <= 0) return;
  if (!memDC) {
    memDC = new (std::nothrow) CDC;
    backBitmap = new (std::nothrow) CBitmap;
    // The bitmap is made compatible with the window's DC: a new memory DC holds a monochrome
    // bitmap, and one made from it would be monochrome too. If a step fails, both objects are
    // released, so a non-null memDC means that the buffer is complete.
    if (!memDC || !backBitmap || !memDC->CreateCompatibleDC(dc) ||
        !backBitmap->CreateCompatibleBitmap(dc, client.Width(), client.Height())) {
      releaseBuffer();
      return;
    }
    memDC->SelectObject(backBitmap);
    // Runs once for each new buffer; releasing the buffer therefore also has the channel name
    // offset set again.
    if (display) display->setChannelNameOffSet(memDC, client);
  }
  memDC->FillSolidRect(&client, backColor);
  dc->BitBlt(0, 0, client.Width(), client.Height(), memDC, 0, 0, SRCCOPY);
}

IMPLEMENT_DYNCREATE(CMegEpiMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMegEpiMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_TIMER()
  ON_COMMAND(F::ID_OPEN, &F::OnOpen)
  ON_COMMAND(F::ID_MOVIE, &F::OnMovie)
  ON_COMMAND(F::ID_BACKWARD, &F::OnBackward)
  ON_COMMAND(F::ID_FORWARD, &F::OnForward)
  ON_COMMAND(F::ID_STOP, &F::OnStop)
  ON_COMMAND(F::ID_FASTER, &F::OnFaster)
  ON_COMMAND(F::ID_SLOWER, &F::OnSlower)
  ON_COMMAND(F::ID_EXIT, &F::OnExit)
  ON_UPDATE_COMMAND_UI(F::ID_OPEN, &F::OnUpdateCommand)
  ON_UPDATE_COMMAND_UI(F::ID_EXIT, &F::OnUpdateCommand)
  ON_UPDATE_COMMAND_UI(F::ID_MOVIE, &F::OnUpdateCommand)
  ON_UPDATE_COMMAND_UI(F::ID_BACKWARD, &F::OnUpdateCommand)
  ON_UPDATE_COMMAND_UI(F::ID_FORWARD, &F::OnUpdateCommand)
  ON_UPDATE_COMMAND_UI(F::ID_STOP, &F::OnUpdateCommand)
  ON_UPDATE_COMMAND_UI(F::ID_FASTER, &F::OnUpdateCommand)
  ON_UPDATE_COMMAND_UI(F::ID_SLOWER, &F::OnUpdateCommand)
END_MESSAGE_MAP()

CMegEpiMainFrame::CMegEpiMainFrame() = default;
CMegEpiMainFrame::~CMegEpiMainFrame() = default;

// A return of -1 makes the creation of the window fail, and with it the LoadFrame call in
// initialMegEpi.
int CMegEpiMainFrame::OnCreate(LPCREATESTRUCT createStruct) {
  if (CFrameWnd::OnCreate(createStruct) == -1) return -1;
  // The frame's icon is resource 228, like its menu, accelerators and toolbar.
  SetIcon(afxui::loadIcon(IDR_EPI), TRUE);
  SetIcon(afxui::loadIcon(IDR_EPI), FALSE);
  const DWORD barStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
  if (!toolBar.CreateEx(this, TBSTYLE_FLAT, barStyle) || !toolBar.LoadToolBar(IDR_EPI)) return -1;
  static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
  if (!statusBar.Create(this) || !statusBar.SetIndicators(indicators, 4)) return -1;
  // Both the bar and the frame have to allow docking before DockControlBar, as the frame needs its
  // docking areas by then.
  toolBar.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&toolBar);
  return 0;
}

BOOL CMegEpiMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  // The review view takes the screen's width less an icon and a 3-pixel pane beside it.
  if (!splitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
  CRect client;
  GetClientRect(&client);
  // The client area can still be empty while the frame is being created; the lower bound of 1
  // keeps the pane sizes positive.
  const int height = std::max(1, client.Height());
  // With a screen of 1920 pixels and an icon of 32 the view gets 1920 - 32 - 3 = 1885.
  const int width = std::max(1, GetSystemMetrics(SM_CXSCREEN) - GetSystemMetrics(SM_CXICON) - 3);
  // A static splitter needs a view in each of its panes before it is shown, so a failure in either
  // one ends the creation.
  if (!splitter.CreateView(0, 0, RUNTIME_CLASS(CMegEpiView), CSize(width, height), context) ||
      !splitter.CreateView(0, 1, RUNTIME_CLASS(CMegEpiView), CSize(3, height), context))
    return FALSE;
  reviewView = static_cast<CMegEpiView*>(splitter.GetPane(0, 0));
  if (!reviewView) return FALSE;
  // The view borrows the frame's display object and does not own it.
  reviewView->display = &display;
  SetActiveView(reviewView);
  return TRUE;
}

void CMegEpiMainFrame::PostNcDestroy() {
  stopTimer();
  // Clears the facade's pointer while this object still exists, so that the next initialMegEpi
  // makes a new frame. The comparison leaves a slot alone that already refers to another frame.
  if (ownerSlot && *ownerSlot == this) *ownerSlot = nullptr;
  // Must stay last: CFrameWnd deletes the frame object here, and no member may be touched
  // afterwards.
  CFrameWnd::PostNcDestroy();
}

BOOL CMegEpiMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  // Comes after the base class has filled in cs, so that the stored position overrides the
  // defaults.
  if (keepsPlacement()) afxui::restoreFramePlacement(kPlacement, cs);
  return TRUE;
}

void CMegEpiMainFrame::savePlacement() {
  if (keepsPlacement()) afxui::saveFramePlacement(kPlacement, *this);
}

void CMegEpiMainFrame::OnClose() {
  stopTimer();
  // The position is read from the live window, so it has to be saved before the base class
  // destroys it.
  savePlacement();
  CFrameWnd::OnClose();
}

// Exit only hides the window. The frame and its dataset stay, and the next initialMegEpi shows the
// same frame again, whereas OnClose ends in its destruction.
void CMegEpiMainFrame::OnExit() {
  savePlacement();
  ShowWindow(SW_HIDE);
}

void CMegEpiMainFrame::repaint(bool erase) {
  if (reviewView && reviewView->GetSafeHwnd()) reviewView->Invalidate(erase ? TRUE : FALSE);
}

// Loads into a new dataset and swaps it in only after a complete read. On a return of 0 the list,
// the display and the view are as they were.
int CMegEpiMainFrame::openDataset(const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return 0;
  // The unique_ptr frees the new dataset on each early return, including a read that failed half
  // way.
  std::unique_ptr<CMEGDataqv> data(new (std::nothrow) CMEGDataqv);
  if (!data) {
    AfxMessageBox("CTALVIRADoc::OnFileAddMegCtf:error?!");
    return 0;
  }
  int ok = 0;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    // An exception from reading counts as a failed read; the archive is destroyed on leaving the
    // block, before the file it works on.
    ok = data->serializeqv(ar);
  } catch (...) {
    ok = 0;
  }
  // Shown silently, a dataset read only in part would pass for the whole recording: it is dropped, the shown one stays.
  if (!ok) return 0;
  while (dataSetList.getTotalDataset() > 0) dataSetList._deleteSessionData(0);
  // From here the list owns the dataset, and shown is a plain pointer for the view.
  CMEGDataqv* shown = data.release();
  dataSetList.addNewData(shown);
  // The display is set up from the list, so the new dataset has to be in it already.
  display.initialBasicGroup(&dataSetList);
  display.getMegDrawqv()->setDrawMEGData(&dataSetList);
  if (reviewView) {
    // Until this line the view still holds the address of the deleted dataset, so nothing that
    // paints may run between the deletion and here.
    reviewView->dataset = shown;
    // Makes the next paint build a new buffer and set the channel name offset for the new
    // recording.
    reviewView->releaseBuffer();
  }
  repaint(true);
  if (GetSafeHwnd()) SetForegroundWindow();
  return 1;
}

void CMegEpiMainFrame::OnOpen() {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     CString("MEG EEG Files(*.MED)|*.MED|All Files(*.*)|*.*||"), this);
  if (dialog.DoModal() != IDOK) return;
  openDataset(dialog.GetPathName());
}

// Clears the id even when the window is gone, so it can be called repeatedly and without a running
// timer.
void CMegEpiMainFrame::stopTimer() {
  if (timerId && GetSafeHwnd()) KillTimer(timerId);
  timerId = 0;
}

// Modes are 1 forward, 2 backward and 3 movie. The old timer is stopped first, so at most one
// runs; this is also how a new interval takes effect during play.
void CMegEpiMainFrame::start(int mode, unsigned interval) {
  stopTimer();
  playMode = mode;
  if (GetSafeHwnd()) timerId = SetTimer(kTimer, interval, nullptr);
}

void CMegEpiMainFrame::OnForward() {
  if (dataset()) start(1, stepInterval);
}

void CMegEpiMainFrame::OnBackward() {
  if (!dataset()) return;
  unsigned long first = 0;
  float scale = 0;
  int columns = 0;
  display.getDisplayXpam(first, scale, columns);
  // From the first sample a backward step would end the play on its first tick, so the view jumps
  // to the end and plays back from there.
  if (first == 0) display.setShowDrawBgnPt2End();
  start(2, stepInterval);
}

void CMegEpiMainFrame::OnMovie() {
  if (!dataset() || !reviewView) return;
  CRect client;
  GetClientRect(&client);
  {
    CClientDC dc(reviewView);
    display.initWaveFormMovie(&dc, client, &dataSetList);
  }
  display.setShowDrawBgnPt2Begin();
  start(3, movieInterval);
}

void CMegEpiMainFrame::OnStop() {
  stopTimer();
  // Mode 0 is what enables the three play commands again in commandState.
  playMode = 0;
}

void CMegEpiMainFrame::OnFaster() {
  if (playMode < 1 || playMode > 3) return;
  // A reference, so the new speed is kept for the next play. Forward and backward share one
  // interval and the movie has its own.
  unsigned& interval = playMode == 3 ? movieInterval : stepInterval;
  // Down to 0 ms; the timer then runs at the system's shortest period.
  interval >>= 1;
  start(playMode, interval);
}

void CMegEpiMainFrame::OnSlower() {
  if (playMode < 1 || playMode > 3) return;
  // The steps up are 0, 1, 2, 4 and so on; above half of kMaxInterval the next step is
  // kMaxInterval itself.
  unsigned& interval = playMode == 3 ? movieInterval : stepInterval;
  // Doubling past the timer's longest period would wrap the unsigned period to a short one.
  // Doubling 0 would keep 0: after Faster reached 0 ms, Slower could never slow the play again.
  interval = interval == 0 ? 1 : interval > kMaxInterval / 2 ? kMaxInterval : interval * 2;
  start(playMode, interval);
}

void CMegEpiMainFrame::timerTick() {
  CMEGDataqv* data = dataset();
  if (!data) return;
  // Repaints once more after stopping, so that the last position is shown.
  auto end = [&] {
    stopTimer();
    playMode = 0;
    repaint(false);
  };
  if (playMode == 1) {
    // Moves the start of the view on by 20 and tests the new start: with 1000 samples the play
    // goes on while it is below 999.
    const auto begin = static_cast<UINT32>(display.addDrawBeginSampleIDXTime(20));
    if (begin < data->getTotalSample() - 1)
      repaint(false);
    else
      end();
  } else if (playMode == 2) {
    // The backward play ends once the start has come down to 0 or 1.
    const auto begin = static_cast<UINT32>(display.addDrawBeginSampleIDXTime(-20));
    if (begin > 1)
      repaint(false);
    else
      end();
  } else if (playMode == 3) {
    // The movie draws straight onto the view without invalidating it. This branch has no end of
    // its own, so the movie runs until it is stopped from elsewhere.
    if (!reviewView) return;
    CRect client;
    reviewView->GetClientRect(&client);
    CClientDC dc(reviewView);
    display.drawWaveFormMovie(&dc, client, &dataSetList);
  } else {
    // A tick without a valid mode stops the timer, which would otherwise keep firing for nothing.
    stopTimer();
    playMode = 0;
  }
}

void CMegEpiMainFrame::OnTimer(UINT_PTR id) {
  // Other timers, and ticks without a dataset, go to the base class.
  if (id == kTimer && dataset()) {
    timerTick();
    return;
  }
  CFrameWnd::OnTimer(id);
}

// A play command can be started only from rest and is checked while its mode runs; Stop, Faster
// and Slower need a running play. An id that is not listed stays disabled and unchecked.
void CMegEpiMainFrame::commandState(UINT id, bool& enabled, bool& checked) const {
  const bool data = dataset() != nullptr;
  enabled = checked = false;
  switch (id) {
    case ID_OPEN:
    case ID_EXIT: enabled = true; break;
    case ID_BACKWARD:
      enabled = data && playMode == 0;
      checked = data && playMode == 2;
      break;
    case ID_FORWARD:
      enabled = data && playMode == 0;
      checked = data && playMode == 1;
      break;
    case ID_MOVIE:
      enabled = data && playMode == 0;
      checked = data && playMode == 3;
      break;
    case ID_STOP:
    case ID_FASTER:
    case ID_SLOWER: enabled = data && playMode >= 1 && playMode <= 3; break;
    default: break;
  }
}

void CMegEpiMainFrame::OnUpdateCommand(CCmdUI* cmdUI) {
  bool enabled = false, checked = false;
  commandState(cmdUI->m_nID, enabled, checked);
  cmdUI->Enable(enabled ? TRUE : FALSE);
  cmdUI->SetCheck(checked ? 1 : 0);
}

CMegEpiFace::~CMegEpiFace() {
  if (CMegEpiMainFrame* f = getFrame()) {
    // Cleared before the window is destroyed, because PostNcDestroy writes through this pointer
    // and the facade is on its way out. PostNcDestroy also deletes the frame, so there is no
    // delete here.
    f->ownerSlot = nullptr;
    if (f->GetSafeHwnd()) f->DestroyWindow();
  }
}

int CMegEpiFace::initialMegEpi() {
  // A frame that exists, even one hidden by Exit, is shown again and not made twice.
  if (frame) {
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    return 1;
  }
  auto* made = static_cast<CMegEpiMainFrame*>(RUNTIME_CLASS(CMegEpiMainFrame)->CreateObject());
  if (!made || !made->LoadFrame(CMegEpiMainFrame::IDR_EPI, 0x00CF8000, nullptr, nullptr)) {
    // A frame whose window was made and failed goes with its window.
    CString text;
    text.Format("Initialize failed:%d ", static_cast<int>(GetLastError()));
    AfxMessageBox(text);
    return 0;
  }
  // Linked only after LoadFrame has succeeded; after a failure frame stays null and the next call
  // tries again.
  made->ownerSlot = &frame;
  frame = made;
  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->UpdateWindow();
  return 1;
}
