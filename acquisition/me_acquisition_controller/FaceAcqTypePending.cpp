// Device types 7 (accepted, no driver) and 2 while their drivers are not wired into
// the facade: creation fails with a message naming the device family.
#include "acquisition/me_acquisition_controller/FaceMeAcqTypes.h"

#include "afx/MessageBox.h"
#include "core/tables/AcquisitionLists.h"

namespace {

// Chooses the handler for a device type where some types have no usable driver. Two handlers cover
// those types, and both keep has() false: one lets creation succeed silently, the other shows a
// message and fails it. The facade's start-up steps therefore stop at creation for the second kind
// and at the has() check for the first.
class CFaceAcqTypeNone final : public CFaceAcqType {
 public:
  bool has(const CFaceMeAcq&) const override { return false; }
  int create(CFaceMeAcq&) const override { return 1; }
  void destroy(CFaceMeAcq&) const override {}
};

class CFaceAcqTypeUnavailable final : public CFaceAcqType {
 public:
  explicit CFaceAcqTypeUnavailable(int type) : m_type(type) {}
  bool has(const CFaceMeAcq&) const override { return false; }
  // Runs at each creation attempt, so the message appears again whenever a caller retries a step
  // that creates the driver.
  int create(CFaceMeAcq&) const override {
    AfxMessageBox(g_deviceFamilies[m_type] + " driver is not available in this build");
    return 0;
  }
  void destroy(CFaceMeAcq&) const override {}

 private:
  int m_type;
};

}  // namespace

const CFaceAcqType& faceAcqTypeNone() {
  static const CFaceAcqTypeNone type;
  return type;
}

const CFaceAcqType& faceAcqTypeUnavailable(int deviceType) {
  // The index in this table is not the device type: type 4 sits at index 2. The stored number
  // picks the family name, so the order here and the cases below must change together.
  static const CFaceAcqTypeUnavailable types[] = {CFaceAcqTypeUnavailable(1), CFaceAcqTypeUnavailable(2),
                                                  CFaceAcqTypeUnavailable(4)};
  switch (deviceType) {
    case CFaceMeAcq::kExgDongle: return types[0];
    case CFaceMeAcq::kBoardShim: return types[1];
    case CFaceMeAcq::kQuSpin: return types[2];
    default: return faceAcqTypeNone();
  }
}

const CFaceAcqType& faceAcqType(int deviceType) {
  switch (deviceType) {
    case CFaceMeAcq::kVirtual: return faceAcqTypeVirtual();
    case CFaceMeAcq::kExgDongle: return faceAcqTypeExg();
    case CFaceMeAcq::kBoardShim: return faceAcqTypeUnavailable(deviceType);
    case CFaceMeAcq::kMultiBoard: return faceAcqTypeMultiBoard();
    case CFaceMeAcq::kQuSpin: return faceAcqTypeQuSpin();
    case CFaceMeAcq::kNi: return faceAcqTypeNi();
    case CFaceMeAcq::kBrainFlow: return faceAcqTypeBrainFlow();
    default: return faceAcqTypeNone();
  }
}
