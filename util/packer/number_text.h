// Numbers to and from text exactly as the C runtime's printf and atof/strtol write and read
// them, without going through them for the common values: packs are made of millions of them.
#pragma once

namespace bundrel {

// The bytes of printf("%.*f", decimals, value), without the terminating zero, into out (which
// holds at least 330 bytes); their count, or -1 when printf would fail.
int FormatFixed(double value, int decimals, char* out);
// The bytes of printf("%d", value) (at least 12 bytes of room); their count.
int FormatInt(int value, char* out);

// atof of the text; length is the text's length (the text ends with a 0 byte there).
double ReadDouble(const char* text, int length);
// strtol(text, nullptr, 10) and atoi of the text.
long ReadLong(const char* text);
int ReadInt(const char* text);

}  // namespace bundrel
