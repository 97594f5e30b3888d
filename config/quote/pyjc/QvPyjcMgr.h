// Pinyin initials of security names for the keyboard search.
#pragma once

#include "PyjcManager.h"
#include "corvane/IQvPyjcMgr.h"

class CQvPyjcMgr final : public IQvPyjcMgr {
public:
    CQvPyjcMgr() : m_loaded(FALSE) {}
    CQvPyjcMgr(const CQvPyjcMgr&) = delete;
    CQvPyjcMgr& operator=(const CQvPyjcMgr&) = delete;

    BOOL IsLoaded() const { return m_loaded; }
    // Reads folder\Setting\pyjc.ini once; loaded whether or not the file was there.
    void Load(const CString& folder);

    void GetInitials(const char* text, char* out, int length) override;
    CStringArray* GetCharInitials(const char** cursor, int* consumed) override;
    void ReleaseInitials(CStringArray* array) override;

private:
    BOOL m_loaded;
    CPyjcManager m_tables;
};
