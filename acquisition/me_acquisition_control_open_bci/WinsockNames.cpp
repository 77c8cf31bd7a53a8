// The constant-name tables and the values of those names on this platform. The names keep the
// rows and order the dialog shows; the values come from this system's headers, never from the
// numbers of another platform (a row's index is not the constant's value).
#include "acquisition/me_acquisition_control_open_bci/WinsockNames.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>

// A name's position is the row that addrInfoFlagValueAt takes. The last seven names have no entry
// in kFlags, so their rows give an empty result.
const CStringA g_strAddrInfoFlags[kAddrInfoFlagRows] = {
    "AI_PASSIVE", "AI_CANONNAME", "AI_NUMERICHOST", "AI_NUMERICSERV", "AI_ALL",
    "AI_ADDRCONFIG", "AI_V4MAPPED", "AI_NON_AUTHORITATIVE", "AI_SECURE", "AI_RETURN_PREFERRED_NAMES",
    "AI_FQDN", "AI_FILESERVER", "AI_DISABLE_IDN_ENCODING", "AI_EXTENDED"};

// Row numbers and values differ: "AF_INET6" is row 25, while its value on Linux is 10. "AF_MAX"
// must stay at row 35, which equals kAddrFamilyListed, so that the row lookup ends just before it.
const CStringW g_strAddrFamilies[kAddrFamilyRows] = {
    u"AF_UNSPEC", u"AF_UNIX", u"AF_INET", u"AF_IMPLINK", u"AF_PUP", u"AF_CHAOS", u"AF_NS", u"AF_IPX",
    u"AF_ISO", u"AF_OSI", u"AF_ECMA", u"AF_DATAKIT", u"AF_CCITT", u"AF_SNA", u"AF_DECnet", u"AF_DLI",
    u"AF_LAT", u"AF_HYLINK", u"AF_APPLETALK", u"AF_NETBIOS", u"AF_VOICEVIEW", u"AF_FIREFOX",
    u"AF_UNKNOWN1", u"AF_BAN", u"AF_ATM", u"AF_INET6", u"AF_CLUSTER", u"AF_12844", u"AF_IRDA",
    u"AF_NETDES", u"AF_TCNPROCESS", u"AF_TCNMESSAGE", u"AF_ICLFXBM", u"AF_BTH", u"AF_LINK", u"AF_MAX"};

// Each of these five names has an entry in kSocketTypes, so a row from 0 to 4 always gives a
// value.
const CStringW g_strSocketTypes[kSocketTypeRows] = {u"SOCK_STREAM", u"SOCK_DGRAM", u"SOCK_RAW", u"SOCK_RDM",
                                                    u"SOCK_SEQPACKET"};

// "IPPROTO_MAX" is row 29, equal to kIpProtocolListed; it and the reserved names after it are
// beyond the rows that ipProtocolValueAt accepts. A name inserted before it needs both
// kIpProtocolRows and kIpProtocolListed raised.
const CStringW g_strIpProtocols[kIpProtocolRows] = {
    u"IPPROTO_HOPOPTS", u"IPPROTO_ICMP", u"IPPROTO_IGMP", u"IPPROTO_GGP", u"IPPROTO_IPV4", u"IPPROTO_ST",
    u"IPPROTO_TCP", u"IPPROTO_CBT", u"IPPROTO_EGP", u"IPPROTO_IGP", u"IPPROTO_PUP", u"IPPROTO_UDP",
    u"IPPROTO_IDP", u"IPPROTO_RDP", u"IPPROTO_IPV6", u"IPPROTO_ROUTING", u"IPPROTO_FRAGMENT", u"IPPROTO_ESP",
    u"IPPROTO_AH", u"IPPROTO_ICMPV6", u"IPPROTO_NONE", u"IPPROTO_DSTOPTS", u"IPPROTO_ND", u"IPPROTO_ICLFXBM",
    u"IPPROTO_PIM", u"IPPROTO_PGM", u"IPPROTO_L2TP", u"IPPROTO_SCTP", u"IPPROTO_RAW", u"IPPROTO_MAX",
    u"IPPROTO_RESERVED_RAW", u"IPPROTO_RESERVED_IPSEC", u"IPPROTO_RESERVED_IPSECOFFLOAD",
    u"IPPROTO_RESERVED_WNV", u"IPPROTO_RESERVED_MAX"};

const CStringA g_strShieldUuid = "38323636-4558-4dda-9188-cda0e645c92a";

