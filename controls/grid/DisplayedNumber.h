// Reads back a number that the quote formatter wrote into a cell, in the units of the value it
// was formatted from, so that a typed update can subtract from what the cell shows.
#pragma once

// text: a marker byte (' ', '+' or '-', which is not the number's sign) and then the value
// divided by divisor, as FormatLongValue writes it. A blank or " -" text reads as 0. The result
// is rounded to a whole value unit.
long ReadDisplayedLong(const char* text, long divisor);
