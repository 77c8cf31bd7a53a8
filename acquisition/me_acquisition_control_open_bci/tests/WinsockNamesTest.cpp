/*
 * Pins down the tables of socket constant names that a dialog lists, and the lookups that turn a
 * name or a row number into a value. The table text keeps fixed row positions, while the numbers
 * come from the system headers included below. A lookup returns an optional, so a name without a
 * value here comes back empty rather than as zero, which is itself a valid answer for AF_UNSPEC.
 */
#include "acquisition/me_acquisition_control_open_bci/WinsockNames.h"

#include <gtest/gtest.h>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

// Row positions matter because the lookups ending in At take a row number; inserting or removing a
// row shifts the rows after it.
TEST(WinsockNames, TablesKeepTheirRowsAndTheDialogsEndBounds) {
  EXPECT_EQ(g_strAddrInfoFlags[0], CStringA("AI_PASSIVE"));
  EXPECT_EQ(g_strAddrInfoFlags[kAddrInfoFlagRows - 1], CStringA("AI_EXTENDED"));
  EXPECT_EQ(g_strAddrFamilies[kAddrFamilyListed - 1], CStringW(u"AF_LINK"));
  // The listed count is an exclusive end bound: AF_LINK is the last row inside it, and AF_MAX sits
  // exactly on it, still stored in the table but refused by the row lookup.
  EXPECT_EQ(g_strAddrFamilies[kAddrFamilyListed], CStringW(u"AF_MAX"));
  EXPECT_EQ(g_strAddrFamilies[25], CStringW(u"AF_INET6"));
  EXPECT_EQ(g_strSocketTypes[kSocketTypeRows - 1], CStringW(u"SOCK_SEQPACKET"));
  EXPECT_EQ(g_strIpProtocols[kIpProtocolListed - 1], CStringW(u"IPPROTO_RAW"));
  EXPECT_EQ(g_strIpProtocols[kIpProtocolListed], CStringW(u"IPPROTO_MAX"));
  EXPECT_EQ(g_strIpProtocols[kIpProtocolRows - 1], CStringW(u"IPPROTO_RESERVED_MAX"));
  EXPECT_EQ(g_strShieldUuid.GetLength(), 36);
}

// The values are this platform's, found by name; another platform's numbers never leak in.
TEST(WinsockNames, NamesGiveThisPlatformsValues) {
  struct Case {
    const char* name;
    int expected;
  };
  // AF_NS and AF_IPX further down are two names for one value, so a lookup from value back to name
  // would be ambiguous.
  const Case flags[] = {{"AI_PASSIVE", AI_PASSIVE}, {"AI_ALL", 0x10}, {"AI_ADDRCONFIG", 0x20},
                        {"AI_V4MAPPED", AI_V4MAPPED}, {"AI_NUMERICSERV", AI_NUMERICSERV}};
  for (const Case& c : flags) {
    // The assertion stops the test before the next line dereferences an empty optional, which
    // would be undefined behaviour.
    ASSERT_TRUE(addrInfoFlagValue(c.name).has_value()) << c.name;
    EXPECT_EQ(*addrInfoFlagValue(c.name), c.expected) << c.name;
  }
  const Case families[] = {{"AF_UNSPEC", 0}, {"AF_INET", AF_INET}, {"AF_INET6", 10}, {"AF_NS", AF_IPX},
                           {"AF_IPX", AF_IPX}, {"AF_UNIX", AF_UNIX}};
  for (const Case& c : families) {
    ASSERT_TRUE(addrFamilyValue(CStringW(CStringA(c.name))).has_value()) << c.name;
    EXPECT_EQ(*addrFamilyValue(CStringW(CStringA(c.name))), c.expected) << c.name;
  }
  EXPECT_EQ(*socketTypeValue(u"SOCK_DGRAM"), SOCK_DGRAM);
  EXPECT_EQ(*ipProtocolValue(u"IPPROTO_TCP"), IPPROTO_TCP);
  EXPECT_EQ(*ipProtocolValue(u"IPPROTO_ICMPV6"), 58);
  // The dialog's defaults by row: flag AI_ALL, family AF_INET, stream socket, TCP.
  EXPECT_EQ(*addrInfoFlagValueAt(4), AI_ALL);
  // A row number is not the constant's value: AF_INET6 stands in row 25 of its table, yet its
  // expected value is 10.
  EXPECT_EQ(*addrFamilyValueAt(2), AF_INET);
  EXPECT_EQ(*socketTypeValueAt(0), SOCK_STREAM);
  EXPECT_EQ(*ipProtocolValueAt(6), IPPROTO_TCP);
}

TEST(WinsockNames, NamesAbsentHereAreRefused) {
  // AI_EXTENDED is the last row of the flag table, so having a row does not imply having a value.
  for (const char* name : {"AI_NON_AUTHORITATIVE", "AI_SECURE", "AI_RETURN_PREFERRED_NAMES", "AI_FQDN",
                           "AI_FILESERVER", "AI_DISABLE_IDN_ENCODING", "AI_EXTENDED"})
    EXPECT_FALSE(addrInfoFlagValue(name).has_value()) << name;
  for (const char16_t* name : {u"AF_ISO", u"AF_NETBIOS", u"AF_LINK", u"AF_MAX"})
    EXPECT_FALSE(addrFamilyValue(name).has_value());
  for (const char16_t* name : {u"IPPROTO_ND", u"IPPROTO_ICLFXBM", u"IPPROTO_MAX"})
    EXPECT_FALSE(ipProtocolValue(name).has_value());
  // Rows behind the dialog's end bounds, and outside the tables, give nothing.
  EXPECT_FALSE(addrFamilyValueAt(static_cast<int>(kAddrFamilyListed)).has_value());
  EXPECT_FALSE(ipProtocolValueAt(static_cast<int>(kIpProtocolListed)).has_value());
  EXPECT_FALSE(addrInfoFlagValueAt(-1).has_value());
  EXPECT_FALSE(socketTypeValueAt(5).has_value());
}
