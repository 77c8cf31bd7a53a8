// The point manager window and its list control.
#include "outside/ph_digital_data/DlgDigitDataManager.h"

#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "afxui/Ui.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

using afxui::Control;

// The list leaves a margin of 4 units on each side (300 − 8 = 292, 200 − 8 = 192); OnSize keeps a
// margin of 4 pixels when the window is resized.
const afxui::DialogTemplateRegistration registerManager({
    .id = CDlgDigitDataManager::IDD,
    .caption = "Digital Data Manager",
    .cx = 300,
    .cy = 200,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {CDlgDigitDataManager::kIdList, Control::ListView, "", 4, 4, 292, 192,
         LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
    }});

const afxui::DialogTemplateRegistration registerPointEdit({
    .id = CDlgDigitPointEdit::IDD,
    .caption = "Digitised Point",
    .cx = 150,
    .cy = 78,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .controls = {
        {IDC_STATIC, Control::Text, "X (mm)", 7, 9, 35, 8},
        {CDlgDigitPointEdit::kIdX, Control::Edit, "", 45, 7, 98, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Y (mm)", 7, 25, 35, 8},
        {CDlgDigitPointEdit::kIdY, Control::Edit, "", 45, 23, 98, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Z (mm)", 7, 41, 35, 8},
        {CDlgDigitPointEdit::kIdZ, Control::Edit, "", 45, 39, 98, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 36, 58, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 93, 58, 50, 14, WS_TABSTOP},
    }});

// Column 0 holds the row name. The other six follow the order of a row's Values, as showPoints
// writes value c into column c + 1.
constexpr const char* kColumns[] = {"Name", "X", "Y", "Z", "RX", "RY", "RZ"};
// Indexed by fiducial slot, so the order must match the order in which the dataset stores and
// names its fiducials.
constexpr const char* kFiducialPlaces[] = {"Left", "Right", "Front", "Top", "Back", "Bottom"};

// Set when a manager's window could not be made (a process without the window layer, such as a
// reading tool): later shows do not try again.
std::atomic<bool> g_noWindows{false};

// Managers whose window exists; refresh requests from any thread go through this list.
std::mutex g_liveMutex;
// Borrowed pointers: a manager enters in OnInitDialog and leaves in OnDestroy or its destructor,
// both under g_liveMutex.
std::vector<CDlgDigitDataManager*> g_live;
std::atomic<int> g_liveCount{0};  // g_live's size, read without the lock on every new point

// Compares bits, not numbers: a NaN equals itself here, so an unchanged row holding one is not
// rewritten at each refresh.
bool sameBits(const CListDigitalData01::Values& a, const CListDigitalData01::Values& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CListDigitalData01, CListCtrl)
IMPLEMENT_DYNAMIC(CDlgDigitDataManager, CDialog)
IMPLEMENT_DYNAMIC(CDlgDigitPointEdit, CDialog)

void CDlgDigitPointEdit::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kIdX, m_x);
  DDX_Text(pDX, kIdY, m_y);
  DDX_Text(pDX, kIdZ, m_z);
}

BOOL CDlgDigitPointEdit::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_strName.IsEmpty()) SetWindowText(m_strName);
  return TRUE;
}

CListDigitalData01::CListDigitalData01() = default;
CListDigitalData01::~CListDigitalData01() = default;

