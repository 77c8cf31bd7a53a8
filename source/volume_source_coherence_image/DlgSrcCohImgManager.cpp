// The network image manager, its image list and its name and spacing editor, and the hooks by
// which the complete set makes, shows and ends the manager.
#include "source/volume_source_coherence_image/DlgSrcCohImgManager.h"

#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/SrcCohImgWindowHooks.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/SrcImagDlgCommon.h"
#include "source/volume_source_image/SrcImagShowCommon.h"

#include "source/volume_source_coherence_image/DlgNetwkShowSettings.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"

#include <new>
#include <utility>

namespace {

using afxui::Control;

// 18522 stands for both the manager's list and the editor's Z field. The two controls are in
// different templates and each window looks up ids among its own children, so they do not meet.
// Within one template every control that is exchanged needs an id of its own.
enum : UINT {
  IDC_HIDE_ALL = 18501,
  IDC_SHOW_ALL = 18502,
  IDC_GRAPH_DATA = 18503,
  IDC_APPLY = 18511,
  IDC_ALL = 18514,
  IDC_SELECT = 18515,
  IDC_LIST = 18522,
  IDC_STRIP = 18550,
  IDC_NAME = 18519,
  IDC_SPACE_X = 18520,
  IDC_SPACE_Y = 18521,
  IDC_SPACE_Z = 18522,
  IDR_MENU = 18565,
  IDR_POPUP = 18548,
  IDR_TEMP = 18545,
  IDI_HIDDEN = 18559,
  IDI_SHOWN = 18562,
  ID_EXIT = 18568,
  ID_CHANGE_NAME = 18538,
  ID_DELETE = 18576,
  ID_SOURCE_NOTE = 18551,
  ID_COMPUTE_INFO = 18549,
  ID_GRAPH_THRESHOLD = 32778,
  ID_GRAPH_DIRECTED = 32779,
  ID_GRAPH_PRECISE = 32780,
  ID_SHOW = 18577,
  ID_ACTIVE = 18540,
  ID_SELECT_HIDE = 18581,
  ID_TIME_AVERAGE = 32774,
  ID_TIME_BEST = 32775,
  ID_ZERO_DIAGONAL = 32777,
  ID_GROUP_NETWORK = 32781,
  // The commands of a menu the window answers but never shows.
  ID_COLOUR_ACTIVE = 18570,
  ID_COLOUR_SUPPRESSIVE = 18573,
  ID_COLOUR_ONE = 18572,
  ID_THIN = 18575,
  ID_ENHANCE_THICK = 18574,
  ID_ENHANCE_RAW = 18547,
  ID_ENHANCE_POSITIVE = 18553,
  ID_NORMALIZE_RANGE = 18542,
  ID_NORMALIZE_MEAN = 18546,
  ID_GROUP_IMAGES = 18541,
  ID_COMPUTE_PARAMETERS = 18543,
  ID_PEAK_SETTINGS = 18500,
};

const afxui::MenuTemplateRegistration registerMenu(
    {.id = IDR_MENU,
     .items = {{0, "File", {{ID_EXIT, "Exit", {}}}},
               {0,
                "Edit",
                {{ID_CHANGE_NAME, "Change Name", {}},
                 {0, "", {}},
                 {ID_DELETE, "Delete", {}},
                 {0, "", {}},
                 {ID_SOURCE_NOTE, "Source-Coherence Note", {}},
                 {0, "", {}},
                 {ID_COMPUTE_INFO, "Computing Information...", {}},
                 {0, "", {}},
                 {ID_GRAPH_THRESHOLD, "Graph Theory (Small World) Threshold", {}},
                 {ID_GRAPH_DIRECTED, "Graph Theory (Small World) Direction", {}},
                 {ID_GRAPH_PRECISE, "Graph Theory (Small World) Precise", {}}}},
               {0,
                "View",
                {{ID_SHOW, "Show", {}}, {ID_ACTIVE, "Active", {}}, {0, "", {}}, {ID_SELECT_HIDE, "Select Hide", {}}}},
               {0,
                "Process",
                {{ID_TIME_AVERAGE, "Time-Frames to One (Average)", {}},
                 {ID_TIME_BEST, "Time-Frame to One (Best)", {}},
                 {0, "", {}},
                 {ID_ZERO_DIAGONAL, "Zero Diagonal (Same Points)", {}},
                 {0, "", {}},
                 {ID_GROUP_NETWORK, "Group Network", {}}}}}});

// These ids are the ones the menu bar uses, so a popup command arrives at the same ON_COMMAND
// handler. A command added here needs an entry in the message map as well.
const afxui::MenuTemplateRegistration registerPopup(
    {.id = IDR_POPUP,
     .items = {{0,
                "SAMPM",
                {{ID_DELETE, "Delete", {}},
                 {0, "", {}},
                 {ID_SHOW, "Show", {}},
                 {ID_ACTIVE, "Active", {}},
                 {ID_SELECT_HIDE, "Select Hide", {}},
                 {0, "", {}},
                 {ID_CHANGE_NAME, "Change Name", {}}}}}});

// The menu whose commands the window answers; it is never shown ("Peak Settings" has no handler).
const afxui::MenuTemplateRegistration registerTemp(
    {.id = IDR_TEMP,
     .items = {{0,
                "Temp",
                {{0, "Two Colors", {{ID_COLOUR_ACTIVE, "Active", {}}, {ID_COLOUR_SUPPRESSIVE, "Suppressive", {}}}},
                 {ID_COLOUR_ONE, "One Color", {}},
                 {ID_THIN, "Thin", {}},
                 {ID_ENHANCE_THICK, "Enhance I...", {}},
                 {ID_ENHANCE_THICK, "Thick", {}},
                 {ID_ENHANCE_RAW, "Enhance Raw...", {}},
                 {ID_ENHANCE_POSITIVE, "Enhance Positive...", {}},
                 {ID_NORMALIZE_RANGE, "Normalize Range...", {}},
                 {ID_NORMALIZE_RANGE, "Normalize I", {}},
                 {ID_NORMALIZE_MEAN, "Normalize Mean...", {}},
                 {ID_NORMALIZE_MEAN, "Normalize II", {}},
                 {ID_GROUP_IMAGES, "Group Images", {}},
                 {ID_COMPUTE_PARAMETERS, "Compute Parameters", {}},
                 {ID_PEAK_SETTINGS, "Peak Settings", {}}}}}});

// WS_THICKFRAME lets the user resize the window, which is why OnSize refits the list.
// LVS_SHOWSELALWAYS keeps the selected rows visible while another window has the focus; the
// commands act on those rows.
const afxui::DialogTemplateRegistration registerManager({
    .id = CDlgSrcCohImgManager::IDD,
    .caption = "Source Coherence Image Manager",
    .cx = 445,
    .cy = 111,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDC_STRIP, Control::Text, "S", 4, 0, 20, 12},
        {IDC_ALL, Control::CheckBox, "All", 28, 2, 23, 10},
        {IDC_SELECT, Control::CheckBox, "Select", 60, 2, 38, 10},
        {IDC_HIDE_ALL, Control::PushButton, "Hide All ", 105, 0, 37, 14},
        {IDC_SHOW_ALL, Control::PushButton, "Show  All ", 152, 0, 37, 14},
        {IDC_GRAPH_DATA, Control::PushButton, "GH Data", 198, 0, 37, 14},
        {IDC_APPLY, Control::PushButton, "Apply", 247, 1, 37, 14},
        {IDC_LIST, Control::ListView, "", 4, 14, 434, 90, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
    },
    .exStyle = WS_EX_TOOLWINDOW,
    .menu = IDR_MENU});

