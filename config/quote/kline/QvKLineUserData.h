// The chart's own data kept in the user layer of config\TechKLine.xml (cost-distribution lists,
// drawing-tool graphs, memos) and the pane layout of config\KLinePositionLayout.xml. Every write
// saves the user file at once.
#pragma once

#include "corvane/IQVMemoData.h"
#include "corvane/IQvKLine.h"

class CConfigBase;
class TiXmlElement;
class TiXmlNode;

// Shared shape: a document bound on first request and closed without a save at unload.
class CKLineDocumentUser {
public:
    CKLineDocumentUser() : m_config(nullptr) {}
    ~CKLineDocumentUser();
    CKLineDocumentUser(const CKLineDocumentUser&) = delete;
    CKLineDocumentUser& operator=(const CKLineDocumentUser&) = delete;

    BOOL IsBound() const { return m_config != nullptr; }
    void Bind(CConfigBase* config) { m_config = config; }

protected:
    // The user layer's element of path, or a new tag under parent when it lacks one.
    TiXmlElement* UserElement(const char* path, TiXmlNode* parent, const char* tag);
    // Marks the user layer changed and writes it.
    void Commit();

    CConfigBase* m_config;
};

class CQVCostDataCtrl final : public IQVCostData, public CKLineDocumentUser {
public:
    int GetCostData(CArray<int>* huoYanShanDays, CArray<int>* huoYueDuDays, CStringArray* setData) override;
    int SetCostData(const CArray<int>* huoYanShanDays, const CArray<int>* huoYueDuDays,
                    const CStringArray* setData) override;
};

class CIQVKLineDrawToolGraphCtrl final : public IQVKLineDrawToolGraph, public CKLineDocumentUser {
public:
    int GetGraphs(CStringArray* names, CStringArray* selfNames, CStringArray* ids) override;
    int GetGraphParams(CString graphId, CStringArray* names, CStringArray* values) override;
    BOOL AddGraph(CString name, CString selfName, CString id, const CStringArray* paramNames,
                  const CStringArray* paramValues) override;
    int ClearGraphs() override;
};

class CQVMemoData final : public IQVMemoData, public CKLineDocumentUser {
public:
    int GetComments(CStringArray* out) override;
    BOOL SetComment(CString name, BOOL add) override;
    int GetMemoIds(CStringArray* out) override;
    int GetMemoItem(CString id, CStringArray* out) override;
    int AddMemoItem(const CStringArray* values) override;
    int ClearMemos() override;
};

// The pane cursor is one value for both windows.
class CQVLinePositionCtrl final : public IQVKLinePosition, public CKLineDocumentUser {
public:
    CQVLinePositionCtrl() : m_cursor(0) {}
    int GetPaneItems(int window, CStringArray* out, BOOL restart) override;
    float GetPaneRatio(int window) override;
    int SetPaneItems(int window, const CStringArray* names, BOOL clear, BOOL save) override;
    int AddPaneRatio(int window, float ratio) override;

private:
    TiXmlNode* FindWindow(int window);
    TiXmlElement* FindOrCreateWindow(int window);

    int m_cursor;
};
