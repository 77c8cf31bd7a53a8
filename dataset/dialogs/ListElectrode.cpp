// The electrode list: columns, one row per listed channel, the kind filters, refilling from the
// dataset's current trial, and the electrode setup on a double-click.
#include "dataset/dialogs/ListElectrode.h"

#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/dialogs/DlgEegChannelManager.h"
#include "dataset/dialogs/ReportList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <iterator>

// Lists the channels of the dataset's current trial that pass the chosen filters, and ties list
// and channels together by storing each row number in its channel. The list is set up once with
// images and columns, then refilled whenever the dataset or a filter changes. A refill also moves
// the current channel when it lies outside the listed range. The derived class passes a
// double-click on to the owner dialog.
IMPLEMENT_DYNAMIC(CListElectrode, CListCtrl)
IMPLEMENT_DYNAMIC(CListElectrodeqv, CListElectrode)

CListElectrode::~CListElectrode() {
  // The control lets go of the image lists before they are deleted.
  SetImageList(nullptr, LVSIL_SMALL);
  SetImageList(nullptr, LVSIL_NORMAL);
  delete m_pSmallImages;
  m_pSmallImages = nullptr;
  delete m_pLargeImages;
  m_pLargeImages = nullptr;
  DestroyWindow();
}

int CListElectrode::insertColumns() {
  static const char* const kColumns[] = {"Index", "Name", "X(mm)", "Y(mm)", "Z(mm)", "Impedance", "Type"};
  reportlist::setColumns(*this, kColumns, static_cast<int>(std::size(kColumns)));
  return 1;
}

int CListElectrode::initList() {
  reportlist::makeImageLists(*this, m_pLargeImages, m_pSmallImages, IDI_ELECTRODE);
  insertColumns();
  return 1;
}

int CListElectrode::insertItem(CMDChannelqv* channel, int index) {
  if (!channel) return 0;
  // Counted before the label is made, so the first row reads 1; the refill sets the counter back
  // to 0.
  ++m_nRowCount;
  CEEGelectrodeqv* electrode = channel->getEegElectrode(0);
  CString text;
  text.Format("%d(%d)", m_nRowCount, electrode ? index : index + 1);
  const int row = InsertItem(GetItemCount(), text, 0);
  if (row < 0) return 0;
  channel->eegListIndex = row;
  double x = 0.0, y = 0.0, z = 0.0;
  double impedance = 0.0;
  // A channel without an electrode still gets a row, with 0.0000 for position and impedance.
  if (electrode) {
    electrode->getElectrodePositionD(x, y, z);
    impedance = electrode->impedance;
  }
  if (!SetItemText(row, 1, channel->getSensorTypeName())) return 0;
  int column = 2;
  // These four values fill columns 2 to 5. The label is column 0, the name 1 and the type 6, so
  // the order must match insertColumns.
  for (double value : {x, y, z, impedance}) {
    text.Format("%.4f", value);
    if (!SetItemText(row, column++, text)) return 0;
  }
  return SetItemText(row, 6, channel->getChannelTypeName()) ? 1 : 0;
}

bool CListElectrode::passesFilters(CMDChannelqv* channel, int index) const {
  // The filters add up: a channel must pass each one that is set, and a zero flag skips its test.
  // The dataset is used without a test because the refill has checked it.
  if (m_nFilterEegOnly && !channel->isEEGChannel()) return false;
  if (m_nFilterEegSensor && !channel->isEEGMeasureChannel()) return false;
  if (m_nFilterVisible && !m_pDataset->isShowChnl4Alltrials(index)) return false;
  if (m_nFilterIeeg && !channel->isIeegChannel()) return false;
  if (m_nFilterSeeg && !channel->isSeegChannel()) return false;
  return true;
}

int CListElectrode::refillItems() {
  if (!DeleteAllItems()) {
    AfxMessageBox("Remove list item error", MB_OK);
    return 0;
  }
  // The old rows are already gone here, so a refill that fails from this point does not leave rows
  // of an earlier trial.
  if (!m_pDataset) return 0;
  int channels = 0;
  INT64 samples = 0;
  CMDTrialqv* trial = nullptr;
  const int trialIndex = m_pDataset->getCurntTrialCSD(&channels, &samples, &trial);
  if (samples <= 0 || channels <= 0 || !trial || trialIndex < 0) {
    CString text;
    text.Format("Data error: sample%I64d channel:%d!", samples, channels);
    AfxMessageBox(text);
  }
  if (!trial || !trial->getAllChannelPt()) return 0;
  m_pTrial = trial;
  m_nRowCount = 0;
  int last = -1;
  for (int c = 0; c < channels; ++c) {
    CMDChannelqv* channel = trial->getChannel(c);
    if (!channel) return 0;
    // Cleared before the filters, so that a channel now left out does not keep its row number from
    // an earlier refill.
    channel->eegListIndex = -1;
    if (!passesFilters(channel, c)) continue;
    if (!insertItem(channel, c)) return 0;
    // This can only happen at the first listed channel. With channels 3, 5 and 8 listed out of 10,
    // a current channel of -1 or 12 becomes 3.
    if (last < 0 && (m_nCurrentChannel < c || m_nCurrentChannel >= channels)) {
      m_nCurrentChannel = c;
      trial->setCurrentChannel(c);
    }
    last = c;
  }
  if (last < 0) {
    AfxMessageBox("No EEG channel/electrode!?");
    return 0;
  }
  // The other end of the range: with the last listed channel at 8, a current channel of 9 is
  // pulled back to 8.
  if (m_nCurrentChannel > last) {
    m_nCurrentChannel = last;
    trial->setCurrentChannel(last);
  }
  return 1;
}

BEGIN_MESSAGE_MAP(CListElectrodeqv, CListElectrode)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CListElectrodeqv::OnDblclk)
END_MESSAGE_MAP()

void CListElectrodeqv::OnDblclk(NMHDR* /*header*/, LRESULT* result) {
  if (m_pOwner) m_pOwner->showElectrodeSetup();
  *result = 0;
}