// The Y and Z fields carry ES_READONLY because onChangeName takes one spacing, from the X field,
// for all three axes.
const afxui::DialogTemplateRegistration registerEditor({
    .id = CDlgSrcCohImgEditor::IDD,
    .caption = "Editor",
    .cx = 187,
    .cy = 125,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .controls = {
        {IDC_STATIC, Control::Text, "Network Name", 7, 9, 50, 8},
        {IDC_NAME, Control::Edit, "", 60, 7, 120, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Space X", 7, 31, 50, 8},
        {IDC_SPACE_X, Control::Edit, "", 60, 29, 60, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Space Y", 7, 53, 50, 8},
        {IDC_SPACE_Y, Control::Edit, "", 60, 51, 60, 14, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
        {IDC_STATIC, Control::Text, "Space Z", 7, 75, 50, 8},
        {IDC_SPACE_Z, Control::Edit, "", 60, 73, 60, 14, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
        {IDOK, Control::DefPushButton, "OK", 76, 104, 50, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 130, 104, 50, 14},
    }});

// The time and diagonal operations of the image's processing layer, where the image has them.
template <class I>
int compressTimeAverage(I& image) {
  // The check must stay inside a template: `if constexpr` drops the untaken branch without
  // compiling it only when the condition depends on a template parameter. An image type without
  // the method then gives 0 and is left unchanged.
  if constexpr (requires { image.compressTime_average(); }) return image.compressTime_average();
  else return 0;
}
template <class I>
int compressTimeBest(I& image) {
  if constexpr (requires { image.compressTime_best(); }) return image.compressTime_best();
  else return 0;
}
template <class I>
int zeroDiagonal(I& image) {
  if constexpr (requires { image.zeroSamePoint_3Ddiagonal(); }) return image.zeroSamePoint_3Ddiagonal();
  else return 0;
}

}  // namespace

// ---- Editor ----

IMPLEMENT_DYNAMIC(CDlgSrcCohImgEditor, CDialog)

CDlgSrcCohImgEditor::CDlgSrcCohImgEditor(CWnd* parent) : CDialog(IDD, parent) {}

// Runs in both directions: members to fields when the editor opens, fields to members on OK. So
// onChangeName can fill the members before DoModal and read the edited values from them
// afterwards.
void CDlgSrcCohImgEditor::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_NAME, name);
  DDX_Text(pDX, IDC_SPACE_X, spaceX);
  DDX_Text(pDX, IDC_SPACE_Y, spaceY);
  DDX_Text(pDX, IDC_SPACE_Z, spaceZ);
}

// ---- List ----

IMPLEMENT_DYNAMIC(CListSrcCohImgFile, CListCtrl)

CListSrcCohImgFile::~CListSrcCohImgFile() {
  // A list view without LVS_SHAREIMAGELISTS destroys the image lists it still holds when its
  // window goes. Detaching them first leaves the deletes below as their one release. The guard
  // covers a list object that has no window.
  if (GetSafeHwnd()) {
    SetImageList(nullptr, LVSIL_SMALL);
    SetImageList(nullptr, LVSIL_NORMAL);
  }
  // Both pointers are null until setupColumns has run, and deleting null does nothing.
  delete smallImages;
  delete largeImages;
  DestroyWindow();
}

// The helper fills the two owned pointers. The hidden icon is passed before the shown one, in step
// with the icon index insertItem gives a row: 0 for a hidden image, 1 for a shown one.
int CListSrcCohImgFile::setupColumns() {
  return srcimgdlg::setupImageListColumns(*this, largeImages, smallImages, IDI_HIDDEN, IDI_SHOWN);
}

// Expects a list that was emptied and is being filled in ascending slot order, as rebuild does. A
// row inserted between others would shift those below it, while their images kept the old row
// numbers in listItemID.
int CListSrcCohImgFile::insertItem(int index) {
  // The index is held against both the set's count and the fixed limit kMaxImages, so samFiles is
  // read within both.
  if (!set || index < 0 || index >= set->totalSamFiles || index >= CFaceVolumSourceCoherenceImage::kMaxImages)
    return 0;
  CVolumSourcCoherencImagqv* image = set->samFiles[index];
  if (!image) return 0;
  // An image keeps no row from an earlier fill: a stale number would answer for another image.
  image->listItemID = -1;
  // Empty slots get no row, so slot numbers can run ahead of row numbers. With slots 0 and 2
  // filled, slot 2 is inserted at min(2, 1) = 1, and listItemID keeps that 1 as the way back from
  // row to slot.
  const int row = InsertItem(std::min(index, GetItemCount()), image->samName, image->samShown ? 1 : 0);
  if (row < 0) return 0;
  image->listItemID = row;
  // The row of the slot equal to crntSamFileID is written as the active one, so crntSamFileID has
  // to be settled before the list is filled.
  return srcimgdlg::writeImageRowCells(*this, row, index == set->crntSamFileID, image->samShown != 0,
                                       static_cast<long long>(image->timeSliceTotal),
                                       static_cast<long long>(image->timeSliceID), image->origRanges[3],
                                       image->origRanges[4], image->note);
}

int CListSrcCohImgFile::rebuild() {
  if (!DeleteAllItems()) AfxMessageBox("Clean all items error");
  // Without a set the list just stays empty.
  if (set) {
    const int count = std::min(set->totalSamFiles, CFaceVolumSourceCoherenceImage::kMaxImages);
    for (int i = 0; i < count; ++i) {
      CVolumSourcCoherencImagqv* image = set->samFiles[i];
      if (!image) continue;  // an empty slot has no row; the images after it still do
      // Empty slots were passed over above and i is within the limits, so a 0 here means the row
      // could not be written.
      if (!insertItem(i)) break;
    }
  }
  // SetExtendedStyle replaces the whole set of extended styles. After every rebuild these three
  // are in force, whatever OnInitDialog or onItemChanged had set before.
  SetExtendedStyle(LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
  return 1;
}

// Finds the image whose listItemID equals the row, so the answer holds for the last fill. With
// slots 0 and 2 filled, row 1 gives slot 2; using the row number itself as an index would reach
// the empty slot 1.
int CListSrcCohImgFile::slotOfRow(int row) const {
  return srcimgdlg::imageSlotOfRow(set, CFaceVolumSourceCoherenceImage::kMaxImages,
                                   &CVolumSourcCoherencImagqv::listItemID, row);
}

// The result is a separate vector of slot numbers, so a handler may change the images or
// crntSamFileID while it goes through them.
std::vector<int> CListSrcCohImgFile::selectedSlots() const {
  return srcimgdlg::selectedImageSlots(*this, set, CFaceVolumSourceCoherenceImage::kMaxImages,
                                       &CVolumSourcCoherencImagqv::listItemID);
}

// ---- Manager ----

CRichInfoqv& CDlgSrcCohImgManager::graphResultWindow() { return ntwkdlg::graphMeasureInfo(1); }

IMPLEMENT_DYNAMIC(CDlgSrcCohImgManager, CDialog)

BEGIN_MESSAGE_MAP(CDlgSrcCohImgManager, CDialog)
  ON_COMMAND(ID_EXIT, &CDlgSrcCohImgManager::onExit)
  ON_COMMAND(ID_CHANGE_NAME, &CDlgSrcCohImgManager::onChangeName)
  ON_COMMAND(ID_DELETE, &CDlgSrcCohImgManager::onDelete)
  ON_COMMAND(ID_SOURCE_NOTE, &CDlgSrcCohImgManager::onSourceNote)
  ON_COMMAND(ID_COMPUTE_INFO, &CDlgSrcCohImgManager::onComputeInfo)
  ON_COMMAND(ID_GRAPH_THRESHOLD, &CDlgSrcCohImgManager::onToggleThreshold)
  ON_COMMAND(ID_GRAPH_DIRECTED, &CDlgSrcCohImgManager::onToggleDirected)
  ON_COMMAND(ID_GRAPH_PRECISE, &CDlgSrcCohImgManager::onTogglePrecise)
  ON_COMMAND(ID_SHOW, &CDlgSrcCohImgManager::onShow)
  ON_COMMAND(ID_ACTIVE, &CDlgSrcCohImgManager::onActive)
  ON_COMMAND(ID_SELECT_HIDE, &CDlgSrcCohImgManager::onSelectHide)
  ON_COMMAND(ID_TIME_AVERAGE, &CDlgSrcCohImgManager::onTimeAverage)
  ON_COMMAND(ID_TIME_BEST, &CDlgSrcCohImgManager::onTimeBest)
  ON_COMMAND(ID_ZERO_DIAGONAL, &CDlgSrcCohImgManager::onZeroDiagonal)
  ON_COMMAND(ID_GROUP_NETWORK, &CDlgSrcCohImgManager::onGroupNetwork)
  ON_COMMAND(ID_COLOUR_ACTIVE, &CDlgSrcCohImgManager::onColourActive)
  ON_COMMAND(ID_COLOUR_SUPPRESSIVE, &CDlgSrcCohImgManager::onColourSuppressive)
  ON_COMMAND(ID_COLOUR_ONE, &CDlgSrcCohImgManager::onColourOne)
  ON_COMMAND(ID_THIN, &CDlgSrcCohImgManager::onThin)
  ON_COMMAND(ID_ENHANCE_THICK, &CDlgSrcCohImgManager::onEnhance)
  ON_COMMAND(ID_ENHANCE_RAW, &CDlgSrcCohImgManager::onEnhance)
  ON_COMMAND(ID_ENHANCE_POSITIVE, &CDlgSrcCohImgManager::onEnhance)
  ON_COMMAND(ID_NORMALIZE_RANGE, &CDlgSrcCohImgManager::onNormalize)
  ON_COMMAND(ID_NORMALIZE_MEAN, &CDlgSrcCohImgManager::onNormalize)
  ON_COMMAND(ID_GROUP_IMAGES, &CDlgSrcCohImgManager::onGroupImages)
  ON_COMMAND(ID_COMPUTE_PARAMETERS, &CDlgSrcCohImgManager::onComputeParameters)
  ON_BN_CLICKED(IDC_HIDE_ALL, &CDlgSrcCohImgManager::onHideAll)
  ON_BN_CLICKED(IDC_SHOW_ALL, &CDlgSrcCohImgManager::onShowAll)
  ON_BN_CLICKED(IDC_GRAPH_DATA, &CDlgSrcCohImgManager::onGraphData)
  ON_BN_CLICKED(IDC_APPLY, &CDlgSrcCohImgManager::onApply)
  ON_BN_CLICKED(IDC_SELECT, &CDlgSrcCohImgManager::onSelect)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &CDlgSrcCohImgManager::onItemChanged)
  ON_WM_CONTEXTMENU()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CDlgSrcCohImgManager::CDlgSrcCohImgManager() : CDialog(IDD, nullptr) { list.manager = this; }

// The window is destroyed here, while the list, strip and button members still exist. By the time
// the base destructor runs they are already gone.
CDlgSrcCohImgManager::~CDlgSrcCohImgManager() { DestroyWindow(); }

// The first exchange, made from CDialog::OnInitDialog, attaches the three control members to their
// windows. allFlag and selectMode hold the check boxes as of the last UpdateData(TRUE), so a
// handler that depends on a box takes the controls first.
void CDlgSrcCohImgManager::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STRIP, colourStrip);
  DDX_Control(pDX, IDC_APPLY, applyButton);
  DDX_Control(pDX, IDC_LIST, list);
  DDX_Check(pDX, IDC_ALL, allFlag);
  DDX_Check(pDX, IDC_SELECT, selectMode);
}

