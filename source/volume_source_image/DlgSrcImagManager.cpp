// The source imaging manager dialog, its image list and the module-wide image clipboard.
#include "source/volume_source_image/DlgSrcImagManager.h"

#include "source/volume_source_image/DlgSrcImagAnalysis.h"
#include "source/volume_source_image/DlgSrcImagPeakSettings.h"
#include "source/volume_source_image/DlgSrcImagSettings.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/SrcImagDlgCommon.h"
#include "source/volume_source_image/SrcImagShowCommon.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "source/volume_source_image/DlgSrcImagEditor.h"

#include "ui/RecordClipboard.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"

#include <memory>
#include <new>

namespace {

using afxui::Control;
using namespace srcimgdlg;

// A dialog that lists a facade's images and turns menu, button and list events into changes on
// them. Most commands act on the selected rows or the current image, then rebuild the list and
// call the viewers' callback. Rows map back to image slots through the listItemIndex that the last
// refill stored, so the list must be refilled after the set of images changes. The m_refilling
// flag keeps those refills from being taken for user selections. Copied images live as bytes in
// one buffer shared by all managers.
enum : UINT {
  IDC_HIDE_ALL = 18015,
  IDC_SHOW_ALL = 18017,
  IDC_EXPORT = 18018,
  IDC_APPLY = 18028,
  IDC_ALL = 18035,
  IDC_SELECT = 18036,
  IDC_LIST = 18059,
  IDC_SWATCH = 18097,
  ID_EXIT = 18120,
  ID_CHANGE_NAME = 18082,
  ID_COPY = 32772,
  ID_PASTE = 32773,
  ID_DELETE = 18130,
  ID_SOURCE_NOTE = 18098,
  ID_SCAN_INFO = 18096,
  ID_SHOW = 18131,
  ID_ACTIVE = 18084,
  ID_COLOR_ACTIVE = 18122,
  ID_COLOR_SUPPRESSIVE = 18127,
  ID_COLOR_ONE = 18126,
  ID_PEAK_SETTINGS = 18000,
  ID_SELECT_HIDE = 18138,
  ID_MULTI_COLORS = 32771,
  ID_ENHANCE_THICK = 18128,
  ID_ENHANCE_POSITIVE = 18100,
  ID_ENHANCE_RAW = 18094,
  ID_NORMALIZE_RANGE = 18087,
  ID_NORMALIZE_MEAN = 18092,
  ID_GROUP_IMAGES = 18086,
  ID_ENABLED_QUERY = 18129,
};

// An entry with id 0 is either a separator, with an empty caption, or a submenu that carries its
// own items. The ids tie each entry to the message map, so a new command needs an entry in both
// places.
const afxui::MenuTemplateRegistration registerManagerMenu(
    {.id = IDR_MANAGER_MENU,
     .items = {{0, "File", {{ID_EXIT, "Exit", {}}}},
               {0,
                "Edit",
                {{ID_CHANGE_NAME, "Change Name", {}},
                 {ID_COPY, "Copy ", {}},
                 {ID_PASTE, "Paste", {}},
                 {ID_DELETE, "Delete", {}},
                 {0, "", {}},
                 {ID_SOURCE_NOTE, "Source Note", {}},
                 {ID_SCAN_INFO, "Scan Information...", {}}}},
               {0,
                "View",
                {{ID_SHOW, "Show", {}},
                 {ID_ACTIVE, "Active", {}},
                 {0, "Two Colors", {{ID_COLOR_ACTIVE, "Active", {}}, {ID_COLOR_SUPPRESSIVE, "Suppressive", {}}}},
                 {ID_COLOR_ONE, "One Color", {}},
                 {0, "", {}},
                 {ID_PEAK_SETTINGS, "Peak Settings", {}},
                 {ID_SELECT_HIDE, "Select Hide", {}},
                 {ID_MULTI_COLORS, "Set Colors for Multiple Volume Show", {}}}},
               {0,
                "Process",
                {{ID_ENHANCE_THICK, "Enhance I...", {}},
                 {ID_ENHANCE_POSITIVE, "Enhance Positive...", {}},
                 {ID_ENHANCE_RAW, "Enhance Raw...", {}},
                 {0, "", {}},
                 {ID_NORMALIZE_RANGE, "Normalize Range...", {}},
                 {ID_NORMALIZE_MEAN, "Normalize Mean...", {}},
                 {0, "", {}},
                 {ID_GROUP_IMAGES, "Group Images", {}}}}}});

// Reuses the command ids of the menu bar, so the same handlers serve both menus although some
// captions differ: "Thick" here and "Enhance I..." in the bar both run onEnhanceThick.
const afxui::MenuTemplateRegistration registerManagerPopup(
    {.id = IDR_MANAGER_POPUP,
     .items = {{0,
                "SAMFILE",
                {{ID_DELETE, "Delete", {}},
                 {ID_SHOW, "Show", {}},
                 {ID_ACTIVE, "Active", {}},
                 {0, "Two Colors", {{ID_COLOR_ACTIVE, "Active", {}}, {ID_COLOR_SUPPRESSIVE, "Suppressive", {}}}},
                 {ID_COLOR_ONE, "One Color", {}},
                 {ID_PEAK_SETTINGS, "Peak Settings", {}},
                 {ID_SELECT_HIDE, "Select Hide", {}},
                 {0, "", {}},
                 {ID_ENHANCE_THICK, "Thick", {}},
                 {ID_NORMALIZE_RANGE, "Normalize I", {}},
                 {ID_NORMALIZE_MEAN, "Normalize II", {}}}}}});

// The thick frame makes the dialog resizable; OnSize then refits the list. Apply is the default
// button, so Enter triggers it.
const afxui::DialogTemplateRegistration registerManager({
    .id = CDlgSrcImagManager::IDD,
    .caption = "Source Imaging Manager",
    .cx = 420,
    .cy = 200,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDC_SWATCH, Control::Text, "S", 7, 7, 14, 14, SS_SUNKEN},
        {IDC_ALL, Control::CheckBox, "All", 26, 9, 25, 10},
        {IDC_SELECT, Control::CheckBox, "Select", 54, 9, 35, 10},
        {IDC_HIDE_ALL, Control::PushButton, "Hide All ", 92, 7, 40, 14},
        {IDC_SHOW_ALL, Control::PushButton, "Show  All ", 136, 7, 40, 14},
        {IDC_EXPORT, Control::PushButton, "Export", 180, 7, 40, 14},
        {IDC_APPLY, Control::DefPushButton, "Apply", 224, 7, 40, 14},
        {IDC_LIST, Control::ListView, "", 7, 26, 406, 167, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
    },
    .menu = IDR_MANAGER_MENU});

