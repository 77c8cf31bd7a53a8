// Row-pointer matrices: allocation, own and adopted storage, copies, partial copies, swaps and
// transposes.
#include "outside/matrix/Matrix2D.h"

#include "outside/matrix/AryVctMtxBasic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// a[i][j] = 10 i + j.
void fillIndexed(double** a, int64_t rows, int64_t cols) {
  // Below ten columns the digits of a value name its origin, so 21 can only come from row 2,
  // column 1, and an element that lands in the wrong place shows at once.
  for (int64_t i = 0; i < rows; ++i) {
    for (int64_t j = 0; j < cols; ++j) a[i][j] = 10.0 * i + j;
  }
}

}  // namespace

TEST(AryVctMtxBasic, NewMatrixIsZeroFilledAndRefusesBadSizes) {
  double** a = CAryVctMtxBasic::newMatrix2D(3, 4, true);
  ASSERT_NE(a, nullptr);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_EQ(a[i][j], 0.0);
  }
  EXPECT_TRUE(CAryVctMtxBasic::isContiguous(a, 3, 4));
  // Rows exchanged by pointer: the matrix is still freed whole (the sanitizers watch this).
  std::swap(a[0], a[2]);
  // Contiguity depends on the order of the row pointers, not only on how the block was allocated:
  // after the exchange row 0 points at the last third of the block.
  EXPECT_FALSE(CAryVctMtxBasic::isContiguous(a, 3, 4));
  // This form takes the address of the pointer so that it can reset it to null; the call that
  // takes the rows directly, used on the array copy further down, cannot do that.
  CAryVctMtxBasic::freeMatrix2D(&a, 3, 4);
  EXPECT_EQ(a, nullptr);

  // huge x huge overflows 64 bits as an element count. huge x 1 still fits as a count, but eight
  // bytes per double push the byte size past the int64_t range, so both products matter.
  const int64_t huge = std::numeric_limits<int64_t>::max() / 4;
  const int64_t bad[][2] = {{0, 3}, {3, 0}, {-1, 2}, {huge, huge}, {huge, 1}};
  for (const auto& size : bad) {
    SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
    EXPECT_EQ(CAryVctMtxBasic::newMatrix2D(size[0], size[1], true), nullptr);
  }
  // A bare nullptr carries no element type, hence the cast. Freeing nothing is accepted.
  CAryVctMtxBasic::freeMatrix2D(static_cast<double**>(nullptr), 0, 0);
}

TEST(Matrix2D, CheckInitKeepsStorageOfTheSameSizeAndReplacesOtherSizes) {
  CMMatrix2Dqv m(2, 3, 7.0);
  double** rows = m.getDataPP();
  ASSERT_NE(rows, nullptr);
  // With the flag false a matching shape changes nothing: same row table, same values. With true
  // the table stays and only the values are cleared.
  EXPECT_EQ(m.checkInit(2, 3, false), rows);
  EXPECT_EQ(m[1][2], 7.0);
  EXPECT_EQ(m.checkInit(2, 3, true), rows);
  EXPECT_EQ(m[1][2], 0.0);
  ASSERT_NE(m.checkInit(4, 1, true), nullptr);
  EXPECT_EQ(m.m_nRows, 4);
  EXPECT_EQ(m.m_nCols, 1);
  // A refused size empties the matrix; it does not fall back to the 4 x 1 shape it had before.
  EXPECT_EQ(m.checkInit(0, 1, true), nullptr);
  EXPECT_EQ(m.getDataPP(), nullptr);
  EXPECT_EQ(m.m_nRows, 0);
}

