// Waiting on a socket with a deadline on the clock in use, for the HTTP and multicast clients.
#pragma once

#include "afx/Socket.h"

#include <cstdint>

// True when the socket has one of the poll() `events` before `deadlineUs` (clock
// microseconds); false at the deadline or on a poll error.
bool waitSocketUntil(SOCKET s, short events, uint64_t deadlineUs);
