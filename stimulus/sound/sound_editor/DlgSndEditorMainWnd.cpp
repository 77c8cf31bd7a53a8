// The sound editor window: its template and menu, the commands, the mouse modes, scrolling
// and sizing.
#include "stimulus/sound/sound_editor/DlgSndEditorMainWnd.h"

#include "stimulus/sound/SoundBank/SoundBank.h"
#include "stimulus/sound/SoundDeck/SndDataRecordPlay.h"
#include "stimulus/sound/sound_data_read_write/SndDataFaceWriteRead.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/WndClass.h"

#include <algorithm>
#include <cstdlib>

namespace {

using afxui::Control;

// Runs the sound editor window: registers its dialog and menu templates, binds the controls and
// turns commands, mouse input, scrolling and sizing into calls on one CSoundBankx. The view
// control holds both the pointer to that sound and the current mouse mode, so the handlers read
// their state from it. A handler typically fetches the sound, returns if there is none, changes
// it, then redraws and, where the horizontal scale may have changed, refreshes the scroll bar.
// Copy, cut and paste go through a process-wide clipboard. A mouse gesture is a small state
// machine: the press picks a mode, moves apply it, the release ends or changes it.
constexpr int kBaseLineReach = 10;  // pixels above and below a base line that grab it
constexpr int kMargin = 10;         // between the view and the window's right and bottom edges

// Registration happens in the constructor of this namespace-scope object, during static
// initialization. SS_NOTIFY on the waveform's static control lets it report mouse clicks, which a
// plain static does not do.
const afxui::DialogTemplateRegistration registerSndEditor({
    .id = IDD_DLG_SND_EDITOR_MAIN_WND,
    .caption = "Sound Editor",
    .cx = 400,
    .cy = 240,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {IDC_BUTTON_Y_ZOOM_IN, Control::PushButton, "Y Zoom +", 4, 4, 27, 14},
        {IDC_BUTTON_Y_ZOOM_OUT, Control::PushButton, "Y Zoom -", 32, 4, 27, 14},
        {IDC_BUTTON_X_ZOOM_IN, Control::PushButton, "X Zoom +", 60, 4, 27, 14},
        {IDC_BUTTON_X_ZOOM_OUT, Control::PushButton, "X Zoom -", 88, 4, 27, 14},
        {IDC_BUTTON_CUT, Control::PushButton, "Cut", 116, 4, 27, 14},
        {IDC_BUTTON_CROP, Control::PushButton, "Crop", 144, 4, 27, 14},
        {IDC_BUTTON_COPY, Control::PushButton, "Copy", 172, 4, 27, 14},
        {IDC_BUTTON_PASTE, Control::PushButton, "Paste", 200, 4, 27, 14},
        {IDC_BUTTON_PLAY, Control::PushButton, "Play", 228, 4, 27, 14},
        {IDC_BUTTON_STOP, Control::PushButton, "Stop", 256, 4, 27, 14},
        {IDC_BUTTON_AUTOFIT_Y, Control::PushButton, "Autofit Y", 284, 4, 27, 14},
        {IDC_BUTTON_AUTOFIT_X, Control::PushButton, "Autofit X", 312, 4, 27, 14},
        {IDOK, Control::DefPushButton, "OK", 340, 4, 27, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 368, 4, 27, 14},
        {IDC_STATIC_SND_VIEW, Control::Text, "", 4, 22, 386, 200, SS_NOTIFY},
        {IDC_SCROLLBAR_SND_VIEW, Control::ScrollBar, "", 0, 230, 400, 10},
    },
    .menu = IDR_MENU_SND_EDITOR});

