#include "xml_extent.h"

#include <string.h>

#include <algorithm>
#include <vector>

namespace files {

namespace {

// The parser's own character rules (white space, letters, case, multi-byte characters and
// entities), reached through its base class so that the walk cannot read a byte otherwise.
struct ParserRules : TiXmlBase {
    using TiXmlBase::GetChar;
    using TiXmlBase::IsAlpha;
    using TiXmlBase::IsAlphaNum;
    using TiXmlBase::IsWhiteSpace;
    using TiXmlBase::SkipWhiteSpace;
    using TiXmlBase::StringEqual;
};

// The parser's StringEqual where case counts: the same bytes, without a call for each byte of
// text (it stops the program on an empty text; the parser never asks it there, nor does this walk).
bool Starts(const char* p, const char* tag) {
    if (!p || !*p) return false;
    for (; *tag; ++p, ++tag)
        if (*p != *tag) return false;
    return true;
}

// Where case does not count, the parser's own comparison, which lowers letters by the locale.
bool StartsIgnoringCase(const char* p, const char* tag, TiXmlEncoding encoding) {
    return p && *p && ParserRules::StringEqual(p, tag, true, encoding);
}

// The encoding the parser reads with, and its character classes, asked of it once a walk (they
// follow the C library's locale): the walk takes each byte of text through a table, not a call.
// The parser's letters are the same in every encoding.
struct Rules {
    explicit Rules(TiXmlEncoding readWith) : encoding(readWith) {
        for (int byte = 0; byte < 256; ++byte) {
            const char ch = static_cast<char>(byte);
            space[byte] = ParserRules::IsWhiteSpace(ch);
            nameStart[byte] = ParserRules::IsAlpha(static_cast<unsigned char>(byte), readWith) || ch == '_';
            nameCharacter[byte] = ParserRules::IsAlphaNum(static_cast<unsigned char>(byte), readWith) || ch == '_' ||
                                  ch == '-' || ch == '.' || ch == ':';
        }
    }
    bool IsSpace(char ch) const { return space[static_cast<unsigned char>(ch)]; }
    bool IsNameStart(char ch) const { return nameStart[static_cast<unsigned char>(ch)]; }
    bool IsNameCharacter(char ch) const { return nameCharacter[static_cast<unsigned char>(ch)]; }

