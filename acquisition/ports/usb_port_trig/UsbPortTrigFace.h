// CUsbPortTrigFace ... CUsbPortTrigFaceqv: the USB trigger route. It owns the USB view, the
// trigger device and the port list; each trigger is one 4-byte write to the device's bulk OUT
// pipe (archive "USB_PORT_TRIG_FACE").
#pragma once

#include "afx/Archive.h"
#include "afx/String.h"

class CUsbView;
class CWinUsbDevice;
class CStimUsbPort;
class CWnd;

// The facade owns its three members: it is not copied (a copy would share them, and the first
// of the two to release them would leave the other pointing at freed objects), and it releases
// them when it is destroyed.
class CUsbPortTrigFace {
 public:
  CUsbPortTrigFace() = default;
  // cleanUsbClass: the device closed, the three members released.
  ~CUsbPortTrigFace();
  CUsbPortTrigFace(const CUsbPortTrigFace&) = delete;
  CUsbPortTrigFace& operator=(const CUsbPortTrigFace&) = delete;

  int checkInitUsbClass();
  int cleanUsbClass();
  // The port path of the record at index (-1: the selected one); "Unknown" when there is none.
  CString fingUsbPortPath(int index) const;
  int sendTrig(int value);
  int sendTrig2UsbPin(int value) { return sendTrig(value); }
  int initUsbTrig();
  int isPortOpen() const;
  int testAllTrigger(int start, int count, bool step, int stepValue, int intervalMs, CWnd* dialog);
  int setTrigValue2PinMode(int mode);
  int getTrigValue2PinMode() const;

  CUsbView* m_pUsbView = nullptr;
  CWinUsbDevice* m_pWinUsbDevice = nullptr;
  CStimUsbPort* m_pPortList = nullptr;
};

class CUsbPortTrigFace09File : public CUsbPortTrigFace {
 public:
  static constexpr int kVersion = 20140821;
  int serialize(CArchive& ar);

 private:
  int serialize20140821(CArchive& ar);
};

class CUsbPortTrigFaceqv : public CUsbPortTrigFace09File {
 public:
  // Runs the USB viewer dialog over the members; 1 when it was closed with OK.
  int setupUsbPortTrig();
  // Selects the record at index; its port path, or an empty text when the index is outside.
  CString setUsbPort(int index);
  CString getUsbPortPath() const;
  int setUsbPortPath(const CString& path);
};
