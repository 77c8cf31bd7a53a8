/*
 * Checks the reference counting of ComPtr against a small object that counts its own references
 * and sets a flag when it is freed. The interfaces form a chain, ISquare over IShape over
 * IUnknown, with IOther beside it, so that queries can both succeed and fail. Each test hands a
 * new Square to a ComPtr with Attach, then compares the count after copies, moves, assignments and
 * queries. The flag lives in the test body and must outlive the object, which writes to it on its
 * last Release.
 */
#include "d3d11gl/ComPtr.h"

#include <gtest/gtest.h>

namespace {

struct IShape : IUnknown {
  D3D11GL_INTERFACE(IShape, IUnknown)
};
struct ISquare : IShape {
  D3D11GL_INTERFACE(ISquare, IShape)
};
struct IOther : IUnknown {
  D3D11GL_INTERFACE(IOther, IUnknown)
};

// A square that counts its references and says when it is freed.
class Square final : public ISquare {
 public:
  explicit Square(bool* freed) : freed_(freed) {}
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!d3d11gl::implements<ISquare>(riid)) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    *out = static_cast<ISquare*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The new count is kept in a local because refs_ is gone once the object has deleted itself.
    const ULONG left = --refs_;
    if (!left) {
      *freed_ = true;
      delete this;
    }
    return left;
  }
  // A new object already counts one reference, its creator's. Attach takes that one over without
  // adding to it, so the count after Attach is 1.
  ULONG refs_ = 1;

 private:
  bool* freed_;
};

// The count an object has now, read without changing it.
ULONG countOf(IUnknown* p) {
  // The object must be alive and p not null. The added reference keeps the Release from reaching
  // zero, so reading the count never frees the object.
  p->AddRef();
  return p->Release();
}

TEST(ComPtr, CopiesShareOneObjectAndTheLastReleaseFreesIt) {
  bool freed = false;
  ComPtr<ISquare> a;
  a.Attach(new Square(&freed));
  EXPECT_EQ(countOf(a.Get()), 1u);
  {
    ComPtr<ISquare> b = a;
    EXPECT_EQ(b.Get(), a.Get());
    EXPECT_EQ(countOf(a.Get()), 2u);
    ComPtr<ISquare> c;
    c = b;
    EXPECT_EQ(countOf(a.Get()), 3u);
    c = c;  // assigning the same object changes nothing
    EXPECT_EQ(countOf(a.Get()), 3u);
    // A move hands the reference over: c becomes empty and the count stays at 3, held by a, b and
    // d.
    ComPtr<ISquare> d = std::move(c);
    EXPECT_EQ(c.Get(), nullptr);
    EXPECT_EQ(countOf(a.Get()), 3u);
  }
  EXPECT_EQ(countOf(a.Get()), 1u);
  EXPECT_FALSE(freed);
  EXPECT_EQ(a.Reset(), 0u);
  EXPECT_TRUE(freed);
  EXPECT_EQ(a.Reset(), 0u);  // nothing held
}

TEST(ComPtr, AssigningAnotherObjectReleasesTheOldOne) {
  bool freedA = false, freedB = false;
  ComPtr<ISquare> p;
  p.Attach(new Square(&freedA));
  ComPtr<ISquare> q;
  q.Attach(new Square(&freedB));
  // p held the only reference to the first square, so that one is freed here; the second is now
  // held by p and q.
  p = q;
  EXPECT_TRUE(freedA);
  EXPECT_FALSE(freedB);
  EXPECT_EQ(countOf(q.Get()), 2u);
  ISquare* raw = q.Detach();  // gives the reference up without releasing it
  EXPECT_EQ(countOf(raw), 2u);
  // After the Detach the two references belong to p and raw. Clearing p leaves raw's, which has to
  // be released by hand.
  p = nullptr;
  EXPECT_EQ(raw->Release(), 0u);
  EXPECT_TRUE(freedB);
}

TEST(ComPtr, AsQueriesTheInterfaceAndItsBases) {
  bool freed = false;
  ComPtr<ISquare> square;
  square.Attach(new Square(&freed));
  ComPtr<IShape> shape;
  EXPECT_EQ(square.As(&shape), S_OK);
  EXPECT_EQ(static_cast<IUnknown*>(shape.Get()), static_cast<IUnknown*>(square.Get()));
  ComPtr<IUnknown> unknown;
  EXPECT_EQ(square.As(&unknown), S_OK);
  // Each successful As added a reference, so square, shape and unknown make 3; the failed query
  // below must leave that number alone.
  EXPECT_EQ(countOf(square.Get()), 3u);
  ComPtr<IOther> other;
  EXPECT_EQ(square.As(&other), E_NOINTERFACE);
  EXPECT_EQ(other.Get(), nullptr);
  EXPECT_EQ(countOf(square.Get()), 3u);
  ComPtr<ISquare> none;
  // Querying through an empty pointer fails and also clears the target, so shape gives up the
  // square it held.
  EXPECT_EQ(none.As(&shape), E_POINTER);
  EXPECT_EQ(shape.Get(), nullptr);
}

}  // namespace