// Copy, Cut, Crop and Paste carry the ids of the buttons, so a single message map entry serves
// both the button and the menu item: a menu command arrives with the same notification code, 0, as
// BN_CLICKED.
const afxui::MenuTemplateRegistration registerSndEditorMenu({
    .id = IDR_MENU_SND_EDITOR,
    .items = {
        {0, "File", {{ID_FILE_EXIT, "Exit", {}}}},
        {0,
         "Edit",
         {{ID_EDIT_UNDO_SND, "Undo", {}},
          {IDC_BUTTON_COPY, "Copy", {}},
          {IDC_BUTTON_CUT, "Cut", {}},
          {IDC_BUTTON_CROP, "Crop", {}},
          {IDC_BUTTON_PASTE, "Paste", {}},
          {ID_EDIT_PASTE_AS_STIMULUS, "Past As Sti...", {}},
          {ID_EDIT_PASTE_AS_FILE, "Paste As File...", {}},
          {ID_EDIT_SELECT_ALL_SND, "Select All", {}},
          {ID_EDIT_ADD_NOISE, "Add Noise", {}},
          {ID_EDIT_ADD_TONE, "Add Tone", {}},
          {ID_EDIT_ADD_SOUND, "Add Sound", {}},
          {ID_EDIT_DATA_INFO, "Data Info...", {}}}},
        {0, "View", {{ID_VIEW_SETUP_PARAMETERS, "Setup Parameters", {}}}},
    }});

// The wait cursor for the length of a command.
class WaitCursor {
 public:
  // Begin and end are paired by scope, so the cursor is also restored on an early return or an
  // exception.
  explicit WaitCursor(CCmdTarget& target) : m_target(target) { m_target.BeginWaitCursor(); }
  ~WaitCursor() { m_target.EndWaitCursor(); }
  // A copy would call EndWaitCursor a second time for one BeginWaitCursor.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  // Held by reference, so the target has to outlive this object; the handlers pass their own
  // window.
  CCmdTarget& m_target;
};

// True when ".wav" (any case) ends the path or begins at or after index length - 5.
bool endsWithWav(const CString& path) {
  // MakeLower changes the string in place, so it works on a copy and the caller's path keeps its
  // case.
  CString lower = path;
  lower.MakeLower();
  // For "tone.wav" the length is 8, the search starts at 3 and finds the extension at 4. The max
  // keeps the start at 0 for paths shorter than five characters.
  const int at = lower.Find(CString(".wav"), std::max(0, lower.GetLength() - 5));
  return at >= 0;
}

}  // namespace

CSndDataClipqvx& sndEditorClipboard() {
  // Built on the first call and kept until the process ends, so a clip outlives the window it was
  // copied in and can be pasted in another.
  static CSndDataClipqvx clipboard;
  return clipboard;
}

// ---------------------------------------------------------------------------------------------
// CDlgSndEditorMainWnd

IMPLEMENT_DYNAMIC(CDlgSndEditorMainWnd, CDialog)

BEGIN_MESSAGE_MAP(CDlgSndEditorMainWnd, CDialog)
END_MESSAGE_MAP()

CDlgSndEditorMainWnd::CDlgSndEditorMainWnd(CWnd* parent) : CDialog(IDD, parent) {}

CDlgSndEditorMainWnd::~CDlgSndEditorMainWnd() = default;

void CDlgSndEditorMainWnd::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Attaches the member objects to the real controls. Until this has run GetSafeHwnd() gives null
  // on both, which is what the guards in the other methods test.
  DDX_Control(pDX, IDC_STATIC_SND_VIEW, m_staticSndView);
  DDX_Control(pDX, IDC_SCROLLBAR_SND_VIEW, m_scrollBar);
}

BOOL CDlgSndEditorMainWnd::OnInitDialog() {
  // The base call runs DoDataExchange, so it has to come before updateScrollBar(), which does
  // nothing while the scroll bar is unattached.
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_SND_EDITOR), TRUE);
  // Presses on the waveform control come to the window, as on Windows.
  afxui::routeMouseMessages(this, false);
  updateScrollBar();
  return TRUE;
}

