// The point manager window and its list control.
#include "outside/ph_digital_data/DlgDigitDataManager.h"

#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Ui.h"

#include <algorithm>
#include <cstring>

namespace {

using afxui::Control;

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

constexpr const char* kColumns[] = {"Name", "X", "Y", "Z", "RX", "RY", "RZ"};
constexpr const char* kFiducialPlaces[] = {"Left", "Right", "Front", "Top", "Back", "Bottom"};

// Set when a manager's window could not be made (a process without the window layer, such as a
// reading tool): later shows do not try again.
std::atomic<bool> g_noWindows{false};

// Managers whose window exists; refresh requests from any thread go through this list.
std::mutex g_liveMutex;
std::vector<CDlgDigitDataManager*> g_live;
std::atomic<int> g_liveCount{0};  // g_live's size, read without the lock on every new point

bool sameBits(const CListDigitalData01::Values& a, const CListDigitalData01::Values& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CListDigitalData01, CListCtrl)
IMPLEMENT_DYNAMIC(CDlgDigitDataManager, CDialog)

CListDigitalData01::CListDigitalData01() = default;
CListDigitalData01::~CListDigitalData01() = default;

int CListDigitalData01::initListIcons(UINT bigIcon, UINT smallIcon) {
  if (!GetSafeHwnd()) return 0;
  m_nBigIcon = bigIcon;
  m_nSmallIcon = smallIcon;
  if (!m_imgBig.GetSafeHandle()) m_imgBig.Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1);
  if (!m_imgSmall.GetSafeHandle()) m_imgSmall.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  while (m_imgBig.GetImageCount() > 0) m_imgBig.Remove(0);
  while (m_imgSmall.GetImageCount() > 0) m_imgSmall.Remove(0);
  m_imgBig.Add(afxui::loadIcon(bigIcon));
  m_imgSmall.Add(afxui::loadIcon(smallIcon));
  SetImageList(&m_imgBig, LVSIL_NORMAL);
  SetImageList(&m_imgSmall, LVSIL_SMALL);
  if (GetColumnWidth(0) <= 0) {
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
      InsertColumn(i, CString(kColumns[i]), i == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT, i == 0 ? 80 : 64, i);
  }
  SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  return 1;
}

CString CListDigitalData01::rowName(const CString& kind, int index) {
  if (kind == CString("Fiducial") && index >= 0 && index < static_cast<int>(std::size(kFiducialPlaces)))
    return CString(kFiducialPlaces[index]);
  return CString::Formatted(CString("%s %d"), kind, index + 1);
}

int CListDigitalData01::showPoints(const std::vector<Values>& points, const CString& kind) {
  if (!GetSafeHwnd()) return 0;
  const int n = static_cast<int>(points.size());
  if (n == 0 && GetItemCount() > 0) DeleteAllItems();  // a reset list: one step, not one per row
  while (GetItemCount() > n) DeleteItem(GetItemCount() - 1);
  m_shown.resize(size_t(std::min(GetItemCount(), n)));
  for (int i = 0; i < n; ++i) {
    const Values& v = points[size_t(i)];
    if (i < GetItemCount() && sameBits(m_shown[size_t(i)], v)) continue;
    if (i >= GetItemCount()) {
      InsertItem(i, rowName(kind, i), 0);
      m_shown.emplace_back();
    }
    for (int c = 0; c < 6; ++c) SetItemText(i, c + 1, CString::Formatted(CString("%.3f"), v[size_t(c)]));
    m_shown[size_t(i)] = v;
  }
  return GetItemCount();
}

BEGIN_MESSAGE_MAP(CDlgDigitDataManager, CDialog)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(CDlgDigitDataManager::WM_DIGIT_MANAGER_REFRESH, &CDlgDigitDataManager::OnRefresh)
END_MESSAGE_MAP()

CDlgDigitDataManager::CDlgDigitDataManager(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDigitDataManager::~CDlgDigitDataManager() {
  if (GetSafeHwnd()) DestroyWindow();
  unregisterLive();
}

void CDlgDigitDataManager::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kIdList, m_listDigit);
}

BOOL CDlgDigitDataManager::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
  registerLive();
  return TRUE;
}

