// CListSeegProbes and CListSeegProbesqv: the report list of the SEEG probes of a dataset's
// current trial, with the checks and channel assignments of their contacts.
#pragma once

#include "afxui/Controls.h"

#include <vector>

class CDlgSeegProbeManager;
class CEEGelectrodeqv;
class CMDChannelqv;
class CMDTrial;
struct CTrialSeegProbes;
class CMDTrial6SeegIeeg;
class CMEGDataqv;
class CSeegProbeqv;

class CListSeegProbes : public CListCtrl {
  DECLARE_DYNAMIC(CListSeegProbes)
 public:
  enum { IDI_SEEG = 16002 };

  CListSeegProbes() = default;
  ~CListSeegProbes() override;

  // The thirteen columns, existing ones deleted first.
  int insertColumns();
  // Image lists, extended style and columns.
  int initList();
  // The row of probe `index` after the rows inserted since the last refill; 1 when the row and
  // all its cells were set.
  int insertItem(CSeegProbeqv* probe, int index);
  // Every probe of the current trial, in order; 0 when the rows cannot be removed ("Remove list
  // item error"), without a dataset or trial, or when a row cannot be inserted.
  int refillItems();
  // The current trial of the dataset, fetched again; 1 when there is one.
  int refreshTrial();
  // The probe shown in the row becomes the trial's current probe; 1.
  int selectProbe4Row(int row);
  // Counts contacts without a channel, contact pairs of two probes on one channel and those at
  // one place, and shows the three counts.
  int checkContacts();
  // Each contact's channel becomes a SEEG electrode at the contact's position (current trial).
  int setContactChannels();
  // The same with the current trial's probes for every other trial; 0 with fewer than two
  // trials or when the current trial cannot be lent.
  int setContactChannels4AllTrials();

  // Makes `channel` a SEEG channel (type 350) with an EEG electrode and returns the electrode.
  // An electrode the channel has already is kept with its name, impedance, direction and probe
  // numbers; only a channel without one gets a new electrode.
  static CEEGelectrodeqv* makeSeegElectrode(CMDChannelqv& channel);

  CMEGDataqv* m_pMEGData = nullptr;     // not owned
  CMDTrial6SeegIeeg* m_pTrial = nullptr;  // the SEEG layer of the current trial, not owned
  CImageList* m_pImageListLarge = nullptr;  // owned
  CImageList* m_pImageListSmall = nullptr;  // owned
  int m_nRowCounter = 0;
  CDlgSeegProbeManager* m_pOwner = nullptr;  // not owned

 protected:
  // Gives the channels of `trial` the contacts of `probes` (see setContactChannels).
  static void applyContacts(const CTrialSeegProbes& probes, CMDTrial* trial);

  // The probe each row shows, by row (a probe has no row field of its own).
  std::vector<CSeegProbeqv*> m_rowProbes;

  DECLARE_MESSAGE_MAP()
};

class CListSeegProbesqv : public CListSeegProbes {
  DECLARE_DYNAMIC(CListSeegProbesqv)
 public:
  CListSeegProbesqv() = default;
  ~CListSeegProbesqv() override = default;

  // A double-click on a row (forwarded by the owner, which gets the list's notifications):
  // with a current probe, the owner's edit command.
  void onDoubleClick();

 protected:
  DECLARE_MESSAGE_MAP()
};