CRect CDlgSndEditorMainWnd::getViewRect() const {
  CRect r(0, 0, 0, 0);
  // With no control the rectangle is empty at the origin, so toView() then returns its point
  // unchanged.
  if (!m_staticSndView.GetSafeHwnd()) return r;
  m_staticSndView.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates; mouse points and MoveWindow on a child use the client
  // coordinates of this window.
  ScreenToClient(&r);
  return r;
}

void CDlgSndEditorMainWnd::updateScrollBar() {
  if (!m_scrollBar.GetSafeHwnd()) return;
  CSoundBankx* sound = getSndData();
  SCROLLINFO info{};
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  // The floor of 100 keeps a valid, non-empty range when there is no sound or a very narrow one.
  info.nMax = std::max(sound ? sound->getSndBlockSize4Show() : 0, 100);
  // A negative width would turn into a huge page when cast to UINT, so it is first raised to 0.
  info.nPage = sound ? UINT(std::max(sound->getShowSizeX(), 0)) : 0;
  info.nPos = sound ? sound->getSndBlockID4ShowSelectB() : 0;
  // If the full call fails, at least the range is set; page, position and enabled state then stay
  // as they were.
  if (!m_scrollBar.SetScrollInfo(&info)) {
    m_scrollBar.SetScrollRange(0, info.nMax);
    return;
  }
  // The range counts both ends, hence the + 1. With nMax 1000 and a page of 386, 386 < 1001
  // enables the bar; with nMax 100 and the same page it is disabled.
  m_scrollBar.EnableWindow(info.nPage < UINT(info.nMax - info.nMin + 1) ? TRUE : FALSE);
}

// ---------------------------------------------------------------------------------------------
// CDlgSndEditorMainWndqv

IMPLEMENT_DYNAMIC(CDlgSndEditorMainWndqv, CDlgSndEditorMainWnd)

BEGIN_MESSAGE_MAP(CDlgSndEditorMainWndqv, CDlgSndEditorMainWnd)
  ON_BN_CLICKED(IDC_BUTTON_Y_ZOOM_IN, &CDlgSndEditorMainWndqv::OnYZoomIn)
  ON_BN_CLICKED(IDC_BUTTON_Y_ZOOM_OUT, &CDlgSndEditorMainWndqv::OnYZoomOut)
  ON_BN_CLICKED(IDC_BUTTON_X_ZOOM_IN, &CDlgSndEditorMainWndqv::OnXZoomIn)
  ON_BN_CLICKED(IDC_BUTTON_X_ZOOM_OUT, &CDlgSndEditorMainWndqv::OnXZoomOut)
  ON_BN_CLICKED(IDC_BUTTON_AUTOFIT_Y, &CDlgSndEditorMainWndqv::OnAutofitY)
  ON_BN_CLICKED(IDC_BUTTON_AUTOFIT_X, &CDlgSndEditorMainWndqv::OnAutofitX)
  ON_BN_CLICKED(IDC_BUTTON_COPY, &CDlgSndEditorMainWndqv::OnCopy)
  ON_BN_CLICKED(IDC_BUTTON_CUT, &CDlgSndEditorMainWndqv::OnCut)
  ON_BN_CLICKED(IDC_BUTTON_CROP, &CDlgSndEditorMainWndqv::OnCrop)
  ON_BN_CLICKED(IDC_BUTTON_PASTE, &CDlgSndEditorMainWndqv::OnPaste)
  ON_BN_CLICKED(IDC_BUTTON_PLAY, &CDlgSndEditorMainWndqv::OnPlay)
  ON_BN_CLICKED(IDC_BUTTON_STOP, &CDlgSndEditorMainWndqv::OnStop)
  ON_COMMAND(ID_EDIT_PASTE_AS_STIMULUS, &CDlgSndEditorMainWndqv::OnPasteAsStimulus)
  ON_COMMAND(ID_EDIT_PASTE_AS_FILE, &CDlgSndEditorMainWndqv::OnPasteAsFile)
  ON_COMMAND(ID_VIEW_SETUP_PARAMETERS, &CDlgSndEditorMainWndqv::OnSetupParameters)
  ON_COMMAND(ID_FILE_EXIT, &CDlgSndEditorMainWndqv::OnExit)
  ON_UPDATE_COMMAND_UI(IDC_BUTTON_COPY, &CDlgSndEditorMainWndqv::OnUpdateSelectionCommand)
  ON_UPDATE_COMMAND_UI(IDC_BUTTON_CUT, &CDlgSndEditorMainWndqv::OnUpdateSelectionCommand)
  ON_UPDATE_COMMAND_UI(IDC_BUTTON_CROP, &CDlgSndEditorMainWndqv::OnUpdateSelectionCommand)
  ON_UPDATE_COMMAND_UI(IDC_BUTTON_PASTE, &CDlgSndEditorMainWndqv::OnUpdateClipCommand)
  ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_AS_STIMULUS, &CDlgSndEditorMainWndqv::OnUpdateClipCommand)
  ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_AS_FILE, &CDlgSndEditorMainWndqv::OnUpdateClipCommand)
  ON_WM_INITMENUPOPUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_HSCROLL()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgSndEditorMainWndqv::CDlgSndEditorMainWndqv(CWnd* parent) : CDlgSndEditorMainWnd(parent) {}

