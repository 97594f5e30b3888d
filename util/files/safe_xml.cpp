#include "files/safe_save.h"

#include <tinyxml.h>

namespace files {

// TinyXML saves in text mode; the temporary file is opened the same way so that the bytes match.
bool SaveXmlSafely(const TiXmlDocument& document, const char* path) {
    return SaveFileSafely(path, [&document](FILE* stream) {
        return document.SaveFile(stream) && !ferror(stream);
    }, true);
}

}  // namespace files
