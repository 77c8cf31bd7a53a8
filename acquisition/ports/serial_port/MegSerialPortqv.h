// CMegSerialPortqv: the complete class of the first serial-port family; constructors that open
// at once, whole-state queries and the openers of the port's dialogs.
#pragma once

#include "acquisition/ports/serial_port/MegSerialPort10File.h"

#include <functional>

class CDialog;
class CWnd;

// Which dialog an opener asks for.
enum class MegSerialPortDialog {
  setupModal,   // the set-up dialog, modal: returns whether it ended with IDOK
  setup,        // "MEG/EEG Data Acquisition"
  dcb,          // "DCB and Serial port flow control"
  timeBuf,      // "Serial port timeout setting dialog"
  eventMask,    // "Serial port event mask setting dialog"
  waitEventLog, // "Waited event log from the serial port"
  modemState,   // "Serial port COMSTATE and Modem status information dialog"
};

class CMegSerialPortqv;

// Builds, shows and (for the modeless ones) keeps the dialogs of a port: the dialog library
// installs it. `existing` is the dialog already in the port's slot (null the first time); the
// result is the dialog now in the slot (for the modal one: non-null when it ended with IDOK).
// `refresh` asks a shown status dialog to update its status and modem lines.
struct MegSerialPortDialogHooks {
  std::function<CDialog*(CMegSerialPortqv& port, MegSerialPortDialog which, CDialog* existing, CWnd* parent,
                         int flag)>
      show;
  std::function<void(CDialog* dialog)> destroy;
  std::function<void(CDialog* statusDialog)> refresh;
};
// Installs the hooks (empty ones: the openers do nothing and return null / 0). Returns the old.
MegSerialPortDialogHooks setMegSerialPortDialogHooks(MegSerialPortDialogHooks hooks);

class CMegSerialPortqv : public CMegSerialPort10File {
 public:
  CMegSerialPortqv();
  explicit CMegSerialPortqv(CString name);
  CMegSerialPortqv(CString name, DWORD baud);
  ~CMegSerialPortqv() override;

  int getCurrentAllSpInfo();
  int traceCurrentAllSPInfo();
  int updateComInfo();

  int showDlgComModal(CDialog* dialog, CWnd* parent, int fixedPort);
  CDialog* showDlgComW(CDialog* dialog, CWnd* parent, int fixedPort);
  CDialog* showDlgDcb(CDialog* dialog, CWnd* parent, int flag);
  CDialog* showDlgTimeBuf(CDialog* dialog, CWnd* parent, int flag);
  CDialog* showDlgEventMask(CDialog* dialog, CWnd* parent, int flag);
  CDialog* showDlgWaitEventLog(CDialog* dialog, CWnd* parent, int flag);
  CDialog* showDlgModemState(CDialog* dialog, CWnd* parent, int flag);

  // The dialog slots: set-up, DCB, time-out, event mask, waited-event log, status, spare.
  CDialog* m_pDlg[7] = {};

 private:
  CDialog* openInSlot(int slot, MegSerialPortDialog which, CWnd* parent, int flag);
};
