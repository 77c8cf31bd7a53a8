// The names of the socket constants that the shield setup dialog offers as address hints, and
// their values on this platform, looked up by name.
#pragma once

#include "afx/String.h"

#include <cstddef>
#include <optional>

inline constexpr size_t kAddrInfoFlagRows = 14;
inline constexpr size_t kAddrFamilyRows = 36;
inline constexpr size_t kSocketTypeRows = 5;
inline constexpr size_t kIpProtocolRows = 35;
// Rows the dialog lists: the families before "AF_MAX", the protocols before "IPPROTO_MAX".
inline constexpr size_t kAddrFamilyListed = 35;
inline constexpr size_t kIpProtocolListed = 29;

extern const CStringA g_strAddrInfoFlags[kAddrInfoFlagRows];
extern const CStringW g_strAddrFamilies[kAddrFamilyRows];
extern const CStringW g_strSocketTypes[kSocketTypeRows];
extern const CStringW g_strIpProtocols[kIpProtocolRows];
// The shield's device UUID (its value belongs to the board base's SSDP answer check).
extern const CStringA g_strShieldUuid;

// This platform's value of a constant named in the tables; empty when the platform has no such
// constant (the caller refuses the choice by its name).
std::optional<int> addrInfoFlagValue(const CStringA& name);
std::optional<int> addrFamilyValue(const CStringW& name);
std::optional<int> socketTypeValue(const CStringW& name);
std::optional<int> ipProtocolValue(const CStringW& name);
// The same by a row of the dialog's list; empty outside the listed rows.
std::optional<int> addrInfoFlagValueAt(int row);
std::optional<int> addrFamilyValueAt(int row);
std::optional<int> socketTypeValueAt(int row);
std::optional<int> ipProtocolValueAt(int row);
