// The decimal separator of the user's locale, asked of the C library rather than a toolkit.
#pragma once

#include <string>

namespace systemlocale {

// The separator that the locale for numbers (LC_ALL, else LC_NUMERIC, else LANG) writes
// between a number's whole and fractional parts; "." when that locale is C, POSIX or not
// installed on the system. The process's own locale is left as it is.
std::string DecimalSeparator();

}  // namespace systemlocale
