// The four built-in tables of standard electrode positions searched by the electrode's
// look-ups. Entries hold a channel type code in electrodeType; first match wins.
#pragma once

#include "core/sensors/electric/EEGelectrode.h"

inline constexpr int elcPosMeCount = 56;
inline constexpr int elcPosEasyCap74Count = 74;
inline constexpr int elcPos32Count = 32;
inline constexpr int elcPos81Count = 81;

extern const ELCTD_POS_NAME_PXYZ elcPosMe[elcPosMeCount];
extern const ELCTD_POS_NAME_PXYZ elcPosEasyCap74[elcPosEasyCap74Count];
extern const ELCTD_POS_NAME_PXYZ elcPos32[elcPos32Count];
extern const ELCTD_POS_NAME_PXYZ elcPos81[elcPos81Count];