// The copied image, taken at Copy time as its archive record, so that a paste never reads an
// image that has gone since and always makes an independent copy.
std::vector<BYTE>& clipboard() {
  // A function-local static is built at first use and shared by every manager in the module. An
  // empty vector means that nothing is copied.
  static std::vector<BYTE> bytes;
  return bytes;
}

constexpr const char* kNoSpace = "This is no space for new Source Imaging Images, please delete one and try again!";

}  // namespace

// ---- List ----

IMPLEMENT_DYNAMIC(CListSrcImagFile, CListCtrl)

CListSrcImagFile::~CListSrcImagFile() {
  // The control must let go of both image lists before they are deleted, or it would still refer
  // to freed objects while its window lives.
  SetImageList(nullptr, LVSIL_SMALL);
  SetImageList(nullptr, LVSIL_NORMAL);
  delete smallImages;
  delete largeImages;
  DestroyWindow();
}

// The hidden icon is passed before the normal one, matching the icon index 0 or 1 that refillItems
// gives each row.
int CListSrcImagFile::setupColumns() {
  return setupImageListColumns(*this, largeImages, smallImages, IDI_SRCIMG_HIDDEN, IDI_SRCIMG);
}

// Returns 1 when every row was written, and 0 without a facade or at the first failure. The rows
// are removed before the facade is checked, so a list without a facade ends up empty.
int CListSrcImagFile::refillItems() {
  if (!DeleteAllItems()) AfxMessageBox("Clean all items error");
  if (!facade) return 0;
  // The cap keeps the loop within kMaxImages slots even if the count is larger.
  const int count = std::min(facade->totalSamFiles, CFaceVolumSourceImage::kMaxImages);
  for (int i = 0; i < count; ++i) {
    CVolumSourcImagqv* image = facade->samFiles[i];
    // Empty slots get no row, so rows and slots can differ: with slots 0 and 2 filled, slot 2 is
    // shown in row 1. This is why each image remembers its row.
    if (!image) continue;
    const int row = InsertItem(GetItemCount(), image->samName, image->shown ? 1 : 0);
    if (row < 0) return 0;
    image->listItemIndex = row;
    // The active mark compares the slot, not the row, with the current index.
    if (!writeImageRowCells(*this, row, i == facade->crntSamFileID, image->shown != 0,
                            static_cast<long long>(image->sliceTotal), static_cast<long long>(image->sliceCurrent),
                            image->actLatencyMs, image->actFreqHz, image->notes))
      return 0;
  }
  return 1;
}

