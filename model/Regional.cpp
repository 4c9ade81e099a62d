/*
 * Holds the one process-wide regional settings, starting at the struct's defaults.
 */
#include "model/Regional.h"

TRegionalSettings RegionalSettings;