// May be called again to change the icons: the image lists are created once, then emptied and
// refilled. It needs the control's window and returns 0 without one.
int CListDigitalData01::initListIcons(UINT bigIcon, UINT smallIcon) {
  if (!GetSafeHwnd()) return 0;
  m_nBigIcon = bigIcon;
  m_nSmallIcon = smallIcon;
  if (!m_imgBig.GetSafeHandle()) m_imgBig.Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1);
  if (!m_imgSmall.GetSafeHandle()) m_imgSmall.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  while (m_imgBig.GetImageCount() > 0) m_imgBig.Remove(0);
  while (m_imgSmall.GetImageCount() > 0) m_imgSmall.Remove(0);
  // The icon must land at index 0, the image that showPoints gives to its rows.
  m_imgBig.Add(afxui::loadIcon(bigIcon));
  m_imgSmall.Add(afxui::loadIcon(smallIcon));
  SetImageList(&m_imgBig, LVSIL_NORMAL);
  SetImageList(&m_imgSmall, LVSIL_SMALL);
  // A first column without width means that no columns exist yet; the test keeps a repeated call
  // from inserting them twice.
  if (GetColumnWidth(0) <= 0) {
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
      InsertColumn(i, CString(kColumns[i]), i == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT, i == 0 ? 80 : 64, i);
  }
  SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  return 1;
}

// Indexes count from 0 and numbered names from 1: ("Sensor", 0) gives "Sensor 1", ("Fiducial", 2)
// gives "Front", and ("Fiducial", 6), past the named places, gives "Fiducial 7".
CString CListDigitalData01::rowName(const CString& kind, int index) {
  if (kind == CString("Fiducial") && index >= 0 && index < static_cast<int>(std::size(kFiducialPlaces)))
    return CString(kFiducialPlaces[index]);
  return CString::Formatted(CString("%s %d"), kind, index + 1);
}

// Brings the rows in line with the points and returns the row count. m_shown mirrors the values on
// screen, one entry per row, so that only rows whose values differ are written.
int CListDigitalData01::showPoints(const std::vector<Values>& points, const CString& kind) {
  if (!GetSafeHwnd()) return 0;
  const int n = static_cast<int>(points.size());
  // The rows are written with the list's repaints held, then only the band of rows that changed
  // is repainted: a tracker appends rows below the visible ones many times a second, and the
  // view's own answer to each insertion repaints its whole viewport and header.
  SetRedraw(FALSE);
  // This empty band (first above last) survives when nothing changes, and the test at the end then
  // skips the repaint.
  int first = INT_MAX, last = -1;
  bool toEnd = false;
  const auto changed = [&](int row) {
    first = std::min(first, row);
    last = std::max(last, row);
  };
  // Rows inserted at or removed from a row on: every row from there down may differ.
  const auto rowsFrom = [&](int row) {
    changed(row);
    toEnd = true;
  };
  int rows = GetItemCount();
  if (rows > n) rowsFrom(n);
  if (n == 0 && rows > 0) DeleteAllItems();  // a reset list: one step, not one per row
  while (GetItemCount() > n) DeleteItem(GetItemCount() - 1);
  rows = GetItemCount();
  // No more than n rows are left here, so m_shown gets exactly one entry per existing row. The
  // emplace_back below relies on that to line up with the row it inserts.
  m_shown.resize(size_t(std::min(rows, n)));
  if (n > rows) rowsFrom(rows);
  for (int i = 0; i < n; ++i) {
    const Values& v = points[size_t(i)];
    // rows grows with each insertion, so i < rows holds just for rows that existed before this
    // call.
    if (i < rows && sameBits(m_shown[size_t(i)], v)) continue;
    if (i >= rows) {
      InsertItem(i, rowName(kind, i), 0);
      m_shown.emplace_back();
      ++rows;
    }
    for (int c = 0; c < 6; ++c) SetItemText(i, c + 1, CString::Formatted(CString("%.3f"), v[size_t(c)]));
    m_shown[size_t(i)] = v;
    changed(i);
  }
  SetRedraw(TRUE);
  // Going from 100 to 103 points with the old ones unchanged repaints rows 100 to 102. After a
  // removal the band reaches at least the first removed row, so that its old text is cleared.
  if (first <= last) RedrawItems(first, toEnd ? std::max(last, rows - 1) : last);
  return rows;
}

