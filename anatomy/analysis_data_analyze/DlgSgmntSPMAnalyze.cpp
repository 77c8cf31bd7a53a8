// The floating toolbar of the voxel counts.
#include "anatomy/analysis_data_analyze/DlgSgmntSPMAnalyze.h"

#include "anatomy/analysis_data_analyze/AnaDatAnalyzeCount4PixelSPM.h"

#include <iterator>

namespace {

using afxui::Control;
using C = CDlgSgmntSPMAnalyze;

// Registers the toolbar's template, puts an icon on each button and turns a click into one count
// on the analyser. A click handler passes a member function pointer to run(), which calls it on
// the analyser and then raises the result window. Both pointers are set from outside and may be
// null. A button's control id, its icon, its member and its handler are matched in separate lists,
// which have to be changed together.
constexpr DWORD kFlat = 0x8000;  // BS_FLAT
// BS_ICON makes the button draw the picture given by SetIcon in place of its text.
constexpr DWORD kIconButton = BS_ICON | kFlat | WS_TABSTOP;

// The template texts are never shown (the buttons show icons) and are kept as they were.
const afxui::DialogTemplateRegistration registerSgmntSPMAnalyze({
    .id = C::IDD,
    .caption = "",
    .cx = 38,
    .cy = 222,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {C::IDC_VISIBLE_2D, Control::PushButton, "", 4, 4, 29, 20, kIconButton},
        {C::IDC_MARK1_2D, Control::PushButton, "Mark1", 4, 25, 29, 20, kIconButton},
        {C::IDC_MARK2_2D, Control::PushButton, "Mark1", 4, 46, 29, 20, kIconButton},
        {C::IDC_MARK3_2D, Control::PushButton, "Mark2", 4, 67, 29, 20, kIconButton},
        {C::IDC_MARKS_2D, Control::PushButton, "Marks", 4, 88, 29, 20, kIconButton},
        {C::IDC_VISIBLE_3D, Control::PushButton, "Erasher", 4, 109, 29, 20, kIconButton},
        {C::IDC_MARK1_3D, Control::PushButton, "Mark1", 4, 130, 29, 20, kIconButton},
        {C::IDC_MARK2_3D, Control::PushButton, "Mark2", 4, 151, 29, 20, kIconButton},
        {C::IDC_MARK3_3D, Control::PushButton, "Mark3", 4, 172, 29, 20, kIconButton},
        {C::IDC_MARKS_3D, Control::PushButton, "Mark3", 4, 193, 29, 20, kIconButton},
    }});

// Pairs a control id with the icon resource its button shows.
struct ButtonIcon {
  int id;
  UINT icon;
};
// The order matters as well as the ids: OnInitDialog reads this table by position, so it must list
// the buttons in the same order as the array there.
constexpr ButtonIcon kIcons[] = {
    {C::IDC_VISIBLE_2D, 2444}, {C::IDC_MARK1_2D, 2446}, {C::IDC_MARK2_2D, 2447}, {C::IDC_MARK3_2D, 2448},
    {C::IDC_MARKS_2D, 2450},   {C::IDC_VISIBLE_3D, 2452}, {C::IDC_MARK1_3D, 2453}, {C::IDC_MARK2_3D, 2454},
    {C::IDC_MARK3_3D, 2455},   {C::IDC_MARKS_3D, 2456},
};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSgmntSPMAnalyze, CDialog)

BEGIN_MESSAGE_MAP(CDlgSgmntSPMAnalyze, CDialog)
  ON_BN_CLICKED(IDC_VISIBLE_2D, &CDlgSgmntSPMAnalyze::OnVisible2D)
  ON_BN_CLICKED(IDC_MARK1_2D, &CDlgSgmntSPMAnalyze::OnMark1_2D)
  ON_BN_CLICKED(IDC_MARK2_2D, &CDlgSgmntSPMAnalyze::OnMark2_2D)
  ON_BN_CLICKED(IDC_MARK3_2D, &CDlgSgmntSPMAnalyze::OnMark3_2D)
  ON_BN_CLICKED(IDC_MARKS_2D, &CDlgSgmntSPMAnalyze::OnMarks2D)
  ON_BN_CLICKED(IDC_VISIBLE_3D, &CDlgSgmntSPMAnalyze::OnVisible3D)
  ON_BN_CLICKED(IDC_MARK1_3D, &CDlgSgmntSPMAnalyze::OnMark1_3D)
  ON_BN_CLICKED(IDC_MARK2_3D, &CDlgSgmntSPMAnalyze::OnMark2_3D)
  ON_BN_CLICKED(IDC_MARK3_3D, &CDlgSgmntSPMAnalyze::OnMark3_3D)
  ON_BN_CLICKED(IDC_MARKS_3D, &CDlgSgmntSPMAnalyze::OnMarks3D)
