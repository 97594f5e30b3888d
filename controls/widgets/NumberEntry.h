// The rules of the numeric edit on plain text, apart from the window: which typed characters
// keep the text a number within its limits, and how the text is tidied when the field is left.
#pragma once

#include <string>

// Values count as beyond a limit only when they pass it by more than this.
const double kNumberTolerance = 0.00001;

// text is the field's text, [selStart, selEnd) its selection, ch the typed character.
bool NumberEntryAccepts(const std::string& text, int selStart, int selEnd, unsigned ch, int minimum, int maximum,
                        int decimals);
// Leading zeros stripped, a trailing '.' dropped, a leading '.' given a "0", a value below the
// minimum replaced by it; an empty text stays empty.
std::string NumberEntryLeavingText(const std::string& text, int minimum);