TEST(Matrix2D, GetAndSetOutsideTheMatrixAreRefused) {
  CMMatrix2Dqv m(2, 2);
  EXPECT_EQ(m.setValueRowCol(1, 1, 5.0), 1);
  EXPECT_EQ(m.getValueRowCol(1, 1), 5.0);
  EXPECT_EQ(m.setValueRowCol(2, 0, 1.0), 0);
  EXPECT_EQ(m.setValueRowCol(0, -1, 1.0), 0);
  // The getter has no error code: 0.0 comes back for an index outside, just as for a stored zero.
  // The setter does tell them apart, with 1 for stored and 0 for refused.
  EXPECT_EQ(m.getValueRowCol(-1, 0), 0.0);
  EXPECT_TRUE(m.isSquareMtrx());
  EXPECT_FALSE(CMMatrix2Dqv(2, 3).isSquareMtrx());
  // An empty matrix has equal sizes, 0 and 0, yet does not count as square.
  EXPECT_FALSE(CMMatrix2Dqv().isSquareMtrx());
}

TEST(Matrix2D, WrappedRowsStayTheCallersAndCopiesGoIntoThem) {
  double storage[2][3] = {};
  // Both the row table and the rows live on the stack, and the wrapper uses this very table, so
  // neither may reach a free function.
  double* rows[2] = {storage[0], storage[1]};
  {
    CMMatrix2Dqv wrapper(rows, 2, 3);
    EXPECT_FALSE(wrapper.ownsData());
    CMMatrix2Dqv source(2, 3, 4.5);
    // Same size: the values land in the caller's rows, not in new storage.
    ASSERT_EQ(wrapper.copy(&source), 1);
    EXPECT_EQ(wrapper.getDataPP(), rows);
  }  // the wrapper must not free stack rows
  EXPECT_EQ(storage[1][2], 4.5);

  // Another size replaces the borrowed rows by own storage; the caller's stay untouched.
  CMMatrix2Dqv wrapper(rows, 2, 3);
  CMMatrix2Dqv bigger(3, 3, 1.0);
  ASSERT_EQ(wrapper.copy(&bigger), 1);
  EXPECT_NE(wrapper.getDataPP(), rows);
  EXPECT_TRUE(wrapper.ownsData());
  // Still 4.5 from the first copy; 1.0 here would mean the second copy had written into the
  // borrowed rows before leaving them.
  EXPECT_EQ(storage[0][0], 4.5);
}

TEST(Matrix2D, AdoptedStorageIsFreedOnlyWhenHandedOver) {
  double** a = CAryVctMtxBasic::newMatrix2D(2, 2, true);
  {
    CMMatrix2Dqv holder;
    // The last argument hands the storage over, so from here the holder would free it in its
    // destructor.
    ASSERT_EQ(holder.setMetrix2D(a, 2, 2, true), 1);
    holder[0][1] = 3.0;
    // Letting go must come before the end of the scope. Otherwise a would dangle in the check
    // below and be freed a second time by the next owner.
    EXPECT_EQ(holder.derefMatrixData(), 1);
    EXPECT_EQ(holder.getDataPP(), nullptr);
  }
  EXPECT_EQ(a[0][1], 3.0);  // still alive after the holder let go
  {
    CMMatrix2Dqv owner;
    ASSERT_EQ(owner.setMetrix2D(a, 2, 2, true), 1);
  }  // freed here (a leak or a double free shows under the sanitizers)
  CMMatrix2Dqv m;
  EXPECT_EQ(m.setMetrix2D(nullptr, 2, 2, false), 0);
}

TEST(Matrix2D, CopiesAreDeepAndIndependent) {
  CMMatrix2Dqv a(3, 2);
  fillIndexed(a.getDataPP(), 3, 2);
  CMMatrix2Dqv b(a);
  // The copy constructor, the constructor from a pointer and the assignment to an empty matrix are
  // three separate ways in, and each has to allocate its own rows.
  CMMatrix2Dqv c(&a);
  CMMatrix2Dqv d;
  d = a;
  // Changed only after the copies are made: a copy sharing rows with a would now read -1 instead
  // of 21.
  a[2][1] = -1.0;
  for (const CMMatrix2Dqv* copy : {&b, &c, &d}) {
    EXPECT_NE(copy->getDataPP(), a.getDataPP());
    EXPECT_EQ((*copy)[2][1], 21.0);
    EXPECT_EQ(copy->m_nRows, 3);
  }
  // An empty source empties the target.
  d = CMMatrix2Dqv();
  EXPECT_EQ(d.getDataPP(), nullptr);
  EXPECT_EQ(d.copy(nullptr), 0);

  // The result is a plain row table that belongs to the caller, who has to free it with the sizes
  // of the matrix.
  double** copy = a.getArrayCopy();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy[2][1], -1.0);
  CAryVctMtxBasic::freeMatrix2D(copy, 3, 2);
}