BOOL CDlgSrcCohImgManager::OnInitDialog() {
  // Must come first: it runs the exchange that attaches `list`, and the calls below need the
  // list's window.
  CDialog::OnInitDialog();
  afxui::routeMouseMessages(this, false);  // a move over the window gives it the keyboard focus
  // The view type is a small field of the style rather than a single bit, so its whole mask is
  // cleared before LVS_REPORT is set.
  list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_ALIGNLEFT);
  list.SetExtendedStyle(LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
  list.SetExtendedStyle(LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT);
  list.setupColumns();
  UpdateData(FALSE);
  return TRUE;
}

void CDlgSrcCohImgManager::OnOK() { onExit(); }

// A result other than null also means that `set` is not null; onSelectHide relies on this.
CVolumSourcCoherencImagqv* CDlgSrcCohImgManager::currentImage() { return set ? set->getCurrentSam3Dqv() : nullptr; }

// updateViewers is null until showManager installs a callback, and until then the commands work
// without redrawing the viewers.
void CDlgSrcCohImgManager::callUpdateViewers() {
  if (updateViewers) updateViewers(false);
}

// Deleting and inserting rows can send LVN_ITEMCHANGED. While m_refilling is set onItemChanged
// ignores it, so a refill cannot change the current image. The set is handed to the list each time
// because showManager may have bound another one.
void CDlgSrcCohImgManager::rebuildList() {
  list.set = set;
  m_refilling = true;
  list.rebuild();
  m_refilling = false;
}

