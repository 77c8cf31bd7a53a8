// The ten ways of listing COM ports, each over what stands for its Windows service here: the
// COM alias table (probed by looking at the device node, never by opening it), the /dev
// folder, the device tree's ttys with and without a USB device, the by-id and by-path links.
#include "MeComEnumser.h"

#include "afx/Clock.h"
#include "comm/ComAlias.h"
#include "comm/Comm.h"
#include "devenum/DeviceEnum.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

// Collects COM ports by several independent routes and can print them all as one timed report.
// Each route clears its output list first and then reads the alias table, the device folders, the
// device tree or the comm calls. Routes over the device tree share listTtys for reading and error
// codes, and most of them use comNumberOfName to get a port number, where 0 means no port.
// getComInfo wraps the routes in a table of ReportMethod entries, so a route that fails adds its
// failure line and the next ones still run.
std::u16string utf16(const std::string& text) { return CString(text.c_str()).toUtf16(); }

// Lists the ttys of the device tree, or leaves the failure for GetLastError.
bool listTtys(std::vector<devenum::TtyDevice>& ttys) {
  int error = 0;
  if (devenum::Enumerator().listTtys(ttys, error)) return true;
  // The errno value becomes a Win32 code because the callers hand on GetLastError; a cause other
  // than ENOENT or EACCES is reported as ERROR_GEN_FAILURE.
  SetLastError(error == ENOENT ? ERROR_FILE_NOT_FOUND : error == EACCES ? ERROR_ACCESS_DENIED : ERROR_GEN_FAILURE);
  return false;
}

void addUnique(std::vector<UINT>& ports, UINT n) {
  // Drops 0, the "no port" number, and repeats, while keeping the order in which the ports were
  // first seen.
  if (n != 0 && std::find(ports.begin(), ports.end(), n) == ports.end()) ports.push_back(n);
}

}  // namespace

// With colon set, a colon is accepted at any position, so the caller has to decide where the
// number ends. Null and empty text are not numeric.
bool CMeComEnumser::IsNumeric(const char* text, bool colon) {
  if (!text || !*text) return false;
  for (; *text; ++text)
    if (!((*text >= '0' && *text <= '9') || (colon && *text == ':'))) return false;
  return true;
}

bool CMeComEnumser::IsNumeric(const char16_t* text, bool colon) {
  if (!text || !*text) return false;
  for (; *text; ++text)
    if (!((*text >= u'0' && *text <= u'9') || (colon && *text == u':'))) return false;
  return true;
}

// Takes the number from a COM name in either letter case and returns 0 when the name does not fit.
// With colon set, "com12:" leaves "12:", the digits build 1 and then 12, and the colon ends the
// loop; without it IsNumeric refuses the same name and the result is 0.
UINT CMeComEnumser::comNumberOfName(const std::u16string& name, bool colon) {
  if (name.size() <= 3) return 0;
  auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
  if (upper(name[0]) != u'C' || upper(name[1]) != u'O' || upper(name[2]) != u'M') return 0;
  const std::u16string rest = name.substr(3);
  if (!IsNumeric(rest.c_str(), colon)) return 0;
  unsigned long n = 0;
  for (char16_t c : rest) {
    if (c == u':') break;
    n = n * 10 + static_cast<unsigned long>(c - u'0');
    // Tested after each digit, so where unsigned long has 64 bits a number beyond UINT gives 0
    // instead of a cut-off port number: "COM4294967296" is no port.
    if (n > 0xFFFFFFFFul) return 0;
  }
  return static_cast<UINT>(n);
}

bool CMeComEnumser::UsingCreateFile(std::vector<UINT>& ports) {
  ports.clear();
  // A port exists when its alias leads to a device node, whoever holds it open; the node is
  // looked at, not opened.
  for (int n = 1; n <= comm::kMaxComNumber; ++n) {
    const std::string path = comm::comAliasPath(n);
    struct stat st {};
    // stat follows links, so an alias whose target is gone fails here, and S_ISCHR refuses a
    // target that is no character device.
    if (!path.empty() && stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) ports.push_back(static_cast<UINT>(n));
  }
  return true;
}

