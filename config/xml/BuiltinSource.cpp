#include "BuiltinSource.h"

#include <files/xml_read.h>
#include <tinyxml.h>

#include "HostBinding.h"
#include "ILangInterface.h"

namespace {

// Module-wide: the providers once the host has answered for them.
ILangInterface* g_lingvar = nullptr;
ILangInterface* g_marvent = nullptr;

}  // namespace

ILangInterface* GetBuiltinSource() {
    if (!g_lingvar) g_lingvar = static_cast<ILangInterface*>(HostGetObject("Lingvar.CLingvar", ""));
    if (g_lingvar) return g_lingvar;
    // The trade-side text module carries the same documents; asked only while the first is missing.
    if (!g_marvent) g_marvent = static_cast<ILangInterface*>(HostGetObject("Marvent.Marvent", ""));
    return g_marvent;
}

BOOL ParseBuiltinDocument(UINT resId, TiXmlDocument* doc) {
    if (resId == 0 || !doc) return FALSE;
    ILangInterface* source = GetBuiltinSource();
    if (!source) return FALSE;
    char* text = source->GetXml(resId);
    if (!text) return FALSE;
    doc->Clear();
    files::ParseXml(*doc, text);
    // The buffer belongs to the provider's heap: it frees it.
    source->FreeBuffer(text, true);
    return doc->Error() ? FALSE : TRUE;
}
