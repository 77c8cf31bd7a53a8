// The MSI 3D viewer window: its template and menu, the lists, playback of time slices and the
// forwarding of pointer input to the view control.
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Controls.h"
#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/MouseInput.h"
#include "afxui/WinApp.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/mri_render_3d_surface_d3d/FaceMsiRnd.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <iterator>

using afxui::Control;

namespace {

using D = CDlgMSI3DView01Basic;

// This one table feeds both the menu template and menuPopups(), so they cannot drift apart. It has
// to stay above the registrations further down: objects in one source file are initialised in the
// order of their definition, and viewerMenu() reads the table during that phase.
const std::vector<msi3dview::MenuPopup> kPopups = {
    {"File",
     {{2351, "Export MRI CT as M3D..."},
      {2352, "Export Source Image..."},
      {2353, "Export Volumetric Source Network..."},
      {2354, "Export Source Wave Network"},
      {2692, "Exit"}}},
    {"View",
     {{2639, "Refresh"},
      {2641, "Autofit"},
      {2642, "Rotate"},
      {2643, "Zoom"},
      {2644, "Move"},
      {2614, "Show Information"},
      {2359, "Background Color"},
      {2648, "Setup  Render States"},
      {2699, "Show Render Cursor"},
      {2706, "Show Tool Tips"}}},
    {"Electrode",
     {{2343, "Show Electrode"},
      {2344, "Show Electrode Active"},
      {2349, "Electrode Fiducial Points"},
      {2350, "Electrode Fiducial Size"},
      {2346, "Torus"},
      {2347, "Ball"},
      {2348, "Cube"},
      {2356, "Show SEEG Probe"},
      {2357, "Show SEEG Probe Active"},
      {2361, "Show SEEG contacts"},
      {2358, "SEEG Probe Manager"}}},
    {"Sensor",
     {{2608, "Show Sensors"},
      {2615, "Show Sensor Fiduciary Points"},
      {2611, "Show Sensor Active"},
      {2624, "Show Sensor Orientation"},
      {2640, "Set Orientation Length"},
      {2638, "Set Orientation Size"},
      {2634, "Set Sensor Size"},
      {2636, "Set Sensor Fiduciary Point Size"},
      {2672, "Show Reference Sensors"},
      {2673, "Show All Coils for a Sensor"},
      {2616, "Dewar Move"},
      {2618, "Dewar Rotate"},
      {2625, "Dewar Restore"}}},
    {"Source",
     {{2629, "Source Setting...."},
      {2628, "Source Manager..."},
      {2646, "Setup Source Render"},
      {2626, "Show Source..."},
      {2645, "Show Source Fiducial..."},
      {2355, "Show Multiple Items"},
      {2635, "Show Source Current..."},
      {2650, "Source Process..."},
      {2633, "Setup Source Selector..."},
      {2652, "Set Selector Source Material"},
      {2720, "Show Source Selector"},
      {2658, "Move Source Selector"},
      {2659, "Zoom Source Selector"},
      {2632, "Source Analysis..."},
      {2631, "Source Transform..."},
      {2630, "Source Peak Analyze..."},
      {2721, "Source Peak Compute"},
      {2719, "Source Color Bar"}}},
    {"Structure",
     {{2649, "Setup MSI 3D Render"},
      {2617, "Show Image"},
      {2670, "Image Manager"},
      {2620, "3D View Settings"},
      {2654, "Setup Selector"},
      {2621, "Show Selector (Blue)"},
      {2623, "Move Selector"},
      {2656, "Zoom Selector"},
      {2619, "Show Image Fiducial"},
      {2665, "Show Mark Options"},
      {2661, "Segment Standard..."},
      {2663, "Segment Professional"},
      {2664, "Segment 3D"},
      {2667, "Setup 3D Picker"},
      {2666, "Segment Mode"},
      {2669, "Pick Mode"},
      {2696, "Select-All"},
      {2697, "Select-Out"},
      {2698, "Select-In"},
      {2700, "Coordinate Transform"},
      {2705, "Space Transform"},
      {2718, "Show Image Current..."}}},
    {"Neuronet",
     {{2714, "Neural Network Settings"},
      {2707, "Neural Network Manager"},
      {2708, "Show Neural Network"},
      {2715, "Show Neural Network Links"},
      {2716, "Show Neural Network Sources"},
      {2709, "Show Neural Network Fiducial Points"},
      {2710, "Show Neural Network Axes"},
      {2711, "Setup Material for Network Basic Link..."},
      {2712, "Setup Material for Network Positive Link..."},
      {2713, "Setup Material for Network Negative Link..."},
      {2335, "Show Network Link Color"},
      {2336, "Show Network Link Coded Color(Weighted)"},
      {2337, "Show Network Link Coded Size (Weighted)"},
      {2338, "Show Network Direction"},
      {2326, "Show Source Wave Network (Virtual Sensor) "},
      {2327, "Show Source Wave Network Manager (Virtual Sensor) "},
      {2328, "Show Source Wave Network Settings (Virtual Sensor) "},
      {2331, "Setup Material for Basic Link"},
      {2332, "Setup Material for Postive Link"},
      {2333, "Setup Material for Negative Link"},
      {2339, "Show Link Direction"},
      {2340, "Show Source Wave Link Color"},
      {2341, "Show Source Wave Link Coded Color (Weighted)"},
      {2342, "Show Source Wave Link Coded Size (Weighted)"}}},
    {"Integration",
     {{2701, "MRI/CT Coordinates..."},
      {2702, "MEG/EEG Coordinates..."},
      {2703, "Source Coordinates..."},
      {2325, "Neuronet Coordinates (GtSw)..."},
      {2647, "Co-register MEG/EEG to MRI/CT"},
      {2704, "MRI/CT Constrain MEG/EEG"},
      {2360, "Multiple Structural Data Operator"}}},
};

afxui::MenuTemplate viewerMenu() {
  afxui::MenuTemplate menu{.id = IDR_MENU_MSI3DVIEW, .items = {}};
  for (const msi3dview::MenuPopup& p : kPopups) {
    // A popup only opens its list and sends no command of its own, so its id is 0; the ids of the
    // table go to the items below it.
    afxui::MenuItem popup{0, p.title, {}};
    for (const auto& [id, text] : p.items) popup.items.push_back({id, text, {}});
    menu.items.push_back(popup);
  }
  return menu;
}

afxui::DialogTemplate viewerTemplate() {
  std::vector<afxui::DialogControl> rows;
  // The row above the view: check boxes, buttons, lists and the slice edits, left to right.
  const struct {
    int id;
    Control kind;
    const char* text;
    int cx;
  } row[] = {{D::IDC_SHOW_MRI, Control::CheckBox, "MRI", 24},      {D::IDC_MRI_DATA, Control::PushButton, "MRI Data", 34},
             {D::IDC_MRI_VIEW, Control::PushButton, "MRI View", 34}, {D::IDC_VOLUMES, Control::DropDownList, "", 60},
             {D::IDC_MARK_FILTER, Control::DropDownList, "", 44},    {D::IDC_SELECT_VIEW, Control::DropDownList, "", 44},
             {D::IDC_3D_SETUP, Control::PushButton, "3D Setup", 34}, {D::IDC_REFRESH, Control::PushButton, "Refresh", 32},
             {D::IDC_UPDATE, Control::PushButton, "Update", 30},     {D::IDC_APPLY, Control::PushButton, "Apply", 28},
             {D::IDC_SHOW_SRC, Control::CheckBox, "SRC", 24},        {D::IDC_SRC_DATA, Control::PushButton, "SRC Data", 34},
             {D::IDC_SRC_VIEW, Control::PushButton, "SRC View", 34}};
  int x = 4;
  // Positions follow from the widths: the first box starts at 4 and is 24 wide, so the next
  // control starts at 4 + 24 + 2 = 30. Inserting a control shifts all those to its right. The
  // height of 80 for a drop-down list includes its opened part.
  for (const auto& r : row) {
    rows.push_back({r.id, r.kind, r.text, x, 3, r.cx, r.kind == Control::DropDownList ? 80 : 12});
    x += r.cx + 2;
  }
  // The second row carries a style as well, because the total is a read-only edit while the slice
  // can be typed in.
  const struct {
    int id;
    Control kind;
    const char* text;
    int cx;
    DWORD style;
  } second[] = {{D::IDC_SOURCES, Control::DropDownList, "", 70, 0},
                {D::IDC_PREVIOUS, Control::PushButton, "<<<", 20, 0},
                {D::IDC_SLICE_TOTAL, Control::Edit, "", 30, ES_READONLY},
                {D::IDC_SLICE, Control::Edit, "", 30, ES_AUTOHSCROLL},
                {D::IDC_NEXT, Control::PushButton, ">>>", 20, 0},
                {D::IDC_PLAY, Control::PushButton, "Play", 28, 0},
                {D::IDC_SHOW_SNS, Control::CheckBox, "Sns", 24, 0},
                {D::IDC_SHOW_NET, Control::CheckBox, "Net", 24, 0},
                {D::IDC_NEURONET, Control::PushButton, "Neuronet", 34, 0},
                {D::IDC_SENSORS, Control::PushButton, "Sensors", 32, 0},
                {D::IDC_SHOW_ELCT, Control::CheckBox, "Elct", 24, 0},
                {D::IDC_SEEG, Control::PushButton, "SEEG", 28, 0}};
  x = 4;
  for (const auto& r : second) {
    rows.push_back({r.id, r.kind, r.text, x, 18, r.cx, r.kind == Control::DropDownList ? 80 : 12, r.style});
    x += r.cx + 2;
  }
  // This control is the place to which m_view is attached in DoDataExchange. It leaves a margin of
  // 4 on the right and at the bottom: 4 + 492 = 496 of 500, and 34 + 290 = 324 of 328.
  rows.push_back({D::IDC_VIEW, Control::Text, "", 4, 34, 492, 290, SS_NOTIFY});
  return {.id = IDD_DLG_MSI3DVIEW,
          .caption = "MSI 3D VIEWER",
          .cx = 500,
          .cy = 328,
          .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
          .controls = rows,
          .menu = IDR_MENU_MSI3DVIEW};
}

// Both templates are registered during static initialisation, so they are known before a dialog
// can be created by its id.
const afxui::MenuTemplateRegistration registerViewerMenu(viewerMenu());
const afxui::DialogTemplateRegistration registerViewerTemplate(viewerTemplate());

// The cast is not checked, so the id must be that of a combo box. A control that does not exist
// comes back as null, and callers test for that.
CComboBox* comboOf(const CWnd& w, int id) { return static_cast<CComboBox*>(w.GetDlgItem(id)); }

// The list is replaced, not extended. An empty list with select -1 leaves the box empty and
// without a selection.
void fill(CWnd& w, int id, std::initializer_list<const char*> texts, int select) {
  CComboBox* box = comboOf(w, id);
  if (!box) return;
  box->ResetContent();
  for (const char* t : texts) box->AddString(CString(t));
  box->SetCurSel(select);
}

// The order is part of the meaning: a row's index is the volume's mkComponents less 100. So 100
// selects "All Voxels", 103 "Mark 1" and 111 "NonMarks". A new text in the middle would shift the
// filters after it.
const char* const kMarkFilters[] = {"All Voxels", "All Marks", "Mark 1-3", "Mark 1",  "Mark 2",  "Mark 3",
                                    "Mark 4",     "NonMk 1",   "NonMk 2",  "NonMk 3", "NonMk 4", "NonMarks"};

}  // namespace