// Uses the same spread layout as paintStrip, so for the same height a caller gets the bands the
// strip would show.
std::vector<SrcCohImgStripBand> CDlgSrcCohImgManager::stripBandsOf(const CVolumSourcCoherencImagqv& image, int height) {
  return srcimgdlg::colourBands(image.colorMode, image.colorBasic, image.colorActive, image.colorSuppress, height,
                                srcimgdlg::BandLayout::spread);
}

void CDlgSrcCohImgManager::paintStrip(const CVolumSourcCoherencImagqv& image) {
  srcimgdlg::paintColourStrip(colourStrip, image.colorMode, image.colorBasic, image.colorActive, image.colorSuppress,
                              srcimgdlg::BandLayout::spread, stripBands);
}

void CDlgSrcCohImgManager::refresh() {
  if (set) rebuildList();
  CVolumSourcCoherencImagqv* image = currentImage();
  if (!image) {
    captionText = "No File";
    // No image means no bands; those of the previous image must not remain as what the strip
    // shows.
    stripBands.clear();
    return;
  }
  captionText.Format("Active:%s", image->samName);
  SetWindowText(captionText);
  paintStrip(*image);
  if (CMenu* menu = GetMenu())
    menu->CheckMenuItem(ID_SELECT_HIDE, MF_BYCOMMAND | (image->hideSelectRegion ? MF_CHECKED : MF_UNCHECKED));
  // This overwrites the check boxes with the members. A handler that wants the user's latest ticks
  // kept calls UpdateData(TRUE) before it calls refresh, as processCurrent does.
  UpdateData(FALSE);
}

