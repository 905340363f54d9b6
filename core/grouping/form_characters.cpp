/*
 * Asks ICU whether a code point is a decimal digit.
 */
#include "core/grouping/form_characters.h"

#include <unicode/uchar.h>

namespace lexoscope::form_characters {

bool IsNonAsciiDigit(char32_t c) {
    return u_isdigit(static_cast<UChar32>(c)) != 0;
}

}  // namespace lexoscope::form_characters
