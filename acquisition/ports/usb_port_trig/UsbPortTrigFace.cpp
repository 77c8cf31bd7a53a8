// The USB trigger facade: its members' life, sending, the test series, the archive and the
// viewer dialog with the port selection.
#include "acquisition/ports/usb_port_trig/UsbPortTrigFace.h"

#include "acquisition/ports/usb_port_trig/DlgUsbViewer.h"
#include "acquisition/ports/usb_port_trig/MeUsbPort.h"
#include "acquisition/ports/usb_port_trig/UsbView.h"
#include "acquisition/ports/usb_port_trig/WinUsbDevice.h"
#include "afx/MessageBox.h"

#include <memory>
#include <new>

namespace {
// Owns the view, the trigger device and the port list through raw pointers, and passes sending and
// testing on to the device. checkInitUsbClass creates what is absent and cleanUsbClass deletes all
// three. The device also points at the list, so that link has to be set again whenever one of them
// is replaced. Loading an archive builds temporaries before it swaps the members, and the viewer
// lends its controls to the view's context only while the modal dialog runs.
const char* const kFaceTag = "USB_PORT_TRIG_FACE";
}

CUsbPortTrigFace::~CUsbPortTrigFace() { cleanUsbClass(); }

// May be called repeatedly: existing objects are kept, but an existing device is closed and
// cleared, so an open port does not survive the call. If an allocation fails the result is 0, and
// whatever was created stays in the members until cleanUsbClass.
int CUsbPortTrigFace::checkInitUsbClass() {
  int ok = 1;
  if (!m_pUsbView) {
    m_pUsbView = new (std::nothrow) CUsbView();
    if (!m_pUsbView) ok = 0;
  }
  if (!m_pWinUsbDevice) {
    m_pWinUsbDevice = new (std::nothrow) CWinUsbDevice();
    if (!m_pWinUsbDevice) ok = 0;
  } else {
    m_pWinUsbDevice->close();
    m_pWinUsbDevice->clear();
  }
  if (!m_pPortList) {
    m_pPortList = new (std::nothrow) CStimUsbPort();
    if (!m_pPortList) ok = 0;
  }
  // The device opens the records of this facade's list, whoever opens it.
  if (m_pWinUsbDevice) m_pWinUsbDevice->m_pPortList = m_pPortList;
  return ok;
}

int CUsbPortTrigFace::cleanUsbClass() {
  delete m_pUsbView;
  m_pUsbView = nullptr;
  // The device is closed and deleted before the list, because it refers to that list through its
  // own pointer.
  if (m_pWinUsbDevice) m_pWinUsbDevice->close();
  delete m_pWinUsbDevice;
  m_pWinUsbDevice = nullptr;
  delete m_pPortList;  // frees its records and its template
  m_pPortList = nullptr;
  return 1;
}

// An index of -1 means the selected port. An absent or empty list and an index outside it give
// Unknown. The result is m_portPath, even if the record has an override.
CString CUsbPortTrigFace::fingUsbPortPath(int index) const {
  if (!m_pPortList || m_pPortList->GetSize() == 0) return CString("Unknown");
  const CMeUsbPort* p = m_pPortList->port(index == -1 ? m_pPortList->m_selected : index);
  return p ? p->m_portPath : CString("Unknown");
}

int CUsbPortTrigFace::sendTrig(int value) {
  if (!m_pWinUsbDevice) return 0;
  return m_pWinUsbDevice->writeTrig(value);
}

int CUsbPortTrigFace::initUsbTrig() {
  if (!m_pWinUsbDevice) return 0;
  return m_pWinUsbDevice->openPort(0, 1);
}

// Needs both a positive state and a handle; one without the other counts as closed.
int CUsbPortTrigFace::isPortOpen() const {
  return m_pWinUsbDevice && m_pWinUsbDevice->m_state > 0 && m_pWinUsbDevice->hasHandle() ? 1 : 0;
}

// The result 1 says only that there was a device to run the series on; it tells nothing about the
// outcome of the sends.
int CUsbPortTrigFace::testAllTrigger(int start, int count, bool step, int stepValue, int intervalMs, CWnd* dialog) {
  if (!m_pWinUsbDevice) return 0;
  int value = start;
  m_pWinUsbDevice->testTrigger(value, count, step, stepValue, intervalMs, dialog);
  return 1;
}

int CUsbPortTrigFace::setTrigValue2PinMode(int mode) {
  if (!m_pWinUsbDevice) return 0;
  // Any mode other than 1 is stored as 0.
  m_pWinUsbDevice->m_pinMode = mode == 1 ? 1 : 0;
  return 1;
}

