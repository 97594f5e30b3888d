// The colours of rising, falling and unchanged values, asked of the quote configuration
// ("Corvane.QuoteConfig") through the host at each use; nothing is kept.
#pragma once

#include <windows.h>

// trend > 0 up, < 0 down, 0 flat. FALSE when the host, the object or its colours are missing.
BOOL GetTrendColour(int trend, COLORREF* colour);
