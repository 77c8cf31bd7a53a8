/*
 * Fills and colours the electrode list from the settings records that the driver keeps for the
 * channels of its current device. A channel index is first turned into a device and a record;
 * inserting a row saves the row number in that record, and updating reads it back to find the
 * cells to write. Insertion therefore has to come before any update of the same channel. The cell
 * colours take another path: they are read from the geometry at paint time and use the row
 * directly as the channel index.
 */
#include "acquisition/me_acquisition_control_exg/MfcListOpenBciElctSns.h"

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpenqv.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"
#include "afxui/SystemColors.h"
#include "core/sensors/electric/EEGelectrode.h"

const char* const CMfcListOpenBciElctSns::kColumns[kColumnCount] = {
    "Name", "Pin", "Power Down", "Gain", "Input Type", "Within BIAS", "Input2SRB2", "AllNs2SRB1", "Latency", "Read Out", "COM #"};

namespace {

// The geometry of channel `index` of the driver's current device with its settings record;
// null record when the channel has none.
struct Channel {
  CExgDeviceBci* device = nullptr;
  OPENBCIPARAMV1* record = nullptr;
};

// The device can be set while the record is null, so callers test the record alone. A negative
// index is refused before the cast to unsigned.
Channel channelOf(CExgDriverBciOpenqv* driver, int index) {
  Channel c;
  if (!driver) return c;
  c.device = driver->getDevice(0);
  if (!c.device || !c.device->m_pChnlGeom || index < 0 || uint32_t(index) >= c.device->m_pChnlGeom->Size()) return c;
  c.record = driver->getChnlParam(index);
  return c;
}

}  // namespace

CString CMfcListOpenBciElctSns::channelName(const OPENBCIPARAMV1& record, const CString& fallback) {
  const CAcqChnlGeomqv* geom = record.m_pGeom;
  // The geometry type is checked before sensorAs, so the sensor is read as an electrode only when
  // the geometry is marked as one.
  if (geom && geom->m_nGeomType == CAcqChnlGeom::kindElectrode)
    if (const auto* electrode = geom->sensorAs<CEEGelectrodeqv>()) return electrode->electrodeName;
  return fallback;
}

IMPLEMENT_DYNAMIC(CMfcListOpenBciElctSns, CMFCListCtrl)
BEGIN_MESSAGE_MAP(CMfcListOpenBciElctSns, CMFCListCtrl)
END_MESSAGE_MAP()
IMPLEMENT_DYNAMIC(CMfcListOpenBciElctSnsqv, CMfcListOpenBciElctSns)
BEGIN_MESSAGE_MAP(CMfcListOpenBciElctSnsqv, CMfcListOpenBciElctSns)
END_MESSAGE_MAP()

CMfcListOpenBciElctSns::~CMfcListOpenBciElctSns() {
  delete m_pImageSmall;
  delete m_pImageNormal;
}

COLORREF CMfcListOpenBciElctSns::OnGetCellTextColor(int, int) { return GetSysColor(COLOR_WINDOWTEXT); }

COLORREF CMfcListOpenBciElctSns::OnGetCellBkColor(int row, int column) {
  const COLORREF background = GetSysColor(COLOR_WINDOW);
  if (column > 11) return background;
  // Asked while the list paints: the record is read into a copy, leaving the driver's records
  // (which a handler may be changing) as they are.
  CExgDeviceBci* device = m_pDriver ? m_pDriver->getDevice(0) : nullptr;
  if (!device || !device->m_pChnlGeom || row < 0 || uint32_t(row) >= device->m_pChnlGeom->Size()) return background;
  const CAcqChnlGeomqv* geom = (*device->m_pChnlGeom)[uint32_t(row)];
  OPENBCIPARAMV1 record;
  if (!geom || !record.readFrom(*geom)) return background;
  switch (column) {
    // COLORREF keeps red in its lowest byte, so 0x00007D is a dark red for a channel that is down
    // and 0x00FF00 a green for a powered one. The cases below follow the same scheme in paler
    // tints.
    case 2: return record.m_nPowerDown ? COLORREF(0x00007D) : COLORREF(0x00FF00);
    case 3: return record.m_nBias ? COLORREF(0x3232FF) : COLORREF(0x32FF32);
    case 4: return record.m_nSrb2 ? COLORREF(0x6464FF) : COLORREF(0x64FF64);
    case 5: return record.m_nSrb1 ? COLORREF(0x9696FF) : COLORREF(0x96FF96);
    default: return background;
  }
}

CFont* CMfcListOpenBciElctSns::OnGetCellFont(int, int, DWORD) { return nullptr; }

int CMfcListOpenBciElctSns::insertElectrodeColumns() {
  for (int i = 0; i < kColumnCount; ++i) InsertColumn(i, CString(kColumns[i]), LVCFMT_LEFT, kColumnWidth, i);
  return 1;
}

// The name falls back to a number counted from one: index 4 without a named electrode becomes
// EEG5.
int CMfcListOpenBciElctSns::insertElectrodeRow(int index) {
  const Channel c = channelOf(m_pDriver, index);
  if (!c.record) return 0;
  const CString name = channelName(*c.record, CString::Formatted(CString("EEG%d"), index + 1));
  const int row = InsertItem(index, name, 0);
  if (row < 0) return 0;
  // The row is saved because it can differ from the index: channel 4 inserted into a list of one
  // row is appended as row 1.
  c.record->m_nListRow = row;
  // Stored before the update, which fetches the record again and takes the row number from it.
  m_pDriver->storeChnlParam(index);
  return updateElectrodeRow(index);
}

int CMfcListOpenBciElctSns::updateElectrodeRow(int index) {
  const Channel c = channelOf(m_pDriver, index);
  if (!c.record) return 0;
  const OPENBCIPARAMV1& r = *c.record;
  const int row = r.m_nListRow;
  const unsigned type = c.device->GetType();
  const char* pin = type == CExgDriver::kTypeDaisy ? "Daisy:%d" : type == CExgDriver::kTypeCyton ? "Cyton:%d" : "OpenBci:%d";
  // The record holds the gain value; a value outside the gain table cannot be shown.
  const CString gain = openbci::gainOfCode(openbci::gainCode(r.m_nGain)) == r.m_nGain
                           ? CString::Formatted(CString("%d"), r.m_nGain)
                           : CString("Gain?");
  // The port may be null, in which case the last cell reads COM? instead.
  CUsbComBscqv* port = m_pDriver->m_pPort;
  // The order has to match kColumns from its second entry on; the name is missing here because
  // InsertItem has already set it.
  const CString cells[kColumnCount - 1] = {
      CString::Formatted(CString(pin), index + 1),
      CString(r.m_nPowerDown ? "Down" : "Power"),
      gain,
      r.m_sInputType,
      CString(r.m_nBias ? "Within BIAS" : "Out BIAS"),
      CString(r.m_nSrb2 ? "To SRB2" : "No"),
      CString(r.m_nSrb1 ? "All NSns to SRB1" : "No"),
      CString::Formatted(CString("%f"), r.m_dLatency),
      CString(m_pDriver->peekSnsStatus()),
      port ? port->m_strComPort : CString("COM?"),
  };
  // Cell i belongs to column i + 1, so the pin (i = 0) goes to column 1.
  for (int i = 0; i < kColumnCount - 1; ++i)
    if (!SetItemText(row, i + 1, cells[i])) return 0;
  return 1;
}