const std::vector<msi3dview::MenuPopup>& msi3dview::menuPopups() { return kPopups; }

BEGIN_MESSAGE_MAP(CDlgMSI3DView01Basic, CDialog)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETCURSOR()
  ON_WM_CONTEXTMENU()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_MESSAGE(CDlgMSI3DView01Basic::kMsgSourceSetting, &CDlgMSI3DView01Basic::OnSourceSetting)
  ON_BN_CLICKED(CDlgMSI3DView01Basic::IDC_PLAY, &CDlgMSI3DView01Basic::OnPlay)
  ON_BN_CLICKED(CDlgMSI3DView01Basic::IDC_PREVIOUS, &CDlgMSI3DView01Basic::OnPrevious)
  ON_BN_CLICKED(CDlgMSI3DView01Basic::IDC_NEXT, &CDlgMSI3DView01Basic::OnNext)
  ON_BN_CLICKED(CDlgMSI3DView01Basic::IDC_APPLY, &CDlgMSI3DView01Basic::OnApply)
END_MESSAGE_MAP()

CDlgMSI3DView01Basic::CDlgMSI3DView01Basic(CWnd* parent) : CDialog(IDD, parent) { m_view.m_pWndOwner = this; }

// The source faces hold a pointer to this dialog, so they are told first, even if no window was
// ever created. The window is destroyed here, while this class's members and handlers still exist;
// OnDestroy then calls forgetSourceSettings again, which finds an empty list.
CDlgMSI3DView01Basic::~CDlgMSI3DView01Basic() {
  forgetSourceSettings();
  if (GetSafeHwnd()) DestroyWindow();
}

