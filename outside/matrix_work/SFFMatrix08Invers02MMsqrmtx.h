// The matrix-inversion work object that the forward models hold as a member. It keeps no
// state: the models only construct, copy and destroy it.
#pragma once

class CSFFMatrix08Invers02MMsqrmtx {
 public:
  CSFFMatrix08Invers02MMsqrmtx();
  CSFFMatrix08Invers02MMsqrmtx(const CSFFMatrix08Invers02MMsqrmtx&) = default;
  CSFFMatrix08Invers02MMsqrmtx& operator=(const CSFFMatrix08Invers02MMsqrmtx&) = default;
  ~CSFFMatrix08Invers02MMsqrmtx();
};
