// The complete class of the first serial-port family.
#include "acquisition/ports/serial_port/MegSerialPortqv.h"

#include "acquisition/ports/serial_port/MegSerialPortDetail.h"
#include "acquisition/ports/serial_port/SerialDcbDefaults.h"

namespace {

// Completes the port class with constructors that open at once, queries over the whole state, and
// dialogs reached only through installed hooks. One set of hooks serves all ports of the process,
// and being a local static it exists from its first use, even during static initialisation. Each
// port keeps its modeless dialogs in m_pDlg; openInSlot passes the slot's dialog to the show hook
// and stores what comes back, and the destructor hands the remaining ones to the destroy hook.
MegSerialPortDialogHooks& hooks() {
  static MegSerialPortDialogHooks installed;
  return installed;
}

// These values index m_pDlg, so their order must match the slot order given at that array.
enum Slot { kSetup = 0, kDcb, kTimeBuf, kEventMask, kWaitEventLog, kModemState };

}  // namespace

// The old set is handed back so that a caller can install it again later.
MegSerialPortDialogHooks setMegSerialPortDialogHooks(MegSerialPortDialogHooks h) {
  MegSerialPortDialogHooks old = std::move(hooks());
  hooks() = std::move(h);
  return old;
}

CMegSerialPortqv::CMegSerialPortqv() = default;

CMegSerialPortqv::CMegSerialPortqv(CString name) {
  m_strPortName = name;
  attributeFlag2synchMode();
  // Share mode 0 opens the port exclusively, and without FILE_FLAG_OVERLAPPED its I/O is
  // synchronous. A constructor has no result, so callers ask isOpen() afterwards.
  HANDLE h = CreateFileW(name.GetString(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (serial_port_detail::validHandle(h))
    setOpened(h, FILE_ATTRIBUTE_NORMAL, 1);
  else
    openFailed(openCodeText(name), true);
}

CMegSerialPortqv::CMegSerialPortqv(CString name, DWORD baud) : CMegSerialPortqv(name) {
  serial_dcb::eightNoneOne(m_dcb, baud);
  SetCommState(m_hCom, &m_dcb);
}

CMegSerialPortqv::~CMegSerialPortqv() {
  // The loop variable is a reference, so the slot itself is cleared. Without a destroy hook the
  // pointers are just dropped.
  for (CDialog*& dlg : m_pDlg) {
    if (dlg && hooks().destroy) hooks().destroy(dlg);
    dlg = nullptr;
  }
}

int CMegSerialPortqv::getCurrentAllSpInfo() {
  if (!isOpen()) {
    showMessage(CString("No port to get information"));
    return 0;
  }
  // The chain stops at the first query that fails, and the ones after it are not made.
  return getComStat(nullptr, nullptr) && getComTimeOut(nullptr) && getDCB(nullptr) && getEvtMask(nullptr) &&
                 getModemStat(nullptr)
             ? 1
             : 0;
}

int CMegSerialPortqv::traceCurrentAllSPInfo() {
  if (getCurrentAllSpInfo()) {
    traceComErr();
    traceComEvtMask();
    traceComEvtWait();
    traceComStat();
    traceDCB();
    traceModemStat();
  }
  // The answer is 1 even when the queries failed and nothing was traced.
  return 1;
}

int CMegSerialPortqv::updateComInfo() {
  if (m_pDlg[kModemState] && hooks().refresh) hooks().refresh(m_pDlg[kModemState]);
  return 1;
}

CDialog* CMegSerialPortqv::openInSlot(int slot, MegSerialPortDialog which, CWnd* parent, int flag) {
  if (!hooks().show) return nullptr;
  // A null result empties the slot; without a show hook the slot is left untouched.
  m_pDlg[slot] = hooks().show(*this, which, m_pDlg[slot], parent, flag);
  return m_pDlg[slot];
}

int CMegSerialPortqv::showDlgComModal(CDialog* dialog, CWnd* parent, int fixedPort) {
  if (!hooks().show) return 0;
  // The modal dialog uses no slot: the caller's pointer goes to the hook, and any non-null result
  // counts as IDOK.
  return hooks().show(*this, MegSerialPortDialog::setupModal, dialog, parent, fixedPort) ? 1 : 0;
}

// The dialog argument is ignored here and in the openers below; the slot supplies the existing
// dialog.
CDialog* CMegSerialPortqv::showDlgComW(CDialog*, CWnd* parent, int fixedPort) {
  return openInSlot(kSetup, MegSerialPortDialog::setup, parent, fixedPort);
}
CDialog* CMegSerialPortqv::showDlgDcb(CDialog*, CWnd* parent, int flag) {
  return openInSlot(kDcb, MegSerialPortDialog::dcb, parent, flag);
}
CDialog* CMegSerialPortqv::showDlgTimeBuf(CDialog*, CWnd* parent, int flag) {
  return openInSlot(kTimeBuf, MegSerialPortDialog::timeBuf, parent, flag);
}
CDialog* CMegSerialPortqv::showDlgEventMask(CDialog*, CWnd* parent, int flag) {
  return openInSlot(kEventMask, MegSerialPortDialog::eventMask, parent, flag);
}
CDialog* CMegSerialPortqv::showDlgWaitEventLog(CDialog*, CWnd* parent, int flag) {
  return openInSlot(kWaitEventLog, MegSerialPortDialog::waitEventLog, parent, flag);
}
CDialog* CMegSerialPortqv::showDlgModemState(CDialog*, CWnd* parent, int flag) {
  return openInSlot(kModemState, MegSerialPortDialog::modemState, parent, flag);
}
