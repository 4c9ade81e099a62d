// The regional settings of the core read from a Qt locale (the user's at
// start-up): decimal and time separators, month and weekday names.
#pragma once
#include <QLocale>

#include "model/Regional.h"

TRegionalSettings RegionalSettingsOf(const QLocale& locale);
