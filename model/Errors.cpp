/*
 * Out-of-line throws for the range checks, each raising RangeError with a message that names the
 * checked quantity and, when given, its value.
 */
#include "model/Errors.h"

void ThrowRangeCheck(const char* what) { throw RangeError(std::string("Range check error: ") + what); }

void ThrowRangeCheckValue(const char* what, long long v) {
  throw RangeError(std::string("Range check error: ") + what + " = " + std::to_string(v));
}

void ThrowRangeCheckValue(const char* what, unsigned long long v) {
  throw RangeError(std::string("Range check error: ") + what + " = " + std::to_string(v));
}