// Searches the images for the one whose listItemIndex equals row, so the answer is only as fresh
// as the last refillItems.
int CListSrcImagFile::slotOfRow(int row) const {
  return srcimgdlg::imageSlotOfRow(facade, CFaceVolumSourceImage::kMaxImages, &CVolumSourcImagqv::listItemIndex, row);
}

// Returns pointers rather than rows, so callers can refill the list afterwards without losing
// track of the images. The pointers belong to the facade and end with the images.
std::vector<CVolumSourcImagqv*> CListSrcImagFile::selectedImages() const {
  std::vector<CVolumSourcImagqv*> selected;
  for (int i : srcimgdlg::selectedImageSlots(*this, facade, CFaceVolumSourceImage::kMaxImages,
                                             &CVolumSourcImagqv::listItemIndex))
    selected.push_back(facade->samFiles[i]);
  return selected;
}

// ---- Dialog ----

IMPLEMENT_DYNAMIC(CDlgSrcImagManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSrcImagManager, CDialogEx)
  ON_COMMAND(ID_EXIT, &CDlgSrcImagManager::onExit)
  ON_COMMAND(ID_CHANGE_NAME, &CDlgSrcImagManager::onChangeName)
  ON_COMMAND(ID_COPY, &CDlgSrcImagManager::onCopy)
  ON_COMMAND(ID_PASTE, &CDlgSrcImagManager::onPaste)
  ON_COMMAND(ID_DELETE, &CDlgSrcImagManager::onDelete)
  ON_COMMAND(ID_SOURCE_NOTE, &CDlgSrcImagManager::onSourceNote)
  ON_COMMAND(ID_SCAN_INFO, &CDlgSrcImagManager::onScanInfo)
  ON_COMMAND(ID_SHOW, &CDlgSrcImagManager::onShow)
  ON_COMMAND(ID_ACTIVE, &CDlgSrcImagManager::onActive)
  ON_COMMAND(ID_COLOR_ACTIVE, &CDlgSrcImagManager::onColorActive)
  ON_COMMAND(ID_COLOR_SUPPRESSIVE, &CDlgSrcImagManager::onColorSuppressive)
  ON_COMMAND(ID_COLOR_ONE, &CDlgSrcImagManager::onColorOne)
  ON_COMMAND(ID_PEAK_SETTINGS, &CDlgSrcImagManager::onPeakSettings)
  ON_COMMAND(ID_SELECT_HIDE, &CDlgSrcImagManager::onSelectHide)
  ON_COMMAND(ID_MULTI_COLORS, &CDlgSrcImagManager::onMultiVolumeColors)
  ON_COMMAND(ID_ENHANCE_THICK, &CDlgSrcImagManager::onEnhanceThick)
  ON_COMMAND(ID_ENHANCE_POSITIVE, &CDlgSrcImagManager::onEnhancePositive)
  ON_COMMAND(ID_ENHANCE_RAW, &CDlgSrcImagManager::onEnhanceRaw)
  ON_COMMAND(ID_NORMALIZE_RANGE, &CDlgSrcImagManager::onNormalizeRange)
  ON_COMMAND(ID_NORMALIZE_MEAN, &CDlgSrcImagManager::onNormalizeMean)
  ON_COMMAND(ID_GROUP_IMAGES, &CDlgSrcImagManager::onGroupImages)
  ON_BN_CLICKED(IDC_HIDE_ALL, &CDlgSrcImagManager::onHideAll)
  ON_BN_CLICKED(IDC_SHOW_ALL, &CDlgSrcImagManager::onShowAll)
  ON_BN_CLICKED(IDC_APPLY, &CDlgSrcImagManager::onApply)
  ON_BN_CLICKED(IDC_EXPORT, &CDlgSrcImagManager::onExport)
  ON_BN_CLICKED(IDC_SELECT, &CDlgSrcImagManager::onSelect)
  ON_UPDATE_COMMAND_UI(ID_COPY, &CDlgSrcImagManager::onUpdateCopy)
  ON_UPDATE_COMMAND_UI(ID_PASTE, &CDlgSrcImagManager::onUpdatePaste)
  ON_UPDATE_COMMAND_UI(ID_ENHANCE_THICK, &CDlgSrcImagManager::onUpdateEnabled)
  ON_UPDATE_COMMAND_UI(ID_ENABLED_QUERY, &CDlgSrcImagManager::onUpdateEnabled)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &CDlgSrcImagManager::onItemChanged)
  ON_WM_CONTEXTMENU()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

