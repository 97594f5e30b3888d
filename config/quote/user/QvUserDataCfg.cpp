#include "QvUserDataCfg.h"

#include <cstring>

#include "ConfigBase.h"
#include "ElementText.h"

namespace {

// A block mark's key and code: this prefix and the block's code, so that marks on different
// blocks stay apart and are written back as block marks.
const char kBlockMarket[] = "block";
const int kBlockMarketLength = 5;
const int kMarketLength = 4;

bool IsBlockCode(const CString& code) {
    return code.GetLength() >= kBlockMarketLength && code.Left(kBlockMarketLength).CompareNoCase(kBlockMarket) == 0;
}

CString CodeOf(const QvCodeMark* mark) {
    return CString(mark->code, static_cast<int>(strnlen(mark->code, sizeof mark->code)));
}

// A note typed in a multi-line edit breaks its lines with CRLF, and a CR does not come back from
// a CDATA section (the reader turns it into LF). Such a note is written with LF for each CRLF and
// this attribute, and read back with CRLF; a reader that knows no attribute still gets its lines.
const char kLineBreaks[] = "linebreaks";
const char kCrLf[] = "crlf";

// TRUE when a reader that condenses white space (as TinyXML does by default) reads the note back
// unchanged from plain text: no space at either end and no two in a row. Other white space is
// written as a character reference, which no reader condenses; but a text that holds nothing
// else is dropped by the reader.
bool SurvivesCondensing(const CString& note) {
    const int length = note.GetLength();
    if (length == 0) return true;
    if (note.SpanIncluding(" \t\r\n\v\f").GetLength() == length) return false;
    if (note[0] == ' ' || note[length - 1] == ' ') return false;
    return note.Find("  ") < 0;
}

CString WithLineFeeds(const CString& note) {
    CString text = note;
    text.Replace("\r\n", "\n");
    return text;
}

CString WithCrLf(const CString& text) {
    CString note = text;
    note.Replace("\n", "\r\n");
    return note;
}

// TRUE when the note's CRs all begin a CRLF and its LFs all end one, so that its text with LF
// for each CRLF gives it back whole.
bool HasOnlyCrLfBreaks(const CString& note) {
    const CString lines = WithLineFeeds(note);
    return lines.Find('\r') < 0 && WithCrLf(lines) == note;
}

// Appends the note as the mark's text. Where plain text would lose spaces it goes into a CDATA
// section, which every XML reader takes as it stands. A section cannot hold "]]>", nor a CR
// outside a CRLF, nor tell CRLF from LF in a note that has both: such a note stays plain text.
void AppendNote(TiXmlElement* element, const CString& note) {
    const bool hasCr = note.Find('\r') >= 0;
    if (SurvivesCondensing(note) || note.Find("]]>") >= 0 || (hasCr && !HasOnlyCrLfBreaks(note))) {
        element->LinkEndChild(new TiXmlText(note.GetString()));
        return;
    }
    TiXmlText* text = new TiXmlText(WithLineFeeds(note).GetString());
    text->SetCDATA(true);
    element->LinkEndChild(text);
    if (hasCr) element->SetAttribute(kLineBreaks, kCrLf);
}

CString NoteOf(const TiXmlElement* element) {
    const CString text = element->GetText() ? element->GetText() : "";
    return strcmp(AttributeText(element, kLineBreaks), kCrLf) == 0 ? WithCrLf(text) : text;
}

}  // namespace

CQvUserDataCfg::CQvUserDataCfg() : m_bound(FALSE), m_modified(FALSE), m_config(nullptr) { m_marks.InitHashTable(10); }

CQvUserDataCfg::~CQvUserDataCfg() {
    if (m_modified) Save();
    if (m_config) m_config->Close(FALSE);
    POSITION at = m_marks.GetStartPosition();
    while (at) {
        CString key;
        void* mark;
        m_marks.GetNextAssoc(at, key, mark);
        delete static_cast<QvCodeMark*>(mark);
    }
}

void CQvUserDataCfg::Store(const CString& key, QvCodeMark* mark) {
    void* old = nullptr;
    if (m_marks.Lookup(key, old)) delete static_cast<QvCodeMark*>(old);
    m_marks.SetAt(key, mark);
}

void CQvUserDataCfg::Bind(CConfigBase* config) {
    if (!config) return;
    m_config = config;
    m_bound = TRUE;
    for (TiXmlElement* element = FirstChildElement(UserRoot(config)); element; element = NextElement(element)) {
        QvCodeMark* mark = new QvCodeMark;
        mark->type = AttributeInt(element, "type", 0);
        const CString market = AttributeText(element, "market");
        CString key = market.CompareNoCase(kBlockMarket) == 0 ? CString(kBlockMarket) : market;
        key += AttributeText(element, "code");
        CopyField(mark->code, key);
        if (mark->type == -1) mark->text = NoteOf(element);
        Store(key, mark);
    }
}

BOOL CQvUserDataCfg::Save() {
    TiXmlElement* root = UserRoot(m_config);
    if (!root) return TRUE;
    RemoveChildren(m_config, root);
    POSITION at = m_marks.GetStartPosition();
    while (at) {
        CString key;
        void* stored;
        m_marks.GetNextAssoc(at, key, stored);
        const QvCodeMark* mark = static_cast<QvCodeMark*>(stored);
        const CString code = CodeOf(mark);
        // The rest of the key after the market, so codes of other lengths come back unchanged.
        const int marketLength = IsBlockCode(code) ? kBlockMarketLength : kMarketLength;
        TiXmlElement* element = AppendElement(root, "mark");
        element->SetAttribute("market", IsBlockCode(code) ? kBlockMarket : code.Left(kMarketLength).GetString());
        element->SetAttribute("code", code.GetLength() > marketLength ? code.Mid(marketLength).GetString() : "");
        element->SetAttribute("type", mark->type);
        if (mark->type == -1) AppendNote(element, mark->text);
    }
    MarkUserModified(m_config);
    m_modified = FALSE;
    return TRUE;
}

QvCodeMark* CQvUserDataCfg::GetMark(const char* key) {
    void* mark = nullptr;
    return key && m_marks.Lookup(key, mark) ? static_cast<QvCodeMark*>(mark) : nullptr;
}

BOOL CQvUserDataCfg::DeleteMark(const CString& key) {
    void* mark = nullptr;
    if (m_marks.Lookup(key, mark)) {
        delete static_cast<QvCodeMark*>(mark);
        m_marks.RemoveKey(key);
        m_modified = TRUE;  // a deletion alone must reach the file too
    }
    return TRUE;
}

BOOL CQvUserDataCfg::SetMark(const QvCodeMark* mark) {
    if (!mark) return FALSE;
    m_modified = TRUE;
    const CString key = CodeOf(mark);
    QvCodeMark* stored = GetMark(key);
    if (!stored) {
        stored = new QvCodeMark;
        m_marks.SetAt(key, stored);
    }
    // In place: pointers handed out by GetMark stay valid.
    stored->type = mark->type;
    CopyField(stored->code, key);
    stored->text = mark->text;
    return TRUE;
}