CDlgSndEditorMainWndqv::~CDlgSndEditorMainWndqv() = default;

void CDlgSndEditorMainWndqv::redraw(bool erase) {
  if (!m_staticSndView.GetSafeHwnd()) return;
  // Invalidate only marks the area; UpdateWindow then paints it before returning, so a drag shows
  // each step at once. Passing erase as false skips clearing the background, which reduces flicker
  // during fast updates.
  m_staticSndView.Invalidate(erase ? TRUE : FALSE);
  m_staticSndView.UpdateWindow();
}

CPoint CDlgSndEditorMainWndqv::toView(CPoint point) const {
  // Mouse points arrive relative to the window. With the view at (8, 40), the point (108, 90)
  // becomes (100, 50).
  const CRect r = getViewRect();
  return CPoint(point.x - r.left, point.y - r.top);
}

// Tells a drag that began with SetCapture() in this window from a mere move over it.
bool CDlgSndEditorMainWndqv::captured() const { return CWnd::GetCapture() == this; }

void CDlgSndEditorMainWndqv::OnYZoomIn() {
  if (CSoundBankx* s = getSndData()) {
    WaitCursor wait(*this);
    s->zoomY(true);
    // A vertical zoom leaves the horizontal extent alone, so unlike the X zoom commands this needs
    // no scroll bar update.
    redraw();
  }
}

void CDlgSndEditorMainWndqv::OnYZoomOut() {
  if (CSoundBankx* s = getSndData()) {
    WaitCursor wait(*this);
    s->zoomY(false);
    redraw();
  }
}

void CDlgSndEditorMainWndqv::OnXZoomIn() {
  if (CSoundBankx* s = getSndData()) {
    WaitCursor wait(*this);
    s->zoomX(true);
    redraw();
    // The scale changes how wide the whole sound is, and the bar's range is taken from that width.
    updateScrollBar();
  }
}

void CDlgSndEditorMainWndqv::OnXZoomOut() {
  if (CSoundBankx* s = getSndData()) {
    WaitCursor wait(*this);
    s->zoomX(false);
    redraw();
    updateScrollBar();
  }
}

