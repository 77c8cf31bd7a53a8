#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
