// The registry of strategy modules in config\eQSStrategy.xml (//StrategyDLL): their folder and
// the list of modules. Reads see the user layer first; every change is saved to it at once.
// Folder and module names are stored and handed out as given: loading the modules, and deciding
// what may be loaded, is the strategy engine's job.
#pragma once

#include "corvane/IQVeQSConfigObj.h"

class CConfigBase;
class TiXmlElement;

class CStrategyDLLInfo final : public IStrategyDLLInfo {
public:
    CStrategyDLLInfo() : m_bound(FALSE), m_document(nullptr) {}
    ~CStrategyDLLInfo();
    CStrategyDLLInfo(const CStrategyDLLInfo&) = delete;
    CStrategyDLLInfo& operator=(const CStrategyDLLInfo&) = delete;

    void Bind(CConfigBase* document);
    BOOL IsBound() const { return m_bound; }

    void GetPath(CString& out) override;
    int SetPath(const CString& path) override;
    int GetDLLList(CStrategyDLLInfoArray* out) override;
    BOOL UpdateDLL(const StrategyDLLInfo* info, int op) override;
    BOOL ChangeDLLID(int oldId, int newId) override;

private:
    // The user layer's registry element (made under its root when missing) with an "Info" child
    // holding the system layer's modules when it had none; NULL without a user layer.
    TiXmlElement* PrepareInfo();
    TiXmlElement* UserRegistry();
    // TRUE when the user layer reached its file.
    BOOL SaveUserLayer();

    BOOL m_bound;
    CConfigBase* m_document;
};
