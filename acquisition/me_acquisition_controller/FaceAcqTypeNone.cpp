// Device type 7 (accepted, no driver) and the choice of each device type's part.
#include "acquisition/me_acquisition_controller/FaceMeAcqTypes.h"


namespace {

// Maps a device type to the object that handles it and supplies the handler for a type without a
// driver. That handler reports success on creation while has() stays false, so the facade accepts
// the selection but skips the driver calls.
class CFaceAcqTypeNone final : public CFaceAcqType {
 public:
  bool has(const CFaceMeAcq&) const override { return false; }
  int create(CFaceMeAcq&) const override { return 1; }
  void destroy(CFaceMeAcq&) const override {}
};

}  // namespace

const CFaceAcqType& faceAcqTypeNone() {
  static const CFaceAcqTypeNone type;
  return type;
}

const CFaceAcqType& faceAcqType(int deviceType) {
  switch (deviceType) {
    case CFaceMeAcq::kVirtual: return faceAcqTypeVirtual();
    case CFaceMeAcq::kExgDongle: return faceAcqTypeExg();
    case CFaceMeAcq::kBoardShim: return faceAcqTypeBoardShim();
    case CFaceMeAcq::kMultiBoard: return faceAcqTypeMultiBoard();
    case CFaceMeAcq::kQuSpin: return faceAcqTypeQuSpin();
    case CFaceMeAcq::kNi: return faceAcqTypeNi();
    case CFaceMeAcq::kBrainFlow: return faceAcqTypeBrainFlow();
    // Type 7 ends here, as does a value outside the enum such as -1, so callers always get a valid
    // reference.
    default: return faceAcqTypeNone();
  }
}