CDlgSrcImagManager::CDlgSrcImagManager() : CDialogEx(IDD, nullptr) { list.owner = this; }

// The clipboard is shared, so destroying one manager also empties it for the others.
CDlgSrcImagManager::~CDlgSrcImagManager() {
  clearClipboard();
  DestroyWindow();
}

int CDlgSrcImagManager::clipboardHoldsImage() { return clipboard().empty() ? 0 : 1; }

void CDlgSrcImagManager::clearClipboard() {
  // clear alone keeps the capacity; shrink_to_fit asks for the memory of a possibly large image
  // record to be given back.
  clipboard().clear();
  clipboard().shrink_to_fit();
}

// Runs in both directions: UpdateData(TRUE) reads the two check boxes into allFlag and selectMode,
// UpdateData(FALSE) writes them back. The DDX_Control lines attach the members to their windows on
// the first pass.
void CDlgSrcImagManager::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SWATCH, swatch);
  DDX_Control(pDX, IDC_APPLY, applyButton);
  DDX_Control(pDX, IDC_LIST, list);
  DDX_Check(pDX, IDC_ALL, allFlag);
  DDX_Check(pDX, IDC_SELECT, selectMode);
}

BOOL CDlgSrcImagManager::OnInitDialog() {
  // Must come first: the base call runs DoDataExchange, which attaches list to its window, and the
  // list calls below need that window.
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_SRCIMG), TRUE);
  list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_ALIGNLEFT);
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  list.setupColumns();
  return TRUE;
}

void CDlgSrcImagManager::OnOK() { EndDialog(IDOK); }

// Null when there is no facade or it holds no image. A non-null result therefore also proves that
// facade is set, which onSelectHide relies on.
CVolumSourcImagqv* CDlgSrcImagManager::currentImage() {
  return facade && facade->totalSamFiles > 0 ? facade->currentImage() : nullptr;
}

// The callback is optional; without it the manager still works and the viewers are simply not
// told.
void CDlgSrcImagManager::callUpdateViewers() {
  if (updateViewers) updateViewers(false);
}

void CDlgSrcImagManager::notifySettingDialogs() {
  if (facade) facade->dlgImgSettingSendMsg(WM_SRCIMG_CHANGED, nullptr);
}

// Static and given the height, so the bands can be computed without a window. It uses the same
// colours and equal layout as paintSwatch, and the two must stay alike.
std::vector<SrcImagSwatchBand> CDlgSrcImagManager::swatchBandsOf(const CVolumSourcImagqv& image, int height) {
  return colourBands(image.colorMode, image.colorOne, image.colorActive, image.colorSuppressive, height,
                     BandLayout::equal);
}

// Also passes swatchBands, which keeps the bands that are on display.
void CDlgSrcImagManager::paintSwatch(const CVolumSourcImagqv& image) {
  paintColourStrip(swatch, image.colorMode, image.colorOne, image.colorActive, image.colorSuppressive,
                   BandLayout::equal, swatchBands);
}

