// The older image list: its slots of bio-image data sets, the pop-up menu commands and its
// archive.
#include "records/medical_report/ListBoxImageqv.h"

#include "afx/Archive.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Menu.h"
#include "afxui/Print.h"
#include "anatomy/bio_analysis_data/FaceBioAnaData.h"
#include "records/medical_report/StatMedicalReportViewer.h"
#include "records/medical_report/DlgImageArrangeMent.h"
#include "records/medimage_report/ReportListParts.h"
#include "records/medimage_report/ReportTemplate.h"

#include <algorithm>
#include <new>

namespace older_report {

namespace {

// Keeps the report's images as four parallel lists (data set, path, name, show flag) that share
// one index, and turns menu commands into changes of those lists. A command changes the lists
// first, then the count and the current index, and ends in refresh(), which relists the names,
// moves the page state to the selected image's page and repaints the viewer. The page state and
// the viewer belong to others and may be null. The archive code reads into a separate list and
// hands it over at the end.
const afxui::MenuTemplateRegistration registerImageMenu({
    .id = IDR_MENU_LISTBOX_IMAGE,
    .items = {{0,
               "Listbox Image",
               {{ID_LISTBOX_IMAGE_ADD, "Add Image", {}},
                {ID_LISTBOX_IMAGE_DELETE, "Delete Image", {}},
                {ID_LISTBOX_IMAGE_ARRANGE, "Arrange...", {}},
                {ID_LISTBOX_IMAGE_PROCESS, "Process...", {}},
                {ID_LISTBOX_IMAGE_SHOW, "Show", {}}}}}});

const char* const kImageFilter =
    "BMP Files(*.BMP)|*.BMP|PCX Files(*.PCX)|*.PCX|Targa Files(*.TGA)|*.TGA|Jpeg Files(*.JPG)|*.JPG|Tif "
    "Files(*.TIF)|*.TIF||";

}  // namespace

IMPLEMENT_DYNAMIC(CListBoxImageqv, CListBox)

BEGIN_MESSAGE_MAP(CListBoxImageqv, CListBox)
  ON_WM_CONTEXTMENU()
  ON_COMMAND(ID_LISTBOX_IMAGE_ADD, &CListBoxImageqv::OnAddImage)
  ON_COMMAND(ID_LISTBOX_IMAGE_DELETE, &CListBoxImageqv::OnDeleteImage)
  ON_COMMAND(ID_LISTBOX_IMAGE_ARRANGE, &CListBoxImageqv::OnArrange)
  ON_COMMAND(ID_LISTBOX_IMAGE_PROCESS, &CListBoxImageqv::OnProcess)
  ON_COMMAND(ID_LISTBOX_IMAGE_SHOW, &CListBoxImageqv::OnShowImage)
END_MESSAGE_MAP()

CListBoxImageqv::CListBoxImageqv() = default;
// Defined here, where the full type of CFaceBioAnaDataqv is included; the header only declares it,
// and the unique_ptr slots need the full type to delete their data.
CListBoxImageqv::~CListBoxImageqv() = default;

void CListBoxImageqv::redrawViewer(bool erase) {
  if (m_pViewer) m_pViewer->redraw(erase);
}

// Tests the index against both m_nCount and the real number of slots, as both are public and could
// differ. An index of -1, meaning no selection, fails the first test.
bool CListBoxImageqv::hasSelection() const {
  return m_nCurrent >= 0 && m_nCurrent < m_nCount && m_nCurrent < static_cast<int>(m_images.size());
}

int CListBoxImageqv::shownCount() const {
  int n = 0;
  for (int i = 0; i < m_nCount && i < static_cast<int>(m_shows.size()); ++i)
    if (m_shows[static_cast<size_t>(i)] == 1) ++n;
  return n;
}

// Also on a selection change and on gaining the focus: the index itself would name a page past
// the report's end as soon as a page holds more than one image.
int CListBoxImageqv::pageOfSelection() const {
  // Both sides are raised to at least 1, so a grid set to 0 from outside can't cause a division by
  // zero.
  const int perPage = std::max(1, m_nColumns) * std::max(1, m_nRows);
  const int extra = m_pViewer ? m_pViewer->extraPageCount() : 0;
  // Page 1 comes before the extra pages and image pages start after them, hence the 2. With a 2 by
  // 2 grid, index 5 and one extra page this gives 5 / 4 + 2 + 1 = 4.
  return std::max(0, m_nCurrent) / perPage + 2 + extra;
}

// Leaves the page as it is when nothing is selected, so an empty list doesn't pull the viewer away
// from the page being shown.
void CListBoxImageqv::showSelectedPage() {
  if (hasSelection() && m_pPageState) m_pPageState->m_nCurPage = static_cast<UINT>(pageOfSelection());
}

int CListBoxImageqv::refresh() {
  // The list can be filled before its window exists; then just the page and the viewer are
  // updated.
  if (GetSafeHwnd())
    medreport::listNames(*this, m_names, std::min(m_nCount, static_cast<INT32>(m_names.size())), [](int, size_t) { return true; });
  // The page has to be set before the repaint, or the viewer would draw the page shown before.
  showSelectedPage();
  redrawViewer(true);
  return 1;
}

// Moves the data sets, so pointers to them stay valid but now belong to this list. The grid, the
// page state and the viewer pointer are left alone, which lets a list loaded without them be taken
// over.
void CListBoxImageqv::takeImagesFrom(CListBoxImageqv& other) {
  m_images = std::move(other.m_images);
  m_paths = std::move(other.m_paths);
  m_names = std::move(other.m_names);
  m_shows = std::move(other.m_shows);
  m_nCount = other.m_nCount;
  m_nCurrent = other.m_nCurrent;
  other.m_images.clear();
  other.m_nCount = 0;
  other.m_nCurrent = -1;
}

void CListBoxImageqv::OnContextMenu(CWnd*, CPoint point) {
  const bool shown = hasSelection() && static_cast<size_t>(m_nCurrent) < m_shows.size() &&
                     m_shows[static_cast<size_t>(m_nCurrent)];
  medreport::trackShowMenu(this, IDR_MENU_LISTBOX_IMAGE, ID_LISTBOX_IMAGE_SHOW, shown, point);
}

void CListBoxImageqv::OnAddImage() {
  if (m_nCount >= kMaxImages) {
    AfxMessageBox(CString("Too many images!"));
    return;
  }
  CFileDialog dlg(TRUE, CString(), CString(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, CString(kImageFilter), this);
  if (dlg.DoModal() != IDOK) return;
  // The data set is made before any list grows, so a failed allocation leaves all four lists at
  // the same length.
  std::unique_ptr<CFaceBioAnaDataqv> data(new (std::nothrow) CFaceBioAnaDataqv());
  if (!data) {
    AfxMessageBox(CString("Initializing image error!"));
    return;
  }
  m_images.push_back(std::move(data));
  m_paths.push_back(dlg.GetPathName());
  m_names.push_back(dlg.GetFileName());
  m_shows.push_back(1);
  m_nCount = static_cast<INT32>(m_images.size());
  // The new image becomes the current one, so refresh() turns to its page.
  m_nCurrent = m_nCount - 1;
  refresh();
}

void CListBoxImageqv::OnDeleteImage() {
  if (!hasSelection() || !m_images[static_cast<size_t>(m_nCurrent)]) return;
  const auto k = static_cast<std::ptrdiff_t>(m_nCurrent);
  // All four lists lose the same index in one call; erasing from just some would pair later images
  // with the wrong name or flag.
  medreport::eraseAt(static_cast<size_t>(k), m_images, m_paths, m_names, m_shows);
  m_nCount = static_cast<INT32>(m_images.size());
  // The selection stays at the same index, which now names the following image, or falls back to
  // the new last one: deleting index 2 of 3 leaves 2 images and gives index 1. The empty list is
  // handled apart because clamp needs a low bound no higher than the high one.
  m_nCurrent = m_nCount == 0 ? -1 : std::clamp(m_nCurrent, 0, m_nCount - 1);
  refresh();
}

void CListBoxImageqv::OnArrange() {
  CDlgImageArrangeMent dlg;
  dlg.m_nColumns = m_nColumns;
  dlg.m_nRows = m_nRows;
  if (dlg.DoModal() != IDOK) return;
  // A grid holds at least one image (the page count divides by it).
  m_nColumns = std::max(1, dlg.m_nColumns);
  m_nRows = std::max(1, dlg.m_nRows);
  if (hasSelection()) {
    // A new grid can move the selected image to another page: index 3 without extra pages is on
    // page 5 at 1 by 1, but on page 2 at 2 by 2.
    showSelectedPage();
    redrawViewer(true);
  }
}

void CListBoxImageqv::OnProcess() {
  if (hasSelection()) refresh();
}

void CListBoxImageqv::OnShowImage() {
  if (!hasSelection() || static_cast<size_t>(m_nCurrent) >= m_shows.size()) {
    AfxMessageBox(CString("Please select one first!"));
    return;
  }
  BYTE& show = m_shows[static_cast<size_t>(m_nCurrent)];
  show = show ? 0 : 1;
  refresh();
}

void CListBoxImageqv::OnSelChange() {
  // GetCurSel gives -1 when no row is selected, which hasSelection() then rejects.
  if (GetSafeHwnd()) m_nCurrent = GetCurSel();
  showSelectedPage();
  redrawViewer(true);
}

void CListBoxImageqv::OnGainFocus() {
  if (!hasSelection()) return;
  showSelectedPage();
  redrawViewer(true);
}

// The record is the version, the show, path and name arrays, the current index, the slot count,
// and then for each slot a present flag followed by its data set if there is one. Storing and
// loading must keep this same order. The grid is not part of it.
int CListBoxImageqv::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    const INT32 n = static_cast<INT32>(std::min<size_t>(static_cast<size_t>(std::max(0, m_nCount)), m_images.size()));
    ar << kVersion;
    medreport::storeOlderImageArrays(ar, m_shows, m_paths, m_names);
    ar << m_nCurrent << n;
    for (INT32 i = 0; i < n; ++i) {
      CFaceBioAnaDataqv* data = m_images[static_cast<size_t>(i)].get();
      ar << static_cast<INT32>(data ? 1 : 0);
      if (data && !data->serialize(ar)) return 0;
    }
    return 1;
  }
  if (!medreport::readVersion(ar, kVersion)) return 0;
  // Works as a plain holder without a window. Each early return below drops it and leaves this
  // list untouched.
  CListBoxImageqv loaded;
  if (!medreport::loadOlderImageArrays(ar, loaded.m_shows, loaded.m_paths, loaded.m_names)) return 0;
  INT32 current = -1, n = 0;
  ar >> current >> n;
  // Checks the count before the loop relies on it; 4 bytes is the size of the present flag, the
  // least a slot takes up.
  if (!medreport::countFits(ar, n, 4)) return 0;
  for (INT32 i = 0; i < n; ++i) {
    INT32 present = 0;
    ar >> present;
    std::unique_ptr<CFaceBioAnaDataqv> data;
    if (present) {
      // Only an image in a slot past the last the list can hold stops the load.
      if (i >= kMaxImages) {
        AfxMessageBox(CString("Too many images!"));
        return 0;
      }
      data.reset(new (std::nothrow) CFaceBioAnaDataqv());
      if (!data) {
        AfxMessageBox(CString("Initializing image error!"));
        return 0;
      }
      if (!data->serialize(ar)) return 0;
    }
    // An empty slot is kept as a null pointer, so later images keep their index and still match
    // their names and flags.
    loaded.m_images.push_back(std::move(data));
  }
  // Lists of other lengths than the slots (a damaged file) are cut or padded to them.
  const size_t count = static_cast<size_t>(n);
  // Missing flags are filled with 1, so those images are shown: 5 slots with 3 stored flags get 1
  // for the last two.
  loaded.m_shows.resize(count, 1);
  loaded.m_paths.resize(count);
  loaded.m_names.resize(count);
  loaded.m_nCount = n;
  // An index outside the loaded slots becomes no selection.
  loaded.m_nCurrent = current >= 0 && current < n ? current : -1;
  takeImagesFrom(loaded);
  refresh();
  return 1;
}

}  // namespace older_report