BEGIN_MESSAGE_MAP(CDlgDigitDataManager, CDialog)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(CDlgDigitDataManager::WM_DIGIT_MANAGER_REFRESH, &CDlgDigitDataManager::OnRefresh)
  ON_WM_TIMER()
  ON_WM_CONTEXTMENU()
  ON_NOTIFY(NM_DBLCLK, CDlgDigitDataManager::kIdList, &CDlgDigitDataManager::OnDblclkList)
  ON_COMMAND(CDlgDigitDataManager::kIdEditPoint, &CDlgDigitDataManager::OnEditPoint)
  ON_COMMAND(CDlgDigitDataManager::kIdDeletePoint, &CDlgDigitDataManager::OnDeletePoint)
END_MESSAGE_MAP()

CDlgDigitDataManager::CDlgDigitDataManager(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDigitDataManager::~CDlgDigitDataManager() {
  // The window is destroyed while the object is still a manager, so that OnDestroy can run. The
  // unregistering afterwards does nothing if that has already happened.
  if (GetSafeHwnd()) DestroyWindow();
  unregisterLive();
}

void CDlgDigitDataManager::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Attaches m_listDigit to the list control during the base OnInitDialog; before that the member
  // has no window, and initListIcons and showPoints would return 0.
  DDX_Control(pDX, kIdList, m_listDigit);
}

BOOL CDlgDigitDataManager::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
  // Registered once the window exists, because a refresh request is a message posted to it.
  registerLive();
  return TRUE;
}

// Closing only hides the window: its owner keeps it for the next show.
void CDlgDigitDataManager::OnOK() { ShowWindow(SW_HIDE); }
void CDlgDigitDataManager::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgDigitDataManager::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // The size message can arrive before the list is attached, and a minimised window reports a size
  // of 0, which would give a negative width.
  if (m_listDigit.GetSafeHwnd() && cx > 8 && cy > 8) m_listDigit.MoveWindow(4, 4, cx - 8, cy - 8);
}

void CDlgDigitDataManager::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (show && m_bRowsStale) {
    m_bRowsStale = false;
    upDateAllDigitPts();
  }
}

void CDlgDigitDataManager::OnDestroy() {
  // Leaves the live list first, so that other threads stop posting to a window that is going away.
  unregisterLive();
  if (m_bRefreshTimer) KillTimer(kRefreshTimer);
  m_bRefreshTimer = false;
  CDialog::OnDestroy();
}

void CDlgDigitDataManager::registerLive() {
  std::lock_guard lock(g_liveMutex);
  // The search keeps a manager from being entered twice.
  if (std::find(g_live.begin(), g_live.end(), this) == g_live.end()) g_live.push_back(this);
  g_liveCount = static_cast<int>(g_live.size());
}

void CDlgDigitDataManager::unregisterLive() {
  std::lock_guard lock(g_liveMutex);
  std::erase(g_live, this);
  g_liveCount = static_cast<int>(g_live.size());
}

void CDlgDigitDataManager::requestRefresh() {
  // Merges requests: the first caller sets the flag and posts, later ones return at once until
  // refreshNow clears it. A burst of points thus leaves one message in the queue. If posting fails
  // the flag is taken back, or no later request would get through.
  if (m_bRefreshPending.exchange(true)) return;
  if (!PostMessage(WM_DIGIT_MANAGER_REFRESH)) m_bRefreshPending = false;
}

// Callable from any thread, since it only posts messages and touches no rows. `first` selects the
// managers of one list by the address of its first entry; null selects them all.
void CDlgDigitDataManager::refreshManagers(const CDigitPtEntry* first) {
  if (g_liveCount.load() == 0) return;
  std::lock_guard lock(g_liveMutex);
  for (CDlgDigitDataManager* m : g_live)
    if (!first || m->m_pShownList.load() == first) m->requestRefresh();
}

void CDlgDigitDataManager::forgetDataset(const CDigitData& ds) {
  std::lock_guard lock(g_liveMutex);
  // A manager is matched to the dataset by the address of its mutex. Its pointers are cleared,
  // after which an update leaves the rows on screen as they are.
  for (CDlgDigitDataManager* m : g_live)
    if (m->m_pGuard == &ds.pointsMutex()) {
      m->setDigitPts(nullptr, nullptr, 0, nullptr);
      m->m_pViewer = nullptr;
    }
}