// Closing only hides the window: its owner keeps it for the next show.
void CDlgDigitDataManager::OnOK() { ShowWindow(SW_HIDE); }
void CDlgDigitDataManager::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgDigitDataManager::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (m_listDigit.GetSafeHwnd() && cx > 8 && cy > 8) m_listDigit.MoveWindow(4, 4, cx - 8, cy - 8);
}

void CDlgDigitDataManager::OnDestroy() {
  unregisterLive();
  CDialog::OnDestroy();
}

void CDlgDigitDataManager::registerLive() {
  std::lock_guard lock(g_liveMutex);
  if (std::find(g_live.begin(), g_live.end(), this) == g_live.end()) g_live.push_back(this);
  g_liveCount = static_cast<int>(g_live.size());
}

void CDlgDigitDataManager::unregisterLive() {
  std::lock_guard lock(g_liveMutex);
  std::erase(g_live, this);
  g_liveCount = static_cast<int>(g_live.size());
}

void CDlgDigitDataManager::requestRefresh() {
  if (m_bRefreshPending.exchange(true)) return;
  if (!PostMessage(WM_DIGIT_MANAGER_REFRESH)) m_bRefreshPending = false;
}

void CDlgDigitDataManager::refreshManagers(const CDigitPtEntry* first) {
  if (g_liveCount.load() == 0) return;
  std::lock_guard lock(g_liveMutex);
  for (CDlgDigitDataManager* m : g_live)
    if (!first || m->m_pShownList.load() == first) m->requestRefresh();
}

void CDlgDigitDataManager::forgetDataset(const CDigitData& ds) {
  std::lock_guard lock(g_liveMutex);
  for (CDlgDigitDataManager* m : g_live)
    if (m->m_pGuard == &ds.pointsMutex()) m->setDigitPts(nullptr, nullptr, 0, nullptr);
}

LRESULT CDlgDigitDataManager::OnRefresh(WPARAM, LPARAM) {
  m_bRefreshPending = false;
  upDateAllDigitPts();
  return 0;
}

void CDlgDigitDataManager::setDigitPts(int* lastIndex, CDigitPtEntry* first, int capacity, std::mutex* guard) {
  m_pnLastIndex = lastIndex;
  m_pFirstPt = first;
  m_nCapacity = capacity > 0 ? capacity : 0;
  m_pGuard = guard;
  m_pShownList = first;
}

int CDlgDigitDataManager::upDateAllDigitPts() {
  std::vector<CListDigitalData01::Values> points;
  if (!m_pnLastIndex || !m_pFirstPt) return rowCount();  // no list: the rows stay
  {
    std::unique_lock<std::mutex> lock;
    if (m_pGuard) lock = std::unique_lock(*m_pGuard);
    const int last = *m_pnLastIndex;
    const int n = last < 0 ? 0 : std::min(last + 1, m_nCapacity);
    points.reserve(size_t(n));
    for (int i = 0; i < n; ++i) points.push_back(CListDigitalData01::valuesOf(m_pFirstPt[i].point));
  }
  return m_listDigit.showPoints(points, m_strKind);
}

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

const char* CDlgDigitDataManager::kindOf(int list) {
  switch (list) {
    case DIGIT_LIST_FIDUCIAL: return "Fiducial";
    case DIGIT_LIST_SENSOR: return "Sensor";
    case DIGIT_LIST_SHAPE: return "Shape";
    default: return "Track";
  }
}

CDlgDigitDataManager* CDlgDigitDataManager::showDigitList(std::unique_ptr<CDlgDigitDataManager>& slot,
                                                          CDigitData& ds, int list) {
  if (list < DIGIT_LIST_FIDUCIAL || list > DIGIT_LIST_TRACK) return nullptr;
  if (!slot) {
    if (g_noWindows.load()) return nullptr;
    auto made = std::make_unique<CDlgDigitDataManager>(nullptr);
    made->m_strTitle = CString(captionOf(list));
    made->m_strKind = CString(kindOf(list));
    if (!made->Create(IDD)) {
      g_noWindows = true;
      return nullptr;
    }
    made->m_listDigit.initListIcons(IDI_DIGIT_DATA_BIG, IDI_DIGIT_DATA_SMALL);
    slot = std::move(made);
  }
  CDlgDigitDataManager* m = slot.get();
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
  m->upDateAllDigitPts();
  m->ShowWindow(SW_SHOW);
  return m;
}
