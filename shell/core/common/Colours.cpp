// Channel-wise blending of two colours.
#include "shell/common/Colours.h"

namespace {
int BlendChannel(int from, int to, int percent) {
    long long value;  // wide: any percent is accepted
    if (from < to) {
        value = from + static_cast<long long>(to - from) * percent / 100;
        if (value > to) value = to;
    } else {
        value = from - static_cast<long long>(from - to) * percent / 100;
        if (value < to) value = to;
    }
    // A negative percent moves away from the target; keep the channel a byte.
    return static_cast<int>(value < 0 ? 0 : (value > 255 ? 255 : value));
}
}  // namespace

COLORREF BlendColor(COLORREF from, COLORREF to, int percent) {
    return RGB(BlendChannel(GetRValue(from), GetRValue(to), percent),
               BlendChannel(GetGValue(from), GetGValue(to), percent),
               BlendChannel(GetBValue(from), GetBValue(to), percent));
}
