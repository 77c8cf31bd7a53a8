// The MEG channel list: columns, rows with the channel's position and dataset-wide flags, the
// filtered refill that keeps the current channel among the listed ones, and the double-click.
#include "dataset/dialogs/ListSensors.h"

#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/dialogs/DlgMEGSensorSetup.h"
#include "dataset/dialogs/ReportList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"


namespace {

// Fills a report list with the MEG channels of the dataset's current trial. A refill fetches the
// trial, drops the channels that the manager's flags exclude and passes the others to insertItem,
// which writes the cells and tells the trial which row the channel has. The two share the row
// counter and the trial pointer, so the refill sets both before it inserts the first row.
// currentTrial compares the stored trial with the dataset's and refills when they differ; the
// double-click handler goes through it before it opens the setup dialog.
constexpr int kColumnWidth = 86;
constexpr const char* kColumns[] = {"Index", "Name",      "X(mm)",  "Y(mm)", "Z(mm)",
                                    "Gain",  "Impedance", "Filter", "State", "Show"};

// The pointer leads to a flag of the manager, so a null pointer and a flag of 0 both mean that
// nothing is filtered.
bool filterSet(const int* filter) { return filter && *filter != 0; }

}  // namespace

IMPLEMENT_DYNAMIC(CListSensors, CListCtrl)
IMPLEMENT_DYNAMIC(CListSensorsqv, CListSensors)

BEGIN_MESSAGE_MAP(CListSensors, CListCtrl)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CListSensorsqv, CListSensors)
END_MESSAGE_MAP()

CListSensors::~CListSensors() {
  delete m_pImageListS;
  delete m_pImageListL;
  DestroyWindow();
}

int CListSensors::insertColumns() {
  int column = 0;
  for (const char* heading : kColumns) {
    InsertColumn(column, heading, LVCFMT_LEFT, kColumnWidth, column);
    ++column;
  }
  return 1;
}

int CListSensors::initList() {
  reportlist::makeImageLists(*this, m_pImageListL, m_pImageListS, IDI_LIST_ICON);
  insertColumns();
  return 1;
}

int CListSensors::insertItem(int channel) {
  if (!m_pTrial || !m_pMEGData) return 0;
  ++m_nRowCount;
  CString text;
  // Both numbers count from 1: the third listed channel, if its index is 7, reads "3(8)".
  text.Format("%d(%d)", m_nRowCount, channel + 1);
  // The refill goes upwards, so the channel index is at least the number of rows already there.
  // The control puts an index beyond the end at the end, and the row it returns, not the channel,
  // addresses the cells.
  const int row = InsertItem(channel, text, 0);
  if (row < 0) return 0;
  if (!m_pTrial->setSensorListID(channel, row)) return 0;
  double x = 0, y = 0, z = 0;
  m_pTrial->getChannelPos(channel, x, y, z);
  CString cells[9];
  cells[0] = m_pTrial->getChannelName(channel);
  cells[1].Format("%.4f", x);
  cells[2].Format("%.4f", y);
  cells[3].Format("%.4f", z);
  for (int k = 4; k < 7; ++k) cells[k].Format("%.4f", 1.0);  // gain, impedance, filter
  cells[7] = m_pMEGData->isGoodChnl4Alltrials(channel) ? "Good" : "Bad";
  cells[8] = m_pMEGData->isShowChnl4Alltrials(channel) ? "Show" : "Hide";
  for (int k = 0; k < 9; ++k) {
    if (!SetItemText(row, k + 1, cells[k])) return 0;
  }
  return 1;
}

int CListSensors::refillItems() {
  if (!DeleteAllItems()) {
    AfxMessageBox("Remove list item error", MB_OK);
    return 0;
  }
  if (!m_pMEGData) return 0;
  int channels = 0;
  INT64 samples = 0;
  CMDTrialqv* trial = nullptr;
  const int trialIndex = m_pMEGData->getCurntTrialCSD(&channels, &samples, &trial);
  if (samples <= 0 || channels <= 0 || !trial || trialIndex < 0) {
    CString text;
    text.Format("Data error: sample%I64d channel:%d!", samples, channels);
    AfxMessageBox(text);
    if (!trial) return 0;
  }
  m_pTrial = trial;
  m_nRowCount = 0;
  int lastListed = -1;
  for (int c = 0; c < channels; ++c) {
    const CMDChannelqv* channel = trial->getChannel(c);
    if (!channel || !channel->isMEGChannel()) continue;
    // A MEG channel that the measuring filter leaves out gives up its row too: a row it kept
    // from an earlier refill would make a click on that row select it instead of the listed one.
    const bool notMeasuring = filterSet(m_pMeasureFilter) && !channel->isMEGMeasureChannel();
    const bool hidden = filterSet(m_pShowFilter) && !m_pMEGData->isShowChnl4Alltrials(c);
    const bool bad = filterSet(m_pGoodFilter) && !m_pMEGData->isGoodChnl4Alltrials(c);
    if (notMeasuring || hidden || bad) {
      if (!trial->setSensorListID(c, -1)) return 0;
      continue;
    }
    if (!insertItem(c)) return 0;
    // With channels 2, 5 and 7 listed, a current channel 0 becomes 2, while 3 stays, as it lies
    // within the listed range.
    if (lastListed < 0 && (m_nCurrentChannel < c || m_nCurrentChannel >= channels)) {
      m_nCurrentChannel = c;
      trial->setCurrentChannel(c);
    }
    lastListed = c;
  }
  // With 7 listed last, a current channel 9 becomes 7. The row count keeps the initial -1 of
  // lastListed from being stored.
  if (m_nRowCount > 0 && m_nCurrentChannel > lastListed) {
    m_nCurrentChannel = lastListed;
    trial->setCurrentChannel(lastListed);
  }
  return 1;
}

CMDTrialqv* CListSensors::currentTrial() {
  if (!m_pMEGData) return nullptr;
  CMDTrialqv* current = m_pMEGData->getCurrentTrialPt();
  if (!current) return nullptr;
  if (current != m_pTrial) refillItems();
  // The refill can fail and leave the old pointer in place, so the two are compared again; a
  // mismatch gives null.
  return m_pTrial == current ? current : nullptr;
}

void CListSensorsqv::OnDblclk(NMHDR* /*header*/, LRESULT* result) {
  CDlgMEGSensorSetup setup(nullptr);
  setup.m_pMEGData = m_pMEGData;
  setup.m_pTrial = currentTrial();
  if (setup.DoModal() == IDOK) refillItems();
  if (result) *result = 0;
}
