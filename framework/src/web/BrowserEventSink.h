// The view's DWebBrowserEvents2 sink: an IDispatch the browser's connection point calls with each
// event's dispatch id and arguments (last first), turned into the view's event virtuals.
#pragma once

#include <windows.h>
#include <oaidl.h>

class CHtmlView;

class CBrowserEventSink : public IDispatch {
public:
    explicit CBrowserEventSink(CHtmlView* view);
    CBrowserEventSink(const CBrowserEventSink&) = delete;
    CBrowserEventSink& operator=(const CBrowserEventSink&) = delete;

    void Detach() { m_view = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

private:
    ~CBrowserEventSink() = default;
    void Dispatch(DISPID id, DISPPARAMS* params);

    LONG m_references;
    CHtmlView* m_view;
};