    TiXmlEncoding encoding;
    bool space[256];
    bool nameStart[256];
    bool nameCharacter[256];
};

const char* Skip(const char* p, const Rules& rules) { return ParserRules::SkipWhiteSpace(p, rules.encoding); }

// The end of the name at p; NULL where no name starts.
const char* ReadName(const char* p, const Rules& rules) {
    if (!p || !*p || !rules.IsNameStart(*p)) return nullptr;
    while (*p && rules.IsNameCharacter(*p)) ++p;
    return p;
}

// The front of a value as the parser decodes it, up to its first 0 (where its C string ends).
// Five bytes tell "UTF-8" from anything else.
class ValueFront {
public:
    void Append(const char* bytes, int length) {
        for (int at = 0; at < length && !m_ended && m_size < kKept; ++at) {
            if (bytes[at] == '\0') m_ended = true;
            else m_bytes[m_size++] = bytes[at];
        }
    }
    const char* Text() const { return m_bytes; }

private:
    static const size_t kKept = 5;
    char m_bytes[kKept + 1] = {};
    size_t m_size = 0;
    bool m_ended = false;
};

// Steps over text up to and past endTag as the parser's ReadText does; the same result.
const char* ReadText(const char* p, bool trimWhiteSpace, const char* endTag, const Rules& rules,
                     ValueFront* value = nullptr) {
    const bool keepWhiteSpace = !trimWhiteSpace || !TiXmlBase::IsWhiteSpaceCondensed();
    if (!keepWhiteSpace) p = Skip(p, rules);
    while (p && *p && !Starts(p, endTag)) {
        if (!keepWhiteSpace && rules.IsSpace(*p)) {
            ++p;
            continue;
        }
        int length = 0;
        char character[4] = {0, 0, 0, 0};
        p = ParserRules::GetChar(p, character, &length, rules.encoding);
        if (value) value->Append(character, length);
    }
    if (p && *p) p += strlen(endTag);
    return p && *p ? p : nullptr;
}

// name = value, quoted or not, as TiXmlAttribute::Parse reads it.
const char* ParseAttribute(const char* p, const Rules& rules, ValueFront* value = nullptr) {
    p = Skip(p, rules);
    if (!p || !*p) return nullptr;
    p = ReadName(p, rules);
    if (!p || !*p) return nullptr;
    p = Skip(p, rules);
    if (!p || !*p || *p != '=') return nullptr;
    p = Skip(p + 1, rules);
    if (!p || !*p) return nullptr;
    if (*p == '\'' || *p == '"') {
        const char quote[2] = {*p, '\0'};
        return ReadText(p + 1, false, quote, rules, value);
    }
    while (p && *p && !rules.IsSpace(*p) && *p != '/' && *p != '>') {
        if (*p == '\'' || *p == '"') return nullptr;
        if (value) value->Append(p, 1);
        ++p;
    }
    return p;
}

// <?xml ... >, keeping the front of its last encoding value.
const char* ParseDeclaration(const char* p, const Rules& rules, ValueFront* encodingValue) {
    *encodingValue = ValueFront();
    p = Skip(p, rules);
    if (!StartsIgnoringCase(p, "<?xml", rules.encoding)) return nullptr;
    p += 5;
    while (p && *p) {
        if (*p == '>') return p + 1;
        p = Skip(p, rules);
        if (!p || !*p) break;
        if (StartsIgnoringCase(p, "version", rules.encoding)) {
            p = ParseAttribute(p, rules);
        } else if (StartsIgnoringCase(p, "encoding", rules.encoding)) {
            ValueFront value;
            p = ParseAttribute(p, rules, &value);
            *encodingValue = value;
        } else if (StartsIgnoringCase(p, "standalone", rules.encoding)) {
            p = ParseAttribute(p, rules);
        } else {
            while (p && *p && *p != '>' && !rules.IsSpace(*p)) ++p;
        }
    }
    return nullptr;
}

// The encoding that the parser takes up from a declaration's encoding value.
TiXmlEncoding EncodingNamed(const ValueFront& value) {
    const char* name = value.Text();
    if (!*name || StartsIgnoringCase(name, "UTF-8", TIXML_ENCODING_UNKNOWN) ||
        StartsIgnoringCase(name, "UTF8", TIXML_ENCODING_UNKNOWN))
        return TIXML_ENCODING_UTF8;
    return TIXML_ENCODING_LEGACY;
}

const char* ParseComment(const char* p, const Rules& rules) {
    p = Skip(p, rules);
    if (!Starts(p, "<!--")) return nullptr;
    p += 4;
    while (p && *p && !Starts(p, "-->")) ++p;
    if (p && *p) p += 3;
    return p;
}

const char* ParseCdata(const char* p, const Rules& rules) {
    if (!Starts(p, "<![CDATA[")) return nullptr;
    p += 9;
    while (p && *p && !Starts(p, "]]>")) ++p;
    return ReadText(p, false, "]]>", rules);
}

// Text inside an element, up to the '<' after it.
const char* ParseText(const char* p, const Rules& rules) {
    if (Starts(p, "<![CDATA[")) return ParseCdata(p, rules);
    p = ReadText(p, true, "<", rules);
    return p ? p - 1 : nullptr;
}

// <!...> and any other tag that is not an element: up to the first '>'.
const char* ParseUnknown(const char* p, const Rules& rules) {
    p = Skip(p, rules);
    if (!p || !*p || *p != '<') return nullptr;
    ++p;
    while (*p && *p != '>') ++p;
    return *p == '>' ? p + 1 : p;
}

enum class Node { None, Declaration, Comment, Cdata, Unknown, Element };

Node Identify(const char* p, const Rules& rules) {
    p = Skip(p, rules);
    if (!p || !*p || *p != '<') return Node::None;
    if (StartsIgnoringCase(p, "<?xml", rules.encoding)) return Node::Declaration;
    if (Starts(p, "<!--")) return Node::Comment;
    if (Starts(p, "<![CDATA[")) return Node::Cdata;
    if (Starts(p, "<!")) return Node::Unknown;
    if (rules.IsNameStart(p[1])) return Node::Element;
    return Node::Unknown;
}

// A node that holds no elements; NULL where the parser stops with an error.
const char* ParseLeaf(Node node, const char* p, const Rules& rules) {
    switch (node) {
    case Node::Comment: return ParseComment(p, rules);
    case Node::Cdata: return ParseCdata(p, rules);
    case Node::Unknown: return ParseUnknown(p, rules);
    default: return nullptr;
    }
}

// Where the parser recurses into an element, this walk keeps the element's name on a list and
// goes on in a loop, so that only the list grows with the depth, and only up to the limit.
class ExtentWalk {
public:
    ExtentWalk(TiXmlEncoding encoding, XmlExtent limits)
        : m_rules(encoding), m_limits{std::max(limits.depth, 0), std::max(limits.attributes, 0)} {}

