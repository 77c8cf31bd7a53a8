// The electrode list of the Wi-Fi electrode dialog: one report row per EEG channel of the
// board behind the shield with its settings (pin, power, gain, input type, BIAS and SRB
// wiring, latency, read-out, notes), and cell colours that mark the power-down and wiring flags.
#pragma once

#include "afx/String.h"
#include "afxui/afxui.h"

class CFaceBoardShim07Impedance;
class CImageList;

class CMCMfcListElectrodeWifi : public CListCtrl {
  DECLARE_DYNAMIC(CMCMfcListElectrodeWifi)
 public:
  static constexpr int kColumnCount = 11;
  static constexpr int kColumnWidth = 90;
  static const char* const kColumns[kColumnCount];

  CMCMfcListElectrodeWifi() = default;
  ~CMCMfcListElectrodeWifi() override;

  // The background colour of a cell: the power-down and wiring flags of the row's channel.
  virtual COLORREF OnGetCellBkColor(int row, int column);

  // The two image lists (32 x 32 and 16 x 16, icon 17002 twice each) as normal and small images.
  int initImageLists();
  int insertColumns();
  // Inserts and fills the row of channel `index`; 0 unless the channel is an EEG electrode of
  // the selected board with a settings record, or when a cell cannot be set.
  int insertChannelRow(int index);
  // Refreshes every cell of channel `index`'s row; 0 at the first cell that cannot be set.
  int updateChannelRow(int index);

  CFaceBoardShim07Impedance* m_pController = nullptr;  // not owned, set by the controller
  CImageList* m_pImagesLarge = nullptr;                // owned
  CImageList* m_pImagesSmall = nullptr;                // owned

 protected:
  DECLARE_MESSAGE_MAP()
};

class CMCMfcListElectrodeWifiqv : public CMCMfcListElectrodeWifi {
  DECLARE_DYNAMIC(CMCMfcListElectrodeWifiqv)
 public:
  CMCMfcListElectrodeWifiqv() = default;
  ~CMCMfcListElectrodeWifiqv() override = default;

 protected:
  DECLARE_MESSAGE_MAP()
};
