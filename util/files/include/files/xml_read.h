// One reader for every XML document that this run did not just make: files written by a server,
// another program or a crash halfway, and texts handed over by other modules. The parser recurses
// once for every level of nested elements, so a document nested deep enough would end the thread
// that reads it; it compares every attribute of an element with each one before it, so a single
// element with a few hundred thousand attributes keeps it busy for minutes. Here such documents
// are refused before the parser sees them, in one walk as long as the text, and the caller takes
// the refusal as a document that does not parse. A file is read whole into memory, and one that
// a transfer never stopped writing may hold gigabytes: a file or text longer than any document
// of ours is refused the same way, a file before a byte of it is read.
#pragma once

#include <stddef.h>

#include <tinyxml.h>

namespace files {

// How many bytes a document read here may have. The largest we take is the update client's file
// list, whose download stops at 16 MB; real ones are under 2 MB. A file list this long (240,000
// entries) peaks at about 300 MB while it is read in the x86_64 build, less in the 32-bit one.
// Not every shape stays that low: nothing but empty elements, a node every four bytes, peaks at
// about 1.8 GB at this length in the x86_64 build (some 1.3 GB in the 32-bit one by its nodes'
// sizes).
const size_t kXmlByteLimit = 32 * 1024 * 1024;

// How deeply elements may nest in a document read here. Ours nest a handful of levels; the
// parser's calls for this many stay far inside the stack of any thread.
const int kXmlDepthLimit = 256;

// How many attributes one element may have in a document read here. The widest element of ours
// or of the programs we exchange files with has 31 (a report's settings), the next 18 (a fee
// table's rows). At sixteen times that many the parser's comparisons of each name with those
// before it cost about as much as the rest of its reading of those bytes; at ten times as many
// again they would cost ten times as much.
const int kXmlAttributeLimit = 512;

// Parses text into document as document.Parse(text, nullptr, encoding) does. A text longer than
// kXmlByteLimit, nested deeper than kXmlDepthLimit, or with an element of more than
// kXmlAttributeLimit attributes, is not parsed: the document keeps its nodes and has the error
// TIXML_ERROR_PARSING_ELEMENT. A text whose nodes the process cannot hold leaves the document
// empty with the error TIXML_ERROR. True when the document has no error.
bool ParseXml(TiXmlDocument& document, const char* text, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// Loads the file at path into document as document.LoadFile(path, encoding) does (the document's
// value is the path, its old nodes are gone), with the same refusal; a file longer than
// kXmlByteLimit is refused by its size before any of it is read. The file is opened with every
// kind of sharing. False, with TIXML_ERROR_OPENING_FILE, when it cannot be opened, read or held in
// memory.
bool LoadXmlFile(TiXmlDocument& document, const char* path, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

}  // namespace files