void CDlgSndEditorMainWndqv::OnAutofitY() {
  CSoundBankx* s = getSndData();
  // OnSize() calls this directly, so it has to cope with no sound and with no control.
  if (!s || !m_staticSndView.GetSafeHwnd()) return;
  CRect r;
  m_staticSndView.GetClientRect(&r);
  const int channels = s->getAudioWaveDataWfx().nChannels;
  // One channel puts both base lines at mid-height; two channels get a half each. At a height of
  // 200 that is 100 and 100, or 50 and 150. Any other channel count leaves the lines where they
  // are.
  if (channels == 1) {
    s->setBaseYleft(int(0.5 * r.Height()));
    s->setBaseYright(int(0.5 * r.Height()));
  } else if (channels == 2) {
    s->setBaseYleft(int(0.25 * r.Height()));
    s->setBaseYright(int(0.75 * r.Height()));
  }
  redraw();
}

void CDlgSndEditorMainWndqv::OnAutofitX() {
  CSoundBankx* s = getSndData();
  if (!s) return;
  const WAVEFORMATEX w = s->getAudioWaveDataWfx();
  // Data shorter than one block has no block to divide the width by.
  if (w.nBlockAlign < 1 || w.nBlockAlign > 4 || s->getDataSize() / w.nBlockAlign == 0) {
    AfxMessageBox("Data format or size error!");
    return;
  }
  CRect r;
  m_staticSndView.GetClientRect(&r);
  // The scale is pixels per block, chosen so that the whole sound spans the control: 800 pixels
  // over 40000 blocks gives 0.02.
  s->m_zoomX = float(r.Width()) / float(s->getDataSize() / w.nBlockAlign);
  redraw();
  updateScrollBar();
}

void CDlgSndEditorMainWndqv::OnCopy() {
  CSoundBankx* s = getSndData();
  // The buttons reach this without passing the menu's enable check, so the empty selection is
  // tested again here.
  if (!s || s->getSelectedBlockLength() == 0) return;
  WaitCursor wait(*this);
  sndEditorClipboard().copyBlockSndData(s, s->m_selBegin, s->m_selEnd);
  redraw();
}

void CDlgSndEditorMainWndqv::OnCut() {
  CSoundBankx* s = getSndData();
  if (!s || s->getSelectedBlockLength() == 0) return;
  WaitCursor wait(*this);
  // The clipboard copies the range first and removes it from the sound only if the copy succeeded.
  sndEditorClipboard().cutBlockSndData(s, s->m_selBegin, s->m_selEnd);
  redraw();
}

void CDlgSndEditorMainWndqv::OnCrop() {
  CSoundBankx* s = getSndData();
  if (!s) return;
  // Unlike copy and cut, an empty selection is not refused here but has to be confirmed. With a
  // selection the crop runs without a question.
  if (s->getSelectedBlockLength() == 0 &&
      AfxMessageBox("It may delete all data! Would you like to continue?!", MB_YESNO) == IDNO)
    return;
  WaitCursor wait(*this);
  s->cropSelectBlock(s->m_selBegin, s->m_selEnd);
  redraw();
}

void CDlgSndEditorMainWndqv::OnPaste() {
  CSoundBankx* s = getSndData();
  if (!s || !sndEditorClipboard().hasClipData()) return;
  // The paste inserts at the selection's begin and does not replace the selected blocks, so the
  // user confirms when two or more are selected. An insertion point or a single block goes ahead
  // without asking.
  if (s->getSelectedBlockLength() >= 2 &&
      AfxMessageBox("Would you like to paste the sound data to the first select point?", MB_YESNO) == IDNO)
    return;
  WaitCursor wait(*this);
  sndEditorClipboard().pasteSndDataBlock(s, s->m_selBegin);
  redraw();
}

void CDlgSndEditorMainWndqv::OnPlay() {
  CSoundBankx* s = getSndData();
  if (!s) return;
  CSndDataRecordPlayqvx& player = *m_staticSndView.m_pRecordPlay;
  player.setSndData(s);
  player.playBegin(this, -1, -1);
  // A second Play while playing must not save the playing mode, or OnStop() would restore that
  // instead of the mode before playback.
  if (m_staticSndView.m_nMode != kSndViewPlaying) m_staticSndView.m_nSavedMode = m_staticSndView.m_nMode;
  // The mouse handlers have no case for this mode, so selecting and dragging base lines are off
  // while it lasts.
  m_staticSndView.m_nMode = kSndViewPlaying;
}