namespace {

// Ties a table name, spelled exactly as in the lists above, to the constant from the system
// headers. The order of these entries does not matter, since they are found by name.
struct NameValue {
  const char* name;
  int value;
};

// Names this platform defines, with its values. A name missing here has no counterpart on this
// platform. Synonyms of the listed names map to the same constant (AF_NS is AF_IPX; the IPv4
// encapsulation protocol is IPPROTO_IPIP here; Bluetooth is AF_BLUETOOTH).
constexpr NameValue kFlags[] = {
    {"AI_PASSIVE", AI_PASSIVE},         {"AI_CANONNAME", AI_CANONNAME}, {"AI_NUMERICHOST", AI_NUMERICHOST},
    {"AI_NUMERICSERV", AI_NUMERICSERV}, {"AI_ALL", AI_ALL},             {"AI_ADDRCONFIG", AI_ADDRCONFIG},
    {"AI_V4MAPPED", AI_V4MAPPED},
};

// Listed families without an entry here, such as "AF_OSI" or "AF_LAT", come back empty instead of
// with a number that means something else on this system.
constexpr NameValue kFamilies[] = {
    {"AF_UNSPEC", AF_UNSPEC},     {"AF_UNIX", AF_UNIX},   {"AF_INET", AF_INET},
    {"AF_NS", AF_IPX},            {"AF_IPX", AF_IPX},     {"AF_SNA", AF_SNA},
    {"AF_DECnet", AF_DECnet},     {"AF_APPLETALK", AF_APPLETALK}, {"AF_INET6", AF_INET6},
    {"AF_IRDA", AF_IRDA},         {"AF_BTH", AF_BLUETOOTH},
};

constexpr NameValue kSocketTypes[] = {
    {"SOCK_STREAM", SOCK_STREAM}, {"SOCK_DGRAM", SOCK_DGRAM},         {"SOCK_RAW", SOCK_RAW},
    {"SOCK_RDM", SOCK_RDM},       {"SOCK_SEQPACKET", SOCK_SEQPACKET},
};

// "IPPROTO_IPV4" gives 4, the number of IP-in-IP encapsulation. Names such as "IPPROTO_GGP" and
// "IPPROTO_ST" have no entry and come back empty.
constexpr NameValue kProtocols[] = {
    {"IPPROTO_HOPOPTS", IPPROTO_HOPOPTS},   {"IPPROTO_ICMP", IPPROTO_ICMP},       {"IPPROTO_IGMP", IPPROTO_IGMP},
    {"IPPROTO_IPV4", IPPROTO_IPIP},         {"IPPROTO_TCP", IPPROTO_TCP},         {"IPPROTO_EGP", IPPROTO_EGP},
    {"IPPROTO_PUP", IPPROTO_PUP},           {"IPPROTO_UDP", IPPROTO_UDP},         {"IPPROTO_IDP", IPPROTO_IDP},
    {"IPPROTO_IPV6", IPPROTO_IPV6},         {"IPPROTO_ROUTING", IPPROTO_ROUTING}, {"IPPROTO_FRAGMENT", IPPROTO_FRAGMENT},
    {"IPPROTO_ESP", IPPROTO_ESP},           {"IPPROTO_AH", IPPROTO_AH},           {"IPPROTO_ICMPV6", IPPROTO_ICMPV6},
    {"IPPROTO_NONE", IPPROTO_NONE},         {"IPPROTO_DSTOPTS", IPPROTO_DSTOPTS}, {"IPPROTO_PIM", IPPROTO_PIM},
    {"IPPROTO_SCTP", IPPROTO_SCTP},         {"IPPROTO_RAW", IPPROTO_RAW},
};

// Searches from the start for an exact, case-sensitive match; comparing with a std::string
// compares the characters, not the pointers. The result is optional because 0 is a real value here
// (AF_UNSPEC, IPPROTO_HOPOPTS), so a caller must test for presence and not for non-zero.
template <size_t N>
std::optional<int> lookUp(const NameValue (&table)[N], const std::string& name) {
  for (const NameValue& row : table)
    if (name == row.name) return row.value;
  return std::nullopt;
}

}  // namespace

std::optional<int> addrInfoFlagValue(const CStringA& name) { return lookUp(kFlags, std::string(name.GetString())); }
// The wide name is narrowed first because the value tables hold char text; the listed names are
// plain ASCII, so nothing is lost.
std::optional<int> addrFamilyValue(const CStringW& name) { return lookUp(kFamilies, std::string(CStringA(name).GetString())); }
std::optional<int> socketTypeValue(const CStringW& name) { return lookUp(kSocketTypes, std::string(CStringA(name).GetString())); }
std::optional<int> ipProtocolValue(const CStringW& name) { return lookUp(kProtocols, std::string(CStringA(name).GetString())); }

// The range is checked before the array is indexed, and a negative row, such as a list without a
// selection reports, gives an empty result.
std::optional<int> addrInfoFlagValueAt(int row) {
  if (row < 0 || row >= static_cast<int>(kAddrInfoFlagRows)) return std::nullopt;
  return addrInfoFlagValue(g_strAddrInfoFlags[row]);
}
// The bound is the listed count, not the array's size: row 34 ("AF_LINK") is looked up and found
// to have no value, while row 35 is refused before the lookup.
std::optional<int> addrFamilyValueAt(int row) {
  if (row < 0 || row >= static_cast<int>(kAddrFamilyListed)) return std::nullopt;
  return addrFamilyValue(g_strAddrFamilies[row]);
}
std::optional<int> socketTypeValueAt(int row) {
  if (row < 0 || row >= static_cast<int>(kSocketTypeRows)) return std::nullopt;
  return socketTypeValue(g_strSocketTypes[row]);
}
// Row 11 is "IPPROTO_UDP" and gives 17; rows 29 to 34 exist in the array but are refused here.
std::optional<int> ipProtocolValueAt(int row) {
  if (row < 0 || row >= static_cast<int>(kIpProtocolListed)) return std::nullopt;
  return ipProtocolValue(g_strIpProtocols[row]);
}