    XmlExtent Walk(const char* p) {
        if (!p || !*p) return m_found;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(p);
        if (m_rules.encoding == TIXML_ENCODING_UNKNOWN && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
            m_rules.encoding = TIXML_ENCODING_UTF8;
        p = Skip(p, m_rules);
        while (p && *p && !m_pastLimit) {
            const Node node = Identify(p, m_rules);
            if (node == Node::None) break;
            if (node == Node::Element) {
                p = ParseElement(p);
            } else if (node == Node::Declaration) {
                ValueFront declared;
                p = ParseDeclaration(p, m_rules, &declared);
                if (m_rules.encoding == TIXML_ENCODING_UNKNOWN) m_rules.encoding = EncodingNamed(declared);
            } else {
                p = ParseLeaf(node, p, m_rules);
            }
            p = Skip(p, m_rules);
        }
        return m_found;
    }

private:
    struct Name {
        const char* start;
        size_t length;
    };

    // One element with everything inside it, as TiXmlElement::Parse reads it; NULL where the
    // parser stops with an error or the element passes a limit.
    const char* ParseElement(const char* p) {
        bool opening = true;
        for (;;) {
            if (opening) {
                bool hasContent = false;
                p = StartTag(p, &hasContent);
                if (!p) return nullptr;
                if (!hasContent && m_open.empty()) return p;
            }
            // The content of the innermost open element, from its start tag or its last child on,
            // as TiXmlElement::ReadValue reads it.
            const char* withWhiteSpace = p;
            p = Skip(p, m_rules);
            opening = false;
            while (p && *p) {
                if (*p != '<') {
                    p = ParseText(TiXmlBase::IsWhiteSpaceCondensed() ? p : withWhiteSpace, m_rules);
                } else if (Starts(p, "</")) {
                    break;
                } else {
                    const Node node = Identify(p, m_rules);
                    if (node == Node::Element) {
                        opening = true;
                        break;
                    }
                    p = node == Node::Declaration ? ParseDeclaration(p, m_rules, &m_ignored)
                                                  : ParseLeaf(node, p, m_rules);
                }
                withWhiteSpace = p;
                p = Skip(p, m_rules);
            }
            if (opening) continue;
            if (!p || !*p) return nullptr;
            p = EndTag(p);
            if (!p || m_open.empty()) return p;
        }
    }

    // <name attributes> or <name attributes/>. hasContent tells which; the element stays open
    // only in the first case.
    const char* StartTag(const char* p, bool* hasContent) {
        if (m_open.size() >= static_cast<size_t>(m_limits.depth)) {
            m_pastLimit = true;
            m_found.depth = m_limits.depth + 1;
            return nullptr;
        }
        p = Skip(p, m_rules);
        if (!p || !*p || *p != '<') return nullptr;
        p = Skip(p + 1, m_rules);
        const char* name = p;
        p = name ? ReadName(name, m_rules) : nullptr;
        m_open.push_back(Name{name, p && name ? static_cast<size_t>(p - name) : 0});
        m_found.depth = std::max(m_found.depth, static_cast<int>(m_open.size()));
        if (!p || !*p) return nullptr;
        int attributes = 0;
        for (;;) {
            p = Skip(p, m_rules);
            if (!p || !*p) return nullptr;
            if (*p == '/') {
                if (p[1] != '>') return nullptr;
                m_open.pop_back();
                return p + 2;
            }
            if (*p == '>') {
                *hasContent = true;
                return p + 1;
            }
            p = ParseAttribute(p, m_rules);
            if (!p || !*p) return nullptr;
            // The parser has read the attribute and compares its name with those before it.
            if (++attributes > m_limits.attributes) {
                m_pastLimit = true;
                m_found.attributes = m_limits.attributes + 1;
                return nullptr;
            }
            m_found.attributes = std::max(m_found.attributes, attributes);
        }
    }

    // "</" with the innermost open element's name, then '>' after any white space.
    const char* EndTag(const char* p) {
        const Name& name = m_open.back();
        p += 2;
        for (size_t at = 0; at < name.length; ++at, ++p)
            if (*p != name.start[at]) return nullptr;
        p = Skip(p, m_rules);
        if (!p || !*p || *p != '>') return nullptr;
        m_open.pop_back();
        return p + 1;
    }

    Rules m_rules;
    const XmlExtent m_limits;
    std::vector<Name> m_open;
    XmlExtent m_found = {0, 0};
    bool m_pastLimit = false;
    ValueFront m_ignored;
};

}  // namespace

XmlExtent MeasureXml(const char* text, TiXmlEncoding encoding, XmlExtent limits) {
    return ExtentWalk(encoding, limits).Walk(text);
}

}  // namespace files
