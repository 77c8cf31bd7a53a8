// CStimWinSockBsc ... CStimWinsockServerqv: the stimulus computer's network trigger server. It
// listens on a TCP address, accepts the acquisition's trigger client on a thread of its own and
// sends one little-endian int32 per trigger, the form CAcqWinsockClientqv receives.
#pragma once

#include "afx/Object.h"
#include "afx/String.h"

#include <memory>

class CArchive;
class CWnd;

class CStimWinSockBsc : public CObject {
 public:
  // Profile section and keys of the server's settings.
  static constexpr const char* kSection = "STIM_WINSOCK_SERVER";
  static constexpr const char* kKeyAddress = "BIND_ADDRESS";
  static constexpr const char* kKeyPort = "BIND_PORT";
  static constexpr const char* kDefaultAddress = "127.0.0.1";
  static constexpr int kDefaultPort = 5110;

  // Loads the settings from the profile; the server is not listening yet.
  CStimWinSockBsc();
  ~CStimWinSockBsc() override;
  CStimWinSockBsc(const CStimWinSockBsc&) = delete;
  CStimWinSockBsc& operator=(const CStimWinSockBsc&) = delete;

  // Starts listening on the set address and port and accepting the client on the server's
  // thread; 1 when listening (also when it already was), 0 when the address does not resolve
  // or the port cannot be bound.
  int openNetPipe();
  // Stops listening, drops the client and ends the thread; 1.
  int closeNetPipe();
  // 1 while listening, else 0.
  int isNetPilpeOpen() const;
  // True while a client is connected (as far as the server has seen it go).
  bool isClientConnected() const;
  // "address:port" of the server's settings.
  CString getServerName() const;
  // The port really bound while listening (the set port, or the one the system chose for 0);
  // 0 when not listening.
  int getListenPort() const;

  // Changes the settings; they take effect at the next openNetPipe. 0 for a port outside
  // 0 ... 65535 or an empty address (nothing changed).
  int setServer(const CString& address, int port);
  CString getServerAddress() const;
  int getServerPort() const;
  // Stores (save not 0) or loads the settings in the profile section of the server's slot;
  // returns 1.
  int manageSettings(int save);
  // The slot of a trigger output the server serves (0 for the first network pipe): each slot
  // keeps its settings in a profile section of its own, the first in kSection, slot n in
  // kSection followed by n + 1, and its default port is kDefaultPort + slot, so that the pipes
  // of one program never share a port by default. Changes only where the settings are kept;
  // a slot outside 0 ... kMaxSlot is not taken (0).
  static constexpr int kMaxSlot = 15;
  int setSettingsSlot(int slot);
  int getSettingsSlot() const;
  // setSettingsSlot, then the settings of that slot loaded from the profile.
  int loadSettingsSlot(int slot);

 protected:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

class CStimWinsockServer : public CStimWinSockBsc {
 public:
  CStimWinsockServer();
  ~CStimWinsockServer() override;

  // Sends `value` as one little-endian int32 to the connected client within a short deadline.
  // 1 only when all four bytes went out; 0 when no client is connected, the client has closed
  // the connection, or the send fails or does not finish in time (the client is then dropped,
  // so that a cut-off code never shifts the codes after it).
  int sendTrig(int value);
};

class CStimWinsockServer09File : public CStimWinsockServer {
 public:
  static constexpr const char* kArchiveTag = "STIM_WINSOCK_SERVER";
  static constexpr int kArchiveVersion = 20220606;
  // Longest bind address accepted from an archive.
  static constexpr int kMaxAddressLength = 255;

  CStimWinsockServer09File();
  ~CStimWinsockServer09File() override;

  // Tag, version, bind address (CString) and port (i32). Loading reads settings only (nothing
  // is opened); a wrong tag or version, a damaged or truncated record, an address longer than
  // kMaxAddressLength or a port outside 0 ... 65535 gives 0 with the object unchanged.
  int serialize(CArchive& ar);
};

class CStimWinsockServerqv : public CStimWinsockServer09File {
 public:
  CStimWinsockServerqv();
  ~CStimWinsockServerqv() override;

  // The set-up dialog (address, port, Listen, Close, state); on OK the settings are kept and
  // stored in the profile. Returns IDOK or IDCANCEL.
  int showDlgStimServer(CWnd* parent);
};
