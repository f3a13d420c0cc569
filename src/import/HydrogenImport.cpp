#include "import/HydrogenImport.h"
