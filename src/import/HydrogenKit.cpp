#include "import/HydrogenFormat.h"
