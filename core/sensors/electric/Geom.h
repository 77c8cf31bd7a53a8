// CGeomqv: the channel geometry record that every channel's geometry object starts with.
#pragma once

#include "afx/String.h"

class CGeomqv {
 public:
  // Values of chnlGeomType: which kind of object a channel's geometry pointer carries.
  enum GeomType : int {
    geomNone = 0,
    geomMEGSensor = 1,
    geomEEGElectrode = 2,
    geomStimTrig = 3,
    geomMisceSensor = 4,
    geomAccelerator = 5,
  };

  CGeomqv() = default;
  CGeomqv(const CGeomqv&) = default;
  CGeomqv& operator=(const CGeomqv&) = default;
  // Virtual so that an owner deleting through a CGeomqv pointer destroys the whole object.
  virtual ~CGeomqv() = default;

  int reset() {
    chnlGeomType = geomNone;
    return 1;
  }
  int getChnlGeomType() const { return chnlGeomType; }

  // True for the kinds of the table above (0 to 5).
  static bool isValidGeomType(int type) { return type >= geomNone && type <= geomAccelerator; }
  // A kind read from a file into an object whose own kind is ownType: only that kind or none.
  // Any other value would make the owning channel treat the object as a different class.
  static bool acceptsLoadedGeomType(int loaded, int ownType) { return loaded == ownType || loaded == geomNone; }
  // The geometry kind that a channel type code belongs to: 1 for 100, 2 for 300 to 352, 3 for
  // 602, 4 for 632, 5 for 900, 0 for the analog code 420 (analog sensors carry no kind of their
  // own); -1 for a code that names no kind.
  static int geomTypeOfChannelType(int channelTypeCode);

  int hwParam0 = 0;
  int hwParam1 = 0;
  int hwParam2 = 0;
  int chnlGeomType = geomNone;
  CString hwName0 = "None";
  CString hwName1 = "None";
  CString comPort = "COM?";
  CString ipAddress = "IP?";
  int hwParam3 = 0;
  int hwParam4 = 0;
  int hwParam5 = 0;
};