// Brings everything on show in line with the facade: list, caption, swatch, open side dialogs,
// menu marks and check boxes. Handlers call it after changing images. It does not call the
// viewers; that is left to the caller.
void CDlgSrcImagManager::refresh() {
  if (facade) {
    list.facade = facade;
    // Deleting and inserting rows makes the list send change notifications. Without the flag,
    // onItemChanged would treat them as clicks and move the current image during the refill.
    m_refilling = true;
    list.refillItems();
    m_refilling = false;
    if (CVolumSourcImagqv* image = currentImage()) {
      captionText.Format("Active:%s", image->samName);
      SetWindowText(captionText);
      paintSwatch(*image);
      // The pointer, the window handle and the visibility are tested in that order, as a dialog
      // may be unset, not yet created or hidden. A hidden one is not reloaded here.
      if (settingsDlg && settingsDlg->GetSafeHwnd() && settingsDlg->IsWindowVisible()) settingsDlg->loadStep();
      if (analysisDlg && analysisDlg->GetSafeHwnd() && analysisDlg->IsWindowVisible()) analysisDlg->loadStep();
      // The check mark follows the current image's own flag, so it may change when another image
      // becomes current.
      if (CMenu* menu = GetMenu())
        menu->CheckMenuItem(ID_SELECT_HIDE, MF_BYCOMMAND | (image->hideSelectRegion ? MF_CHECKED : MF_UNCHECKED));
    } else {
      captionText = "No File";
      SetWindowText(captionText);
      // With no image there is nothing for the bands to describe, so none are kept from the
      // previous one.
      swatchBands.clear();
    }
  }
  updateMenuStates();
  UpdateData(FALSE);
}

// Paste depends on the shared clipboard and Copy on this manager's current image, so the two can
// be enabled independently.
void CDlgSrcImagManager::updateMenuStates() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  menu->EnableMenuItem(ID_PASTE, MF_BYCOMMAND | (clipboardHoldsImage() ? MF_ENABLED : MF_GRAYED));
  menu->EnableMenuItem(ID_COPY, MF_BYCOMMAND | (currentImage() ? MF_ENABLED : MF_GRAYED));
}

void CDlgSrcImagManager::onExit() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

// The editor works on its own m_szText, and the name is stored only after OK, so Cancel leaves the
// image untouched. The list and the setting dialogs are then brought up to date with the new name.
void CDlgSrcImagManager::onChangeName() {
  CVolumSourcImagqv* image = currentImage();
  if (!image) return;
  CDlgSrcImagEditor editor(this);
  editor.m_szText = image->samName;
  if (editor.DoModal() != IDOK) return;
  image->samName = editor.m_szText;
  m_refilling = true;
  list.refillItems();
  m_refilling = false;
  notifySettingDialogs();
}

void CDlgSrcImagManager::onCopy() {
  // Emptied before anything else, so without a current image the command leaves an empty clipboard
  // rather than the previous copy.
  clearClipboard();
  CVolumSourcImagqv* image = currentImage();
  if (!image) return;
  if (recordclipboard::copy(clipboard(), [&](CArchive& ar) { return image->serializeSam3D(ar); }))
    updateMenuStates();
}

// Builds a fresh image from the bytes, so pasting twice gives two separate images and the
// clipboard stays filled. A record that cannot be read ends the command, and the unique_ptr frees
// the half-read image.
void CDlgSrcImagManager::onPaste() {
  if (clipboard().empty() || !facade) return;
  std::unique_ptr<CVolumSourcImagqv> image(new (std::nothrow) CVolumSourcImagqv);
  if (!image) {
    AfxMessageBox("Failed in making new source imaging, is memory enough?!");
    return;
  }
  if (!recordclipboard::paste(clipboard(), [&](CArchive& ar) { return image->serializeSam3D(ar); }))
    return;
  // The free slot is checked before the image is handed over; at kMaxImages the user gets a
  // message and the new image is freed on return.
  if (facade->totalSamFiles < CFaceVolumSourceImage::kMaxImages) {
    // The selection box belongs to the facade and is shared by pointer, so it is set here for the
    // new image.
    image->select3D = &facade->selectBox;
    // A positive result means the facade has taken the image, so release gives up ownership.
    // Otherwise the unique_ptr still deletes it.
    if (facade->addSam3Dqv(image.get(), false) > 0) image.release();
  } else {
    AfxMessageBox(kNoSpace);
  }
  facade->updateSameFileManager();
}

void CDlgSrcImagManager::onDelete() {
  if (!facade) return;
  // Searching from -1 yields the first selected row, so one call deletes at most one image even if
  // several rows are selected.
  const int row = list.GetNextItem(-1, LVNI_SELECTED);
  const int slot = list.slotOfRow(row);
  if (slot >= 0) facade->deleteCtfSamFile(slot);
  refresh();
  callUpdateViewers();
  // Delete also empties the shared clipboard, so Paste stays grey until the next Copy.
  clearClipboard();
  updateMenuStates();
}

