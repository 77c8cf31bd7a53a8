/*
 * Builds the two channel-geometry lists of a board object, one for 8 and one for 16 EEG channels,
 * and links one of them as the current channel set. The constructor fills both lists,
 * selectChnGeom2Link repairs and links the wanted one, and the destructor unlinks before it frees.
 * A geometry's position in its list is its channel index, so the build order (electrodes,
 * accelerometers, analogs, extras) is relied on by the range and scale functions. The rest picks
 * the sampling rate, posts errors and reads the network answer of a WiFi shield.
 */
#include "acquisition/openbci_board_core/MeBoard.h"

#include "acquisition/common_hardware_measure/AcqDriver.h"
#include "acquisition/openbci_board_core/OpenBciParamV1.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "afx/MessageBox.h"
#include "afxui/Controls.h"
#include "afxui/WinApp.h"
#include "core/tables/AcquisitionLists.h"
#include "core/tables/EegCapTables.h"

#include <regex>

namespace openbci {

namespace {

// One accelerometer channel: axis ends up in the sensor's reservedValue, code in its channelType.
struct AccelRow {
  const char* name;
  int axis;
  int code;
};
constexpr AccelRow kAccelRows[3] = {{"AccLft", 1, 901}, {"AccUp", 2, 902}, {"AccFwd", 3, 903}};

// Frees the parameter block first, with the same delete[] that matches its allocation; freeBlock
// also nulls the pointer, so clean and the destructor find no block. Null is accepted.
void deleteGeom(CAcqChnlGeomqv* geom) {
  if (!geom) return;
  OPENBCIPARAMV1::freeBlock(*geom);
  geom->clean();
  delete geom;
}

}  // namespace

int appendBoardGeoms(CHardWareInfo02Process& info, ACQ_CHNL_GEOM_LIST& list, bool daisy, int eegLink) {
  const ELCTD_POS_NAME_PXYZ* table = daisy ? g_eegCap18Board : g_eegCap10;
  const int eegCount = daisy ? 16 : 8;
  for (int i = 0; i < eegCount; ++i) {
    CAcqChnlGeomqv* geom = info.makeChnGeom(table[i].name, CAcqChnlGeom::kindElectrode, 1);
    if (!geom) return 0;
    if (auto* electrode = geom->sensorAs<CEEGelectrodeqv>()) {
      electrode->electrodeType = table[i].electrodeType;
      electrode->channelType = table[i].channelType;
      electrode->setAcqElcParam(&table[i]);
    }
    // The geometry is not in the list yet, so freeBoardGeoms would not reach it; it has to be
    // deleted here.
    if (!OPENBCIPARAMV1().writeTo(*geom)) {
      deleteGeom(geom);
      return 0;
    }
    // Must follow writeTo, which sets the link word to 2 itself and would overwrite eegLink.
    geom->m_nLink = eegLink;
    list.Add(geom);
  }
  for (const AccelRow& row : kAccelRows) {
    CAcqChnlGeomqv* geom = info.makeChnGeom(CString(row.name), CAcqChnlGeom::kindAccelerator, 1);
    if (!geom) return 0;
    if (auto* sensor = geom->sensorAs<CSensorAcceleratorqv>()) {
      sensor->reservedValue = row.axis;
      sensor->channelType = row.code;
    }
    list.Add(geom);
  }
  for (int a = 1; a <= 3; ++a) {
    CString name;
    name.Format(CString("Analog%d"), a);
    CAcqChnlGeomqv* geom = info.makeChnGeom(name, CAcqChnlGeom::kindAnalog, 1);
    if (!geom) return 0;
    if (auto* sensor = geom->sensorAs<CSensorAnalogqv>()) sensor->channelType = 420;
    geom->m_nUsed = 0;
    list.Add(geom);
  }
  // The extras go last because linkBoardList takes them from the end of the list.
  return info.addTsrx2chnGem(list) > 0 ? 1 : 0;
}

void freeBoardGeoms(ACQ_CHNL_GEOM_LIST& list) {
  for (uint32_t i = 0; i < list.Size(); ++i) deleteGeom(list[i]);
  list.Clear(true);
}

// For example, with n = 20 and e = 6 the sensors are 0..13 and the extras 14..19. The indices are
// computed once, so a list whose size changes has to be linked again.
void linkBoardList(CHardWareInfo& info, ACQ_CHNL_GEOM_LIST* list) {
  const int n = static_cast<int>(list->Size());
  const int e = CHardWareInfo::kExtraCount;
  info.m_pChnlGeom = list;
  info.m_nCurGeom = n - 1;
  info.m_rangeSns = ACQ_CHNL_RANGE{0, n - e - 1, n - e, 1, list};
  info.m_rangeTsrex = ACQ_CHNL_RANGE{n - e, n - 1, e, 1, list};
}

bool readParam(const CAcqChnlGeomqv* geom, OPENBCIPARAMV1& param) {
  return geom && geom->m_nGeomType == CAcqChnlGeom::kindElectrode && param.readFrom(*geom);
}

// Writes all count entries of scale, also for channels past the end of the list.
void channelScales(ACQ_CHNL_GEOM_LIST* list, int count, bool electrodesOnly, double* scale) {
  for (int c = 0; c < count; ++c) {
    OPENBCIPARAMV1 param;
    const CAcqChnlGeomqv* geom = list && uint32_t(c) < list->Size() ? (*list)[uint32_t(c)] : nullptr;
    const bool known = electrodesOnly ? readParam(geom, param) : geom && param.readFrom(*geom);
    // A stored gain below 1 counts as no record, so microVoltsPerCount is not given zero or a
    // negative gain.
    scale[c] = microVoltsPerCount(known && param.m_nGain >= 1 ? param.m_nGain : 24);
  }
}

}  // namespace openbci

