// The running program's version, compiled in from the build.
#pragma once
#include <cstdint>
#include <string>

extern const uint8_t Version[4];
extern const std::string VersionText;
