// The locale's decimal separator through POSIX newlocale, without touching the global locale.
#include "SystemLocale.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace systemlocale {

std::string DecimalSeparator() {
    // A locale object of its own: setlocale would change how every later printf writes numbers.
    const locale_t numbers = ::newlocale(LC_NUMERIC_MASK, "", nullptr);
    if (numbers == nullptr) return ".";
    const char *radix = ::nl_langinfo_l(RADIXCHAR, numbers);
    std::string separator = radix && *radix ? radix : ".";
    ::freelocale(numbers);
    return separator;
}

}  // namespace systemlocale
