#pragma once

namespace Quorvel {

/// Whether a UTF-16 unit is a number character of any script: a decimal digit, a letter number such as a Roman
/// numeral, or another number such as a superscript or a fraction. Surrogate halves are not.
bool IsUnicodeNumber(char16_t c);

}  // namespace Quorvel