bool CMeComEnumser::UsingQueryDosDevice(std::vector<UINT>& ports) {
  ports.clear();
  const devenum::Enumerator tree;
  std::vector<std::string> names;
  std::error_code ec;
  // The device names of /dev and of its serial link folders, as the system spells them.
  for (const char* folder : {"/dev", "/dev/serial/by-id", "/dev/serial/by-path"}) {
    std::filesystem::directory_iterator it(tree.rooted(folder), ec), end;
    if (ec) {
      // Only an unreadable /dev fails the method; a link folder that cannot be opened is skipped.
      if (std::string(folder) == "/dev") return SetLastError(ERROR_PATH_NOT_FOUND), false;
      ec.clear();
      continue;
    }
    // The names are built from the plain folder, not from the rooted path being read, so that they
    // can equal the alias paths compared below. A read error ends the loop for this folder and
    // keeps the names found so far.
    for (; it != end; it.increment(ec)) names.push_back(std::string(folder) + "/" + it->path().filename().string());
    ec.clear();
  }
  // binary_search below needs the names sorted.
  std::sort(names.begin(), names.end());
  std::vector<std::pair<int, std::string>> aliases = comm::comAliases();
  for (const auto& [n, path] : aliases)
    if (std::binary_search(names.begin(), names.end(), path)) addUnique(ports, static_cast<UINT>(n));
  return true;
}

bool CMeComEnumser::UsingGetDefaultCommConfig(std::vector<UINT>& ports) {
  ports.clear();
  for (UINT n = 1; n <= static_cast<UINT>(comm::kMaxComNumber); ++n) {
    COMMCONFIG config{};
    // Set anew for each port because the call can write a size back. The configuration itself is
    // not used, only whether the call succeeds.
    DWORD size = sizeof(COMMCONFIG);
    const CString name = CString::Formatted("COM%u", n);
    if (GetDefaultCommConfigW(name.toUtf16().c_str(), &config, &size)) ports.push_back(n);
  }
  return true;
}

bool CMeComEnumser::QueryUsingSetupAPI(bool usbOnly, CMeComPortNames& ports) {
  ports.clear();
  std::vector<devenum::TtyDevice> ttys;
  if (!listTtys(ttys)) return false;
  // Only a device that gives both its port number and its description counts.
  for (const auto& tty : ttys) {
    if (usbOnly && !tty.usb.present) continue;
    const UINT n = comNumberOfName(utf16(tty.comName), false);
    if (n != 0 && !tty.description.empty()) ports.emplace_back(n, utf16(tty.description));
  }
  return true;
}

// Keeps only ttys with a USB device. CFaceMegSerialPortqv::getPortInfo falls back to the
// UsingSetupAPI2 list when this one is empty.
bool CMeComEnumser::UsingSetupAPI1(CMeComPortNames& ports) { return QueryUsingSetupAPI(true, ports); }

bool CMeComEnumser::UsingSetupAPI2(CMeComPortNames& ports) { return QueryUsingSetupAPI(false, ports); }

bool CMeComEnumser::UsingEnumPorts(CMeComPortNames& ports) {
  ports.clear();
  std::vector<devenum::TtyDevice> ttys;
  if (!listTtys(ttys)) return false;
  for (const auto& tty : ttys) {
    const UINT n = comNumberOfName(utf16(tty.comName), true);
    // The first by-id link supplies the name, reduced to its last path component; a tty without
    // such a link is left out.
    if (n != 0 && !tty.byId.empty())
      ports.emplace_back(n, utf16(std::filesystem::path(tty.byId.front()).filename().string()));
  }
  return true;
}