TEST(Matrix2D, CopyAmxnTakesALeadingBlockOfItself) {
  CMMatrix2Dqv a(3, 3);
  fillIndexed(a.getDataPP(), 3, 3);
  // The source rows are the matrix's own storage and the size shrinks from 3 x 3 to 2 x 2, so the
  // values have to be read before the old rows are released.
  ASSERT_EQ(a.copyAmxn(a.getDataPP(), 2, 2), 1);
  EXPECT_EQ(a.m_nRows, 2);
  EXPECT_EQ(a[1][1], 11.0);
  EXPECT_EQ(a.copyAmxn(nullptr, 2, 2), 0);
}

TEST(Matrix2D, PartialCopiesInPivotOrderAndByRange) {
  CMMatrix2Dqv a(4, 3);
  fillIndexed(a.getDataPP(), 4, 3);
  const int64_t piv[] = {2, 0, 3, 1};
  CMMatrix2Dqv x;
  // Columns 1 to 2 are inclusive, and row i of x comes from row piv[i] of a: x[0][0] is a[2][1] =
  // 21 and x[3][1] is a[1][2] = 12.
  ASSERT_EQ(a.copyPartialMatrixPivS2Mtrx(piv, 4, 1, 2, &x), 1);
  ASSERT_EQ(x.m_nRows, 4);
  ASSERT_EQ(x.m_nCols, 2);
  EXPECT_EQ(x[0][0], 21.0);
  EXPECT_EQ(x[3][1], 12.0);
  // Row indices are checked one by one: 0 is valid, 4 is one past the last row, and that alone
  // refuses the whole copy.
  const int64_t outside[] = {0, 4};
  EXPECT_EQ(a.copyPartialMatrixPivS2Mtrx(outside, 2, 0, 0, &x), 0);
  EXPECT_EQ(a.copyPartialMatrixPivS2Mtrx(piv, 4, 1, 3, &x), 0);

  // Arguments are first row, last row, first column, last column, all inclusive. The matrix
  // returned is new and the caller deletes it.
  CMMatrix2Dqv* part = a.getPartialMatrix(1, 2, 0, 1);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->m_nRows, 2);
  EXPECT_EQ((*part)[1][1], 21.0);
  delete part;
  EXPECT_EQ(a.getPartialMatrix(0, 4, 0, 0), nullptr);
  // A range whose end lies before its start is refused, not read as empty or turned round.
  EXPECT_EQ(a.getPartialMatrix(2, 1, 0, 0), nullptr);
}

