// The report lists of the two channel managers: one row per channel of the current trial that
// passes the list's filters, electrodes of EEG-type channels in the EEG list, MEG sensors in the
// MEG list. Each fill writes the channel's row into its list number (-1 without a row).
#pragma once

#include "afxui/Controls.h"

class CButton;
class CDlgAcqEegManager;
class CEEGelectrodeqv;
class CImageList;
class CMEGSensorqv;
class CMeAcgChannelqv;
class CMeAcqData06Classify;
class CMeAcqTrialqv;

namespace acqlists {
// The icon every row shows.
inline constexpr UINT kRowIcon = 16002;
// The electrode of an EEG-type channel linked as geometry kind 2, else null.
CEEGelectrodeqv* electrodeOf(const CMeAcgChannelqv* c);
// The MEG sensor of a channel linked as geometry kind 1, else null.
CMEGSensorqv* sensorOf(const CMeAcgChannelqv* c);
// The current trial of the data set, with "Data error: sample%I64d channel:%d!" when it has no
// samples or channels; null when there is no trial.
CMeAcqTrialqv* checkedCurrentTrial(CMeAcqData06Classify* data);
// True, with a message, while the data set acquires: the reader thread writes into the current
// trial then, and an edit could pull its channels away.
bool refusedWhileAcquiring(const CMeAcqData06Classify* data);
// The trial when the data set still holds it, else null (a trial a list kept may be gone).
CMeAcqTrialqv* heldTrial(const CMeAcqData06Classify* data, CMeAcqTrialqv* trial);
// True when a list notification newly selects its row.
bool selectedNow(const NMHDR* header);
// A manager's resize: the list's right and bottom edges follow the client area, 10 pixels in.
void followClient(CWnd& dialog, CListCtrl& list, int cx, int cy);
// Keeps the selected channel within the first and last listed channels (nothing when none was
// listed) and makes it the trial's current channel.
void keepSelection(int& selected, int firstListed, int lastListed, CMeAcqTrialqv& trial);
}  // namespace acqlists

// The rows of one list: icons, columns, and the shared parts of a fill.
class CListAcqChannelBase : public CListCtrl {
  DECLARE_DYNAMIC(CListAcqChannelBase)
 public:
  ~CListAcqChannelBase() override;
  // Full-row report style, the two image lists and the columns (86 pixels, left-aligned).
  void initList(const char* const* headings, int count);

  CMeAcqData06Classify* acqData = nullptr;  // not owned
  CMeAcqTrialqv* trial = nullptr;           // set by each fill
  CImageList* largeImages = nullptr;
  CImageList* smallImages = nullptr;
  int rowCount = 0;

 protected:
  // Appends one row (image 0) with these cells; its index, -1 when the row or a cell failed.
  int addRow(const CString* cells, int count);
};

class CListAcqElectrode : public CListAcqChannelBase {
  DECLARE_DYNAMIC(CListAcqElectrode)
 public:
  void initList();
  // Refills the rows from the data set's current trial; 1, or 0 with its message.
  int fillList();

  CDlgAcqEegManager* ownerDlg = nullptr;
  int selectChannel = -1;
  int visibleOnly = 0;
  int eegOnly = 0;
  int eegSensorOnly = 0;
  int ieegOnly = 0;
  int seegOnly = 0;

 protected:
  afx_msg void OnDblclk(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  bool passes(const CMeAcgChannelqv& c, int index) const;
};

class CListAcqElectrodeqv : public CListAcqElectrode {
  DECLARE_DYNAMIC(CListAcqElectrodeqv)
};

class CListAcqMagsensor : public CListAcqChannelBase {
  DECLARE_DYNAMIC(CListAcqMagsensor)
 public:
  void initList();
  // Refills the rows from the data set's current trial; 1 (also for a trial without channels),
  // or 0 with its message.
  int fillList();

  int selectChannel = 0;
  // The manager's "Good", "MEG..." and "Show" boxes: good only, MEG sensors only, shown only.
  CButton* goodOnlyBox = nullptr;
  CButton* megOnlyBox = nullptr;
  CButton* showOnlyBox = nullptr;
  int sensorFlag = 0;  // written from "Sensor..."; the fill does not read it

 protected:
  afx_msg void OnDblclk(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  static bool checked(const CButton* box);
};

class CListAcqMagsensorqv : public CListAcqMagsensor {
  DECLARE_DYNAMIC(CListAcqMagsensorqv)
};
