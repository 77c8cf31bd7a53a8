// The image list: the pictures it owns, the page model of the image pages, its popup menu
// commands and its archive (the current form and the older build's).
#include "records/medimage_report/ListBoxImageqv.h"

#include "afx/Archive.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Menu.h"
#include "afxui/Print.h"
#include "display/bio_view/BioAnaDataView2Dface.h"
#include "records/medimage_report/DlgImageArrangeMent.h"
#include "records/medimage_report/ReportListParts.h"
#include "records/medimage_report/StatMedicalReportViewer.h"

#include <algorithm>
#include <memory>

namespace {

// Keeps the report's pictures in four parallel arrays, m_images, m_paths, m_names and m_shows,
// where one index means the same image in each. The add, delete, show and process commands change
// the arrays or a picture and then call refill, which rebuilds the list box from them and redraws
// the viewer. Page numbers are not stored: they are worked out on demand by walking the show flags
// against the cell count of each page's layout, so hiding an image or changing a layout moves
// later images by itself. Loading fills a separate Loaded record and replaces the arrays once the
// record has been read.
const afxui::MenuTemplateRegistration registerImageMenu({
    .id = IDR_MENU_LISTBOX_IMAGE,
    .items = {{0,
               "Listbox Image",
               {{ID_LISTBOX_IMAGE_ADD, "Add Image", {}},
                {ID_LISTBOX_IMAGE_DELETE, "Delete Image", {}},
                {ID_LISTBOX_IMAGE_ARRANGE, "Arrange...", {}},
                {ID_LISTBOX_IMAGE_PROCESS, "Process...", {}},
                {ID_LISTBOX_IMAGE_SHOW, "Show", {}}}}}});

// Pairs of label and pattern separated by bars, ended by a double bar, as CFileDialog expects.
const char kImageFilter[] =
    "BMP Files(*.BMP)|*.BMP|PCX Files(*.PCX)|*.PCX|Targa Files(*.TGA)|*.TGA|Jpeg Files(*.JPG)|*.JPG|Tif "
    "Files(*.TIF)|*.TIF||";

// Both factors are held to 1 to 125, so a page has at least one cell whatever the layout holds: 0
// rows by 3 columns counts as 3 cells.
int cellsOf(const IMAGE_PAGE_LAYOUT& l) { return std::clamp<int>(l.nRows, 1, 125) * std::clamp<int>(l.nColumns, 1, 125); }

}  // namespace

// The result of a load in progress. The views sit in unique_ptr, so a load that stops halfway
// frees those already read, while the list's own arrays stay as they were.
struct CListBoxImageqv::Loaded {
  INT32 current = -1;
  std::vector<std::unique_ptr<CBioAnaDataView2Dfaceqv>> images;
  std::vector<BYTE> shows;
  std::vector<CString> names, paths;
};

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

CListBoxImageqv::~CListBoxImageqv() { clearImages(); }

// Frees the views as well as the slots, because m_images holds raw owning pointers. The list box
// rows are not touched, so a caller that keeps the window must refill afterwards, as serialize
// does; the page layouts stay too.
void CListBoxImageqv::clearImages() {
  for (CBioAnaDataView2Dfaceqv* v : m_images) delete v;
  m_images.clear();
  m_paths.clear();
  m_names.clear();
  m_shows.clear();
  m_nCount = 0;
  m_nCurrent = -1;
}

void CListBoxImageqv::redrawViewer() {
  if (m_pViewer) m_pViewer->redraw();
}

// Call this after the arrays change. It takes the count from m_images, adds an empty row where a
// name is lacking so that row and image index stay equal, and selects m_nCurrent again because
// ResetContent dropped the selection. Without a window the count and the redraw are still done.
int CListBoxImageqv::refill() {
  m_nCount = static_cast<INT32>(m_images.size());
  if (GetSafeHwnd()) {
    ResetContent();
    for (size_t i = 0; i < m_images.size(); ++i) AddString(i < m_names.size() ? m_names[i] : CString());
    if (m_nCurrent >= 0 && m_nCurrent < m_nCount) SetCurSel(m_nCurrent);
  }
  redrawViewer();
  return 1;
}