void CDlgMSI3DView01Basic::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The exchange runs many times, but the view may be attached to its control only once, so this
  // is skipped as soon as it has a window.
  if (!m_view.GetSafeHwnd()) DDX_Control(pDX, IDC_VIEW, m_view);
  DDX_Check(pDX, IDC_SHOW_MRI, m_view.m_iShowStructural);
  DDX_Check(pDX, IDC_SHOW_SRC, m_view.m_iShowSources);
  DDX_Check(pDX, IDC_SHOW_NET, m_view.m_iShowNeuronet);
  DDX_Text(pDX, IDC_SLICE_TOTAL, m_nTimeSliceTotal);
  DDX_Text(pDX, IDC_SLICE, m_nTimeSlice);
  // The sensor box is the current dataset's switch.
  if (CMEGDataqv* data = m_view.m_pMEGData) {
    // The exchange works on a copy of the settings, which is written back only when reading from
    // the controls. Filling the controls therefore leaves the dataset untouched.
    CDatasetDisplay display = data->getDisplaySettings();
    DDX_Check(pDX, IDC_SHOW_SNS, display.sensors.showSensors);
    if (pDX->m_bSaveAndValidate) data->setDisplaySettings(display);
  }
}

// The base call comes first because it runs the first data exchange, which attaches the view; the
// lists and values filled below need the controls to exist.
BOOL CDlgMSI3DView01Basic::OnInitDialog() {
  CDialog::OnInitDialog();
  if (HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(kIconBig) : nullptr) SetIcon(icon, TRUE);
  // Tool tips are optional: if the tip window cannot be created, the dialog opens without them.
  if (m_toolTip.Create(this)) {
    if (!m_toolTip.AddTool(this, "Magnetic source Imaging (MSI) 3D Viewer: a combinaton of  structural images and "
                                 "functional images"))
      AfxMessageBox("Unable to add Dialog to the tooltip\n");
    const struct {
      int id;
      const char* text;
    } tips[] = {
        {IDC_SHOW_MRI, "Show structural images(MRI,CT)"},
        {IDC_SHOW_SRC, "Show functional images(MEG/EEG sources)"},
        {IDC_SHOW_SNS, "Show MEG sensors or EEG electrodes"},
        {IDC_PLAY, "Play or flip multiple source images to show dynamic changes of source imaging or functional "
                   "activation/activity"},
        {IDC_3D_SETUP, "Setup the parameters for rendering structural images (MRI/CT) with optional functional images "
                       "for merging"},
    };
    // A tip is added only for a control that exists, so a template without one of these ids still
    // works.
    for (const auto& t : tips)
      if (CWnd* w = GetDlgItem(t.id)) m_toolTip.AddTool(w, t.text);
    m_toolTip.Activate(TRUE);
  }
  // The volume pointer is read only after this update, since the list selections below are taken
  // from it.
  m_view.updateAnaData();
  const CAnaDataqv* volume = m_view.m_pAnaData;
  // fill() takes a braced list and the filter texts are an array, so the box is emptied here and
  // the texts are added one by one.
  fill(*this, IDC_MARK_FILTER, {}, -1);
  if (CComboBox* box = comboOf(*this, IDC_MARK_FILTER)) {
    for (const char* t : kMarkFilters) box->AddString(CString(t));
    box->SetCurSel(volume ? volume->mkComponents - 100 : 0);
  }
  fill(*this, IDC_SELECT_VIEW, {"Select All", "Select In", "Select Out"}, volume ? volume->selectorViewMode : 0);
  m_view.m_pWndOwner = this;
  showValues();
  // TRUE leaves it to the dialog manager to set the focus to the first control.
  return TRUE;
}

