// The stateless matrix-inversion work object.
#include "outside/matrix_work/SFFMatrix08Invers02MMsqrmtx.h"

CSFFMatrix08Invers02MMsqrmtx::CSFFMatrix08Invers02MMsqrmtx() = default;

CSFFMatrix08Invers02MMsqrmtx::~CSFFMatrix08Invers02MMsqrmtx() = default;
