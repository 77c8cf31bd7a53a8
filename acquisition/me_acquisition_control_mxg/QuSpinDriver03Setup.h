// CQuSpinDriver03Setup: the QZFM one-byte command set, sent to one sensor or to all of them, with
// the sensors' answers collected when asked.
#pragma once

#include "acquisition/me_acquisition_control_mxg/QuSpinDriver02FindHdwr.h"

// Every command returns the answers collected (empty when they are not collected). `index` -1
// means the selected sensor (a valid index becomes the selected one); `all` not 0 sends to every
// sensor in list order; `logReplies` not 0 collects the answers into the result and the status box.
class CQuSpinDriver03Setup : public CQuSpinDriver02FindHdwr {
 public:
  CQuSpinDriver03Setup() = default;
  ~CQuSpinDriver03Setup() override = default;

  CStringA autoStart(int index, int all, int logReplies);
  CStringA FieldZeroON(int index, int all, int logReplies);
  CStringA FieldZeroOff(int index, int all, int logReplies);
  CStringA fieldZeroXYZaxes(int index, int all, int logReplies);
  CStringA fieldZeroYZaxes(int index, int all, int logReplies);
  CStringA fieldReset(int index, int all, int logReplies);
  CStringA calibrate(int index, int all, int logReplies);
  CStringA sensitiveAxisZ(int index, int all, int logReplies);
  CStringA sensitiveAxisY(int index, int all, int logReplies);
  CStringA sensitiveAxisYZ(int index, int all, int logReplies);
  // Gain type 0: 0.33x, 1: 1.00x, 2: 3.00x; any other type sends nothing.
  CStringA setAnalogOutGain(int gainType, int index, int all, int logReplies);
  CStringA reboot(int index, int all, int logReplies);
  CStringA streamStart(int index, int all, int logReplies);
  CStringA streamStop(int index, int all, int logReplies);
  CStringA getFirwareVersion(int index, int all, int logReplies);
  // master 1: "q" (master), 0: "r" (slave).
  CStringA configMasterSlave(int master, int index, int all, int logReplies);

  // How one command is sent; the table of the commands fills it.
  struct QzfmCommand {
    unsigned char byte;
    bool retryAll;        // one retry after 200 ms when sent to all sensors
    bool retryOne;        // the same for one sensor
    unsigned pauseMs;     // sleep before reading the answer
    unsigned waitMs;      // how long the answer is waited for
    int startStage;       // -1: no stage change
    int endStage;
    const char* headerAll;
    const char* headerOne;
    bool autoStart;       // the answer comes from the status reader's capture
  };

 protected:
  CStringA sendCommand(const QzfmCommand& command, int index, int all, int logReplies);
  // Steps a to e for one sensor.
  void sendOne(const QzfmCommand& command, int position, QZFM4DTParamV1* sns, int all, int logReplies, CStringA& result);
};