// Without a window there is nothing to read, and this counts as success: the handlers then work
// with the values already in the members. The result is false only if the exchange itself fails.
bool CDlgMSI3DView01Basic::readControls() { return !GetSafeHwnd() || UpdateData(TRUE); }

void CDlgMSI3DView01Basic::showValues() {
  if (GetSafeHwnd()) UpdateData(FALSE);
}

// The view is a window of its own, so it is invalidated separately from the dialog around it.
void CDlgMSI3DView01Basic::redraw(BOOL erase) {
  if (GetSafeHwnd()) Invalidate(erase);
  if (m_view.GetSafeHwnd()) m_view.Invalidate(erase);
}

// The text is kept in the member even when there is no window, so the state of the button can
// still be read from it.
void CDlgMSI3DView01Basic::setPlayText(const char* text) {
  m_strPlay = text;
  if (CWnd* play = GetSafeHwnd() ? GetDlgItem(IDC_PLAY) : nullptr) play->SetWindowText(m_strPlay);
}

// A key press goes to the view first, but only while the view has the focus. Otherwise the
// dialog's own handling would take keys such as the arrows for moving between controls. If the
// view does not use the key, it takes the normal path.
BOOL CDlgMSI3DView01Basic::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && m_view.GetSafeHwnd() && CWnd::GetFocus() == &m_view &&
      m_view.preTranslateMessage(msg))
    return TRUE;
  if (m_iToolTips) m_toolTip.RelayEvent(msg);
  return CDialog::PreTranslateMessage(msg);
}