// Takes the controls before closing, so the members keep the last ticks. The object is not deleted
// here; that is left to destroy.
void CDlgSrcCohImgManager::onExit() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

// The editor offers one spacing (the Y and Z fields only show theirs): an X value left as it
// was keeps every axis's own step, so a rename never flattens an anisotropic grid.
void CDlgSrcCohImgManager::onChangeName() {
  CVolumSourcCoherencImagqv* image = currentImage();
  if (!image) return;
  CDlgSrcCohImgEditor editor(this);
  editor.name = image->samName;
  editor.spaceX = image->samStep[0];
  editor.spaceY = image->samStep[1];
  editor.spaceZ = image->samStep[2];
  // Up to this point only the editor's copies were touched, so Cancel leaves the image as it was.
  if (editor.DoModal() != IDOK) return;
  image->samName = editor.name;
  // With steps 1, 1, 3, changing X to 2 gives 2, 2, 2, while leaving X at 1 keeps 1, 1, 3.
  if (editor.spaceX != image->samStep[0]) image->samStep[0] = image->samStep[1] = image->samStep[2] = editor.spaceX;
  rebuildList();
}

void CDlgSrcCohImgManager::onDelete() {
  if (set) {
    // GetNextItem from -1 yields the first selected row, so one image is deleted per command even
    // when several rows are selected. The refresh below then renumbers listItemID for the images
    // that remain.
    const int slot = list.slotOfRow(list.GetNextItem(-1, LVNI_SELECTED));
    if (slot >= 0) set->deleteCtfSamFile(slot);
  }
  refresh();
  callUpdateViewers();
}