int CUsbPortTrigFace::getTrigValue2PinMode() const { return m_pWinUsbDevice ? m_pWinUsbDevice->m_pinMode : 0; }

// ---- archive ----

int CUsbPortTrigFace09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kFaceTag) << static_cast<int>(kVersion);
    return serialize20140821(ar);
  }
  // An archive error goes to the caller.
  CString tag;
  ar >> tag;
  int version = 0;
  // The version is read only after a matching tag, since in a different kind of block the next
  // data need not be an integer.
  if (tag == CString(kFaceTag)) ar >> version;
  if (tag != CString(kFaceTag) || version != kVersion) {
    AfxMessageBox("CUsbPortTrigFace09File:: wrong file format!", MB_OK);
    return 0;
  }
  return serialize20140821(ar);
}

// A flag of 1 or 0 precedes each part, list first and device second, and loading depends on that
// order. While storing, a part that fails turns the result to 0 but the rest is still written.
int CUsbPortTrigFace09File::serialize20140821(CArchive& ar) {
  if (ar.IsStoring()) {
    int result = 1;
    ar << static_cast<int>(m_pPortList ? 1 : 0);
    if (m_pPortList && !m_pPortList->serialize(ar)) result = 0;
    ar << static_cast<int>(m_pWinUsbDevice ? 1 : 0);
    if (m_pWinUsbDevice && !m_pWinUsbDevice->serialize(ar)) result = 0;
    return result;
  }
  // The new members replace the old ones only when the whole block was read.
  std::unique_ptr<CStimUsbPort> list;
  std::unique_ptr<CWinUsbDevice> device;
  int listPresent = 0;
  ar >> listPresent;
  if (listPresent != 0) {
    list = std::make_unique<CStimUsbPort>();
    if (!list->serialize(ar)) return 0;
  }
  int devicePresent = 0;
  ar >> devicePresent;
  if (devicePresent != 0) {
    device = std::make_unique<CWinUsbDevice>();
    if (!device->serialize(ar)) return 0;
  }
  // Until this point a return or an exception frees the temporaries and leaves the members as they
  // were. The call also deletes the view, which is not archived; checkInitUsbClass creates a new
  // one before the viewer opens.
  cleanUsbClass();
  m_pPortList = list.release();
  m_pWinUsbDevice = device.release();
  if (m_pWinUsbDevice) m_pWinUsbDevice->m_pPortList = m_pPortList;
  return 1;
}

// ---- viewer and selection ----

int CUsbPortTrigFaceqv::setupUsbPortTrig() {
  // Success means that view, device and list exist, which the code below relies on without further
  // checks.
  if (!checkInitUsbClass()) {
    AfxMessageBox("Initialize USB classes error", MB_OK);
    return 0;
  }
  CDlgUsbViewer dlg;
  dlg.m_pUsbView = m_pUsbView;
  dlg.m_pWinUsbDevice = m_pWinUsbDevice;
  dlg.m_pPortList = m_pPortList;
  m_pWinUsbDevice->m_pPortList = m_pPortList;
  m_pUsbView->m_context.m_pPortList = m_pPortList;
  m_pUsbView->m_context.m_pTree = &dlg.m_treeUsb;
  m_pUsbView->m_context.m_pTextCtrl = &dlg.m_editText;
  const bool ok = dlg.DoModal() == IDOK;
  // The controls go with the dialog: the view must not keep pointing at them.
  m_pUsbView->m_context.m_pTree = nullptr;
  m_pUsbView->m_context.m_pTextCtrl = nullptr;
  return ok ? 1 : 0;
}

CString CUsbPortTrigFaceqv::setUsbPort(int index) {
  if (!m_pPortList) return CString();
  CString path;
  if (!m_pPortList->selectPort(index, &path, nullptr)) return CString();
  // The second lookup makes sure that a path is returned only for an index inside the list.
  return m_pPortList->port(index) ? path : CString();
}

CString CUsbPortTrigFaceqv::getUsbPortPath() const {
  if (!m_pPortList) return CString();
  const CMeUsbPort* p = m_pPortList->selectedPort();
  return p ? p->m_portPath : CString();
}

// Gives 0 only without a list; with no selected record nothing is stored and the result is still
// 1. The override is left alone, so openPath goes on preferring it while it holds text.
int CUsbPortTrigFaceqv::setUsbPortPath(const CString& path) {
  if (!m_pPortList) return 0;
  if (CMeUsbPort* p = m_pPortList->selectedPort()) p->m_portPath = path;
  return 1;
}