HRESULT CMeComEnumser::UsingWMI(CMeComPortNames& ports) {
  ports.clear();
  // The serial-port class's instances: every tty of the device tree, its COM name as the
  // device ID ("COM3", a colon allowed) and its friendly name ("USB Serial Port (COM3)") as
  // the name. A tree that cannot be read fails the enumeration with the system error.
  std::vector<devenum::TtyDevice> ttys;
  // Packs the Win32 code into the low 16 bits of a failure HRESULT: ERROR_ACCESS_DENIED, 5,
  // becomes 0x80070005.
  if (!listTtys(ttys)) return static_cast<HRESULT>(0x80070000u | (GetLastError() & 0xFFFFu));
  for (const auto& tty : ttys) {
    const UINT n = comNumberOfName(utf16(tty.comName), true);
    // Unlike QueryUsingSetupAPI, this keeps a port whose text is empty.
    if (n != 0) ports.emplace_back(n, utf16(tty.friendlyName));
  }
  return S_OK;
}

bool CMeComEnumser::UsingComDB(std::vector<UINT>& ports) {
  ports.clear();
  // Takes the alias numbers as they are, without the check for an existing device node that
  // UsingCreateFile makes.
  for (const auto& alias : comm::comAliases()) addUnique(ports, static_cast<UINT>(alias.first));
  return true;
}

bool CMeComEnumser::UsingRegistry(std::vector<std::u16string>& ports) {
  ports.clear();
  std::vector<devenum::TtyDevice> ttys;
  if (!listTtys(ttys)) return false;
  // Names are passed on unparsed, and only for ttys that have both a by-path link and a COM name.
  for (const auto& tty : ttys)
    if (!tty.byPath.empty() && !tty.comName.empty()) ports.push_back(utf16(tty.comName));
  return true;
}

bool CMeComEnumser::UsingGetCommPorts(std::vector<UINT>& ports) {
  ports.clear();
  ULONG numbers[comm::kMaxComNumber] = {};
  ULONG found = 0;
  const ULONG result = GetCommPorts(numbers, comm::kMaxComNumber, &found);
  // No registered port is an empty list, not a failure.
  if (result == ERROR_FILE_NOT_FOUND) return true;
  // GetCommPorts returns its error as the result, so it is stored for callers that read
  // GetLastError, as numbersMethod does.
  if (result != ERROR_SUCCESS) return SetLastError(result), false;
  for (ULONG i = 0; i < found && i < static_cast<ULONG>(comm::kMaxComNumber); ++i) ports.push_back(numbers[i]);
  return true;
}

namespace {

// One section of the report. The failure text is a format string that takes exactly one ULONG, the
// code set by run.
struct ReportMethod {
  const char* heading;
  const char* failure;
  // Runs the method and appends its port lines; false (the failure line's code in `code`) on failure.
  std::function<bool(CString& text, ULONG& code)> run;
};

// Adapts a method that fills a list of numbers to ReportMethod::run. GetLastError is read directly
// after the failed call, before another call can replace the code.
template <class Fn>
std::function<bool(CString&, ULONG&)> numbersMethod(Fn fn) {
  return [fn](CString& text, ULONG& code) {
    std::vector<UINT> ports;
    if (!fn(ports)) return code = GetLastError(), false;
    for (UINT n : ports) text.AppendFormat("COM%u\n", n);
    return true;
  };
}

// The same adapter for methods that give number and name pairs, written as "COM3 <name>".
template <class Fn>
std::function<bool(CString&, ULONG&)> pairsMethod(Fn fn) {
  return [fn](CString& text, ULONG& code) {
    CMeComPortNames ports;
    if (!fn(ports)) return code = GetLastError(), false;
    for (const auto& [n, name] : ports) text.AppendFormat("COM%u <%s>\n", n, CString(name));
    return true;
  };
}

}  // namespace