void CDlgSndEditorMainWndqv::OnStop() {
  if (m_staticSndView.m_nMode != kSndViewPlaying) return;
  // The earlier mode comes back only if the player reports that it stopped; otherwise the window
  // stays in playing mode and Stop can be pressed again.
  if (m_staticSndView.m_pRecordPlay->playStop()) m_staticSndView.m_nMode = m_staticSndView.m_nSavedMode;
}

void CDlgSndEditorMainWndqv::OnPasteAsStimulus() {
  CSoundBankx* clip = sndEditorClipboard().getClipSoundBankx();
  // The receiver gets code 1 and a void pointer that must be cast back to CSoundBankx*. It is the
  // clipboard's own object, and the callback's result is ignored.
  if (clip && m_pCallback) m_pCallback(1, clip);
}

void CDlgSndEditorMainWndqv::OnPasteAsFile() {
  CSoundBankx* clip = sndEditorClipboard().getClipSoundBankx();
  if (!clip) return;
  CFileDialog save(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                   CString("Sound Files(*.wav)|*.wav| All Files(*.*)|*.*||"), this);
  if (save.DoModal() != IDOK) return;
  CString path = save.GetPathName();
  // The dialog is given no default extension, so it is added here: "tone" becomes "tone.wav",
  // while "TONE.WAV" stays as typed.
  if (!endsWithWav(path)) path += CString(".wav");
  WaitCursor wait(*this);
  CSndDataFaceWriteReadqv files;
  // The clip is written in its own wave format, independent of the sound open in the window.
  files.saveSndFile(path, clip->getDataPointer(), clip->getDataSize(), clip->getAudioWaveDataWfx());
}

void CDlgSndEditorMainWndqv::OnSetupParameters() {
  if (CSoundBankx* s = getSndData()) {
    // The setup may change the scale, so both the picture and the scroll bar are refreshed
    // afterwards.
    s->setupDraw();
    redraw();
    updateScrollBar();
  }
}

// The window only hides: the object stays for the next call.
void CDlgSndEditorMainWndqv::OnExit() { ShowWindow(SW_HIDE); }

// The base version would call EndDialog, which is meant for modal dialogs; this window is
// modeless, so it is hidden instead.
void CDlgSndEditorMainWndqv::OnOK() { ShowWindow(SW_HIDE); }

// Escape and the close box also arrive here. Nothing is taken back: the commands have already
// changed the caller's sound directly.
void CDlgSndEditorMainWndqv::OnCancel() { ShowWindow(SW_HIDE); }

// Shared by Copy, Cut and Crop, which makes Crop stricter in the menu than its button: the button
// still works on an empty selection after a question.
void CDlgSndEditorMainWndqv::OnUpdateSelectionCommand(CCmdUI* ui) {
  CSoundBankx* s = getSndData();
  ui->Enable(s && s->getSelectedBlockLength() > 0 ? TRUE : FALSE);
}

void CDlgSndEditorMainWndqv::OnUpdateClipCommand(CCmdUI* ui) { ui->Enable(sndEditorClipboard().hasClipData()); }

void CDlgSndEditorMainWndqv::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
  // MFC refreshes menu items by itself for frame windows, not for dialogs, so the
  // ON_UPDATE_COMMAND_UI handlers are run here just before a popup opens. The system menu is left
  // to Windows.
  if (!sysMenu) afxui::updateMenuCommands(popup, this, FALSE);
}