const IMAGE_PAGE_LAYOUT& CListBoxImageqv::layoutOfPage(int imagePage) const {
  return m_layouts[static_cast<size_t>(std::clamp(imagePage, 0, kImagePageLayoutCount - 1))];
}

// Counts the filled image pages, then adds the text page and the image page being filled. With
// four cells a page, five shown images give full = 1 and a result of 3; no images at all give 2.
// Hidden images take no cell.
int CListBoxImageqv::pageCount() const {
  int full = 0, used = 0;
  for (int i = 0; i < m_nCount && i < static_cast<int>(m_shows.size()); ++i) {
    if (!m_shows[static_cast<size_t>(i)]) continue;
    if (++used >= cellsOf(layoutOfPage(full))) {
      ++full;
      used = 0;
    }
  }
  return full + 2;
}

// Counts the shown images before the index and moves on a page each time the cells run out. With
// four cells a page and all images shown, index 3 is on page 0 and index 4 on page 1. A hidden
// image gets the page it would fall on if shown.
int CListBoxImageqv::imagePageOf(int index) const {
  int page = 0, used = 0;
  for (int i = 0; i < index && i < m_nCount && i < static_cast<int>(m_shows.size()); ++i) {
    if (!m_shows[static_cast<size_t>(i)]) continue;
    if (++used >= cellsOf(layoutOfPage(page))) {
      ++page;
      used = 0;
    }
  }
  return page;
}

// The answer is the index after the image that filled the page before, so it may be a hidden one.
// With four cells and all images shown, page 1 starts at index 4. If the images end before that
// page is reached the result is m_nCount, which is past the last index.
int CListBoxImageqv::firstImageOfPage(int imagePage) const {
  int page = 0, used = 0;
  if (imagePage <= 0) return 0;
  for (int i = 0; i < m_nCount && i < static_cast<int>(m_shows.size()); ++i) {
    if (!m_shows[static_cast<size_t>(i)]) continue;
    if (++used >= cellsOf(layoutOfPage(page))) {
      ++page;
      used = 0;
      if (page == imagePage) return i + 1;
    }
  }
  return m_nCount;
}

// Besides the page number this changes the viewer's selection, so call it when the image is really
// to become the selected one; imagePageOf is the variant without that effect.
int CListBoxImageqv::pageOfImage(int index, int textPages) {
  const int imagePage = imagePageOf(index);
  // The image's position among the shown images of its page is its hit on that page.
  int position = 0;
  // Stops before the index itself, so the first shown image of a page is hit 0. Hidden images are
  // passed over because they have no cell to hit.
  for (int i = firstImageOfPage(imagePage); i < index && i < static_cast<int>(m_shows.size()); ++i)
    if (m_shows[static_cast<size_t>(i)]) ++position;
  if (m_pViewer) m_pViewer->selectImageHit(position);
  // Report pages count from 1 and at least one text page is assumed: image page 1 after two text
  // pages is 1 + 1 + 2 = 4.
  return imagePage + 1 + std::max(1, textPages);
}

// The list owns the view from here on, so the caller must not delete it. The result is false for a
// null view and for one taken over alike, and so says nothing about success.
bool CListBoxImageqv::addImage(CBioAnaDataView2Dfaceqv* view) {
  if (!view) return false;
  m_images.push_back(view);
  m_paths.emplace_back();
  CString name;
  // The view is already in m_images here, so the first image is named Added1.
  name.Format("Added%d", static_cast<int>(m_images.size()));
  m_names.push_back(name);
  m_shows.push_back(1);
  m_nCount = static_cast<INT32>(m_images.size());
  m_nCurrent = m_nCount - 1;
  refill();
  return false;
}

