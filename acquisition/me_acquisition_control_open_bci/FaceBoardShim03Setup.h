// CFaceBoardShim03Setup: the board commands of the controller on the Wi-Fi shield, each sent as
// one text through the shield, with the two setup dialogs the complete class shows.
#pragma once

#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim02FindHdwr.h"

class CDlgSetupElectrodeWifi;
class CDlgSetupOpenBciWifiShield;

class CFaceBoardShim03Setup : public CFaceBoardShim02FindHdwr {
 public:
  // The reply of a command whose send failed.
  static constexpr const char* kSendFailed = "Reset OpenBci board failed!";
  static constexpr const char* kOnlyDaisy16 = "Only Cyton-Daisy device has more than 8 channels!?";

  using CFaceBoardShim02FindHdwr::CFaceBoardShim02FindHdwr;

  CStringA resetBoard(int report);
  CStringA startStream(int report);
  CStringA stopStream(int report);
  CStringA getAllChnlSetReport(int report);
  CStringA testSignalCtrlCmd(int signal, int report);
  CStringA resetAllChnl2default(int report);
  CStringA getDefault4AllChnl(int report);
  CStringA startSDcardRecord(unsigned char code, int report);
  CStringA stopSDcardRecord(int report);
  CStringA queryDeviceSettings(int report);
  CStringA daisyModuleRemove(int report);
  CStringA daisyModuleAttach(int report);
  CStringA turnTimeStamp(int on, int report);
  CStringA setBoardMode4AuxByte(unsigned char mode, int report);
  CStringA getBoardMode4AuxByte(int report);
  CStringA getOpenBciFirmwareVersion(int report);
  int confirOpenBci() { return 0; }
  int getSystemStatus() { return 0; }

  CStringA turnOnOffChnl(unsigned channel, int on, int report);
  // Refuses (sends nothing) a gain code past 6 or an input code past 7.
  CStringA sendChannelCommands(unsigned channel, int powerDown, unsigned gainCode, unsigned inputCode, bool bias,
                               bool srb2, bool srb1, int report);
  CStringA configureChannels(CDadodavozArray<CAcqChnlGeomqv*>& geometries, int report);

  virtual int showDlgOpenBciSetting(CHdwrConfigqv* config, CMeAcqDataqv* data) = 0;
  virtual int showDlgSetupElectrodeWif(CHdwrConfigqv* config, CMeAcqDataqv* data) = 0;

  // Created on first use by the complete class, which also deletes them (their classes are
  // defined with it).
  CDlgSetupOpenBciWifiShield* m_pDlgShield = nullptr;
  CDlgSetupElectrodeWifi* m_pDlgElectrode = nullptr;

 protected:
  // The board a command goes to: the board of the configured type; null without one.
  CMeBoardqvWifiOBqv* commandBoard();
  // Pauses `pauseMs` on the calling thread, posts the text and returns it when `report` is set;
  // else an empty text.
  CStringA reportInfo(const char* text, uint64_t pauseMs, int report, bool post = true);
  // One single-send command with its info text.
  CStringA sendSimple(const std::string& command, const char* info, uint64_t pauseMs, int report);
  // False for a channel index past 15; warns (and goes on) for 8..15 on a board without Daisy.
  static bool checkChannelOfBoard(CMeBoardqvWifiOBqv* board, unsigned channel);
};
