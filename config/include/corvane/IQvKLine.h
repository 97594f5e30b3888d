// The chart windows' settings: indicator tabs and templates, multi-day line, cost-distribution
// data and drawing-tool graphs over config\TechKLine.xml, and the pane layout of
// config\KLinePositionLayout.xml (IQVInterfaceMng::GetKLineTab, GetCostData,
// GetKLineDrawToolGraph, GetKLinePosition). Every write but AddPaneRatio saves at once. Slot
// orders fixed; records handed out stay the object's.
#pragma once

#include <windows.h>

#include "fw/Collections.h"
#include "fw/String.h"

struct TechIndex {
    char name[32];        // terminated, at most 31 characters
    char index_name[32];
    int index_type;
    int line_type;
};

struct TechTemplete {
    char name[32];
    char Default_Index[64];  // "VOL,1:MACD,1"
    double raito;
};

struct MultiDayLineParam {
    int type;
    int value;
    int max_value;
};

class IQvKLineTab {
public:
    virtual CString GetDefaultGroup() = 0;                                 // 0
    virtual int GetIndexGroupCount() = 0;                                  // 1: 0x7fffffff when absent
    virtual CString GetIndexGroupName(int value) = 0;                      // 2
    virtual int GetIndexGroup(int value, CArray<TechIndex*>* out) = 0;     // 3: out's count
    virtual int GetTemplateGroupCount() = 0;                               // 4
    virtual CString GetTemplateGroupName(int value) = 0;                   // 5
    virtual int GetTemplateGroup(int value, CArray<TechTemplete*>* out) = 0;  // 6
    virtual void GetMultiDayLine(int* type, int* value) = 0;               // 7
    virtual BOOL GetMultiDayLineParam(const short* type, int* value, int* maxValue) = 0;  // 8
    virtual void SetMultiDayLine(const int* type, const int* value) = 0;   // 9

protected:
    ~IQvKLineTab() {}
};

class IQVCostData {
public:
    // 0: appends the day lists and parameters; setData's count.
    virtual int GetCostData(CArray<int>* huoYanShanDays, CArray<int>* huoYueDuDays, CStringArray* setData) = 0;
    // 1: writes exactly what is given; the number of setData entries written, 0 without a user layer.
    virtual int SetCostData(const CArray<int>* huoYanShanDays, const CArray<int>* huoYueDuDays,
                            const CStringArray* setData) = 0;

protected:
    ~IQVCostData() {}
};

class IQVKLineDrawToolGraph {
public:
    virtual int GetGraphs(CStringArray* names, CStringArray* selfNames, CStringArray* ids) = 0;       // 0
    virtual int GetGraphParams(CString graphId, CStringArray* names, CStringArray* values) = 0;      // 1
    virtual BOOL AddGraph(CString name, CString selfName, CString id, const CStringArray* paramNames,
                          const CStringArray* paramValues) = 0;                                       // 2
    virtual int ClearGraphs() = 0;                                                                    // 3

protected:
    ~IQVKLineDrawToolGraph() {}
};

// window 1: the intraday chart; 2: the K-line chart; other values address nothing.
class IQVKLinePosition {
public:
    virtual int GetPaneItems(int window, CStringArray* out, BOOL restart) = 0;                 // 0
    virtual float GetPaneRatio(int window) = 0;                                                // 1
    virtual int SetPaneItems(int window, const CStringArray* names, BOOL clear, BOOL save) = 0;  // 2
    virtual int AddPaneRatio(int window, float ratio) = 0;                                     // 3

protected:
    ~IQVKLinePosition() {}
};