CString CMeComEnumser::getComInfo() {
  const ReportMethod methods[] = {
      {"CreateFile method reports\n", "CEnumerateSerial::UsingCreateFile failed, Error:%u\n",
       numbersMethod(&CMeComEnumser::UsingCreateFile)},
      {"QueryDosDevice method reports\n", "CEnumerateSerial::UsingQueryDosDevice failed, Error:%u\n",
       numbersMethod(&CMeComEnumser::UsingQueryDosDevice)},
      {"GetDefaultCommConfig method reports\n", "CEnumerateSerial::UsingGetDefaultCommConfig failed, Error:%u\n",
       numbersMethod(&CMeComEnumser::UsingGetDefaultCommConfig)},
      {"Device Manager (SetupAPI - GUID_DEVINTERFACE_COMPORT) reports\n",
       "CEnumerateSerial::UsingSetupAPI1 failed, Error:%u\n", pairsMethod(&CMeComEnumser::UsingSetupAPI1)},
      {"Device Manager (SetupAPI - Ports Device information set) reports\n",
       "CEnumerateSerial::UsingSetupAPI2 failed, Error:%u\n", pairsMethod(&CMeComEnumser::UsingSetupAPI2)},
      {"EnumPorts method reports\n", "CEnumerateSerial::UsingEnumPorts failed, Error:%u\n",
       pairsMethod(&CMeComEnumser::UsingEnumPorts)},
      {"WMI method reports\n", "CEnumerateSerial::UsingWMI failed, Error:%08X\n",
       [](CString& text, ULONG& code) {
         CMeComPortNames ports;
         const HRESULT hr = UsingWMI(ports);
         for (const auto& [n, name] : ports) text.AppendFormat("COM%u <%s>\n", n, CString(name));
         // The HRESULT itself is the code here, printed by this entry's %08X, so a refused access
         // shows as 80070005.
         return hr == S_OK || (code = static_cast<ULONG>(hr), false);
       }},
      {"ComDB method reports\n", "CEnumerateSerial::UsingComDB failed, Error:%u\n",
       numbersMethod(&CMeComEnumser::UsingComDB)},
      {"Registry method reports\n", "CEnumerateSerial::UsingRegistry failed, Error:%u\n",
       [](CString& text, ULONG& code) {
         std::vector<std::u16string> names;
         if (!UsingRegistry(names)) return code = GetLastError(), false;
         for (const auto& name : names) text.AppendFormat("%s\n", CString(name));
         return true;
       }},
      {"UsingGetCommPorts method reports\n", "CEnumerateSerial::UsingGetCommPorts failed, Error:%u\n",
       numbersMethod(&CMeComEnumser::UsingGetCommPorts)},
  };
  CString text;
  for (const auto& method : methods) {
    text += method.heading;
    const uint64_t start = afx::clock().nowMs();
    ULONG code = 0;
    // Port lines are gathered apart and joined to the report only on success, so a failed method
    // shows its failure line alone.
    CString lines;
    if (method.run(lines, code))
      text += lines;
    else
      text.AppendFormat(method.failure, code);
    // The time line follows failed methods too, and the time covers formatting the port lines as
    // well as the query.
    text.AppendFormat(" Time taken: %I64u ms\n", static_cast<unsigned long long>(afx::clock().nowMs() - start));
  }
  return text;
}

int CMeComEnumser::testCom1() {
  const std::string text = getComInfo().toUtf8();
  // fputs writes the text as it is, so a percent sign in a device name is not read as a format.
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
  return 1;
}

int CMeComEnumser::traceComInfo() {
  std::vector<UINT> numbers;
  CMeComPortNames pairs;
  std::vector<std::u16string> names;
  // The lists can be reused from call to call because each method clears its output first. Results
  // and failures are both dropped, and the return value is 1 in either case.
  UsingCreateFile(numbers);
  UsingQueryDosDevice(numbers);
  UsingGetDefaultCommConfig(numbers);
  UsingSetupAPI1(pairs);
  UsingSetupAPI2(pairs);
  UsingEnumPorts(pairs);
  UsingWMI(pairs);
  UsingComDB(numbers);
  UsingRegistry(names);
  UsingGetCommPorts(numbers);
  return 1;
}