// The view looks up its source face again, and the face is dropped if there is no current trial.
// The result can be null, so each caller has to test it, and a face kept from an earlier call
// should not be used in its place.
CFaceVolumSourceImageqv* CDlgMSI3DView01Basic::refreshSourceFace() {
  m_view.updateSrcFace();
  if (!m_view.m_pTrial) m_view.m_pFaceSam = nullptr;
  return m_view.m_pFaceSam;
}

int CDlgMSI3DView01Basic::registerSourceSettings(CFaceVolumSourceImageqv* face) {
  if (!face) return 0;
  // Entries of faces that no longer exist are removed before the search. A new face may be
  // allocated at the address of a deleted one; the old entry would then match it, the new face
  // would not be recorded, and forgetSourceSettings would skip it as expired.
  std::erase_if(m_settingsOf, [](const auto& joined) { return joined.second.expired(); });
  face->dlgImgSettingAdd(this);
  // A face is recorded once however often it is registered, and the repeated call still returns 1.
  for (const auto& joined : m_settingsOf)
    if (joined.first == face) return 1;
  m_settingsOf.emplace_back(face, face->lifeNotice());
  return 1;
}

void CDlgMSI3DView01Basic::forgetSourceSettings() {
  // The face is a plain pointer, so its life notice is checked before the call; a face that has
  // gone must not be touched. Clearing the list afterwards makes a second call do nothing.
  for (auto& [face, life] : m_settingsOf)
    if (!life.expired()) face->dlgImgSettingRemove(this, true);
  m_settingsOf.clear();
}

// The timer is stopped while the window handle is still valid, since KillTimer needs it, and the
// base class handles the message last.
void CDlgMSI3DView01Basic::OnDestroy() {
  stopPlaying();
  forgetSourceSettings();
  CDialog::OnDestroy();
}

// The result is empty both without a window and for an empty list.
std::vector<CString> CDlgMSI3DView01Basic::listTexts(int id) const {
  std::vector<CString> texts;
  CComboBox* box = GetSafeHwnd() ? comboOf(*this, id) : nullptr;
  if (!box) return texts;
  for (int i = 0; i < box->GetCount(); ++i) {
    CString t;
    box->GetLBText(i, t);
    texts.push_back(t);
  }
  return texts;
}

// -1 stands for a missing window as well as for a list with no selection, so the two cannot be
// told apart here.
int CDlgMSI3DView01Basic::listSelection(int id) const {
  CComboBox* box = GetSafeHwnd() ? comboOf(*this, id) : nullptr;
  return box ? box->GetCurSel() : -1;
}