// The returned view belongs to the caller, who has to put it into m_images or delete it.
CBioAnaDataView2Dfaceqv* CListBoxImageqv::loadPicture(const CString& path) {
  auto view = std::make_unique<CBioAnaDataView2Dfaceqv>();
  if (!view->loadImage(path)) return nullptr;
  return view.release();
}

int CListBoxImageqv::addImageFile(const CString& path) {
  const CString tail = path.Right(5);
  bool picture = false;
  // The comparison is case-sensitive and looks at the last five characters, so a name ending in
  // .Jpg is refused before any loading is tried.
  for (const char* ext : {".BMP", ".bmp", ".JPG", ".jpg", ".tif", ".TIF"})
    if (tail.Find(CString(ext)) >= 0) picture = true;
  if (!picture) return 0;
  CBioAnaDataView2Dfaceqv* view = loadPicture(path);
  if (!view) return 0;
  // The name is the part after the last separator of either kind.
  const int cut = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  m_images.push_back(view);
  m_paths.push_back(path);
  // Without a separator both searches give -1 and Mid(0) keeps the whole path as the name.
  m_names.push_back(path.Mid(cut + 1));
  m_shows.push_back(1);
  m_nCount = static_cast<INT32>(m_images.size());
  m_nCurrent = m_nCount - 1;
  refill();
  return 1;
}

// Exchanges the entries in all four arrays, since swapping one alone would give a picture
// another's name or flag. It neither refills nor moves m_nCurrent, which goes on naming the
// position and not the picture; the caller has to do both if wanted.
int CListBoxImageqv::swapImages(int a, int b) {
  if (a == b || a < 0 || b < 0 || a >= m_nCount || b >= m_nCount) return 0;
  const size_t i = static_cast<size_t>(a), j = static_cast<size_t>(b);
  if (std::max(i, j) >= std::min({m_images.size(), m_names.size(), m_paths.size(), m_shows.size()})) return 0;
  std::swap(m_images[i], m_images[j]);
  std::swap(m_names[i], m_names[j]);
  std::swap(m_paths[i], m_paths[j]);
  std::swap(m_shows[i], m_shows[j]);
  return 1;
}

// Without a page state the answer is page 1, a text page, so OnArrange then does nothing.
int CListBoxImageqv::currentPage() const { return m_pPageState ? static_cast<int>(m_pPageState->m_nCurPage) : 1; }

void CListBoxImageqv::OnContextMenu(CWnd*, CPoint point) {
  const bool shown = m_nCurrent >= 0 && static_cast<size_t>(m_nCurrent) < m_shows.size() &&
                     m_shows[static_cast<size_t>(m_nCurrent)];
  medreport::trackShowMenu(this, IDR_MENU_LISTBOX_IMAGE, ID_LISTBOX_IMAGE_SHOW, shown, point);
}

void CListBoxImageqv::OnAddImage() {
  CFileDialog dlg(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, CString(kImageFilter), this);
  if (dlg.DoModal() != IDOK) return;
  CBioAnaDataView2Dfaceqv* view = loadPicture(dlg.GetPathName());
  if (!view) return;
  m_images.push_back(view);
  m_paths.push_back(dlg.GetPathName());
  m_names.push_back(dlg.GetFileName());
  m_shows.push_back(1);
  m_nCount = static_cast<INT32>(m_images.size());
  m_nCurrent = m_nCount - 1;
  refill();
}

void CListBoxImageqv::OnDeleteImage() {
  if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_images.size()) || !m_images[static_cast<size_t>(m_nCurrent)])
    return;
  const auto k = static_cast<std::ptrdiff_t>(m_nCurrent);
  // Erasing a raw pointer from the vector would not free the view, so it is deleted first, and its
  // slot must go straight after to leave no dangling pointer.
  delete m_images[static_cast<size_t>(k)];
  medreport::eraseAt(static_cast<size_t>(k), m_images, m_paths, m_names, m_shows);
  m_nCount = static_cast<INT32>(m_images.size());
  // The index stays, so the following image becomes current; after deleting the last of three,
  // index 2 is pulled back to 1. An emptied list gets -1.
  m_nCurrent = m_nCount == 0 ? -1 : std::clamp(m_nCurrent, 0, m_nCount - 1);
  refill();
}

