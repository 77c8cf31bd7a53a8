// The point manager window of a dataset list: a modeless dialog (template 30102) whose list
// control CListDigitalData01 shows one row per stored point (name, x, y, z and the rotation),
// refreshed whenever a point of that list is announced.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "outside/ph_digital_data/DigitData.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

// The lists a manager can show.
enum eDigitList { DIGIT_LIST_FIDUCIAL = 0, DIGIT_LIST_SENSOR = 1, DIGIT_LIST_SHAPE = 2, DIGIT_LIST_TRACK = 3 };

inline constexpr UINT IDI_DIGIT_DATA_BIG = 30109;
inline constexpr UINT IDI_DIGIT_DATA_SMALL = 30108;

// The rows of one point list. Columns: the point's name, then X, Y, Z and RX, RY, RZ as "%.3f".
class CListDigitalData01 : public CListCtrl {
  DECLARE_DYNAMIC(CListDigitalData01)
 public:
  CListDigitalData01();
  ~CListDigitalData01() override;

  // Image lists with the two icons (normal and small view) and the columns; 1, 0 without a
  // window.
  int initListIcons(UINT bigIcon, UINT smallIcon);
  // A row's values: x, y, z and the rotation.
  using Values = std::array<double, 6>;
  static Values valuesOf(const CLxyzRxyz& p) { return {p.x, p.y, p.z, p.dirX, p.dirY, p.dirZ}; }
  // Makes the rows show `points` (a row per point, named after `kind`); only rows whose values
  // changed are written. The number of rows.
  int showPoints(const std::vector<Values>& points, const CString& kind);
  // The name of row `index` in a list of `kind`: the fiducial's place ("Left" ... "Bottom"),
  // otherwise the kind and the number from 1 ("Sensor 12").
  static CString rowName(const CString& kind, int index);

  UINT m_nBigIcon = 0, m_nSmallIcon = 0;

 private:
  CImageList m_imgBig, m_imgSmall;
  std::vector<Values> m_shown;  // the values each row shows
};

// The form that edits one point's position (template 30142, "Digitised Point"), in mm.
class CDlgDigitPointEdit : public CDialog {
  DECLARE_DYNAMIC(CDlgDigitPointEdit)
 public:
  enum { IDD = 30142, kIdX = 30143, kIdY = 30144, kIdZ = 30145 };
  explicit CDlgDigitPointEdit(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  CString m_strName;
  double m_x = 0, m_y = 0, m_z = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
};

class CDlgDigitDataManager : public CDialog {
  DECLARE_DYNAMIC(CDlgDigitDataManager)
 public:
  enum { IDD = 30102, kIdList = 30103, kIdEditPoint = 30140, kIdDeletePoint = 30141 };
  // Posted to a manager when its list has changed.
  static constexpr UINT WM_DIGIT_MANAGER_REFRESH = WM_APP + 0x310;

  explicit CDlgDigitDataManager(CWnd* parent = nullptr);
  ~CDlgDigitDataManager() override;

  // The list to show: its last-index member, its first entry and its capacity, and the lock
  // under which the dataset writes its points (may be null). A last index outside the list
  // shows the entries that exist.
  void setDigitPts(int* lastIndex, CDigitPtEntry* first, int capacity, std::mutex* guard);
  // Reads every point of the list and shows them; the number of rows.
  int upDateAllDigitPts();
  int rowCount() const;
  // Refreshes run at most once per kRefreshIntervalMs, like a display frame: a tracker's
  // points arrive hundreds of times a second, and each refresh reads the whole list. A request
  // inside the interval is run by a timer at its end. A hidden manager reads nothing until it
  // is shown again.
  static constexpr UINT kRefreshIntervalMs = 40;
  // Refreshes run since the window was made.
  int refreshCount() const { return m_nRefreshes; }
  // Point editing, offered by the list's context menu and a double click on a row: the position
  // of the row's point in the "Digitised Point" form, and (sensor and shape lists only, whose
  // points are not counted by the acquisition stages) taking a point out, the later ones moving
  // up. Each works under the dataset's lock and refreshes every manager of the list; 1 when the
  // point changed.
  int editPoint(int row);
  int deletePoint(int row);
  bool canDelete() const;

  // Creates the manager of list `list` of `ds` in `slot` on first use (caption, kind, template
  // 30102, initListIcons(30109, 30108); the shape manager takes icon 30109 as its big icon, the
  // fiducial and sensor managers link to themselves), hands it the list, refreshes and shows
  // it. Runs on the window thread; null when the window cannot be made.
  static CDlgDigitDataManager* showDigitList(std::unique_ptr<CDlgDigitDataManager>& slot, CDigitData& ds, int list);
  static const char* captionOf(int list);
  static const char* kindOf(int list);

  // Asks every manager on screen that shows the list beginning at `first` (null: every
  // manager) to refresh itself. Safe from any thread: the refresh runs on the window thread.
  static void refreshManagers(const CDigitPtEntry* first);
  // Every manager that shows a list of `ds` lets go of it (the dataset is going away); its rows
  // stay as they were. Runs on the window thread.
  static void forgetDataset(const CDigitData& ds);

  CString m_strTitle;
  CString m_strKind;
  CListDigitalData01 m_listDigit;
  int* m_pnLastIndex = nullptr;
  CDigitPtEntry* m_pFirstPt = nullptr;
  int m_nCapacity = 0;
  std::mutex* m_pGuard = nullptr;
  CDlgDigitDataManager* m_pLink = nullptr;  // the fiducial and sensor managers point at themselves
  CWnd* m_pViewer = nullptr;  // the dataset's viewer, redrawn after an edit (not owned; may be null)

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnDblclkList(NMHDR* header, LRESULT* result);
  afx_msg void OnEditPoint();
  afx_msg void OnDeletePoint();
  DECLARE_MESSAGE_MAP()

 private:
  void registerLive();
  void unregisterLive();
  // Posts one refresh unless one is already on its way.
  void requestRefresh();

  static constexpr UINT_PTR kRefreshTimer = 1;
  void refreshNow();

  std::atomic<bool> m_bRefreshPending{false};
  bool m_bRefreshTimer = false;
  bool m_bRowsStale = false;  // a refresh came while the window was hidden
  int m_nRefreshes = 0;
  std::chrono::steady_clock::time_point m_tLastRefresh{};
  std::atomic<const CDigitPtEntry*> m_pShownList{nullptr};
  std::vector<CListDigitalData01::Values> m_points;  // the list's points as last read
};