// Returns 1 if the list stands for real sources and 0 if it shows only a placeholder. It uses the
// face the view holds at the moment and does not refresh it, so a caller that needs the newest one
// must do that first.
int CDlgMSI3DView01Basic::fillSourceList() {
  CComboBox* box = GetSafeHwnd() ? comboOf(*this, IDC_SOURCES) : nullptr;
  if (!box) return 0;
  box->ResetContent();
  CFaceVolumSourceImageqv* face = m_view.m_pFaceSam;
  if (!face || face->getTotalSamFiles() <= 0) {
    box->AddString(CString(face ? "0 source item" : "No Source"));
    box->SetCurSel(0);
    // The placeholder is no source to choose, so the box is disabled. A later call with sources
    // has to enable it again, which happens right after this block.
    box->EnableWindow(FALSE);
    return 0;
  }
  box->EnableWindow(TRUE);
  // A missing image still gets a row. Row i must stay source i, or the selection would point at
  // the wrong one.
  auto nameOf = [](const CVolumSourcImagqv* image) { return image ? image->getSamName() : CString("No SrcData"); };
  if (m_view.m_iShowAllSources) {
    box->AddString(CString("Show All Source"));
    box->SetCurSel(0);
    return 1;
  }
  const int total = face->getTotalSamFiles();
  if (total == 1) {
    box->AddString(nameOf(face->getSam3Dqv(0)));
    box->SetCurSel(0);
    return 1;
  }
  for (int i = 0; i < total; ++i) box->AddString(nameOf(face->getSam3Dqv(i)));
  // The clamped id is used so that the selection lies within the rows just added.
  box->SetCurSel(face->clampCurrentSamFileID());
  return 1;
}

// Fills the volume list and brings the two filter lists in line with the current volume. Like
// fillSourceList it returns 0 without data, but the box stays enabled.
int CDlgMSI3DView01Basic::fillStructuralLists() {
  CComboBox* box = GetSafeHwnd() ? comboOf(*this, IDC_VOLUMES) : nullptr;
  if (!box) return 0;
  box->ResetContent();
  CFaceAnaDataqv* list = m_view.m_pFaceAnaData;
  CComboBox* marks = comboOf(*this, IDC_MARK_FILTER);
  CComboBox* select = comboOf(*this, IDC_SELECT_VIEW);
  // Without a volume list the two filters go back to their first row, so they do not keep showing
  // the choice of a volume that is no longer there.
  if (!list) {
    box->AddString(CString("No MRI/CT"));
    box->SetCurSel(0);
    if (marks) marks->SetCurSel(0);
    if (select) select->SetCurSel(0);
    return 0;
  }
  auto nameOf = [](const CAnaDataqv* volume) { return volume ? volume->name : CString("No MRI/CT"); };
  const CAnaDataqv* current = m_view.m_pAnaData;
  const int total = list->getTotalVolumeItem();
  // There are three cases: one collective row when all volumes are shown, one row with the current
  // volume's name for fewer than two volumes, and otherwise a row for each volume with the current
  // one selected.
  if (CFaceMsiRnd8Show3D::showAllSwitch(*list)) {
    box->AddString(CString("Show All Visible"));
    box->SetCurSel(0);
  } else if (total < 2) {
    box->AddString(nameOf(current));
    box->SetCurSel(0);
  } else {
    for (int i = 0; i < total; ++i) box->AddString(nameOf(list->getAnaData(i)));
    box->SetCurSel(list->getCurrentAnaDataID());
  }
  // The same shift by 100 as in OnInitDialog: a value of 102 selects row 2, "Mark 1-3".
  if (marks) marks->SetCurSel(current ? current->mkComponents - 100 : 0);
  if (select) select->SetCurSel(current ? current->selectorViewMode : 0);
  return 1;
}

// The message only says that something changed; neither parameter is read, and the list is rebuilt
// from the face the view holds.
LRESULT CDlgMSI3DView01Basic::OnSourceSetting(WPARAM, LPARAM) {
  fillSourceList();
  return 0;
}

// GetWindowRect answers in screen coordinates, while the mouse handlers get theirs relative to the
// dialog's client area, so the rectangle is converted. If the result is false, the rectangle has
// not been filled.
bool CDlgMSI3DView01Basic::viewRect(CRect& at) const {
  if (!m_view.GetSafeHwnd()) return false;
  m_view.GetWindowRect(&at);
  ScreenToClient(&at);
  return true;
}

// Size messages can arrive before the view has a window, in which case viewRect() fails and
// nothing is moved.
void CDlgMSI3DView01Basic::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  CRect at;
  if (!viewRect(at)) return;
  // The view keeps its top-left corner and reaches to 10 pixels before the right and bottom.
  const int w = cx - 10 - at.left, h = cy - 10 - at.top;
  // A minimised or very small dialog gives a width or height of zero or less, and the view then
  // keeps its last size. With the view at left 8, a client width of 800 gives 800 - 10 - 8 = 782.
  if (w <= 0 || h <= 0) return;
  m_view.MoveWindow(at.left, at.top, w, h, FALSE);
}

