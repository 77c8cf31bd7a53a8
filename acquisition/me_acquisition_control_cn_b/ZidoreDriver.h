// CZidoreDriver, CZidoreDriverqv: the place of the device type 7 driver; it does nothing.
#pragma once

class CZidoreDriver {
 public:
  CZidoreDriver();
  ~CZidoreDriver();
  CZidoreDriver(const CZidoreDriver&) = default;
  CZidoreDriver& operator=(const CZidoreDriver&) { return *this; }
};

class CZidoreDriverqv : public CZidoreDriver {
 public:
  CZidoreDriverqv();
  ~CZidoreDriverqv();
  CZidoreDriverqv(const CZidoreDriverqv&) = default;
  CZidoreDriverqv& operator=(const CZidoreDriverqv&) { return *this; }
};