LRESULT CDlgDigitDataManager::OnRefresh(WPARAM, LPARAM) {
  if (m_bRefreshTimer) return 0;  // the timer's refresh takes this request too
  // Limits the update rate: if the interval were 100 ms and the last refresh 30 ms ago, a timer of
  // 70 ms would take over the request. Once the interval has passed, the refresh runs at once.
  const auto since = std::chrono::steady_clock::now() - m_tLastRefresh;
  const auto interval = std::chrono::milliseconds(kRefreshIntervalMs);
  if (since < interval) {
    // The pending flag stays set, so that the requests until then post nothing.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(interval - since).count();
    // A remainder under one millisecond truncates to 0, hence the minimum of 1. If no timer can be
    // had, control falls through to an immediate refresh, so the request is not lost.
    if (SetTimer(kRefreshTimer, UINT(std::max<long long>(left, 1))) != 0) {
      m_bRefreshTimer = true;
      return 0;
    }
  }
  refreshNow();
  return 0;
}

void CDlgDigitDataManager::OnTimer(UINT_PTR id) {
  if (id != kRefreshTimer) return;
  // A window timer repeats until killed, and this one is meant for a single refresh.
  KillTimer(kRefreshTimer);
  m_bRefreshTimer = false;
  refreshNow();
}

void CDlgDigitDataManager::refreshNow() {
  // Cleared first: a point stored during the update asks again.
  m_bRefreshPending = false;
  // A hidden manager reads its list when it is shown again.
  if (!IsWindowVisible()) {
    // OnShowWindow sees this flag and reads the list then.
    m_bRowsStale = true;
    return;
  }
  // Taken before the update, so the interval runs from the start of one refresh to the start of
  // the next.
  m_tLastRefresh = std::chrono::steady_clock::now();
  ++m_nRefreshes;
  upDateAllDigitPts();
}

// The pointers are borrowed, so the list must outlive them or be withdrawn through forgetDataset.
// lastIndex is kept as a pointer so that later additions and resets show without another call.
// m_pShownList repeats `first` for refreshManagers, which reads it from other threads.
void CDlgDigitDataManager::setDigitPts(int* lastIndex, CDigitPtEntry* first, int capacity, std::mutex* guard) {
  m_pnLastIndex = lastIndex;
  m_pFirstPt = first;
  m_nCapacity = capacity > 0 ? capacity : 0;
  m_pGuard = guard;
  m_pShownList = first;
}

// Copies the values under the guard and writes the rows after releasing it, so a thread storing
// points waits for the short copy and not for the list control.
int CDlgDigitDataManager::upDateAllDigitPts() {
  if (!m_pnLastIndex || !m_pFirstPt) return rowCount();  // no list: the rows stay
  // The copy's buffer is kept: a long list is copied many times a second.
  std::vector<CListDigitalData01::Values>& points = m_points;
  points.clear();
  {
    std::unique_lock<std::mutex> lock;
    // Without a guard the lock stays empty and the list is read unlocked.
    if (m_pGuard) lock = std::unique_lock(*m_pGuard);
    const int last = *m_pnLastIndex;
    // Last index −1 gives 0 rows and 719 gives 720. An index of 900 with capacity 720 is cut to
    // 720, which keeps the loop inside the entries.
    const int n = last < 0 ? 0 : std::min(last + 1, m_nCapacity);
    points.reserve(size_t(n));
    for (int i = 0; i < n; ++i) points.push_back(CListDigitalData01::valuesOf(m_pFirstPt[i].point));
  }
  return m_listDigit.showPoints(points, m_strKind);
}

bool CDlgDigitDataManager::canDelete() const {
  // Deleting moves later entries down one slot. A fiducial takes its name from its slot, so a
  // shift would rename the ones after it.
  return m_strKind == CString(kindOf(DIGIT_LIST_SENSOR)) || m_strKind == CString(kindOf(DIGIT_LIST_SHAPE));
}

