#pragma once
// The user's decimal separator: one byte, '.' when the locale gives none that is exactly one byte.
// Read once before the calculator runs and again when the desktop announces a settings change.

namespace tavrelo {

// The separator in force. Before any read it is '.'.
char LocaleDecimalSeparator();

// Reads the separator again from the user's LC_NUMERIC setting (LC_ALL, then LC_NUMERIC, then
// LANG, as the C library resolves them), without touching the process's own C locale.
void ReadLocaleDecimalSeparator();

// Sets the separator directly: for tests and the replay tool.
void SetLocaleDecimalSeparator(char separator);

} // namespace tavrelo
