// The SEEG probe list: rows of the current trial's probes and the contact checks and channel
// assignments run from the probe manager.
#include "dataset/dialogs/ListSeegProbes.h"

#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SeegProbe.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/dialogs/DlgSeegProbeManager.h"
#include "dataset/dialogs/ReportList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <cmath>

namespace {

// Lists the SEEG probes of the current trial and carries contact data over to the recording
// channels. A refill builds the rows along with a row-to-probe table, which selection uses to make
// a probe current. Contacts can be checked for missing, shared or coinciding assignments, or
// applied: each assigned channel receives an SEEG electrode at its contact's position, in the
// current trial or in the others. The commands fetch the trial again first, as the dataset owns it
// and may have changed it.
const char* const kProbeColumns[] = {"Index",    "Name",       "B X(mm)",  "B Y(mm)", "B Z(mm)",
                                     "B Size(mm)", "E X(mm)",  "EY(mm)",   "E Z(mm)", "E Size(mm)",
                                     "Contacts", "Show",       "Channel ID"};

// The array holds untyped pointers. Callers keep k below the contact count and test the result,
// since a slot may be null.
SEEG_CONTACT* contactOf(CSeegProbeqv* probe, INT_PTR k) { return static_cast<SEEG_CONTACT*>(probe->contacts.GetAt(k)); }

CSeegProbeqv* probeAt(const std::vector<std::unique_ptr<CSeegProbeqv>>& probes, size_t i) { return probes[i].get(); }

}  // namespace

IMPLEMENT_DYNAMIC(CListSeegProbes, CListCtrl)
BEGIN_MESSAGE_MAP(CListSeegProbes, CListCtrl)
END_MESSAGE_MAP()

CListSeegProbes::~CListSeegProbes() {
  delete m_pImageListSmall;
  delete m_pImageListLarge;
}

int CListSeegProbes::insertColumns() {
  reportlist::setColumns(*this, kProbeColumns, static_cast<int>(std::size(kProbeColumns)));
  return 1;
}

int CListSeegProbes::initList() {
  reportlist::makeImageLists(*this, m_pImageListLarge, m_pImageListSmall, IDI_SEEG);
  return insertColumns();
}

int CListSeegProbes::insertItem(CSeegProbeqv* probe, int index) {
  if (!probe) return 0;
  // The counter gives both the label and the place of insertion, so it must start at 0 for a
  // refill. With probe 1 empty, probe 2 reads "2(3)" and goes to row 1.
  const int n = ++m_nRowCounter;
  CString text;
  text.Format("%d(%d)", n, index + 1);
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = n - 1;
  item.iImage = 0;
  item.pszText = const_cast<LPTSTR>(text.GetString());
  const int row = InsertItem(&item);
  if (row < 0) return 0;
  // The table grows with null entries as needed, so that it can be indexed by whatever row the
  // control returned.
  if (static_cast<size_t>(row) >= m_rowProbes.size()) m_rowProbes.resize(static_cast<size_t>(row) + 1, nullptr);
  m_rowProbes[static_cast<size_t>(row)] = probe;

  std::vector<CString> cells;
  cells.push_back(probe->probeName);
  // Elements 0 to 2 are the position and element 3 is the size, as the column headings have it;
  // the tip follows the same layout.
  for (int k = 0; k < 4; ++k) cells.emplace_back().Format("%.4f", probe->basePoint[k]);
  for (int k = 0; k < 4; ++k) cells.emplace_back().Format("%.4f", probe->tipPoint[k]);
  cells.emplace_back().Format("%d", static_cast<int>(probe->getContactCount()));
  cells.emplace_back(probe->visible ? "Show" : "Hide");
  CString channels;
  for (INT_PTR k = 0; k < probe->getContactCount(); ++k) {
    // Contacts 0 and 1 on channels 12 and 13 read "0->12;1->13;". Empty slots are left out, but
    // the numbering keeps their place.
    if (const SEEG_CONTACT* c = contactOf(probe, k)) channels.AppendFormat("%d->%d;", static_cast<int>(k), c->chnlId);
  }
  cells.push_back(channels);
  int set = 0;
  for (size_t c = 0; c < cells.size(); ++c) set += SetItemText(row, static_cast<int>(c) + 1, cells[c]) ? 1 : 0;
  // One name, four base values, four tip values, the count, the visibility and the channels make
  // 12. A new column has to change this number along with kProbeColumns.
  return set == 12 ? 1 : 0;
}