void CListBoxImageqv::OnShowImage() {
  if (m_nCurrent < 0 || m_nCurrent >= m_nCount || static_cast<size_t>(m_nCurrent) >= m_shows.size()) {
    AfxMessageBox(CString("Please select one first!"));
    return;
  }
  BYTE& show = m_shows[static_cast<size_t>(m_nCurrent)];
  // A hidden image keeps its row and its picture; it just gives up its cell, and the images after
  // it move up.
  show = show ? 0 : 1;
  refill();
}

void CListBoxImageqv::OnArrange() {
  const int page = currentPage();
  if (page < 2) return;
  // The image page shown: the pages after the text pages.
  const int textPages = m_pViewer ? m_pViewer->textPageCount() : 1;
  if (page <= textPages) return;
  // Turns the report page into a layout index: page 4 after two text pages is entry 1. Image pages
  // past the last layout edit the last one, matching what layoutOfPage reads for them.
  const int entry = std::clamp(page - textPages - 1, 0, kImagePageLayoutCount - 1);
  // A reference, so the assignments after IDOK write into m_layouts. The dialog works on copies,
  // and cancelling it leaves the layout alone.
  IMAGE_PAGE_LAYOUT& layout = m_layouts[static_cast<size_t>(entry)];
  CDlgImageArrangeMent dlg;
  dlg.m_nColumns = layout.nColumns;
  dlg.m_nRows = layout.nRows;
  dlg.m_nBorder = layout.nBorder;
  dlg.m_background = layout.background;
  if (dlg.DoModal() == IDOK) {
    layout.nColumns = dlg.m_nColumns;
    layout.nRows = dlg.m_nRows;
    layout.nBorder = dlg.m_nBorder;
    layout.background = dlg.m_background;
    // Another number of cells can put the current image on a different page, so the page shown
    // follows the image.
    if (m_nCurrent >= 0 && m_nCurrent < m_nCount && m_pPageState)
      m_pPageState->m_nCurPage = static_cast<UINT>(pageOfImage(m_nCurrent, textPages));
  }
  redrawViewer();
}

void CListBoxImageqv::OnProcess() {
  if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_images.size())) return;
  if (CBioAnaDataView2Dfaceqv* view = m_images[static_cast<size_t>(m_nCurrent)]) view->processImage(m_pViewer);
  refill();
}

void CListBoxImageqv::OnSelChange() {
  // GetCurSel gives LB_ERR, which is -1, when no row is selected, the same value m_nCurrent uses
  // for none.
  if (GetSafeHwnd()) m_nCurrent = GetCurSel();
  if (!m_pPageState || !m_pViewer || m_nCurrent < 0) return;
  m_pPageState->m_nCurPage = static_cast<UINT>(pageOfImage(m_nCurrent, m_pViewer->textPageCount()));
  redrawViewer();
}

// Unlike OnSelChange this goes by the stored m_nCurrent and works without a viewer, counting one
// text page then.
void CListBoxImageqv::OnGainFocus() {
  if (!m_pPageState || m_nCurrent < 0) return;
  m_pPageState->m_nCurPage =
      static_cast<UINT>(pageOfImage(m_nCurrent, m_pViewer ? m_pViewer->textPageCount() : 1));
  redrawViewer();
}

