// Where the built-in layer comes from: the resource module's XML documents, fetched by id and
// parsed into a TinyXML document, the buffer given back to the module that made it.
#pragma once

#include <windows.h>

class TiXmlDocument;
class ILangInterface;

// The provider of built-in documents: "Lingvar.CLingvar", else "Marvent.Marvent"; NULL when the
// host knows neither. A provider once found is kept; a missing one is asked for again next time.
ILangInterface* GetBuiltinSource();

// Parses the built-in document resId into doc; FALSE without a provider, resource or valid XML.
BOOL ParseBuiltinDocument(UINT resId, TiXmlDocument* doc);
