#include "acquisition/me_acquisition_control_open_bci/MCMfcListElectrodeWifi.h"

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShimqv.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"
#include "acquisition/openbci_board_core/OpenBciParamV1.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "acquisition/ports/serial_port/DlgPortShared.h"
#include "afxui/SystemColors.h"


const char* const CMCMfcListElectrodeWifi::kColumns[kColumnCount] = {
    "Name", "Pin", "Power Down", "Gain", "Input Type", "Within BIAS", "Input2SRB2", "AllNs2SRB1", "Latency", "Read Out", "Notes"};

namespace wifielectrode {

CMeBoardqvWifiOBqv* selectedBoard(CFaceBoardShimqv* controller) {
  if (!controller) return nullptr;
  switch (controller->configuredType()) {
    case CFaceBoardShim::kTypeCyton: return controller->m_pBoardCyton;
    case CFaceBoardShim::kTypeDaisy: return controller->m_pBoardDaisy;
    default: return nullptr;
  }
}

CAcqChnlGeomqv* geometryOf(CMeBoardqvWifiOBqv* board, int index) {
  if (!board || !board->m_pChnlGeom || index < 0 || uint32_t(index) >= board->m_pChnlGeom->Size()) return nullptr;
  return (*board->m_pChnlGeom)[uint32_t(index)];
}

bool readRecord(CMeBoardqvWifiOBqv* board, int index, OPENBCIPARAMV1& record) {
  const CAcqChnlGeomqv* geom = geometryOf(board, index);
  return geom && record.readFrom(*geom);
}

bool writeRecord(CMeBoardqvWifiOBqv* board, int index, const OPENBCIPARAMV1& record) {
  CAcqChnlGeomqv* geom = geometryOf(board, index);
  return geom && record.writeTo(*geom);
}

int32_t& workModality(CMeBoardqvWifiOBqv& board) { return board.m_nDeviceWord2; }

CString gainText(int gain) {
  // The record keeps the gain as its value (1 .. 24), the form the channel command sends.
  return openbci::gainOfCode(openbci::gainCode(gain)) == gain ? CString::Formatted(CString("%d"), gain)
                                                              : CString("Gain?");
}

}  // namespace wifielectrode

using namespace wifielectrode;

IMPLEMENT_DYNAMIC(CMCMfcListElectrodeWifi, CListCtrl)
BEGIN_MESSAGE_MAP(CMCMfcListElectrodeWifi, CListCtrl)
END_MESSAGE_MAP()
IMPLEMENT_DYNAMIC(CMCMfcListElectrodeWifiqv, CMCMfcListElectrodeWifi)
BEGIN_MESSAGE_MAP(CMCMfcListElectrodeWifiqv, CMCMfcListElectrodeWifi)
END_MESSAGE_MAP()

CMCMfcListElectrodeWifi::~CMCMfcListElectrodeWifi() {
  delete m_pImagesSmall;
  delete m_pImagesLarge;
}

COLORREF CMCMfcListElectrodeWifi::OnGetCellBkColor(int row, int column) {
  const COLORREF background = GetSysColor(COLOR_WINDOW);
  OPENBCIPARAMV1 r;
  if (column > 11 || !readRecord(selectedBoard(m_pController), row, r)) return background;
  // Each flag colours the cell that shows it.
  switch (column) {
    case 2: return r.m_nPowerDown ? RGB(125, 0, 0) : RGB(0, 255, 0);
    case 5: return r.m_nBias ? RGB(255, 50, 50) : RGB(50, 255, 50);
    case 6: return r.m_nSrb2 ? RGB(255, 100, 100) : RGB(100, 255, 100);
    case 7: return r.m_nSrb1 ? RGB(255, 150, 150) : RGB(150, 255, 150);
    default: return background;
  }
}

int CMCMfcListElectrodeWifi::initImageLists() {
  port_dialogs::setTwoIconImages(*this, m_pImagesLarge, m_pImagesSmall, 17002, 17002);
  SetExtendedStyle(LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT);
  return 1;
}

int CMCMfcListElectrodeWifi::insertColumns() {
  for (int i = 0; i < kColumnCount; ++i) InsertColumn(i, CString(kColumns[i]), LVCFMT_LEFT, kColumnWidth, i);
  return 1;
}

namespace {

// The cells "Power Down" to "Latency" of a record.
void settingCells(const OPENBCIPARAMV1& r, CString* cells) {
  cells[0] = CString(r.m_nPowerDown ? "Down" : "Power");
  cells[1] = gainText(r.m_nGain);
  cells[2] = r.m_sInputType;
  cells[3] = CString(r.m_nBias ? "Within BIAS" : "Out BIAS");
  cells[4] = CString(r.m_nSrb2 ? "To SRB2" : "No");
  cells[5] = CString(r.m_nSrb1 ? "All NSns to SRB1" : "No");
  cells[6] = CString::Formatted(CString("%f"), r.m_dLatency);
}

}  // namespace

int CMCMfcListElectrodeWifi::insertChannelRow(int index) {
  CMeBoardqvWifiOBqv* board = selectedBoard(m_pController);
  OPENBCIPARAMV1 r;
  if (!readRecord(board, index, r)) return 0;
  CAcqChnlGeomqv* geom = geometryOf(board, index);
  if (geom->m_nGeomType != CAcqChnlGeom::kindElectrode) return 0;
  const int row = InsertItem(index, geom->getGeom2ChnlName(), 0);
  if (row < 0) return 0;
  r.m_nListRow = row;
  if (!writeRecord(board, index, r)) return 0;
  CString cells[kColumnCount - 1];
  cells[0] = CString::Formatted(CString("Pin:%d"), index + 1);
  settingCells(r, cells + 1);
  cells[8] = CString(m_pController->m_sLastResponse.get());
  cells[9] = geom->getGeomTypeName();
  for (int i = 0; i < kColumnCount - 1; ++i)
    if (!SetItemText(row, i + 1, cells[i])) return 0;
  return 1;
}

int CMCMfcListElectrodeWifi::updateChannelRow(int index) {
  CMeBoardqvWifiOBqv* board = selectedBoard(m_pController);
  OPENBCIPARAMV1 r;
  if (!readRecord(board, index, r)) return 0;
  const int link = board->m_nLinkType;
  const char* pin = link == 3 ? "Daisy:%d" : link == 2 ? "Cyton:%d" : "OpenBci:%d";
  CString cells[kColumnCount - 1];
  cells[0] = CString::Formatted(CString(pin), index + 1);
  settingCells(r, cells + 1);
  const CString response(m_pController->m_sLastResponse.get());
  cells[8] = response;
  cells[9] = response;
  for (int i = 0; i < kColumnCount - 1; ++i)
    if (!SetItemText(r.m_nListRow, i + 1, cells[i])) return 0;
  return 1;
}