// Shows notesExtra for the scan information and notes for the source note, under the image's name.
// The earlier text is cleared first.
void CDlgSrcImagManager::showNote(bool extra) {
  UpdateData(TRUE);
  CVolumSourcImagqv* image = currentImage();
  if (!image) return;
  notesInfo.cleanInfo();
  notesInfo.showRichInfo02(extra ? image->notesExtra : image->notes, image->samName);
}

void CDlgSrcImagManager::onSourceNote() { showNote(false); }

void CDlgSrcImagManager::onScanInfo() { showNote(true); }

// Flips each selected image separately, so a mixed selection swaps its shown and hidden members.
// The current image is kept on a shown one where possible.
void CDlgSrcImagManager::onShow() {
  if (!facade) return;
  for (CVolumSourcImagqv* image : list.selectedImages()) {
    image->shown = image->shown ? 0 : 1;
    const int slot = [&] {
      for (int i = 0; i < facade->totalSamFiles; ++i)
        if (facade->samFiles[i] == image) return i;
      return -1;
    }();
    // An image that becomes visible also becomes current; with several, the last one in slot order
    // wins.
    if (image->shown) {
      // If hiding left the current image invisible, the first shown slot takes over. With slots 0,
      // 1 and 2 shown and 1 current, hiding 1 makes 0 current. If none is shown, the index stays
      // as it was.
      facade->crntSamFileID = slot;
    } else if (CVolumSourcImagqv* current = currentImage(); current && !current->shown) {
      for (int i = 0; i < facade->totalSamFiles && i < CFaceVolumSourceImage::kMaxImages; ++i) {
        if (facade->samFiles[i] && facade->samFiles[i]->shown) {
          facade->crntSamFileID = i;
          break;
        }
      }
    }
  }
  refresh();
  callUpdateViewers();
}

// With several rows selected, each becomes current in turn and the setting dialogs are told each
// time; the last in slot order remains.
void CDlgSrcImagManager::onActive() {
  if (!facade) return;
  for (CVolumSourcImagqv* image : list.selectedImages()) {
    for (int i = 0; i < facade->totalSamFiles && i < CFaceVolumSourceImage::kMaxImages; ++i)
      if (facade->samFiles[i] == image) facade->crntSamFileID = i;
    notifySettingDialogs();
  }
  refresh();
  callUpdateViewers();
}

void CDlgSrcImagManager::chooseColors(ColorField field) {
  if (!facade) return;
  std::vector<CVolumSourcImagqv*> images = list.selectedImages();
  // With no row selected the command falls back to the current image, so it also works straight
  // from the menu.
  if (images.empty()) {
    if (CVolumSourcImagqv* current = currentImage()) images.push_back(current);
  }
  for (CVolumSourcImagqv* image : images) {
    // A reference to the image's own field, so chooseColour changes the image directly. It is
    // called once for each image, not once for the whole selection.
    int& color = field == ColorField::active ? image->colorActive
                 : field == ColorField::suppressive ? image->colorSuppressive
                                                    : image->colorOne;
    srcimgshow::chooseColour(color);
  }
  refresh();
  callUpdateViewers();
}

void CDlgSrcImagManager::onColorActive() { chooseColors(ColorField::active); }

void CDlgSrcImagManager::onColorSuppressive() { chooseColors(ColorField::suppressive); }

void CDlgSrcImagManager::onColorOne() { chooseColors(ColorField::one); }

// Only shows a window that has been created already; it does not create one. The facade and
// callbacks are handed over before refresh and fillPeaks, which then work on this manager's
// images.
void CDlgSrcImagManager::onPeakSettings() {
  if (!peakAnalyzeDlg || !peakAnalyzeDlg->GetSafeHwnd()) return;
  peakAnalyzeDlg->facade = facade;
  peakAnalyzeDlg->peakList.facade = facade;
  peakAnalyzeDlg->redraw = updateViewers;
  peakAnalyzeDlg->peakList.callback = nullptr;
  peakAnalyzeDlg->peakSelected = secondCallback;
  peakAnalyzeDlg->ShowWindow(SW_SHOWNORMAL);
  peakAnalyzeDlg->refresh();
  peakAnalyzeDlg->peakList.fillPeaks();
  peakAnalyzeDlg->SetForegroundWindow();
}