// Storing writes the current form; loading accepts either version. Each failure returns 0 before
// clearImages is reached, so the old images survive it. The page layouts are not part of this
// record.
int CListBoxImageqv::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kVersion;
    return serialize_2003_01_09(ar);
  }
  INT32 version = 0;
  if (!medreport::readVersion(ar, version, {kVersion, kOlderVersion})) return 0;
  Loaded loaded;
  if (!loadBody(ar, version == kOlderVersion, loaded)) return 0;
  clearImages();
  const size_t n = loaded.images.size();
  // Ownership passes from the unique_ptr to the raw pointers that clearImages deletes.
  for (auto& v : loaded.images) m_images.push_back(v.release());
  // Arrays of other lengths than the images (a damaged file) are cut or padded to them.
  loaded.shows.resize(n, 1);
  loaded.names.resize(n);
  loaded.paths.resize(n);
  m_shows = std::move(loaded.shows);
  m_names = std::move(loaded.names);
  m_paths = std::move(loaded.paths);
  m_nCount = static_cast<INT32>(n);
  // An index outside the loaded images becomes -1, so that later code does not select a row that
  // is not there.
  m_nCurrent = loaded.current >= 0 && loaded.current < m_nCount ? loaded.current : -1;
  refill();
  return 1;
}

// Writes only, despite the neutral name; loadBody is its reader, and the order here has to match
// it: current index, picture slots, show flags, names, paths, each group led by its own count.
int CListBoxImageqv::serialize_2003_01_09(CArchive& ar) {
  const INT32 n = static_cast<INT32>(m_images.size());
  ar << m_nCurrent << n;
  for (CBioAnaDataView2Dfaceqv* v : m_images) {
    // The flag tells the reader whether a picture follows, since an empty slot has no data to
    // read.
    ar << static_cast<INT32>(v ? 1 : 0);
    if (v) v->serialize(ar);
  }
  ar << static_cast<INT32>(m_shows.size());
  for (BYTE b : m_shows) ar << b;
  ar << static_cast<INT32>(m_names.size());
  for (const CString& s : m_names) ar << s;
  ar << static_cast<INT32>(m_paths.size());
  for (const CString& s : m_paths) ar << s;
  return 1;
}

// Reads both forms into out and leaves the members alone. The slot and string readers are shared,
// as the forms differ in the order of their parts and in how the arrays are written.
bool CListBoxImageqv::loadBody(CArchive& ar, bool older, Loaded& out) {
  auto readSlots = [&]() -> bool {
    INT32 n = 0;
    ar >> n;
    // A slot takes at least the four bytes of its presence flag, hence the 4; the flag and string
    // counts further down are checked with one byte per element. The check comes before the loop
    // so that a damaged count does not drive it.
    if (!medreport::countFits(ar, n, 4)) return false;
    for (INT32 i = 0; i < n; ++i) {
      INT32 present = 0;
      ar >> present;
      if (!present) continue;
      auto view = std::make_unique<CBioAnaDataView2Dfaceqv>();
      if (!view->serialize(ar)) return false;
      out.images.push_back(std::move(view));
    }
    return true;
  };
  auto readStrings = [&](std::vector<CString>& v, ULONGLONG count) -> bool {
    for (ULONGLONG i = 0; i < count; ++i) {
      CString s;
      ar >> s;
      v.push_back(s);
    }
    return true;
  };
  if (older) {
    // MFC array forms: a byte array, then the paths and the names as string arrays.
    if (!medreport::loadOlderImageArrays(ar, out.shows, out.paths, out.names)) return false;
    // In the older form the arrays come first and the current index and pictures last, the reverse
    // of the current form.
    ar >> out.current;
    return readSlots();
  }
  ar >> out.current;
  if (!readSlots()) return false;
  INT32 m = 0;
  ar >> m;
  if (!medreport::countFits(ar, m, 1)) return false;
  out.shows.resize(static_cast<size_t>(m));
  // Skipped for a count of zero, where there is nothing to read and data() of an empty vector may
  // be null.
  if (m) ar.ReadArray(out.shows.data(), static_cast<size_t>(m));
  INT32 names = 0;
  ar >> names;
  if (!medreport::countFits(ar, names, 1)) return false;
  readStrings(out.names, static_cast<ULONGLONG>(names));
  INT32 paths = 0;
  ar >> paths;
  if (!medreport::countFits(ar, paths, 1)) return false;
  readStrings(out.paths, static_cast<ULONGLONG>(paths));
  return true;
}