void CDlgMSI3DView01Basic::OnLButtonDown(UINT flags, CPoint point) {
  // The last position is kept in dialog coordinates, even for a click beside the view, because the
  // wheel and the context menu use it later.
  m_ptMouseLast = point;
  CRect at;
  if (viewRect(at) && at.PtInRect(point)) {
    m_view.SetFocus();
    // With the capture set, the dialog keeps getting mouse moves when the pointer leaves the
    // window during a drag. OnMouseMove takes the capture as the sign that a drag is running.
    SetCapture();
    // The view expects positions relative to its own corner: with the view at (8, 60), a click at
    // (108, 160) becomes (100, 100). The anchor and the last position start out equal, so the
    // first move is measured from the click.
    const CPoint inView(point.x - at.left, point.y - at.top);
    m_view.m_ptAnchor = inView;
    m_view.m_ptMouseLast = inView;
    switch (m_view.m_iMouseMode) {
      case 403:
        m_view.pick3DSnsr02(inView);
        m_view.Invalidate(TRUE);
        break;
      case 800:
        m_view.pickPtSgmnt3D(inView.x, inView.y);
        break;
      case 801:
        m_view.pick3DPtLink2DViews(inView.x, inView.y);
        break;
      default:
        break;
    }
  }
  CDialog::OnLButtonDown(flags, point);
}

void CDlgMSI3DView01Basic::OnMouseMove(UINT flags, CPoint point) {
  CRect at;
  // A move without the capture is ignored, so m_ptMouseLast changes only on clicks and drags and
  // not when the pointer merely passes over.
  if (CWnd::GetCapture() == this && viewRect(at)) {
    CWaitCursor wait;
    m_view.mouseMoveMSI(CPoint(point.x - at.left, point.y - at.top));
    m_ptMouseLast = point;
  }
  CDialog::OnMouseMove(flags, point);
}

void CDlgMSI3DView01Basic::OnLButtonUp(UINT flags, CPoint point) {
  // The capture is released only if the dialog holds it, because another window may have taken it
  // in the meantime.
  if (CWnd::GetCapture() == this) ReleaseCapture();
  CDialog::OnLButtonUp(flags, point);
}

BOOL CDlgMSI3DView01Basic::OnMouseWheel(UINT flags, short delta, CPoint screenPoint) {
  CWaitCursor wait;
  CRect client, at;
  GetClientRect(&client);
  // The wheel acts at the last click or drag position, not at the pointer: the position in the
  // message is not used. TRUE is returned in either case, so the message goes no further.
  if (client.PtInRect(m_ptMouseLast) && viewRect(at))
    m_view.mouseWheelMSI(flags, delta, CPoint(m_ptMouseLast.x - at.left, m_ptMouseLast.y - at.top));
  (void)screenPoint;
  return TRUE;
}

BOOL CDlgMSI3DView01Basic::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // The view may choose the cursor first; only if it declines does the dialog set its own.
  if (m_view.GetSafeHwnd() && m_view.OnSetCursor(window, hitTest, message)) return TRUE;
  return CDialog::OnSetCursor(window, hitTest, message);
}

void CDlgMSI3DView01Basic::OnContextMenu(CWnd*, CPoint screenPoint) {
  CRect at;
  // Whether the menu opens depends on the last click or drag position, which must lie in the view.
  // The menu itself appears at the screen position of the message, so the view receives both
  // points.
  if (!viewRect(at) || !at.PtInRect(m_ptMouseLast)) return;
  m_view._showPopupMenu(screenPoint, CPoint(m_ptMouseLast.x - at.left, m_ptMouseLast.y - at.top));
}

// This can be called at any time, also when nothing is playing. The button text is left alone, so
// callers set it afterwards from m_iPlaying.
void CDlgMSI3DView01Basic::stopPlaying() {
  if (m_nPlayTimer && GetSafeHwnd()) KillTimer(kPlayTimer);
  m_nPlayTimer = 0;
  m_iPlaying = 0;
}