void CDlgSndEditorMainWndqv::OnLButtonDown(UINT, CPoint point) {
  CSoundBankx* s = getSndData();
  const CPoint p = toView(point);
  CRect client;
  m_staticSndView.GetClientRect(&client);
  CStaticSndView& v = m_staticSndView;
  if (s && client.PtInRect(p)) {
    // A new gesture starts only from idle. The strip left of m_baseLineX is for grabbing base
    // lines, the area from there to the right edge for selecting.
    if (v.m_nMode == kSndViewIdle) {
      if (p.x > 0 && p.x < s->m_baseLineX) {
        // The left line is tested first, so it wins where both lines lie within reach, as in a
        // mono sound after OnAutofitY(). With a line at 100, a press at 109 grabs it and one at
        // 110 does not.
        if (std::abs(p.y - s->m_baseLineYL) < kBaseLineReach)
          v.m_nMode = kSndViewBaseLineLeft;
        else if (std::abs(p.y - s->m_baseLineYR) < kBaseLineReach)
          v.m_nMode = kSndViewBaseLineRight;
      } else if (p.x >= s->m_baseLineX && p.x < client.right) {
        v.m_nMode = kSndViewSelect;
        // Capture keeps the moves and the release coming when the pointer leaves the window, and
        // OnMouseMove() extends a selection only while it is held.
        SetCapture();
      }
    } else if (v.m_nMode == kSndViewSelect && s->isInSelection(p.x)) {
      // Select mode outlasts the drag that made the selection, so a later press inside it picks it
      // up. A press outside takes no capture, and its release without movement clears the
      // selection.
      v.m_nMode = kSndViewMoveSelection;
      SetCapture();
    }
  }
  // Stored for every press, whatever the mode: it is the anchor that the move and release handlers
  // measure from.
  v.m_ptLast = p;
}

void CDlgSndEditorMainWndqv::OnMouseMove(UINT, CPoint point) {
  CSoundBankx* s = getSndData();
  if (!s) return;
  const CPoint p = toView(point);
  CStaticSndView& v = m_staticSndView;
  switch (v.m_nMode) {
    case kSndViewSelect:
      if (captured()) {
        // The anchor stays fixed during a selection, and min and max allow dragging either way:
        // anchor 120 and pointer 80 select 80 to 120.
        s->setSelectBlock4ShowX(std::min(v.m_ptLast.x, p.x), std::max(v.m_ptLast.x, p.x));
        redraw(false);
      }
      break;
    case kSndViewMoveSelection:
      if (captured()) {
        const int dx = p.x - v.m_ptLast.x;
        if (dx != 0) {
          s->moveSelection4ShowX(dx);
          redraw();
          // The shift is relative, so the reference point has to follow the pointer or the same
          // distance would be added again on the next move.
          v.m_ptLast = p;
        }
      }
      break;
    case kSndViewBaseLineLeft:
      s->setBaseYleft(p.y + s->m_baseLineYL - v.m_ptLast.y);
      redraw();
      v.m_ptLast = p;
      break;
    case kSndViewBaseLineRight:
      s->setBaseYright(p.y + s->m_baseLineYR - v.m_ptLast.y);
      redraw();
      v.m_ptLast = p;
      break;
    default:
      break;
  }
}