// Notes and computing information both go to resultInfo; the graph measures have
// graphResultWindow() instead.
void CDlgSrcCohImgManager::showText(const CString& text, const CString& title) { resultInfo.showRichInfo02(text, title); }

void CDlgSrcCohImgManager::onSourceNote() {
  if (CVolumSourcCoherencImagqv* image = currentImage()) showText(image->note, image->samName);
}

void CDlgSrcCohImgManager::onComputeInfo() {
  if (CVolumSourcCoherencImagqv* image = currentImage()) showText(image->computeInfo, image->samName);
}

// Flips each selected image by itself, so a mixed selection stays mixed. An image that becomes
// shown also becomes current; with several of them the highest slot wins, since the slots come in
// ascending order.
void CDlgSrcCohImgManager::onShow() {
  if (set) {
    for (int slot : list.selectedSlots()) {
      CVolumSourcCoherencImagqv* image = set->samFiles[slot];
      image->samShown = image->samShown ? 0 : 1;
      if (image->samShown) {
        set->crntSamFileID = slot;
        continue;
      }
      const CVolumSourcCoherencImagqv* current = currentImage();
      // The current image may just have been hidden. If so, the first shown slot takes over; if no
      // image is shown, the current one stays. Example: slot 1 is current and shown, slots 0 and 2
      // are hidden, and 1 and 2 are selected. Hiding 1 finds no successor, then showing 2 makes 2
      // current.
      if (!current || current->samShown) continue;
      for (int i = 0; i < set->totalSamFiles && i < CFaceVolumSourceCoherenceImage::kMaxImages; ++i)
        if (set->samFiles[i] && set->samFiles[i]->samShown) {
          set->crntSamFileID = i;
          break;
        }
    }
  }
  refresh();
  callUpdateViewers();
}

// Each selected slot overwrites the one before, so with slots 1 and 3 selected, 3 becomes current.
// samShown is not touched, so a hidden image can be the active one.
void CDlgSrcCohImgManager::onActive() {
  if (set)
    for (int slot : list.selectedSlots()) set->crntSamFileID = slot;
  refresh();
  callUpdateViewers();
}

