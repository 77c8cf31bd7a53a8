#include "acquisition/ports/serial_port/DlgSerialPortPorts.h"

#include "acquisition/ports/serial_port/DlgCommPropt.h"
#include "acquisition/ports/serial_port/DlgDigitrackSettings.h"
#include "acquisition/ports/serial_port/DlgSPcomstate.h"
#include "acquisition/ports/serial_port/DlgSPevtMask.h"
#include "acquisition/ports/serial_port/DlgSPtimeoutSet.h"
#include "acquisition/ports/serial_port/DlgSPwaitEvtLog.h"
#include "acquisition/ports/serial_port/DlgSerialPortDcbFlowCtl.h"
#include "acquisition/ports/serial_port/DlgSerialPortManag4Me.h"
#include "acquisition/ports/serial_port/DlgSerialPortSetup.h"
#include "acquisition/ports/serial_port/DlgSerialPortSetup4MegEeg.h"
#include "acquisition/ports/serial_port/DlgSpTrigDiagnosis.h"
#include "acquisition/ports/serial_port/SerialPortReadWriteSetqv.h"
#include "acquisition/ports/serial_port/SerialPortqv5trigger.h"
#include "acquisition/ports/serial_port/SerialPortqv7ReadNDI.h"
#include "afx/MessageBox.h"

bool SerialDialogPort::readDcb(DCB& out) const {
  if (!present()) return false;
  if (megFlag) return meg->getDCB(&out) != nullptr;
  return sp->getDCB(&out) != 0;
}

bool SerialDialogPort::checkedOpen() const {
  if (!present()) {
    AfxMessageBox(CString("Please initialize serial port first"));
    return false;
  }
  if (!open()) {
    AfxMessageBox(CString("The serial port is not opened"));
    return false;
  }
  return true;
}

void fillSerialDcbLists(CComboBox& baud, CComboBox& parity, CComboBox& dataBits, CComboBox& stopBits) {
  static const char* const kBaud[] = {"CBR_110",   "CBR_300",   "CBR_600",    "CBR_1200",    "CBR_2400",
                                      "CBR_4800",  "CBR_9600",  "CBR_14400",  "CBR_19200",   "CBR_38400",
                                      "CBR_56000", "CBR_57600", "CBR_115200", "CBR_128000 ", "CBR_256000 "};
  static const char* const kParity[] = {"NoParity", "OddParity", "EvenParity", "MarkParity", "SpaceParity"};
  static const char* const kDataBits[] = {"4", "5", "6", "7", "8"};
  static const char* const kStopBits[] = {"1 Stopbit", "1.5 Stopbit", "2 Stopbit"};
  auto fill = [](CComboBox& box, auto& names) {
    box.ResetContent();
    for (const char* name : names) box.AddString(CString(name));
  };
  fill(baud, kBaud);
  fill(parity, kParity);
  fill(dataBits, kDataBits);
  fill(stopBits, kStopBits);
}

CString SerialDialogPort::takeEventText() const {
  if (!present()) return CString();
  return megFlag ? meg->m_strLogPending.take() : sp->takeEventText();
}