void CDlgSndEditorMainWndqv::OnLButtonUp(UINT, CPoint point) {
  CSoundBankx* s = getSndData();
  const CPoint p = toView(point);
  CStaticSndView& v = m_staticSndView;
  if (s) {
    switch (v.m_nMode) {
      case kSndViewSelect:
        // A release within one pixel of the press in both directions counts as a click: the
        // selection shrinks to that point and the window returns to idle, ready for a new drag.
        if (std::abs(p.x - v.m_ptLast.x) <= 1 && std::abs(p.y - v.m_ptLast.y) <= 1) {
          s->setSelectBlock4ShowX(p.x, p.x);
          v.m_nMode = kSndViewIdle;
          // The bar's position stands for the selection's begin, which the click has just moved.
          if (m_scrollBar.GetSafeHwnd()) m_scrollBar.SetScrollPos(s->getSndBlockID4ShowSelectB());
        } else if (captured()) {
          s->setSelectBlock4ShowX(std::min(v.m_ptLast.x, p.x), std::max(v.m_ptLast.x, p.x));
        }
        redraw();
        break;
      case kSndViewMoveSelection:
        // The selection still exists after the move, so the mode goes back to select, not idle,
        // and it can be picked up again.
        v.m_nMode = kSndViewSelect;
        redraw();
        break;
      case kSndViewBaseLineLeft:
      case kSndViewBaseLineRight:
        v.m_nMode = kSndViewIdle;
        break;
      default:
        break;
    }
  }
  v.m_ptLast = p;
  // Comes last because the select case above still asks captured() to know whether a drag was
  // under way.
  if (captured()) ReleaseCapture();
}

void CDlgSndEditorMainWndqv::OnHScroll(UINT code, UINT, CScrollBar* bar) {
  CSoundBankx* s = getSndData();
  // Accepts a message without a bar or from this window's bar, also when it comes through another
  // wrapper object with the same handle.
  if (!s || !m_scrollBar.GetSafeHwnd() || (bar && bar != &m_scrollBar && bar->GetSafeHwnd() != m_scrollBar.GetSafeHwnd()))
    return;
  SCROLLINFO info{};
  // The thumb position is read from here and not from the message parameter, which carries only 16
  // bits and would wrap on long sounds.
  m_scrollBar.GetScrollInfo(&info, SIF_ALL);
  // The sound does its own scrolling; pos only tracks where the thumb should go, and each case has
  // to keep the two in step.
  int pos = info.nPos;
  switch (code) {
    case SB_LINELEFT:
      s->moveLine4Show(-1);
      pos -= 1;
      break;
    case SB_LINERIGHT:
      s->moveLine4Show(1);
      pos += 1;
      break;
    case SB_PAGELEFT:
      s->movePage4Show(-1);
      pos -= int(info.nPage);
      break;
    case SB_PAGERIGHT:
      s->movePage4Show(1);
      pos += int(info.nPage);
      break;
    case SB_THUMBTRACK:
      s->setSndBlockID4ShowBegin(info.nTrackPos);
      pos = info.nTrackPos;
      break;
    case SB_LEFT:
      s->setSndBlockID4ShowBegin(0);
      pos = info.nMin;
      break;
    case SB_RIGHT:
      s->setSndBlockID4ShowBegin(-1);
      pos = info.nMax;
      break;
    default:
      // Other codes, such as the end of scrolling, change nothing and so need no repaint.
      return;
  }
  redraw(false);
  // Steps can overshoot the range: a page of 386 to the left from position 3 gives -383, which is
  // held at 0.
  m_scrollBar.SetScrollPos(std::clamp(pos, info.nMin, info.nMax));
}

void CDlgSndEditorMainWndqv::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Size messages can arrive while the dialog is being created, before the controls are attached.
  if (!m_staticSndView.GetSafeHwnd()) return;
  const int bar = m_scrollBar.GetSafeHwnd() ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  const CRect view = getViewRect();
  // The scroll bar takes the bottom of the client area, as a window's own bar would.
  if (m_scrollBar.GetSafeHwnd()) m_scrollBar.MoveWindow(0, cy - bar, cx, bar);
  // The top left corner stays and the rest stretches. With cx 800, cy 500, a bar of 17 and the
  // view at (8, 40), it becomes 782 by 433; max stops a tiny window from giving a negative size.
  m_staticSndView.MoveWindow(view.left, view.top, std::max(0, cx - kMargin - view.left),
                             std::max(0, cy - bar - kMargin - view.top));
  updateScrollBar();
  // The base lines depend on the height, so every resize centres them again, and positions the
  // user dragged them to are lost.
  OnAutofitY();
  redraw();
}