int CListSeegProbes::refreshTrial() {
  m_pTrial = m_pMEGData ? m_pMEGData->getTrialqv(-1) : nullptr;
  return m_pTrial ? 1 : 0;
}

int CListSeegProbes::refillItems() {
  if (!DeleteAllItems()) {
    AfxMessageBox("Remove list item error");
    return 0;
  }
  // Emptied together with the rows, so that no row can lead to a probe of an earlier trial.
  m_rowProbes.clear();
  if (!m_pMEGData) return 0;
  if (!refreshTrial()) return 0;
  m_nRowCounter = 0;
  const auto& probes = m_pTrial->getSeegProbeList().probes;
  for (size_t i = 0; i < probes.size(); ++i) {
    CSeegProbeqv* probe = probeAt(probes, i);
    if (probe && !insertItem(probe, static_cast<int>(i))) return 0;
  }
  return 1;
}

int CListSeegProbes::selectProbe4Row(int row) {
  refreshTrial();
  if (!m_pTrial || row < 0 || static_cast<size_t>(row) >= m_rowProbes.size()) return 1;
  // The stored pointer is only compared, not followed. A probe that has left the list since the
  // refill is simply not found, and the current probe stays.
  const CSeegProbeqv* shown = m_rowProbes[static_cast<size_t>(row)];
  const auto& probes = m_pTrial->getSeegProbeList().probes;
  for (size_t i = 0; i < probes.size(); ++i) {
    if (probes[i].get() == shown) {
      m_pTrial->setSeegProbeCrntID(static_cast<int>(i));
      break;
    }
  }
  return 1;
}

int CListSeegProbes::checkContacts() {
  refreshTrial();
  if (!m_pTrial) return 0;
  const auto& probes = m_pTrial->getSeegProbeList().probes;
  INT64 unsigned_ = 0, sameChannel = 0, overlapped = 0;
  for (size_t p = 0; p < probes.size(); ++p) {
    CSeegProbeqv* a = probeAt(probes, p);
    if (!a) continue;
    for (INT_PTR k = 0; k < a->getContactCount(); ++k) {
      const SEEG_CONTACT* c = contactOf(a, k);
      if (c && c->chnlId < 0) ++unsigned_;
    }
    // Starting at p + 1 visits each pair of probes once and leaves out pairs within one probe. The
    // totals count pairs, not contacts: three probes with one contact each on channel 5 add 3.
    for (size_t q = p + 1; q < probes.size(); ++q) {
      CSeegProbeqv* b = probeAt(probes, q);
      if (!b) continue;
      for (INT_PTR i = 0; i < a->getContactCount(); ++i) {
        const SEEG_CONTACT* ca = contactOf(a, i);
        if (!ca) continue;
        for (INT_PTR j = 0; j < b->getContactCount(); ++j) {
          const SEEG_CONTACT* cb = contactOf(b, j);
          if (!cb) continue;
          if (ca->chnlId == cb->chnlId) ++sameChannel;
          const double dx = ca->pos[0] - cb->pos[0], dy = ca->pos[1] - cb->pos[1], dz = ca->pos[2] - cb->pos[2];
          // The tiny tolerance only absorbs rounding; contacts that are merely close together are
          // not counted.
          if (std::sqrt(dx * dx + dy * dy + dz * dz) <= 1e-10) ++overlapped;
        }
      }
    }
  }
  CString text;
  text.Format("Contact signed to same channel ID %I64d; Unsigned SEEG Contacts %I64d; Overlapped Contacts %I64d ",
              sameChannel, unsigned_, overlapped);
  AfxMessageBox(text);
  return 1;
}

