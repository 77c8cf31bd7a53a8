// Text forms of the digitisers on a serial line: the Polhemus two-station reading parsed into the
// point records, and the NDI line formats (data bits, parity, stop bits by index).
#pragma once

#include "afx/String.h"
#include "comm/Comm.h"

class CLxyzRxyz;
class CPhRxxFloatSet;

// Which station layouts a parser tries: the port reader accepts a plain first and second line
// and either one with an "F" after its station number; the command handler only the two with
// an "F".
enum class PolhemusLayouts { portReader, commandHandler };

// Parses one reading (each character one byte): it must begin with "01", and the first line
// feed must be followed directly by "02"; the two station lines must give station numbers 1
// and 2 and six numbers each. On success the stations hold the numbers, the point holds station
// 1 minus station 2 for x, y, z, station 1's three angles and status 1, and the result is 1.
// Otherwise 0 and neither the point nor the stations are changed.
int interpretPolhemusRecord(const CString& text, CLxyzRxyz& point, CPhRxxFloatSet& stations, PolhemusLayouts layouts);

// The line format of an NDI format index 0 ... 11 (8 data bits for 0 ... 5, 7 for 6 ... 11; in
// each six: none, odd, even parity, each with one and two stop bits). Sets ByteSize, Parity,
// StopBits and fParity of `dcb` and gives true; another index leaves `dcb` as it was and gives
// false.
bool applyNdiFormat(int index, DCB& dcb);
