// CTriggerResponseFace ... CTriggerResponseFaceqv: the one object through which the stimulus
// modules send triggers. It owns the output devices (network pipes, parallel, serial and USB
// trigger ports), keeps in the profile which of them exist, stores their settings in an archive
// and sends a trigger package by walking its routes over the devices.
#pragma once

#include "afx/Object.h"
#include "afx/String.h"

#include <memory>

class CArchive;
class CStimWinsockServerqv;
class CParallelPortTrigFaceqv;
class CSerialPortqv6trigx;
class CUsbPortTrigFaceqv;
class CTriggerPackageqv;
class CInputRouteTrigPackageqv;
class CDlgSetupTrigPackage;

class CTriggerResponseFace : public CObject {
  friend class CDlgSetupTrigPackage;

 public:
  // Slots per device family; the first kRoutedSlots serve routes 1-3 of that family.
  static constexpr int kSlots = 6;
  static constexpr int kRoutedSlots = 3;
  static constexpr const char* kProfileSection = "TRIGGER_PORT";

  // Reference count 0, every slot empty, then the devices the profile names.
  CTriggerResponseFace();
  // Writes the profile, then releases every device.
  ~CTriggerResponseFace() override;
  CTriggerResponseFace(const CTriggerResponseFace&) = delete;
  CTriggerResponseFace& operator=(const CTriggerResponseFace&) = delete;

  // Destroys every device and empties the 24 slots; 1.
  int cleanTrigPackage();
  int addReference();
  int removeReference();
  int getReference() const { return m_nReference; }

  // Network pipe slot 1 filled with a new server when empty; 1, or 0 (with its message) when
  // the server cannot be made.
  int initNetTrig();
  // Parallel slot 1 filled when empty, then the port's initPPTrig() and setParallelPort(0),
  // whose result this is.
  int initPPTrig();

  // "Non", "No sending", or the pieces of the enabled routes ("PP1->5;" for a route whose
  // device exists, "PP1-?5;" for one whose device does not).
  CString getTriggerPackageInfo(CTriggerPackageqv* pkg);
  // Sends the package's value on every enabled route whose device exists, in the order
  // NT1-NT3, PP1-PP3, SP1-SP3, USB1-USB3. The result counts the routes whose device reported
  // success (a failed send adds nothing); 0 when nothing was sent or every send failed.
  int sendTrigger(CTriggerPackageqv* pkg);

  // The devices in the slots (index 0 ... kSlots - 1, i.e. slot number - 1), owned by the facade;
  // null for an empty slot or an index outside the table.
  CStimWinsockServerqv* getNetPipe(int index) const;
  CParallelPortTrigFaceqv* getParallelPort(int index) const;
  CSerialPortqv6trigx* getSerialPort(int index) const;
  CUsbPortTrigFaceqv* getUsbPort(int index) const;
  // Puts a device into a slot; the facade takes it over and destroys the one that was there.
  // An index outside the table destroys the device and gives 0; else 1.
  // A null device empties the slot. A network pipe keeps its settings and stores them later in
  // the profile section of its slot.
  int setNetPipeSlot(int index, std::unique_ptr<CStimWinsockServerqv> device);
  int setParallelPortSlot(int index, std::unique_ptr<CParallelPortTrigFaceqv> device);
  int setSerialPortSlot(int index, std::unique_ptr<CSerialPortqv6trigx> device);
  int setUsbPortSlot(int index, std::unique_ptr<CUsbPortTrigFaceqv> device);

 protected:
  // Reads (load) or writes the "TRIGGER_PORT" presence keys; 0 without an application object.
  // The setup dialog writes the profile after it closed a device.
  int _01manageProfile(bool load);

  std::unique_ptr<CStimWinsockServerqv> m_pNetPipe[kSlots];
  std::unique_ptr<CParallelPortTrigFaceqv> m_pParallelPort[kSlots];
  std::unique_ptr<CSerialPortqv6trigx> m_pSerialPort[kSlots];
  std::unique_ptr<CUsbPortTrigFaceqv> m_pUsbPort[kSlots];
  int m_nReference = 0;
};

class CTriggerResponseFace9File : public CTriggerResponseFace {
 public:
  static constexpr const char* kArchiveTag = "TRIG_RESP_FACE";
  static constexpr int kVersion20061002 = 20061002;
  static constexpr int kVersion20140821 = 20140821;
  static constexpr int kVersion20220606 = 20220606;

  CTriggerResponseFace9File();
  ~CTriggerResponseFace9File() override;

  // Stores tag "TRIG_RESP_FACE" and version 20140821 with its body, or 20220606 with its body
  // when a network pipe exists (the one form that keeps them); loads 20061002, 20140821 and
  // 20220606. Loading reads settings only: no device is opened. 1, or 0 for a wrong tag or
  // version, a device that refuses its part, or a truncated archive.
  int serialize(CArchive& ar);

 protected:
  // The version bodies (after tag and version); 1 or 0. 20220606 is the one form that also
  // keeps the network pipes.
  int serialize20061002(CArchive& ar);
  int serialize20140821(CArchive& ar);
  int serialize20220606(CArchive& ar);
  // The parallel, serial and USB slots of the 20140821 body.
  int serializeDevices(CArchive& ar);
};

class CTriggerResponseFaceqv : public CTriggerResponseFace9File {
 public:
  CTriggerResponseFaceqv();
  ~CTriggerResponseFaceqv() override;

  int setupFirstNetPipe();
  int setupFirstParallelPort();
  int setupFirstSerialPort();
  int setupFirstUsbPort();
  // The "Setup a Trigger" dialog on this facade and `pkg` (a fresh package when null); 1 on OK.
  int setupTrigPackage(CTriggerPackageqv* pkg);
  // The "Setup Keyboard Response" dialog on `pkg`; 0 without a package; 1 on OK.
  int setupResponse2TrigPackage(CInputRouteTrigPackageqv* pkg);
};