namespace {

// A modeless dialog of a first-family port: made without a parent window, prepared by
// `prepare` and created on first use; every call shows it and brings it to the foreground.
template <class Dlg, class Prepare>
CDialog* showModeless(CDialog* existing, Prepare prepare) {
  Dlg* dlg = dynamic_cast<Dlg*>(existing);
  if (!dlg) {
    dlg = new Dlg(nullptr);
    prepare(*dlg);
    if (!dlg->Create(Dlg::IDD, nullptr)) {
      delete dlg;
      return nullptr;
    }
  }
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->SetForegroundWindow();
  return dlg;
}

// One of the port's detail dialogs, shown without waiting.
template <class Dlg>
CDialog* showDetail(CDialog* existing, CMegSerialPortqv& port) {
  return showModeless<Dlg>(existing, [&port](Dlg& dlg) {
    dlg.m_pMegSP = &port;
    dlg.m_bMegSP = TRUE;
  });
}

CDialog* showMegDialog(CMegSerialPortqv& port, MegSerialPortDialog which, CDialog* existing, CWnd* parent,
                       int flag) {
  switch (which) {
    case MegSerialPortDialog::setupModal: {
      CDlgSerialPortSetup4MegEeg dlg(parent);
      dlg.m_pMegSP = &port;
      dlg.m_bFixedPort = flag;
      // The opener only asks whether the dialog ended with IDOK: any non-null answer says so.
      static CDialog endedWithOk;
      return dlg.DoModal() == IDOK ? &endedWithOk : nullptr;
    }
    case MegSerialPortDialog::setup:
      return showModeless<CDlgSerialPortSetup4MegEeg>(existing, [&port, flag](CDlgSerialPortSetup4MegEeg& dlg) {
        dlg.m_pMegSP = &port;
        dlg.m_bFixedPort = flag;
      });
    case MegSerialPortDialog::dcb: return showDetail<CDlgSerialPortDcbFlowCtl>(existing, port);
    case MegSerialPortDialog::timeBuf: return showDetail<CDlgSPtimeoutSet>(existing, port);
    case MegSerialPortDialog::eventMask: return showDetail<CDlgSPevtMask>(existing, port);
    case MegSerialPortDialog::waitEventLog: return showDetail<CDlgSPwaitEvtLog>(existing, port);
    case MegSerialPortDialog::modemState: return showDetail<CDlgSPcomstate>(existing, port);
  }
  return nullptr;
}

void destroyMegDialog(CDialog* dlg) {
  if (!dlg) return;
  if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
  delete dlg;
}

void refreshMegStatus(CDialog* dlg) {
  auto* status = dynamic_cast<CDlgSPcomstate*>(dlg);
  if (status && status->GetSafeHwnd() && status->IsWindowVisible()) status->refreshStatus();
}

INT_PTR showPropertiesModal(const COMMPROP& props) {
  CDlgCommPropt dlg;
  dlg.m_commProp = props;
  return dlg.DoModal();
}

// A modal dialog of a second-family port.
template <class Dlg>
INT_PTR showModal(CSerialPortqv5PortEvents& port) {
  Dlg dlg;
  dlg.m_pSP = &port;
  return dlg.DoModal();
}

INT_PTR showSetDialog(SerialPortSetDialog which, CSerialPortqv5PortEvents& port) {
  switch (which) {
    case SerialPortSetDialog::ComState: return showModal<CDlgSPcomstate>(port);
    case SerialPortSetDialog::DcbSetup: return showModal<CDlgSerialPortSetup>(port);
    case SerialPortSetDialog::EvtMask: return showModal<CDlgSPevtMask>(port);
    case SerialPortSetDialog::EvtWaitLog: return showModal<CDlgSPwaitEvtLog>(port);
    case SerialPortSetDialog::TimeoutSet: return showModal<CDlgSPtimeoutSet>(port);
  }
  return IDCANCEL;
}

}  // namespace

void installSerialPortDialogs() {
  setMegSerialPortDialogHooks({showMegDialog, destroyMegDialog, refreshMegStatus});
  setSerialPropertiesDialogOpener(showPropertiesModal);
  setSerialPortSetDialogOpener(showSetDialog);
  // The trigger port's diagnosis and set-up dialogs, the digitiser port's set-up dialog, the
  // digitiser settings window and the facade's manager.
  CDlgSpTrigDiagnosis::installAsTriggerDiagnosis(
      [](CSerialPortqv6trigx& port) { return showModal<CDlgSerialPortSetup>(port); });
  CSerialPortqvx::setSetupDialogOpener([](CSerialPortqvx& port) { return showModal<CDlgSerialPortSetup>(port); });
  CDlgDigitrackSettings::installAsSettingsWindow();
  CDlgSerialPortManag4Me::installAsFacadeManager();
}

namespace {
// Whoever loads the library gets its dialogs: the port objects open them through the hooks, which
// tests replace.
[[maybe_unused]] const bool g_dialogsInstalled = (installSerialPortDialogs(), true);
}  // namespace
