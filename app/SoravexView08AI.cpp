// The view's AI layer.
#include "app/SoravexView08AI.h"

IMPLEMENT_DYNAMIC(CSoravexView08AI, CSoravexView07Tool)

BEGIN_MESSAGE_MAP(CSoravexView08AI, CSoravexView07Tool)
END_MESSAGE_MAP()

CSoravexView08AI::CSoravexView08AI() = default;
CSoravexView08AI::~CSoravexView08AI() = default;
