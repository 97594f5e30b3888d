// The text of an XML document as the parser is handed it, and the parse of it within the depth
// and attribute limits: shared by the readers of files and of texts, with their refusal.
#pragma once

#include <string>

#include <tinyxml.h>

namespace files {

// The bytes of a file as TiXmlDocument::LoadFile hands them to the parser: up to the first 0
// byte, every "\r\n" and lone '\r' made '\n'.
std::string XmlTextOfFile(const std::string& bytes);

// Parses text (which may end in 0 bytes of its own) within the limits; see ParseXml.
bool ParseXmlText(TiXmlDocument& document, std::string text, TiXmlEncoding encoding);

// Gives document the error of a document past the reader's limits; its nodes stay. False.
bool RefuseXml(TiXmlDocument& document);

// Empties a document that could not be held in memory, freeing what was parsed of it, and gives it
// the error: never throws, even while memory is still short. False.
bool DropUnheldXml(TiXmlDocument& document, int errorId);

}  // namespace files