void CDlgSrcCohImgManager::onSelectHide() {
  CVolumSourcCoherencImagqv* image = currentImage();
  if (!image) return;
  // The new value is the opposite of the current image's and is written to every image, so images
  // that differed before agree afterwards.
  const int hide = image->hideSelectRegion ? 0 : 1;
  for (int i = 0; i < set->totalSamFiles && i < CFaceVolumSourceCoherenceImage::kMaxImages; ++i)
    if (set->samFiles[i]) set->samFiles[i]->hideSelectRegion = hide;
  // This handler does not call refresh, so it sets the menu mark itself.
  if (CMenu* menu = GetMenu()) menu->CheckMenuItem(ID_SELECT_HIDE, MF_BYCOMMAND | (hide ? MF_CHECKED : MF_UNCHECKED));
}

void CDlgSrcCohImgManager::processCurrent(TimeOp op) {
  // Comes first because refresh ends by writing the members back to the controls, which would undo
  // ticks not yet taken.
  UpdateData(TRUE);
  if (CVolumSourcCoherencImagqv* image = currentImage()) {
    switch (op) {
      case TimeOp::average: compressTimeAverage(*image); break;
      case TimeOp::best: compressTimeBest(*image); break;
      case TimeOp::zeroDiagonal: zeroDiagonal(*image); break;
    }
  }
  callUpdateViewers();
  refresh();
}

void CDlgSrcCohImgManager::onTimeAverage() { processCurrent(TimeOp::average); }
void CDlgSrcCohImgManager::onTimeBest() { processCurrent(TimeOp::best); }
void CDlgSrcCohImgManager::onZeroDiagonal() { processCurrent(TimeOp::zeroDiagonal); }

// Makes the same call on the set as onGroupImages, but also refills the list so that the rows show
// what the set holds afterwards.
void CDlgSrcCohImgManager::onGroupNetwork() {
  UpdateData(TRUE);
  if (set) set->computAcmMinMeanMax();
  callUpdateViewers();
  UpdateData(FALSE);
  rebuildList();
}

void CDlgSrcCohImgManager::onGroupImages() {
  UpdateData(TRUE);
  if (set) set->computAcmMinMeanMax();
  callUpdateViewers();
  UpdateData(FALSE);
}

// crntSamFileID is left alone, so after "Hide All" the current image is still the one that the
// title, the strip and the commands for the current image refer to.
void CDlgSrcCohImgManager::setAllShown(int shown) {
  if (set)
    for (int i = 0; i < set->totalSamFiles && i < CFaceVolumSourceCoherenceImage::kMaxImages; ++i)
      if (set->samFiles[i]) set->samFiles[i]->samShown = shown;
  refresh();
  callUpdateViewers();
}

void CDlgSrcCohImgManager::onGraphData() {
  if (CVolumSourcCoherencImagqv* image = currentImage()) {
    CString text = image->getGraphTheoryVvalueEpathDnc(graphThreshold, graphDirected, graphPrecise);
    // The threshold is read after the call above, and a line for it is added only when the
    // threshold option is on. %f prints six decimals, so 0.5 appears as "Threshold:0.500000".
    if (graphThreshold) {
      CString line;
      line.Format("Threshold:%f \n", image->netThreshold[0]);
      text += line;
    }
    // This window is number 1 of the shared pair and the network drawing settings use number 0, so
    // the two dialogs do not write into each other's result.
    graphResultWindow().showRichInfo02(text, image->samName);
  }
  if (set) callUpdateViewers();
  refresh();
}

void CDlgSrcCohImgManager::onApply() {
  if (!set) return;
  UpdateData(TRUE);
  // Clamped before the list is rebuilt, because insertItem marks the active row by comparing its
  // slot with crntSamFileID.
  set->clampCurrentSamFileID();
  rebuildList();
  callUpdateViewers();
}

void CDlgSrcCohImgManager::chooseColours(ColourField field) {
  if (set) {
    std::vector<int> slots = list.selectedSlots();
    // With no row selected the command applies to the current image. currentImage() is asked first
    // because the loop below uses samFiles[slot] without a null check.
    if (slots.empty() && currentImage()) slots.push_back(set->crntSamFileID);
    for (int slot : slots) {
      CVolumSourcCoherencImagqv* image = set->samFiles[slot];
      // Bound by reference, so chooseColour works on the image's own field. This needs all three
      // fields to be plain int: with differing types the conditional would yield a temporary,
      // which int& cannot bind to. The chooser is called once per slot in the list.
      int& colour = field == ColourField::active        ? image->colorActive
                    : field == ColourField::suppressive ? image->colorSuppress
                                                        : image->colorBasic;
      srcimgshow::chooseColour(colour);
    }
  }
  refresh();
  callUpdateViewers();
}

