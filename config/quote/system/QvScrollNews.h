// Status bar and news bar settings under ScrollNews of config\QvSystem.xml, and the news items of
// Setting\dynnews.ini.
#pragma once

#include "corvane/IQvScrollNews.h"

class CConfigBase;

class CQvScrollNews final : public IQvScrollNews {
public:
    // Every path starts at //ScrollNews, and the object stays unloaded until Bind receives a
    // non-null document.
    CQvScrollNews() : m_config(nullptr), m_basePath("//ScrollNews"), m_loaded(FALSE) {}
    // Closes the document with a save.
    ~CQvScrollNews();
    CQvScrollNews(const CQvScrollNews&) = delete;
    CQvScrollNews& operator=(const CQvScrollNews&) = delete;

    BOOL IsLoaded() const { return m_loaded; }
    // folder: the program folder, where Setting\dynnews.ini lies.
    void Bind(CConfigBase* config, const CString& folder);

    BOOL Save() override;
    int GetShowThirdIndex() override;
    int GetShowFourthIndex() override;
    int GetScrollFixed() override;
    int GetScrollMultiLine() override;
    int GetShowScrollAlone() override;
    CString GetStatusName() override;
    int GetStatusScrollSpeed() override;
    int GetStockNames(CStringArray* out) override;
    int GetUpDownRate() override;
    int GetTotal() override;
    int GetShowNewPirce() override;
    int GetUpDown() override;
    int GetNewsScrollSpeed() override;
    int GetHorizonScrollWay() override;
    int GetVerticalScrollWay() override;
    int GetClickWay() override;
    void GetDynNews(CStringArray* out) override;
    int GetFirstList(CStringArray* out) override;
    int GetSecondList(CStringArray* out) override;
    int GetThirdList(CStringArray* out) override;
    int GetFourthList(CStringArray* out) override;
    BOOL SetShowThirdIndex(int value) override;
    BOOL SetShowFourthIndex(int value) override;
    BOOL SetScrollFixed(int value) override;
    BOOL SetScrollMultiLine(int value) override;
    BOOL SetStatusScrollSpeed(int value) override;
    BOOL SetNewsScrollSpeed(int value) override;
    BOOL SetHorizonScrollWay(int value) override;
    BOOL SetVerticalScrollWay(int value) override;
    BOOL SetClickWay(int value) override;
    BOOL SetFirstList(const CStringArray* pairs) override;
    BOOL SetSecondList(const CStringArray* pairs) override;
    BOOL SetThirdList(const CStringArray* pairs) override;
    BOOL SetFourthList(const CStringArray* pairs) override;

private:
    // Returns the value attribute at the base path plus suffix, or INT_MAX when unbound or not
    // found.
    int ReadInt(const char* suffix);
    // Returns FALSE when unbound; otherwise returns the document's own result.
    BOOL WriteInt(const char* suffix, int value);
    // Two attributes per child of the element, in order; -1 when no layer has the element.
    int ReadPairs(const char* suffix, const char* first, const char* second, CStringArray* out);
    // Replaces the user-layer children of the element with stock children built from code and
    // codeType pairs; returns FALSE when unbound or when the user layer has no such element.
    BOOL WriteList(const char* suffix, const CStringArray* pairs);

    // The destructor closes this document with a save but does not delete it.
    CConfigBase* m_config;
    CString m_basePath;
    // TRUE only after Bind with a non-null document.
    BOOL m_loaded;
    // Program folder used to find Setting\dynnews.ini; it must end with a separator.
    CString m_folder;
};
