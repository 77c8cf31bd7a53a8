// The electrode list of the dongle setup dialog: one report row per EEG channel with its
// settings (pin, power, gain, input type, BIAS and SRB wiring, latency, read-out, port), and
// per-cell colours that mark the power-down and wiring flags.
#pragma once

#include "afx/String.h"
#include "afxui/afxui.h"

class CExgDriverBciOpenqv;
class CImageList;
class OPENBCIPARAMV1;

class CMfcListOpenBciElctSns : public CMFCListCtrl {
  DECLARE_DYNAMIC(CMfcListOpenBciElctSns)
 public:
  // The columns in order, each 90 pixels wide.
  static constexpr int kColumnCount = 11;
  static constexpr int kColumnWidth = 90;
  static const char* const kColumns[kColumnCount];

  CMfcListOpenBciElctSns() = default;
  ~CMfcListOpenBciElctSns() override;

  // The list control's per-cell hooks, asked as each cell is drawn: text colour, background
  // colour (the row taken as the channel index) and font of a cell.
  COLORREF OnGetCellTextColor(int row, int column) override;
  COLORREF OnGetCellBkColor(int row, int column) override;
  virtual CFont* OnGetCellFont(int row, int column, DWORD data = 0);

  // The name of a channel: its electrode's when the record's geometry is an EEG electrode
  // with one, else `fallback`.
  static CString channelName(const OPENBCIPARAMV1& record, const CString& fallback);

  int insertElectrodeColumns();
  // Inserts the row of channel `index` (of the driver's current device) and sets its cells;
  // 0 when the channel has no settings record or a cell cannot be set.
  int insertElectrodeRow(int index);
  // Sets every cell of channel `index`'s row; 0 at the first cell that cannot be set.
  int updateElectrodeRow(int index);

  CExgDriverBciOpenqv* m_pDriver = nullptr;  // not owned, set by the driver
  CImageList* m_pImageNormal = nullptr;      // 32 x 32, owned
  CImageList* m_pImageSmall = nullptr;       // 16 x 16, owned

 protected:
  DECLARE_MESSAGE_MAP()
};

class CMfcListOpenBciElctSnsqv : public CMfcListOpenBciElctSns {
  DECLARE_DYNAMIC(CMfcListOpenBciElctSnsqv)
 public:
  CMfcListOpenBciElctSnsqv() = default;
  ~CMfcListOpenBciElctSnsqv() override = default;

 protected:
  DECLARE_MESSAGE_MAP()
};
