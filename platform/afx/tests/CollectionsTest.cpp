#include "afx/Collections.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {
class CBase : public CObject {
  DECLARE_DYNAMIC(CBase)
};
class CDerived : public CBase {
  DECLARE_DYNCREATE(CDerived)
};
IMPLEMENT_DYNAMIC(CBase, CObject)
IMPLEMENT_DYNCREATE(CDerived, CBase)
}  // namespace

TEST(CObject, RunTimeClassChain) {
  CDerived d;
  CObject* p = &d;
  EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CBase)));
  EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CObject)));
  CBase b;
  EXPECT_FALSE(b.IsKindOf(RUNTIME_CLASS(CDerived)));
  EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, "CDerived");
  CObject* made = RUNTIME_CLASS(CDerived)->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(DYNAMIC_DOWNCAST(CDerived, made), nullptr);
  delete made;
  EXPECT_EQ(RUNTIME_CLASS(CBase)->CreateObject(), nullptr);
}

TEST(Collections, ArraysBehaveLikeMfc) {
  static_assert(!std::is_copy_constructible_v<CPtrArray>);
  static_assert(!std::is_copy_assignable_v<CStringArray>);
  CArray<int, int> a;
  a.SetSize(3);
  EXPECT_EQ(a[0] + a[1] + a[2], 0);
  a.SetAtGrow(5, 9);
  EXPECT_EQ(a.GetSize(), 6);
  a.InsertAt(0, 1, 2);
  EXPECT_EQ(a.GetSize(), 8);
  EXPECT_EQ(a[1], 1);
  a.RemoveAt(0, 2);
  EXPECT_EQ(a.GetUpperBound(), 5);
  EXPECT_THROW(a.GetAt(6), CInvalidArgException);
  EXPECT_THROW(a.GetAt(-1), CInvalidArgException);
  EXPECT_THROW(a[6] = 1, CInvalidArgException);
  EXPECT_THROW(a.SetAt(6, 1), CInvalidArgException);
  EXPECT_THROW(a.RemoveAt(5, 2), CInvalidArgException);
  CArray<int, int> b;
  b.Copy(a);
  EXPECT_EQ(b.GetSize(), 6);
  b.Copy(b);
  EXPECT_EQ(b.GetSize(), 6);

  CStringArray s;
  s.Add("x");
  s.Add(CString("y"));
  EXPECT_EQ(s.GetSize(), 2);
  EXPECT_EQ(s[1], CString("y"));
}

TEST(Collections, StringMapKeepsInsertionOrder) {
  CMapStringToPtr m;
  int a = 1, b = 2, c = 3;
  m.SetAt("b", &b);
  m.SetAt("a", &a);
  m["c"] = &c;
  void* v = nullptr;
  EXPECT_TRUE(m.Lookup("a", v));
  EXPECT_EQ(v, &a);
  EXPECT_FALSE(m.Lookup("A", v));
  EXPECT_TRUE(m.RemoveKey("b"));
  std::vector<CString> keys;
  for (POSITION pos = m.GetStartPosition(); pos;) {
    CString k;
    m.GetNextAssoc(pos, k, v);
    keys.push_back(k);
  }
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], CString("a"));
  EXPECT_EQ(keys[1], CString("c"));
}
