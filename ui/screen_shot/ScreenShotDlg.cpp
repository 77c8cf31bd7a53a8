// The "Screen Capturer" dialog and its preview.
#include "ui/screen_shot/ScreenShotDlg.h"

#include "afxui/BitmapResource.h"
#include "afxui/DC.h"
#include "afxui/DataExchange.h"
#include "ui/screen_shot/BmpFileImage.h"
#include "ui/screen_shot/DibScale.h"
#include "ui/screen_shot/ScreenCaptureWin.h"

// Runs the dialog around one CScreenCaptureWin: a shot button replaces it through shoot, the
// canvas paints the region it has cut, and Save As writes its file image again. The canvas holds a
// plain pointer to it, which shoot, takeCaptureWin and OnDestroy clear when they delete the
// capture window or hand it over. After OK the capture window outlives the dialog's window and the
// caller can fetch it with takeCaptureWin; otherwise OnDestroy deletes it.
static const afxui::DialogTemplateRegistration registerScreenShotDialog({
    .id = CDlgScreenShotqv::IDD,
    .caption = "Screen Capturer",
    .cx = 113,
    .cy = 137,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {5002, afxui::Control::PushButton, "Shot paste", 7, 83, 45, 21},
        {5001, afxui::Control::PushButton, "Shot save", 58, 83, 45, 21},
        {5006, afxui::Control::PushButton, "Save As", 7, 109, 45, 21},
        {IDOK, afxui::Control::DefPushButton, "OK", 58, 109, 45, 21},
        {5005, afxui::Control::Text, "", 7, 7, 98, 75, SS_SUNKEN},
    }});

namespace {

// A button's bitmap resource; where the program registered none, a 53x30 picture of the
// button's caption on a grey face with a dark frame in the resource's place.
void loadButtonPicture(CBitmap& picture, UINT resource, const char* caption) {
  if (afxui::loadBitmapResource(picture, resource)) return;
  constexpr int kWidth = 53, kHeight = 30;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  picture.CreateCompatibleBitmap(&dc, kWidth, kHeight);
  CBitmap* old = dc.SelectObject(&picture);
  dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(128, 128, 128));
  // Painted over the dark fill one pixel in, 51 x 28 of 53 x 30, which leaves the dark as a
  // one-pixel frame.
  dc.FillSolidRect(1, 1, kWidth - 2, kHeight - 2, RGB(192, 192, 192));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  CRect text(2, 2, kWidth - 2, kHeight - 2);
  dc.DrawText(CString(caption), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(old);
}

}  // namespace

IMPLEMENT_DYNAMIC(CStaticScreenShotCanvas, CStatic)

BEGIN_MESSAGE_MAP(CStaticScreenShotCanvas, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CStaticScreenShotCanvas::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Without a capture window, or before it has cut a region, this passes null and the preview
  // stays white.
  drawScreenShotPreview(&dc, client, m_pSource ? m_pSource->m_pRegion : nullptr);
}

IMPLEMENT_DYNAMIC(CDlgScreenShotqv, CDialog)

BEGIN_MESSAGE_MAP(CDlgScreenShotqv, CDialog)
  ON_BN_CLICKED(5001, &CDlgScreenShotqv::OnShotSave)
  ON_BN_CLICKED(5002, &CDlgScreenShotqv::OnShotPaste)
  ON_BN_CLICKED(5006, &CDlgScreenShotqv::OnSaveAs)
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgScreenShotqv::CDlgScreenShotqv(CWnd* parent) : CDialog(IDD, parent) {}

CDlgScreenShotqv::~CDlgScreenShotqv() {
  // A capture window nobody took goes with the dialog.
  delete m_pCapture;
  m_pCapture = nullptr;
}

CScreenCaptureWin* CDlgScreenShotqv::takeCaptureWin() {
  CScreenCaptureWin* capture = m_pCapture;
  m_pCapture = nullptr;
  // The caller may delete the capture window at once, and the canvas must not reach it after that.
  m_canvas.m_pSource = nullptr;
  return capture;
}

void CDlgScreenShotqv::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, 5005, m_canvas);
  DDX_Control(pDX, 5006, m_saveAsButton);
  DDX_Control(pDX, 5001, m_shotSaveButton);
  DDX_Control(pDX, 5002, m_shotPasteButton);
}

BOOL CDlgScreenShotqv::OnInitDialog() {
  // The base call runs DoDataExchange, which ties the button members to their controls;
  // setButtonBitmap below needs them tied.
  CDialog::OnInitDialog();
  loadButtonPicture(m_bmpShotSave, kBitmapShotSave, "Shot save");
  loadButtonPicture(m_bmpShotPaste, kBitmapShotPaste, "Shot paste");
  loadButtonPicture(m_bmpSaveAs, kBitmapSaveAs, "Save As");
  afxui::setButtonBitmap(m_shotSaveButton, m_bmpShotSave);
  afxui::setButtonBitmap(m_shotPasteButton, m_bmpShotPaste);
  afxui::setButtonBitmap(m_saveAsButton, m_bmpSaveAs);
  return TRUE;
}

void CDlgScreenShotqv::shoot(int saveFlag) {
  m_canvas.m_pSource = nullptr;
  delete m_pCapture;
  m_pCapture = new CScreenCaptureWin;
  m_pCapture->startShot(saveFlag);
  m_canvas.m_pSource = m_pCapture;
  // startShot returns before the drag ends, so the new capture window has no region yet and this
  // repaint clears the old preview.
  m_canvas.Invalidate();
}

void CDlgScreenShotqv::OnShotSave() { shoot(1); }

void CDlgScreenShotqv::OnShotPaste() { shoot(0); }

void CDlgScreenShotqv::OnSaveAs() {
  // Before a shot is finished m_hFileImage is null, and saveFileImageAsBmp then returns 0 without
  // a dialog.
  if (m_pCapture) saveFileImageAsBmp(m_pCapture->m_fileHeader, m_pCapture->m_hFileImage);
}

void CDlgScreenShotqv::OnPaint() {
  m_canvas.m_pSource = m_pCapture;
  CWnd::OnPaint();
}

void CDlgScreenShotqv::OnOK() {
  // Cleared before EndDialog, because OnDestroy deletes the capture window while m_keep is set and
  // the caller would get null.
  m_keep = 0;
  EndDialog(IDOK);
}

void CDlgScreenShotqv::OnDestroy() {
  if (m_keep) {
    m_canvas.m_pSource = nullptr;
    delete m_pCapture;
    m_pCapture = nullptr;
  }
  CWnd::OnDestroy();
}
