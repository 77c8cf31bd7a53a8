// CExgDriverBciOpen02Setup: the board's command operations (each writes its command bytes to
// the dongle's port and optionally reads, posts and returns the board's reply) and the link
// operations: automatic connection, dongle-to-host rate, link confirmation.
#pragma once

#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen.h"

class CExgDriverBciOpen02Setup : public CExgDriverBciOpen {
 public:
  CExgDriverBciOpen02Setup();
  ~CExgDriverBciOpen02Setup() = default;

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
  CStringA getRFDuinoDevice2Dongle(int report);
  CStringA turnTimeStamp(int on, int report);
  CStringA getRadioChnnelNumber(int report);
  CStringA setRadioSystemChnlNumber(unsigned char channel, int report);
  CStringA setHostRadioChnlOverride(unsigned char channel, int report);
  CStringA getRadioPulltime(int report);
  // The poll time goes as one value byte, as the scans send it.
  CStringA setRadioPulltime(unsigned char value, int report);
  CStringA setRadioHost2DriverBaudRateDefault(int report);
  CStringA setRadioHost2DriverBaudRateHighSpeed(int report);
  CStringA setRadioHost2DriverBaudRateHyperSpeed(int report);
  CStringA setSampleRate(unsigned char code, int report);
  CStringA getSampleRate(int report);
  CStringA setBoardMode4AuxByte(unsigned char mode, int report);
  CStringA getBoardMode4AuxByte(int report);
  CStringA wifiShieldAttach(int report);
  CStringA wifiShieldRemove(int report);
  CStringA getOpenBciFirmwareVersion(int report);

  CStringA turnOnOffChnl(unsigned channel, int on, int report);
  CStringA sendChannelCommands(unsigned channel, int powerDown, unsigned gainCode, unsigned inputCode,
                               unsigned char bias, unsigned char srb2, unsigned char srb1, int report);
  CStringA configureChannels(CDadodavozArray<CAcqChnlGeomqv*>& geometries, int report);

  int scanChannels() { return 0; }
  int confirOpenBci() { return 0; }
  int getSystemStatus() { return 0; }

  int autoconnect(CFaceFtdiCdmqv* ftdi);
  int setBaudHigh(CUsbComBscqv* port);
  int setBaudDefault(CUsbComBscqv* port);
  int confirmOpenBciDrawLink(CUsbComBscqv* port);

 protected:
  // One command of the board: its bytes (each with writeCmdUc1Wait and a 160 ms retry wait),
  // the failure text of each byte (null: a failed write only suppresses the report), the
  // report header, the pause before the reply is read, and whether the first posted text is
  // a line break before the port's name.
  struct Command {
    const unsigned char* bytes = nullptr;
    int count = 0;
    const char* const* failures = nullptr;
    const char* header = "";
    uint64_t pauseMs = 16;
    bool breakBeforeName = false;
  };
  CStringA runCommand(const Command& command, int report);
  // Port open for a command: a port that is set and open.
  bool portReady() const;
  // The purge before a command: only while no stream is read, so stream bytes in flight are kept.
  void purgeForCommand();
  // Posts the port's name, waits, reads the reply and posts and returns header + reply.
  CStringA reportReply(const char* header, uint64_t pauseMs, bool breakBeforeName = false);
  // Writes a text command with writeSynWaitCmdC and reports as sendChannelCommands does.
  CStringA sendTextCommand(const CStringA& command, unsigned channel, int report);
  // The warning for channel indexes of 8 or more on a device that has 8 channels.
  void warnChannelAbove8(unsigned channel);
};
