// The user's marks on securities and blocks, kept in config\QvCodeMarkUser.xml (no lower
// layer): read into a table once, changed in memory and written back whole.
#pragma once

#include "corvane/IQvUserDataCfg.h"
#include "fw/Collections.h"

class CConfigBase;

class CQvUserDataCfg final : public IQvUserDataCfg {
public:
    CQvUserDataCfg();
    // Rebuilds the document when a mark was set; the document table writes the file.
    ~CQvUserDataCfg();
    CQvUserDataCfg(const CQvUserDataCfg&) = delete;
    CQvUserDataCfg& operator=(const CQvUserDataCfg&) = delete;

    BOOL IsBound() const { return m_bound; }
    // Binds the document and reads the marks.
    void Bind(CConfigBase* config);

    BOOL Save() override;
    QvCodeMark* GetMark(const char* key) override;
    BOOL DeleteMark(const CString& key) override;
    BOOL SetMark(const QvCodeMark* mark) override;

private:
    void Store(const CString& key, QvCodeMark* mark);

    BOOL m_bound;
    BOOL m_modified;
    CConfigBase* m_config;
    CMapStringToPtr m_marks;  // key -> QvCodeMark*, owned
};
