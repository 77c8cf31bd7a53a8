// Makes one chosen non-throwing allocation of the test process fail, so that the tests can
// show what the results do when memory runs out.
#pragma once

namespace allocfail {

// While alive, the non-throwing allocation number `skip` + 1 (counted from construction)
// returns null; every other allocation behaves as usual.
class FailNothrowAllocation {
 public:
  explicit FailNothrowAllocation(int skip = 0);
  ~FailNothrowAllocation();
  FailNothrowAllocation(const FailNothrowAllocation&) = delete;
  FailNothrowAllocation& operator=(const FailNothrowAllocation&) = delete;
  // True once the chosen allocation has been refused.
  bool happened() const;
};

}  // namespace allocfail
