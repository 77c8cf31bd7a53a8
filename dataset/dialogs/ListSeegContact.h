// CListSeegContact and CListSeegContactqv: the report list of the contacts of the current SEEG
// probe of a dataset's current trial.
#pragma once

#include "afxui/Controls.h"

class CMDTrial6SeegIeeg;
class CMEGDataqv;
class CSeegProbeqv;
struct SEEG_CONTACT;

class CListSeegContact : public CListCtrl {
  DECLARE_DYNAMIC(CListSeegContact)
 public:
  enum { IDI_SEEG = 16002 };

  CListSeegContact() = default;
  ~CListSeegContact() override;

  // The nine columns, existing ones deleted first.
  int insertColumns();
  // Image lists, extended style and columns.
  int initList();
  // The row of contact `index`; the contact records the row. 1 when the row and its cells were set.
  int insertItem(SEEG_CONTACT* contact, int index);
  // Trial and probe fetched again; the probe's index is published as the selected SEEG probe.
  // 1 when there is a probe.
  int refreshProbe();
  // Every contact of the current probe; 0 when the rows cannot be removed ("Remove list item
  // error"), without a probe, or when a row cannot be inserted.
  int refillItems();
  // The contact shown in the row becomes the probe's current contact and is published as the
  // selected SEEG contact; the probe's current contact index, 0 without a probe.
  int selectContact4Row(int row);

  CMEGDataqv* m_pMEGData = nullptr;       // not owned
  CMDTrial6SeegIeeg* m_pTrial = nullptr;  // not owned
  CSeegProbeqv* m_pProbe = nullptr;       // the trial's current probe, not owned
  CImageList* m_pImageListLarge = nullptr;  // owned
  CImageList* m_pImageListSmall = nullptr;  // owned

 protected:
  DECLARE_MESSAGE_MAP()
};

class CListSeegContactqv : public CListSeegContact {
  DECLARE_DYNAMIC(CListSeegContactqv)
 public:
  CListSeegContactqv() = default;
  ~CListSeegContactqv() override = default;

 protected:
  DECLARE_MESSAGE_MAP()
};