void CDlgMSI3DView01Basic::OnPlay() {
  readControls();
  // The state is remembered before the stop, because stopPlaying() clears it. Stopping in both
  // cases means that a second timer is never started on top of a running one.
  const bool wasPlaying = m_iPlaying != 0;
  stopPlaying();
  if (!wasPlaying && GetSafeHwnd()) {
    // An interval of zero or less is replaced by 100 ms. If no timer can be had, SetTimer returns
    // 0, m_iPlaying stays 0 and the button shows "Start".
    m_nPlayTimer = SetTimer(kPlayTimer, UINT(m_iPlayInterval > 0 ? m_iPlayInterval : 100));
    m_iPlaying = m_nPlayTimer ? 1 : 0;
  }
  setPlayText(m_iPlaying ? "Stop" : "Start");
  showValues();
}

void CDlgMSI3DView01Basic::OnTimer(UINT_PTR id) {
  if (id == kPlayTimer) {
    OnPlayTick();
    return;
  }
  // Timers other than the playback one are left to the base class.
  CDialog::OnTimer(id);
}

void CDlgMSI3DView01Basic::OnPlayTick() {
  // A hidden window stops playing; this step still runs.
  if (!IsWindowVisible()) stopPlaying();
  // The face is looked up at each tick, as the current trial may have changed since the last one.
  // Without a face, or with fewer than two slices, there is nothing to play and the timer is
  // stopped.
  CFaceVolumSourceImageqv* face = refreshSourceFace();
  if (!face) {
    stopPlaying();
  } else if (CVolumSourcImagqv* image = face->getCurrentSam3Dqv()) {
    m_nTimeSliceTotal = image->getTimeSliceTotal();
    if (m_nTimeSliceTotal < 2) {
      stopPlaying();
    } else {
      // The slice is advanced first and wrapped before it is used: with 5 slices, 4 becomes 5 and
      // then 0. A number beyond the total is brought back to 0 in the same way.
      ++m_nTimeSlice;
      image->changeShowDataID(-1);
      if (m_nTimeSlice >= m_nTimeSliceTotal) m_nTimeSlice = 0;
      image->setTimeSliceData(m_nTimeSlice);
      // Only the view is invalidated, and without erasing its background, to keep flicker down
      // while slices follow each other.
      if (m_view.GetSafeHwnd()) m_view.Invalidate(FALSE);
      showValues();
    }
  }
  // The state is read after the step, so a stop during this tick shows on the button at once.
  setPlayText(m_iPlaying ? "Stop" : "Start?!");
}

void CDlgMSI3DView01Basic::OnPrevious() {
  // The controls are read first, so a number typed into the slice box is the starting point:
  // typing 7 and pressing the button asks for slice 6.
  readControls();
  if (CFaceVolumSourceImageqv* face = refreshSourceFace()) {
    --m_nTimeSlice;
    if (CVolumSourcImagqv* image = face->getCurrentSam3Dqv()) {
      image->setTimeSliceData(m_nTimeSlice);
      // The number is read back from the image, so the box shows the slice the image reports and
      // not the one that was asked for.
      m_nTimeSlice = image->getTimeSliceID();
    }
  }
  redraw(FALSE);
  showValues();
}

void CDlgMSI3DView01Basic::OnNext() {
  readControls();
  if (CFaceVolumSourceImageqv* face = refreshSourceFace()) {
    // There is no wrap to 0 here as there is in playback; what happens past the last slice is left
    // to the image, and its answer is read back.
    ++m_nTimeSlice;
    if (CVolumSourcImagqv* image = face->getCurrentSam3Dqv()) {
      image->setTimeSliceData(m_nTimeSlice);
      m_nTimeSlice = image->getTimeSliceID();
    }
  }
  redraw(FALSE);
  showValues();
}

void CDlgMSI3DView01Basic::OnApply() {
  readControls();
  // The typed number is used as it stands, without a step and without reading it back, so the box
  // keeps what was entered even if there is no image to receive it.
  if (CFaceVolumSourceImageqv* face = refreshSourceFace())
    if (CVolumSourcImagqv* image = face->getCurrentSam3Dqv()) image->setTimeSliceData(m_nTimeSlice);
  // Unlike the step buttons, this asks for the background to be erased as well, so the dialog and
  // the view are painted completely.
  redraw(TRUE);
  showValues();
}