// Returns 1 once the new position is stored, 0 on Cancel or a bad row. The mutex is taken twice,
// around the read and around the write, and is free while the form is open, so that acquisition
// can go on storing points.
int CDlgDigitDataManager::editPoint(int row) {
  if (!m_pnLastIndex || !m_pFirstPt || row < 0) return 0;
  CDlgDigitPointEdit form(this);
  {
    std::unique_lock<std::mutex> lock;
    if (m_pGuard) lock = std::unique_lock(*m_pGuard);
    if (row > *m_pnLastIndex || row >= m_nCapacity) return 0;
    const CLxyzRxyz& p = m_pFirstPt[row].point;
    form.m_x = p.x, form.m_y = p.y, form.m_z = p.z;
  }
  form.m_strName = CListDigitalData01::rowName(m_strKind, row);
  if (form.DoModal() != IDOK) return 0;
  {
    std::unique_lock<std::mutex> lock;
    if (m_pGuard) lock = std::unique_lock(*m_pGuard);
    // The list may have been reset while the form was open.
    if (row > *m_pnLastIndex || row >= m_nCapacity) return 0;
    CLxyzRxyz& p = m_pFirstPt[row].point;
    // Only the position changes; the direction and the raw stations keep their recorded values.
    p.x = form.m_x, p.y = form.m_y, p.z = form.m_z;
  }
  // Reaches other managers showing the same list. This one is also updated directly, without
  // waiting for its message.
  refreshManagers(m_pFirstPt);
  upDateAllDigitPts();
  if (m_pViewer && m_pViewer->GetSafeHwnd()) m_pViewer->Invalidate(FALSE);
  return 1;
}

// Closes the gap by moving later entries down: with last index 4 and row 1, entries 2 to 4 move to
// 1 to 3, entry 4 is blanked and the last index becomes 3.
int CDlgDigitDataManager::deletePoint(int row) {
  if (!canDelete() || !m_pnLastIndex || !m_pFirstPt || row < 0) return 0;
  {
    std::unique_lock<std::mutex> lock;
    if (m_pGuard) lock = std::unique_lock(*m_pGuard);
    // Holds the last index inside the entries, since the loop reads i + 1 up to it.
    const int last = std::min(*m_pnLastIndex, m_nCapacity - 1);
    if (row > last) return 0;
    for (int i = row; i < last; ++i) m_pFirstPt[i] = m_pFirstPt[i + 1];
    m_pFirstPt[last] = CDigitPtEntry();
    *m_pnLastIndex = last - 1;
  }
  refreshManagers(m_pFirstPt);
  upDateAllDigitPts();
  if (m_pViewer && m_pViewer->GetSafeHwnd()) m_pViewer->Invalidate(FALSE);
  return 1;
}

void CDlgDigitDataManager::OnContextMenu(CWnd*, CPoint point) {
  // Gives −1 without a selection, and both items are then greyed.
  const int row = m_listDigit.GetNextItem(-1, LVNI_SELECTED);
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING | (row >= 0 ? MF_ENABLED : MF_GRAYED), kIdEditPoint, CString("Edit Point..."));
  menu.AppendMenu(MF_STRING | (row >= 0 && canDelete() ? MF_ENABLED : MF_GRAYED), kIdDeletePoint,
                  CString("Delete Point"));
  // The choice comes back to this window as a command, which the message map sends to OnEditPoint
  // or OnDeletePoint.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  menu.DestroyMenu();
}

void CDlgDigitDataManager::OnDblclkList(NMHDR* header, LRESULT* result) {
  *result = 0;
  // A double click beside the rows reports −1.
  const int row = reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem;
  if (row >= 0) editPoint(row);
}