void CDlgSrcCohImgManager::onColourActive() { chooseColours(ColourField::active); }
void CDlgSrcCohImgManager::onColourSuppressive() { chooseColours(ColourField::suppressive); }
void CDlgSrcCohImgManager::onColourOne() { chooseColours(ColourField::one); }

void CDlgSrcCohImgManager::onThin() { AfxMessageBox("The current version does not support this function!"); }

void CDlgSrcCohImgManager::onEnhance() {
  UpdateData(TRUE);
  if (set) callUpdateViewers();
  refresh();
}

void CDlgSrcCohImgManager::onNormalize() {
  UpdateData(TRUE);
  if (!set) return;
  set->upDateSAMSettings();
  set->normalizeSam = 1;
  if (CVolumSourcCoherencImagqv* image = currentImage()) captionText = image->samName;
  rebuildList();
}

void CDlgSrcCohImgManager::onItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Notifications caused by rebuildList itself are dropped here, before they can change the
  // current image.
  if (m_refilling || !set) return;
  // LVN_ITEMCHANGED delivers an NMLISTVIEW, which begins with the NMHDR, so the cast is valid for
  // this notification.
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // A row losing its selection chooses nothing: only the row that becomes selected counts.
  if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
  // Brings selectMode up to date before it is tested below.
  UpdateData(TRUE);
  const int slot = list.slotOfRow(change->iItem);
  if (slot < 0) {
    list.SetExtendedStyle(LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT);
    return;
  }
  set->crntSamFileID = slot;
  // In select mode the chosen image is the only one left shown: with three images and slot 1
  // chosen, samShown becomes 0, 1, 0. The list is not rebuilt here, since that would delete the
  // row whose selection is being reported.
  if (selectMode)
    for (int i = 0; i < set->totalSamFiles && i < CFaceVolumSourceCoherenceImage::kMaxImages; ++i)
      if (set->samFiles[i]) set->samFiles[i]->samShown = i == slot ? 1 : 0;
  callUpdateViewers();
  *result = 1;
}

void CDlgSrcCohImgManager::OnContextMenu(CWnd*, CPoint point) {
  srcimgdlg::trackManagerPopup(*this, IDR_POPUP, ID_SHOW, currentImage() != nullptr, point);
}

// The first WM_SIZE may arrive while the window is still being created, before DoDataExchange has
// attached `list`, so fitToClient has to accept a list that has no window yet.
void CDlgSrcCohImgManager::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  srcimgdlg::fitToClient(*this, list, cx, cy);
}

// Depends on the routeMouseMessages call in OnInitDialog.
void CDlgSrcCohImgManager::OnMouseMove(UINT, CPoint) {
  if (IsWindowVisible()) SetFocus();
}

// ---- The set's hooks ----

namespace srccohimgwindows {

// The caller owns the result and ends it with destroy. Null means that the allocation or the
// window creation failed, and in the second case the object has already been deleted. The list
// stays empty until showManager calls refresh.
CDlgSrcCohImgManager* createManager(CFaceVolumSourceCoherenceImageqv* set) {
  auto* window = new (std::nothrow) CDlgSrcCohImgManager;
  if (!window) return nullptr;
  // Set before Create, so handlers that run during creation already find the set.
  window->set = set;
  if (!window->Create(CDlgSrcCohImgManager::IDD, nullptr)) {
    delete window;
    return nullptr;
  }
  return window;
}

void showManager(CDlgSrcCohImgManager* window, CFaceVolumSourceCoherenceImageqv* set, CWnd* parent,
                 int (*update)(bool), int (*second)(int)) {
  if (!window) return;
  window->set = set;
  // A callback passed in goes to both the window and the set. Without one, a window that has none
  // borrows the set's, and a window that has one keeps it. So a later call with a null `update`
  // does not switch off redrawing.
  if (update) {
    window->updateViewers = update;
    if (set) set->cbfUpdateViewers = update;
  } else if (set && set->cbfUpdateViewers && !window->updateViewers) {
    window->updateViewers = set->cbfUpdateViewers;
  }
  // As with `update`, null keeps the earlier value.
  if (second) window->secondCallback = second;
  window->parentWindow = parent;
  window->ShowWindow(SW_SHOWNORMAL);
  // Comes last because it fills the list, title and strip from the set bound above.
  window->refresh();
}

// Accepts null. The destructor closes the window, so the pointer must not be used afterwards.
void destroy(CDlgSrcCohImgManager* window) { delete window; }

}  // namespace srccohimgwindows
