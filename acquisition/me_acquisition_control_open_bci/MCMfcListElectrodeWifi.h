// The electrode list of the Wi-Fi electrode dialog: one report row per EEG channel of the
// board behind the shield with its settings (pin, power, gain, input type, BIAS and SRB
// wiring, latency, read-out, notes), and cell colours that mark the power-down and wiring flags.
#pragma once

#include "afx/String.h"
#include "afxui/afxui.h"

#include <cstdint>

class CAcqChnlGeomqv;
class CFaceBoardShimqv;
class CImageList;
class CMeBoardqvWifiOBqv;
class OPENBCIPARAMV1;

namespace wifielectrode {
// The board the channel operations go to: the controller's Cyton board for hardware type 4,
// its Daisy board for type 5; null for other types or without a controller or board.
CMeBoardqvWifiOBqv* selectedBoard(CFaceBoardShimqv* controller);
// Geometry `index` of the board's linked list; null outside the list.
CAcqChnlGeomqv* geometryOf(CMeBoardqvWifiOBqv* board, int index);
// Channel `index`'s settings record read from its geometry into `record`; false without one.
bool readRecord(CMeBoardqvWifiOBqv* board, int index, OPENBCIPARAMV1& record);
// Writes `record` back as the geometry's parameter block; false when it cannot.
bool writeRecord(CMeBoardqvWifiOBqv* board, int index, const OPENBCIPARAMV1& record);
// The board's work modality (0 EEG, 1 ECG/EKG, 2 EMG), kept in a device word of its record.
int32_t& workModality(CMeBoardqvWifiOBqv& board);
// Sets a flag for its life and puts the old value back (also when a data exchange fails).
class FlagWhile {
 public:
  FlagWhile(bool& flag, bool on) : m_flag(flag), m_before(flag) { m_flag = m_flag || on; }
  ~FlagWhile() { m_flag = m_before; }
  FlagWhile(const FlagWhile&) = delete;
  FlagWhile& operator=(const FlagWhile&) = delete;

 private:
  bool& m_flag;
  bool m_before;
};
// The list's cell text of a gain value: the value itself when it is one of the seven gains,
// else "Gain?".
CString gainText(int gain);
}  // namespace wifielectrode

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

  CFaceBoardShimqv* m_pController = nullptr;  // not owned, set by the controller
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
