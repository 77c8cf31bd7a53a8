// The ICA data facade a trial holds, with its archive. Its component manager is not built yet:
// opening it answers 0.
#pragma once

class CArchive;
class CWnd;

class CFaceIca09File {
 public:
  CFaceIca09File() = default;
  CFaceIca09File(const CFaceIca09File&) = delete;
  CFaceIca09File& operator=(const CFaceIca09File&) = delete;
  virtual ~CFaceIca09File() = default;

  // Writes or reads the facade at the archive's position and leaves the position after the
  // facade's own data. The facade holds no data yet and its record has no format yet: storing
  // writes nothing, and loading reads nothing; both return 0. A trial that nests this archive
  // ignores the result, so it writes presence flag 0 for the facade, and on reading a file
  // with presence flag 1 here the bytes that follow are not consumed.
  int serialize(CArchive& ar);
};

class CFaceIcaqv : public CFaceIca09File {
 public:
  int showDlgIcaManager(CWnd* parent);
};