// The link type set here makes boardLinkOwn select the 16-channel list. Build results are not
// checked; a short list is rebuilt when it is selected.
CMeBoard::CMeBoard() {
  m_nLinkType = boardLinkWifiDaisy;
  resetChnGeomCyton8();
  resetChnGeomDaisy16();
}

// The lists are members and are gone before the base destructor runs, so the link is dropped while
// they still exist.
CMeBoard::~CMeBoard() {
  removePointer2ChnlGeom();
  cleanOpenBciGeom();
}

int CMeBoard::resetChnGeomCyton8() { return openbci::appendBoardGeoms(*this, m_arrChnGeomCyton8, false, 2); }

int CMeBoard::resetChnGeomDaisy16() { return openbci::appendBoardGeoms(*this, m_arrChnGeomDaisy16, true, 2); }

int CMeBoard::cleanOpenBciGeom() {
  if (m_pChnlGeom == &m_arrChnGeomCyton8 || m_pChnlGeom == &m_arrChnGeomDaisy16) removePointer2ChnlGeom();
  openbci::freeBoardGeoms(m_arrChnGeomCyton8);
  openbci::freeBoardGeoms(m_arrChnGeomDaisy16);
  return 1;
}

// Any type but the two WiFi ones returns 0 and leaves the present link as it was. The requested
// type is not stored in m_nLinkType.
int CMeBoard::selectChnGeom2Link(DEVICE_LINK_TYPE linkType) {
  const int t = linkType == boardLinkOwn ? m_nLinkType : linkType;
  ACQ_CHNL_GEOM_LIST* list = nullptr;
  if (t == boardLinkWifiCyton) {
    // A complete list has 8 + 3 + 3 = 14 board channels plus 6 extras; another size means a
    // partial build or a cleaned list, which is emptied before it is built anew.
    if (m_arrChnGeomCyton8.Size() != openbci::kCytonGeomCount) {
      openbci::freeBoardGeoms(m_arrChnGeomCyton8);
      resetChnGeomCyton8();
    }
    list = &m_arrChnGeomCyton8;
    m_sSystemName = CString("WiFi 8 EEG System");
  } else if (t == boardLinkWifiDaisy) {
    if (m_arrChnGeomDaisy16.Size() != openbci::kDaisyGeomCount) {
      openbci::freeBoardGeoms(m_arrChnGeomDaisy16);
      resetChnGeomDaisy16();
    }
    list = &m_arrChnGeomDaisy16;
    m_sSystemName = CString("WiFi 16 EEG System");
  } else {
    return 0;
  }
  openbci::linkBoardList(*this, list);
  return static_cast<int>(list->Size());
}

double CMeBoard::getSampleRate() {
  // GetCurSel gives -1 when nothing is selected, which the next line turns into the first rate.
  if (m_pBoxSampleRate) m_nSampleRateIndex = m_pBoxSampleRate->GetCurSel();
  if (m_nSampleRateIndex < 0) m_nSampleRateIndex = 0;
  if (m_nSampleRateIndex > g_wifiBoardSampleRateCount - 1) m_nSampleRateIndex = g_wifiBoardSampleRateCount - 1;
  m_dSampleRate = g_wifiBoardSampleRates[m_nSampleRateIndex].rateHz;
  return m_dSampleRate;
}

int CMeBoard::logError(CString message, std::string text) {
  if (!m_pOwner) return 1;
  if (!message.IsEmpty()) CAcqDriver02Prcs::postError(message);
  if (!text.empty()) CAcqDriver02Prcs::postError(CString(text.c_str()));
  return 1;
}

int CMeBoardqv::registDeviceBoardInfoInfo(int) {
  if (!AfxGetApp()) {
    AfxMessageBox(CString("Get App error!?"));
    return 0;
  }
  return 1;
}

int CMeBoardqv::checkWifiShieldInfo(const unsigned char* answer, std::string& address, int& port) {
  if (!answer) return 0;
  const std::string text(reinterpret_cast<const char*>(answer));
  const bool named = text.find("38323636-4558-4dda-9188-cda0e645c92a") != std::string::npos ||
                     text.find("OpenBCI_WIFI") != std::string::npos;
  if (!named) return 0;
  static const std::regex location("LOCATION: http://([0-9]+.[0-9]+.[0-9]+.[0-9]+)", std::regex::ECMAScript);
  std::smatch match;
  // A match holds two entries, the whole text and the one group, so entry 1 is the bare host
  // without scheme or port.
  if (std::regex_search(text, match, location) && match.size() == 2) address = match[1].str();
  if (text.find(":80") != std::string::npos) port = 80;
  return 1;
}