void CDlgSrcImagManager::onSelectHide() {
  CVolumSourcImagqv* image = currentImage();
  if (!image) return;
  // The new value comes from the current image and is given to all images, which evens out any
  // differences: if the current one has 0 and the others 1, all end up with 1.
  const int hide = image->hideSelectRegion == 0 ? 1 : 0;
  // The selector dialog is opened only when the flag is being switched on.
  if (hide) facade->show6DSelectorDlg(viewer, image->select3D);
  for (int i = 0; i < facade->totalSamFiles && i < CFaceVolumSourceImage::kMaxImages; ++i)
    if (facade->samFiles[i]) facade->samFiles[i]->hideSelectRegion = hide;
  if (CMenu* menu = GetMenu()) menu->CheckMenuItem(ID_SELECT_HIDE, MF_BYCOMMAND | (hide ? MF_CHECKED : MF_UNCHECKED));
}

void CDlgSrcImagManager::onMultiVolumeColors() {
  UpdateData(TRUE);
  if (facade) facade->setColor4MltVlmShow();
  refresh();
}

// Takes three member functions that return nonzero on success and calls them in array order. If
// the second returns 0, the third is skipped and the first one's change remains. The viewers and
// the dialog are updated in either case.
void CDlgSrcImagManager::enhance(int (CVolumSourcImagqv::*const steps[3])()) {
  UpdateData(TRUE);
  if (CVolumSourcImagqv* image = currentImage()) {
    for (int s = 0; s < 3; ++s)
      if (!(image->*steps[s])()) break;
  }
  callUpdateViewers();
  refresh();
}

// Runs the steps in the order X, Y, Z.
void CDlgSrcImagManager::onEnhanceThick() {
  int (CVolumSourcImagqv::*const steps[3])() = {&CVolumSourcImagqv::double01X, &CVolumSourcImagqv::double01Y,
                                                  &CVolumSourcImagqv::double01Z};
  enhance(steps);
}

// Runs in the order Z, Y, X, unlike the other two commands. Each step works on what the one before
// it left, so the order is part of the command.
void CDlgSrcImagManager::onEnhancePositive() {
  int (CVolumSourcImagqv::*const steps[3])() = {&CVolumSourcImagqv::double02Zpositive, &CVolumSourcImagqv::double02Ypositive,
                                                  &CVolumSourcImagqv::double02Xpositive};
  enhance(steps);
}

void CDlgSrcImagManager::onEnhanceRaw() {
  int (CVolumSourcImagqv::*const steps[3])() = {&CVolumSourcImagqv::double02X, &CVolumSourcImagqv::double02Y,
                                                  &CVolumSourcImagqv::double02Z};
  enhance(steps);
}

// The images are normalised in place and keep their names.
void CDlgSrcImagManager::normalizeAll(bool range) {
  UpdateData(TRUE);
  if (!facade) return;
  for (int i = 0; i < facade->totalSamFiles && i < CFaceVolumSourceImage::kMaxImages; ++i) {
    CVolumSourcImagqv* image = facade->samFiles[i];
    if (!image) continue;
    // One flag picks the method for the whole run, so all images are treated alike. Each image is
    // normalised on its own values by its own method.
    if (range)
      image->normalizeSAM_Rng100Abs();
    else
      image->normalizeSAM_MidMinus();
  }
  // Called after the loop, when every image has its new values.
  facade->upDateSAMSettings();
  facade->normalised = 1;
  m_refilling = true;
  list.refillItems();
  m_refilling = false;
}

void CDlgSrcImagManager::onNormalizeRange() { normalizeAll(true); }

void CDlgSrcImagManager::onNormalizeMean() { normalizeAll(false); }

// Leaves the grouping to the facade, then calls the viewers and rebuilds the rows from the images.
void CDlgSrcImagManager::onGroupImages() {
  UpdateData(TRUE);
  if (!facade) return;
  facade->computAcmMinMeanMax();
  callUpdateViewers();
  UpdateData(FALSE);
  m_refilling = true;
  list.refillItems();
  m_refilling = false;
}

