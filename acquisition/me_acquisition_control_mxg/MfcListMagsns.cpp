// The QuSpin setup dialog's sensor list: row texts, cell colours and the history steps.
#include "acquisition/me_acquisition_control_mxg/MfcListMagsns.h"

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDriverqv.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc.h"

#include <new>
#include <utility>

namespace magsnslist {

namespace {

// Returns a pointer to the front entry, the oldest one queued, or null for an empty history. The
// pointer goes stale once the vector changes, so it is used only while the caller's lock holds the
// record still.
template <class T>
const T* first(const std::vector<T>& history) {
  return history.empty() ? nullptr : &history.front();
}

// An empty history means no reply has been queued yet, so the cell shows "Wait?" instead of
// passing for the off state; otherwise 0 gives the off text and any other value the on text.
CString onOff(const std::vector<uint8_t>& history, const char* on, const char* off) {
  const uint8_t* v = first(history);
  if (!v) return CString("Wait?");
  return CString(*v ? on : off);
}

// The text for an empty history comes from the caller, since the columns word it differently. "%f"
// prints six decimals, so 1.5 shows as 1.500000.
CString value(const std::vector<double>& history, const char* none) {
  const double* v = first(history);
  if (!v) return CString(none);
  CString text;
  text.Format("%f", *v);
  return text;
}

// The port's name as the first fill shows it: every device-path prefix removed.
CString portName(const QZFM4DTParamV1& sns, bool refresh) {
  if (!sns.m_pPort) return CString("Not Open");
  CString name = sns.m_pPort->m_strComPort;
  if (refresh) return name.IsEmpty() ? CString("NameEmpty") : name;
  if (name.IsEmpty()) return CString("ComName:Empty");
  name.Replace(CString("\\\\.\\"), CString());
  return name;
}

// The last entry is never dropped, so a cell keeps showing its latest value when nothing new
// arrives instead of falling back to the waiting text.
template <class T>
void dropOldest(std::vector<T>& history) {
  if (history.size() > 1) history.erase(history.begin());
}

// Maps a three-way state to its colour: 0, 1 or -1 for unknown. A value outside these leaves the
// cell in the list's own background.
COLORREF byState(int state, COLORREF zero, COLORREF one, COLORREF unknown, COLORREF listBk) {
  switch (state) {
    case 0: return zero;
    case 1: return one;
    case -1: return unknown;
    default: return listBk;
  }
}

// Colours by how many values are queued, not by what they are: 0 gives none, 1 to 99 give some,
// 100 and up give many.
COLORREF byCount(std::size_t n, COLORREF many, COLORREF some, COLORREF none) {
  if (n >= 100) return many;
  return n >= 1 ? some : none;
}

}  // namespace

// Built once, on the first call. A title's position is its column index, so the order must follow
// the t[] indices of rowTexts, and initList reads exactly kColumns entries.
const std::vector<CString>& columnTitles() {
  static const std::vector<CString> titles = {
      "Sensor",      "SN",         "M/S",        "Laser On/Off", "Temp Lock", "Laser Lock",
      "FildZero On/Off", "Temp Error", "Temp CtlVtg", "Init Start", "B0(pT)",    "By(pT)",
      "Bz(pT)",      "Stream",     "RTmsg",      "CmtRsp",       "COM #"};
  return titles;
}

// Takes the front entry of each history, so successive refreshes show queued values in order of
// arrival when stepHistories runs between them. The two modes differ only in the wording of
// columns 4 and 15 and in the port name.
std::vector<CString> rowTexts(const QZFM4DTParamV1& sns, int index, bool refresh) {
  std::vector<CString> t(kColumns);
  const int position = index + 1;
  if (sns.m_pSnsGeom)
    t[0] = sns.m_pSnsGeom->getGeom2ChnlName();
  else
    t[0].Format("M#%d", position);
  // The zeros are literal text and not padding: index 0 gives QZFM-0001 and index 11 gives
  // QZFM-00012.
  if (sns.m_sDescription.IsEmpty())
    t[1].Format("QZFM-000%d", position);
  else
    t[1] = sns.m_sDescription;
  t[2] = onOff(sns.m_vSlave, "Slave", "Master");
  t[3] = onOff(sns.m_vLaserOn, "Laser On", "Laser Off");
  t[4] = refresh ? onOff(sns.m_vTempLock, "TL On", "TL Off") : onOff(sns.m_vTempLock, "CTL On", "CTL Off");
  t[5] = onOff(sns.m_vLaserLock, "LL On", "LL Off");
  t[6] = onOff(sns.m_vFieldZero, "FZ On", "FZ Off");
  t[7] = value(sns.m_vTempError, "Wait?");
  t[8] = value(sns.m_vTempCtlVtg, "Wait?");
  t[9] = value(sns.m_vInitStart, "Wait");
  t[10] = value(sns.m_vB0, "Wait?");
  t[11] = value(sns.m_vBy, "Wait?");
  t[12] = value(sns.m_vBz, "Wait?");
  t[13] = value(sns.m_vStream, "Stream Off?");
  t[14] = sns.m_vRtMsg.empty() ? CString("RtMsg?") : CString(sns.m_vRtMsg.front());
  if (sns.m_vCmdRsp.empty())
    t[15] = CString(refresh ? "#CmtMsgRsp?" : "#CmtRsp?");
  else
    t[15] = CString(sns.m_vCmdRsp.front().m_sResponse);
  t[16] = portName(sns, refresh);
  return t;
}

// Works from the current state fields and the history lengths, not from the front entries that
// rowTexts prints, so a colour can change before the queued text catches up.
COLORREF cellBkColor(const QZFM4DTParamV1& sns, int column, COLORREF listBk) {
  switch (column) {
    case 2: return byState(sns.m_nSlave, RGB(255, 200, 0), RGB(0, 255, 255), RGB(0, 0, 0), listBk);
    case 3: return byState(sns.m_nLaserOn, RGB(255, 0, 0), RGB(0, 255, 0), RGB(125, 125, 125), listBk);
    case 4: return byState(sns.m_nTempLock, RGB(255, 100, 100), RGB(100, 255, 100), RGB(100, 100, 100), listBk);
    case 5: return byState(sns.m_nLaserLock, RGB(255, 150, 150), RGB(0, 255, 150), RGB(150, 150, 150), listBk);
    case 6: return byCount(sns.m_vTempError.size(), RGB(255, 200, 200), RGB(200, 255, 200), RGB(200, 220, 220));
    case 7: return byCount(sns.m_vTempCtlVtg.size(), RGB(255, 100, 100), RGB(100, 255, 100), RGB(100, 120, 120));
    case 8: return byState(sns.m_nFieldZero, RGB(255, 200, 200), RGB(200, 255, 200), RGB(200, 220, 220), listBk);
    default: return listBk;
  }
}

// Each history steps on its own: one with three entries needs two calls to reach its newest value,
// while one with a single entry stays put. The caller should hold the record's m_mtxStatus, as the
// vectors are changed here.
void stepHistories(QZFM4DTParamV1& sns) {
  // Two loops are needed because a braced list takes pointers of one type only: these histories
  // hold bytes, the next ones doubles.
  for (auto* h : {&sns.m_vSlave, &sns.m_vLaserOn, &sns.m_vTempLock, &sns.m_vLaserLock, &sns.m_vFieldZero})
    dropOldest(*h);
  for (auto* h : {&sns.m_vTempError, &sns.m_vTempCtlVtg, &sns.m_vInitStart, &sns.m_vB0, &sns.m_vBy, &sns.m_vBz,
                  &sns.m_vStream})
    dropOldest(*h);
  dropOldest(sns.m_vRtMsg);
  dropOldest(sns.m_vCmdRsp);
}

}  // namespace magsnslist