// The selection is read again here; −1 is turned away by editPoint.
void CDlgDigitDataManager::OnEditPoint() { editPoint(m_listDigit.GetNextItem(-1, LVNI_SELECTED)); }

// deletePoint repeats the row and kind checks, so it does not depend on the menu having greyed the
// item.
void CDlgDigitDataManager::OnDeletePoint() { deletePoint(m_listDigit.GetNextItem(-1, LVNI_SELECTED)); }

int CDlgDigitDataManager::rowCount() const {
  return m_listDigit.GetSafeHwnd() ? m_listDigit.GetItemCount() : 0;
}

const char* CDlgDigitDataManager::captionOf(int list) {
  switch (list) {
    case DIGIT_LIST_FIDUCIAL: return "Digital Fiducial Manager";
    case DIGIT_LIST_SENSOR: return "Digital Sensor Manager";
    case DIGIT_LIST_SHAPE: return "Digital Shape Manager";
    default: return "Digital Track Manager";
  }
}

// Used both as the stem of row names and as the key that rowName and canDelete compare, so a
// changed word here changes their results too.
const char* CDlgDigitDataManager::kindOf(int list) {
  switch (list) {
    case DIGIT_LIST_FIDUCIAL: return "Fiducial";
    case DIGIT_LIST_SENSOR: return "Sensor";
    case DIGIT_LIST_SHAPE: return "Shape";
    default: return "Track";
  }
}

// Makes the manager on first use, points it at the dataset's list and shows it. The slot owns the
// window and is filled only after creation succeeds, so a failure leaves it empty and returns
// null. Must run on the window thread.
CDlgDigitDataManager* CDlgDigitDataManager::showDigitList(std::unique_ptr<CDlgDigitDataManager>& slot,
                                                          CDigitData& ds, int list) {
  if (list < DIGIT_LIST_FIDUCIAL || list > DIGIT_LIST_TRACK) return nullptr;
  if (!slot) {
    if (g_noWindows.load()) return nullptr;
    auto made = std::make_unique<CDlgDigitDataManager>(nullptr);
    // Set before Create, because OnInitDialog reads the title while the window is being made.
    made->m_strTitle = CString(captionOf(list));
    made->m_strKind = CString(kindOf(list));
    if (!made->Create(IDD)) {
      g_noWindows = true;
      return nullptr;
    }
    // Has to follow Create, which attaches the list control, and precede the first update, which
    // needs the columns.
    made->m_listDigit.initListIcons(IDI_DIGIT_DATA_BIG, IDI_DIGIT_DATA_SMALL);
    slot = std::move(made);
  }
  CDlgDigitDataManager* m = slot.get();
  // The viewer and the list pointers are set at each show, so an existing manager can be turned to
  // another dataset.
  m->m_pViewer = ds.viewer;
  // The fiducials are counted by the current fiducial index, which a new collection resets.
  switch (list) {
    case DIGIT_LIST_FIDUCIAL:
      m->setDigitPts(&ds.currentFiducial, ds.fiducials.entries.data(), ds.fiducials.capacity(), &ds.pointsMutex());
      m->m_pLink = m;
      break;
    case DIGIT_LIST_SENSOR:
      m->setDigitPts(&ds.sensors.lastIndex, ds.sensors.entries.data(), ds.sensors.capacity(), &ds.pointsMutex());
      m->m_pLink = m;
      break;
    case DIGIT_LIST_SHAPE:
      m->setDigitPts(&ds.shapes.lastIndex, ds.shapes.entries.data(), ds.shapes.capacity(), &ds.pointsMutex());
      m->SetIcon(afxui::loadIcon(IDI_DIGIT_DATA_BIG), TRUE);
      break;
    default:
      m->setDigitPts(&ds.tracks.lastIndex, ds.tracks.entries.data(), ds.tracks.capacity(), &ds.pointsMutex());
      break;
  }
  // Fills the rows before the window appears, so that it does not open with old contents.
  m->upDateAllDigitPts();
  m->ShowWindow(SW_SHOW);
  return m;
}
