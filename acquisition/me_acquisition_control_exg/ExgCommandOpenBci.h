// The board's command class: no data; the commands themselves are in the board protocol.
#pragma once

class CExgCommandOpenBci {
 public:
  CExgCommandOpenBci() = default;
  ~CExgCommandOpenBci() = default;
  CExgCommandOpenBci(const CExgCommandOpenBci&) = default;
  CExgCommandOpenBci& operator=(const CExgCommandOpenBci&) { return *this; }
};
