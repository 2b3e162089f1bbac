// Not built: the layer check's own test lists this file as part of the model
// and expects it to be refused for the include below.
#include "windows/Options.h"
