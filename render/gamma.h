// The picture's gamma as the settings and the command line spell it.
#pragma once

namespace vesk {

// A gamma in hundredths, 60..200 in steps of 5, from a text such as "1.3" or
// "130"; -1 for a text that does not start with a finite number.
int gammaParse(const char* text);
// Formats a gamma in hundredths as "%d.%02d" into the buffer; returns it.
char* gammaText(int value, char (&buffer)[8]);

}  // namespace vesk
