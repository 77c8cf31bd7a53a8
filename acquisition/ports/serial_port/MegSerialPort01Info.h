// Queries and settings of the first serial-port family: properties, status, masks, time-outs,
// readable property reports; the device control block, flow control, time-outs, queue sizes,
// event mask and line signals.
#pragma once

#include "acquisition/ports/serial_port/MegSerialPort.h"

class CMegSerialPort01Info : public CMegSerialPort00open {
 public:
  CMegSerialPort01Info() = default;
  ~CMegSerialPort01Info() override = default;

  CString getComPortName();
  int getComStat(COMSTAT* status, DWORD* errors);
  int getComTimeOut(COMMTIMEOUTS* out);
  int getCommProperties(COMMPROP* out);
  DCB* getDcb(DCB* out);
  int getErrorStatus();
  int getEvtMask(DWORD* out);
  int getModemStat(DWORD* out);
  int getInternalBufSz(DWORD& rx, DWORD& tx);
  int getSPbuff(DWORD& rx, DWORD& tx);
  DWORD getMaxBaud();
  int getSetableDataBits();
  int getStopbits(WORD& code, float& bits);
  int getParityBits(WORD& out);
  int checkSetableParams(int show);
  int setDcb(DCB* dcb);
  int traceComErr();
  int traceComStat();
  int traceComEvtMask();
  int traceModemStat();
  int traceComEvtWait();
  int traceDCB();
  int traceCommProp(int show);
  int traceCommPropX(int show);

  // The two reports of a property record (kept apart from the port for tests).
  static CString commPropReport(const COMMPROP& p);
  static CString commPropWordedReport(const COMMPROP& p);
  static CString settableParamsLines(DWORD params);

 protected:
  // Zeroes the property record, sets wPacketLength 64 and queries it; on failure
  // "Get communication properties error:%d \n" becomes the last error text.
  bool propertyQuery();
  // One of the port's settings read by `read` straight into `kept` (and copied to `out`): 0
  // when the port is closed, or after the message `failure` with the error code when the port
  // refuses; else 1.
  template <class T>
  int readSetting(BOOL (*read)(HANDLE, T*), const char16_t* failure, T& kept, T* out);
};

class CMegSerialPort02Set : public CMegSerialPort01Info {
 public:
  CMegSerialPort02Set() = default;
  ~CMegSerialPort02Set() override = default;

  int configure(DWORD baud, WORD parity, WORD byteSize, WORD stopBits);
  DCB* getDCB(DCB* out);
  int setDCB(DCB* dcb);
  int setBaudSpeed(DWORD baud);
  int setByteSize(BYTE size);
  int setParity(BYTE parity);
  int setStopBits(BYTE stopBits);
  int isComBaudReteSetable(int unused = 0);
  int setSPBuff(DWORD in, DWORD out);
  int setSPComTimeOuts(COMMTIMEOUTS* t);
  int setTimeOuts();
  int setTimeOuts2MiniDelay();
  int setSPEvtMask(DWORD mask);
  int setEvtMaskDefault();
  int setComParmDefault();
  int setHardwareHandshaking(bool on);
  static int setFlowControl(DCB& dcb, int type, DWORD baud, BYTE parity, BYTE byteSize, BYTE stopBits);
  static int setFlowCtrlStd(DCB& dcb, int type);
  int forceSetBreak2suspend();
  int forceClearBreak2Restore();
  int forceSetDtr2High();
  int forceClearDtr2Low();
  int forceSetRts2High();
  int forceClearRts2Low();
  int simulateXoffReceiv();
  int simulateXonReceiv();
  int resetDevice();
  int setting4UsbVc(int timeout, int keepLine);

 protected:
  // GetCommState into a local DCB, `change` it, SetCommState, copy into the record.
  template <class F>
  int localDcbChange(F change);
  int escape(DWORD function, const char* failureFormat);
  // After a refused SetCommState: the record's DCB read again from the port.
  void reReadDcb();
};

// The flag word of a DCB (the bits after BaudRate) as one number, and back.
DWORD dcbFlagWord(const DCB& dcb);
void setDcbFlagWord(DCB& dcb, DWORD flags);