// Sets the flag on every filled slot. The current index is left alone, so after hiding all images
// there is still a current one.
void CDlgSrcImagManager::setAllShown(int shown) {
  if (!facade) return;
  for (int i = 0; i < facade->totalSamFiles && i < CFaceVolumSourceImage::kMaxImages; ++i)
    if (facade->samFiles[i]) facade->samFiles[i]->shown = shown;
  refresh();
  callUpdateViewers();
}

void CDlgSrcImagManager::onHideAll() { setAllShown(0); }

void CDlgSrcImagManager::onShowAll() { setAllShown(1); }

// Reads the check boxes, rebuilds the list and calls the viewers, without changing an image here.
void CDlgSrcImagManager::onApply() {
  UpdateData(TRUE);
  if (!facade) return;
  currentImage();
  m_refilling = true;
  list.refillItems();
  m_refilling = false;
  callUpdateViewers();
}

void CDlgSrcImagManager::onExport() {
  UpdateData(TRUE);
  // The export returns what is shown in the result window under the image's name. Without a
  // current image only the refresh takes place.
  if (CVolumSourcImagqv* image = currentImage())
    resultInfo().showRichInfo02(image->exportVolumeSrcData(0, 0.0, 0.0, 1), image->samName);
  refresh();
}

// Stores the tick in selectMode at once. Images are not hidden yet; that happens at the next row
// change in onItemChanged.
void CDlgSrcImagManager::onSelect() { UpdateData(TRUE); }

// Applies the same condition as updateMenuStates, which must be kept in step with it.
void CDlgSrcImagManager::onUpdateCopy(CCmdUI* ui) { ui->Enable(currentImage() != nullptr); }

void CDlgSrcImagManager::onUpdatePaste(CCmdUI* ui) { ui->Enable(clipboardHoldsImage()); }

void CDlgSrcImagManager::onUpdateEnabled(CCmdUI* ui) { ui->Enable(TRUE); }

// The window's system menu is left out, as its entries are not commands of this dialog. An MFC
// dialog does not run update handlers by itself when a menu opens, so they are started here.
void CDlgSrcImagManager::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
  if (!sysMenu) afxui::updateMenuCommands(popup, this, FALSE);
}

void CDlgSrcImagManager::onItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Skips the notifications caused by the manager's own refills, so only changes from the list
  // itself choose an image.
  if (m_refilling || !facade) return;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // Every changed row chooses its image, also one that loses its selection: the list reports
  // a row losing the selection before the one that gains it, so a click ends on the clicked row.
  UpdateData(TRUE);
  // The notification gives a row, which must be turned into a slot before it can index samFiles.
  const int slot = list.slotOfRow(change->iItem);
  if (slot < 0) {
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT);
    return;
  }
  facade->crntSamFileID = slot;
  // In select mode the chosen image becomes the only shown one: with three images and slot 1
  // chosen, the flags become 0, 1, 0. Otherwise only the current index moves.
  if (selectMode) {
    for (int i = 0; i < facade->totalSamFiles && i < CFaceVolumSourceImage::kMaxImages; ++i)
      if (facade->samFiles[i]) facade->samFiles[i]->shown = i == slot ? 1 : 0;
    notifySettingDialogs();
  }
  // An open peak window is refilled because its content follows the current image; a closed one is
  // refilled by onPeakSettings when it opens.
  if (peakAnalyzeDlg && peakAnalyzeDlg->GetSafeHwnd() && peakAnalyzeDlg->IsWindowVisible()) {
    peakAnalyzeDlg->refresh();
    peakAnalyzeDlg->peakList.fillPeaks();
  }
  callUpdateViewers();
  *result = 1;
}

// Passes on whether there is a current image, together with the ID_SHOW command and the position
// of the click.
void CDlgSrcImagManager::OnContextMenu(CWnd*, CPoint point) {
  trackManagerPopup(*this, IDR_MANAGER_POPUP, ID_SHOW, currentImage() != nullptr, point);
}

void CDlgSrcImagManager::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // The list is the one control passed on for fitting; the row of buttons above it is not.
  fitToClient(*this, list, cx, cy);
}

void CDlgSrcImagManager::OnMouseMove(UINT, CPoint) {
  // The clipboard is shared by every manager: its state may have changed in another one.
  updateMenuStates();
  // Moving the mouse over a visible manager gives it the keyboard focus, without a click.
  if (IsWindowVisible()) SetFocus();
}
