// The time stamp the board readers put on each sample row.
#pragma once

// The system time (UTC) in seconds since 1 January 1970, with the fraction of a second.
double wallClockSeconds();