void CListSeegProbes::applyContacts(const CTrialSeegProbes& list, CMDTrial* trial) {
  const auto& probes = list.probes;
  for (size_t p = 0; p < probes.size(); ++p) {
    CSeegProbeqv* probe = probeAt(probes, p);
    if (!probe) continue;
    for (INT_PTR k = 0; k < probe->getContactCount(); ++k) {
      SEEG_CONTACT* c = contactOf(probe, k);
      // A negative channel number means unassigned. The upper bound is tested against this trial
      // because the list may come from another one with more channels.
      if (!c || c->chnlId < 0 || c->chnlId >= trial->getTotalChannel()) continue;
      CMDChannelqv* channel = trial->getChannel(c->chnlId);
      if (!channel) continue;
      // The question is put only for a channel without an electrode; an existing one is replaced
      // without asking. Declining skips this contact and goes on with the next.
      if (!channel->getEegElectrode(0) && AfxMessageBox("Make a new electrode?!", MB_YESNO) != IDYES) continue;
      if (CEEGelectrodeqv* electrode = makeSeegElectrode(*channel)) electrode->setPosDiir(c->pos, nullptr);
    }
  }
}

CEEGelectrodeqv* CListSeegProbes::makeSeegElectrode(CMDChannelqv& channel) {
  // A new electrode in place of any sensor object the channel held, an electrode included.
  channel._initGeomHw(CMDChannel::geomEEGElectrode);
  channel.setChannelType(350);
  // Read back from the channel after the change, as a pointer taken earlier would refer to the
  // replaced object. On null the caller sets no position.
  return channel.getEegElectrode(0);
}

int CListSeegProbes::setContactChannels() {
  refreshTrial();
  if (!m_pTrial) return 0;
  applyContacts(m_pTrial->getSeegProbeList(), m_pTrial);
  return 1;
}

int CListSeegProbes::setContactChannels4AllTrials() {
  // With a single trial there is no other to carry the assignments to.
  if (!m_pMEGData || m_pMEGData->getTotalTrial() <= 1) return 0;
  const int current = m_pMEGData->getCurrentTrialIndx();
  // The probe list being applied belongs to the current trial, so that trial is held for as long
  // as the loop fetches the others.
  CMDTrialqv* rented = m_pMEGData->wkVtTrialRent(current, false);
  if (!rented) return 1;  // nothing is done without the current trial in hand
  for (int i = 0; i < m_pMEGData->getTotalTrial(); ++i) {
    // The current trial's own channels are left as they are; setContactChannels handles those.
    if (i == current) continue;
    if (CMDTrialqv* trial = m_pMEGData->getTrialqv(i)) applyContacts(rented->getSeegProbeList(), trial);
  }
  // A trial that cannot go back still has its file from the rent, which the dataset reads again;
  // the lent copy is dropped unless the dataset holds it after all.
  if (!m_pMEGData->wkVtTrialReturn(rented)) {
    bool held = false;
    // Looks for the lent pointer among the dataset's trials. Deleting one it still holds would
    // leave the dataset with a dangling pointer, and keeping one it does not hold would leak it.
    for (int i = 0; i < m_pMEGData->getTotalTrial(); ++i) held = held || m_pMEGData->getMDTrial(i) == rented;
    if (!held) delete rented;
  }
  m_pTrial = nullptr;  // fetched again by the next command
  return 1;
}

IMPLEMENT_DYNAMIC(CListSeegProbesqv, CListSeegProbes)
BEGIN_MESSAGE_MAP(CListSeegProbesqv, CListSeegProbes)
END_MESSAGE_MAP()

void CListSeegProbesqv::onDoubleClick() {
  refreshTrial();
  // Editing needs a current probe to work on and an owner dialog to open it; otherwise the
  // double-click does nothing.
  if (m_pTrial && m_pTrial->getSeegProbe(-1) && m_pOwner) m_pOwner->onEditProbe();
}