TEST(Matrix2D, SwapRowAndTransposeInPlace) {
  CMMatrix2Dqv a(2, 3);
  fillIndexed(a.getDataPP(), 2, 3);
  double** table = a.getDataPP();
  // Kept from before the swap, to tell moved values from exchanged row pointers.
  double* row0 = table[0];
  ASSERT_EQ(a.swapRow(0, 1), 1);
  EXPECT_EQ(a.getDataPP()[0], row0);  // values move, the row table keeps its order
  EXPECT_EQ(a[0][2], 12.0);
  EXPECT_EQ(a.swapRow(0, 2), 0);

  ASSERT_EQ(a.transpose(), 1);  // 2 x 3 -> 3 x 2
  ASSERT_EQ(a.m_nRows, 3);
  ASSERT_EQ(a.m_nCols, 2);
  // The swap left the rows as 10 11 12 and 0 1 2, so the transpose has the old [0][2] = 12 at
  // [2][0] and the old [1][0] = 0 at [0][1].
  EXPECT_EQ(a[2][0], 12.0);
  EXPECT_EQ(a[0][1], 0.0);

  CMMatrix2Dqv s(3, 3);
  fillIndexed(s.getDataPP(), 3, 3);
  ASSERT_EQ(s.transpose(), 1);
  EXPECT_EQ(s[0][2], 20.0);
  EXPECT_EQ(s[2][0], 2.0);

  // Each row is an array of its own, so the copy has to follow the row pointers and cannot rely on
  // one block.
  double src0[] = {1, 2}, src1[] = {3, 4};
  double* src[] = {src0, src1};
  double dst0[2], dst1[2];
  double* dst[] = {dst0, dst1};
  EXPECT_EQ(CMMatrix2D01selfProcess::copyApp2Bpp(src, dst, 2, 2), 1);
  EXPECT_EQ(dst1[0], 3.0);
  EXPECT_EQ(CMMatrix2D01selfProcess::copyApp2Bpp(nullptr, dst, 2, 2), 0);
}

TEST(Matrix2D, IdentityScaleTraceDiagonalAndNormalisation) {
  CMMatrix2Dqv m;
  ASSERT_EQ(m.identityMN(2, 3), 1);
  EXPECT_EQ(m.m_nRows, 2);
  EXPECT_EQ(m[1][1], 1.0);
  EXPECT_EQ(m[1][2], 0.0);
  // The diagonal holds two ones, but the trace of a matrix that is not square is reported as 0,
  // not 2.
  EXPECT_EQ(m.getTrace4SquareMtx(), 0.0) << "not square";
  CMMatrix2Dqv s(3, 3);
  fillIndexed(s.getDataPP(), 3, 3);
  EXPECT_EQ(s.getTrace4SquareMtx(), 0.0 + 11.0 + 22.0);
  ASSERT_EQ(s.scale(-2.0), 1);
  EXPECT_EQ(s[2][1], -42.0);
  // With false the diagonal stays and the other entries take the given value; with true, below,
  // the value goes onto the diagonal.
  ASSERT_EQ(s.diagValueSet(false, 0.0), 1);  // keeps the diagonal only
  EXPECT_EQ(s[1][1], -22.0);
  EXPECT_EQ(s[1][0], 0.0);
  EXPECT_EQ(s[0][2], 0.0);
  ASSERT_EQ(s.diagValueSet(true, 5.0), 1);
  EXPECT_EQ(s[2][2], 5.0);
  EXPECT_EQ(s[2][0], 0.0);
  // The largest magnitude now belongs to a negative entry. Dividing by 10 gives -1 and 0.5 with
  // signs kept; dividing by the largest signed value, 5, would give -2.
  s[0][1] = -10.0;
  ASSERT_EQ(s.normalizeAllValue(), 1);
  EXPECT_EQ(s[0][1], -1.0);
  EXPECT_EQ(s[1][1], 0.5);
  CMMatrix2Dqv zeros(2, 2);
  // With no finite, nonzero magnitude to divide by, the call reports 0: first for all zeros, then
  // for an infinite entry.
  EXPECT_EQ(zeros.normalizeAllValue(), 0);
  zeros[0][0] = std::numeric_limits<double>::infinity();
  EXPECT_EQ(zeros.normalizeAllValue(), 0);
  EXPECT_EQ(zeros.getDataPPr(1), zeros.getDataPP()[1]);
  EXPECT_EQ(zeros.getDataPPr(2), nullptr);
  ASSERT_EQ(zeros.setAllValue(3.0), 1);
  EXPECT_EQ(zeros[1][0], 3.0);
  CMMatrix2Dqv empty;
  // Operations on an empty matrix report 0 and do not allocate a default size.
  EXPECT_EQ(empty.setAllValue(1.0), 0);
  EXPECT_EQ(empty.scale(2.0), 0);
  EXPECT_EQ(empty.identityMN(0, 3), 0);
}