END_MESSAGE_MAP()

CDlgSgmntSPMAnalyze::CDlgSgmntSPMAnalyze(CWnd* parent) : CDialog(IDD, parent) {}

// Searches by id rather than position: 2437, the Mark2 slice button, gives icon 2447.
UINT CDlgSgmntSPMAnalyze::buttonIcon(int id) {
  for (const ButtonIcon& b : kIcons)
    if (b.id == id) return b.icon;
  return 0;
}

// Attaches the button members to the controls of the template. Until this has run they have no
// window that could take an icon.
void CDlgSgmntSPMAnalyze::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_VISIBLE_2D, visible2D);
  DDX_Control(pDX, IDC_MARK1_2D, mark1_2D);
  DDX_Control(pDX, IDC_MARK2_2D, mark2_2D);
  DDX_Control(pDX, IDC_MARK3_2D, mark3_2D);
  DDX_Control(pDX, IDC_MARKS_2D, marks2D);
  DDX_Control(pDX, IDC_VISIBLE_3D, visible3D);
  DDX_Control(pDX, IDC_MARK1_3D, mark1_3D);
  DDX_Control(pDX, IDC_MARK2_3D, mark2_3D);
  DDX_Control(pDX, IDC_MARK3_3D, mark3_3D);
  DDX_Control(pDX, IDC_MARKS_3D, marks3D);
}

BOOL CDlgSgmntSPMAnalyze::OnInitDialog() {
  // The base call runs the data exchange, so it must come before the icons are set.
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_TOOLBAR), TRUE);
  CButton* buttons[] = {&visible2D, &mark1_2D, &mark2_2D, &mark3_2D, &marks2D,
                        &visible3D, &mark1_3D, &mark2_3D, &mark3_3D, &marks3D};
  // Entry i of the array takes entry i of kIcons: index 2 is mark2_2D and gets 2447. A button
  // added to the array without an entry in the table would read past its end.
  for (size_t i = 0; i < std::size(buttons); ++i) buttons[i]->SetIcon(afxui::loadIcon(kIcons[i].icon));
  return TRUE;
}

// Takes the count as a member pointer so that the ten handlers share one path and the null checks
// stand in one place.
void CDlgSgmntSPMAnalyze::run(int (CAnaDatAnalyze4PixelSPM::*count)()) {
  // The returned figure is dropped, as the user reads the result in the result window.
  if (analyser) (analyser->*count)();
  // Independent of the analyser: the window comes forward even when no count ran or the count
  // failed.
  if (resultWindow && resultWindow->GetSafeHwnd()) resultWindow->SetForegroundWindow();
}

void CDlgSgmntSPMAnalyze::OnVisible2D() { run(&CAnaDatAnalyze4PixelSPM::getVisiblePointInfo2D); }
void CDlgSgmntSPMAnalyze::OnMark1_2D() { run(&CAnaDatAnalyze4PixelSPM::getMk1PointInfo2D); }
void CDlgSgmntSPMAnalyze::OnMark2_2D() { run(&CAnaDatAnalyze4PixelSPM::getMk2PointInfo2D); }
void CDlgSgmntSPMAnalyze::OnMark3_2D() { run(&CAnaDatAnalyze4PixelSPM::getMk3PointInfo2D); }
void CDlgSgmntSPMAnalyze::OnMarks2D() { run(&CAnaDatAnalyze4PixelSPM::getMksPointInfo2D); }
void CDlgSgmntSPMAnalyze::OnVisible3D() { run(&CAnaDatAnalyze4PixelSPM::getVisiblePointInfo3D); }
void CDlgSgmntSPMAnalyze::OnMark1_3D() { run(&CAnaDatAnalyze4PixelSPM::getMk1PointInfo3D); }
void CDlgSgmntSPMAnalyze::OnMark2_3D() { run(&CAnaDatAnalyze4PixelSPM::getMk2PointInfo3D); }
void CDlgSgmntSPMAnalyze::OnMark3_3D() { run(&CAnaDatAnalyze4PixelSPM::getMk3PointInfo3D); }
void CDlgSgmntSPMAnalyze::OnMarks3D() { run(&CAnaDatAnalyze4PixelSPM::getMksPointInfo3D); }
