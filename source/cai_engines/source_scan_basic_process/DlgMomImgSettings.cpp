// The moment-imaging settings dialog and CSrcMomentDirPrcsqv::showDlgMomImgSetting.
#include "source/cai_engines/source_scan_basic_process/DlgMomImgSettings.h"

#include "source/cai_engines/source_scan_basic_process/SrcMomentDirPrcs.h"

#include <new>

namespace {

using C = CDlgMomImgSettings;

// Registers the layout of a small modeless dialog and ties it to the moment-direction processor
// that owns it. showDlgMomImgSetting makes the dialog on first use, shows it and has loadFrom copy
// the processor's settings into the controls; OnTypeChanged and OnOK write them back through
// m_pOwner. OK and Cancel only hide the window, so one dialog serves the processor until its
// destructor destroys it.
const afxui::DialogTemplateRegistration registerMomImgSettings({
    .id = C::IDD,
    .caption = "Settings for Moment Imaging",
    .cx = 135,
    .cy = 85,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {C::IDC_MOM_TYPE, afxui::Control::DropDownList, "", 10, 10, 115, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {C::IDC_MATCH_CORRECT, afxui::Control::CheckBox, "Match Correction", 10, 34, 115, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 10, 62, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 75, 62, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMomImgSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMomImgSettings, CDialogEx)
  ON_CBN_SELCHANGE(CDlgMomImgSettings::IDC_MOM_TYPE, &CDlgMomImgSettings::OnTypeChanged)
END_MESSAGE_MAP()

CDlgMomImgSettings::CDlgMomImgSettings(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgMomImgSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MOM_TYPE, m_typeList);
  DDX_Check(pDX, IDC_MATCH_CORRECT, m_bMatchCorrect);
}

BOOL CDlgMomImgSettings::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches m_typeList to its control; before it the
  // list has no window to fill.
  CDialogEx::OnInitDialog();
  m_typeList.ResetContent();
  // The position in the list is the value kept in m_nMomImgType: 0 Raw Moment, 1 Magnitude, 2
  // Orientation. The combo box has no sort style, so the names keep this order.
  for (const char* name : {"Raw Moment", "Magnitude", "Orientation"}) m_typeList.AddString(CString(name));
  m_typeList.SetCurSel(m_pOwner != nullptr ? m_pOwner->m_nMomImgType : 0);
  return TRUE;
}

void CDlgMomImgSettings::loadFrom(CSrcMomentDirPrcsqv* owner) {
  m_pOwner = owner;
  if (owner != nullptr) {
    m_typeList.SetCurSel(owner->m_nMomImgType);
    m_bMatchCorrect = owner->m_bMatchCorrect ? TRUE : FALSE;
  }
  UpdateData(FALSE);
}

// The type takes effect at once (Cancel keeps it); the check box on OK.
void CDlgMomImgSettings::OnTypeChanged() {
  // GetCurSel gives -1 when nothing is selected, which must not reach the processor as a type.
  const int i = m_typeList.GetCurSel();
  if (m_pOwner != nullptr && i >= 0 && m_typeList.GetCount() >= 2) m_pOwner->m_nMomImgType = i;
}

void CDlgMomImgSettings::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pOwner != nullptr) m_pOwner->m_bMatchCorrect = m_bMatchCorrect ? 1 : 0;
  ShowWindow(SW_HIDE);
}

void CDlgMomImgSettings::OnCancel() { ShowWindow(SW_HIDE); }

CSrcMomentDirPrcsqv::CSrcMomentDirPrcsqv(const CSrcMomentDirPrcsqv& other) : CSrcMomentDirPrcs(other) {}

CSrcMomentDirPrcsqv& CSrcMomentDirPrcsqv::operator=(const CSrcMomentDirPrcsqv& other) {
  CSrcMomentDirPrcs::operator=(other);  // the dialog stays with its own processor
  return *this;
}

CSrcMomentDirPrcsqv::~CSrcMomentDirPrcsqv() {
  if (m_pDlgMomImg != nullptr) {
    // Cleared first, so that a handler run while the window goes down cannot write into the
    // processor being destroyed.
    m_pDlgMomImg->m_pOwner = nullptr;
    m_pDlgMomImg->DestroyWindow();
    delete m_pDlgMomImg;
  }
}

int CSrcMomentDirPrcsqv::showDlgMomImgSetting() {
  if (m_pDlgMomImg == nullptr) {
    m_pDlgMomImg = new (std::nothrow) CDlgMomImgSettings(nullptr);
    if (m_pDlgMomImg == nullptr) return 0;
    // Set before Create, because OnInitDialog runs inside it and reads the type from the owner.
    m_pDlgMomImg->m_pOwner = this;
    if (!m_pDlgMomImg->Create(CDlgMomImgSettings::IDD, nullptr)) {
      delete m_pDlgMomImg;
      m_pDlgMomImg = nullptr;
      return 0;
    }
  }
  m_pDlgMomImg->ShowWindow(SW_SHOWNORMAL);
  m_pDlgMomImg->SetForegroundWindow();
  m_pDlgMomImg->loadFrom(this);
  return 1;
}
