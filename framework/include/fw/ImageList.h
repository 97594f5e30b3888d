// CImageList owns one common-controls image list: equal-sized pictures drawn by index.
#pragma once

#include "fw/GdiObject.h"
#include "fw/Types.h"

#include <windows.h>
#include <commctrl.h>

class CDC;

class CImageList {
public:
    CImageList() : m_hImageList(nullptr) {}
    virtual ~CImageList();   // destroys a list it holds
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }
    BOOL Attach(HIMAGELIST handle);   // FALSE when this object already holds one
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    BOOL Create(int width, int height, UINT flags, int initial, int grow);
    // Pictures side by side in one bitmap resource of the resource module, each width wide;
    // pixels of the mask colour are transparent.
    BOOL Create(UINT bitmapId, int width, int grow, COLORREF mask);

    int Add(CBitmap* bitmap, CBitmap* mask);     // index of the first picture added, -1 on failure
    int Add(CBitmap* bitmap, COLORREF mask);
    int Add(HICON icon);
    BOOL Remove(int index);
    BOOL Replace(int index, CBitmap* bitmap, CBitmap* mask);
    int GetImageCount() const;
    BOOL GetImageInfo(int index, IMAGEINFO* info) const;
    BOOL GetIconSize(int* width, int* height) const;
    COLORREF SetBkColor(COLORREF color);
    HICON ExtractIcon(int index);   // the caller destroys the icon

    BOOL Draw(CDC* dc, int index, POINT point, UINT style);

    HIMAGELIST m_hImageList;
};
