/*
 * Defines the version bytes and text from the build's version macros.
 */
#include "model/Version.h"

#include "VersionInfo.h"

const uint8_t Version[4] = {VESK_VERSION_MAJOR, VESK_VERSION_MINOR, VESK_VERSION_RELEASE,
                            VESK_VERSION_BUILD};
const std::string VersionText = VESK_VERSION_TEXT;
