/*
 * Picks the up, down or flat colour from the quote configuration the host returns, giving FALSE
 * when either lookup yields null.
 */
#include "QuoteColours.h"

#include "HostBinding.h"
#include "corvane/IQVInterfaceMng.h"
#include "corvane/IQvColor.h"

BOOL GetTrendColour(int trend, COLORREF* colour) {
    IQVInterfaceMng* config = static_cast<IQVInterfaceMng*>(HostGetObject("Corvane.QuoteConfig", ""));
    if (!config) return FALSE;
    IQvColor* colours = config->GetColorCfg();
    if (!colours) return FALSE;
    *colour = trend > 0 ? colours->GetUpColor() : (trend < 0 ? colours->GetDownColor() : colours->GetFlatColor());
    return TRUE;
}
