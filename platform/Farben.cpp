#include "platform/Farben.h"

thread_local constinit const TFarbsatz* Farbsatz = &Standardfarben;