IMPLEMENT_DYNAMIC(CMfcListMagsns, CMFCListCtrl)
IMPLEMENT_DYNAMIC(CMfcListMagsnsqv, CMfcListMagsns)

CMfcListMagsns::~CMfcListMagsns() {
  // Deleting null does nothing, so a list whose initList never ran is destroyed correctly too.
  delete m_pImageLarge;
  delete m_pImageSmall;
}

// Needs the list window to exist, since image lists and columns are set on the control itself.
void CMfcListMagsns::initList() {
  // The loop walks over the addresses of the two members, so the new lists land in the members
  // themselves. The idle icon is added first to become image 0, the started icon second to become
  // image 1.
  for (auto [images, side] : {std::pair{&m_pImageLarge, 32}, std::pair{&m_pImageSmall, 16}}) {
    // An image list that exists already is kept, so a further call neither leaks it nor adds its
    // icons twice.
    if (*images) continue;
    *images = new (std::nothrow) CImageList;
    if (!*images) continue;
    (*images)->Create(side, side, ILC_COLOR16, 2, 1);
    (*images)->Add(afxui::loadIcon(magsnslist::kIconIdle));
    (*images)->Add(afxui::loadIcon(magsnslist::kIconStarted));
  }
  SetImageList(m_pImageLarge, LVSIL_NORMAL);
  SetImageList(m_pImageSmall, LVSIL_SMALL);
  const std::vector<CString>& titles = magsnslist::columnTitles();
  for (int c = 0; c < magsnslist::kColumns; ++c)
    InsertColumn(c, titles[static_cast<size_t>(c)], LVCFMT_LEFT, magsnslist::kColumnWidth, c);
}

// Searches by the row number stored in each record, because a sensor's place in the driver's array
// need not equal its row. Null slots are skipped, and without a driver or with a negative row the
// result is null.
QZFM4DTParamV1* CMfcListMagsns::sensorOfRow(int item) const {
  if (!m_pDriver || item < 0) return nullptr;
  for (int i = 0; i < m_pDriver->getMagsnsTotal(); ++i) {
    QZFM4DTParamV1* sns = m_pDriver->m_arrSnsParam[static_cast<uint32_t>(i)];
    if (sns && sns->m_nListItem == item) return sns;
  }
  return nullptr;
}

COLORREF CMfcListMagsns::OnGetCellBkColor(int item, int subItem) {
  const QZFM4DTParamV1* sns = sensorOfRow(item);
  if (!sns) return m_clrBk;
  // The state fields and history sizes must not change while the colour is chosen. The mutex is
  // not recursive, so a thread that already holds it must not trigger a redraw that ends up here.
  std::lock_guard<std::mutex> lock(sns->m_mtxStatus);
  return magsnslist::cellBkColor(*sns, subItem, m_clrBk);
}

COLORREF CMfcListMagsns::OnGetCellTextColor(int, int) { return m_clrText; }

// Null selects no special font, so the cells are drawn in the list's own.
HFONT CMfcListMagsns::OnGetCellFont(int, int, DWORD) { return nullptr; }
