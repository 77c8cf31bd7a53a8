// The two steps of an inverse operator by its inverse type (direct, SVD, LU, QR), for the MEG
// and the EEG operators, whose steps take their own lead-field holders.
#pragma once

namespace invtype {

// The operator of op's current type for record; 0 on failure and for a type outside 0 to 3
// (which prepares nothing, so that a scan does not go on as if it had).
template <class Op, class Record>
int prepare(Op& op, Record* record) {
  switch (op.m_nInvType) {
    case Op::kDirect:
      return op._01LfdInvFI_SrcSnsLfd2H(record);
    case Op::kSvd:
      return op._01svdFI_SrcSnsLfd2uwv(record);
    case Op::kLu:
      return op._01LuFI_SrcSnsLfd2Lu(record);
    case Op::kQr:
      return op._01QrFI_SrcSnsLfd2Qr(record);
    default:
      return 0;
  }
}

// The moment of op's current type from the measured values b into m; 0 on failure and for a
// type outside 0 to 3 (m then untouched).
template <class Op, class Record>
int moment(Op& op, Record* record, const double* b, double* m) {
  switch (op.m_nInvType) {
    case Op::kDirect:
      return op._02LfdInvFI_HBmea2Mom(record, b, m);
    case Op::kSvd:
      return op._02svdFI_uwvBmea2Mom(record, b, m);
    case Op::kLu:
      return op._02LuFI_LuBmea2Mom(record, b, m);
    case Op::kQr:
      return op._02QrFI_QrBmea2Mom(record, b, m);
    default:
      return 0;
  }
}

}  // namespace invtype
