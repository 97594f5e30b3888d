// CMemDC: an off-screen copy of a device context's area. Drawing goes to a memory bitmap that is
// copied onto the target when the object goes away, so a paint never flickers.
#pragma once

#include "gridkit/GridKitApi.h"

#include "fw/Dc.h"
#include "fw/GdiObject.h"
#include "fw/Types.h"

class GRIDKIT_API CMemDC : public CDC {
public:
    // The area is the target's clip box when rect is NULL. When no memory context can be had,
    // drawing goes straight to the target.
    explicit CMemDC(CDC* target, const RECT* rect = nullptr);
    ~CMemDC() override;
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    CMemDC* operator->() { return this; }
    operator CMemDC*() { return this; }
    BOOL IsOffScreen() const { return m_bMemDC; }

private:
    CBitmap m_bitmap;
    HGDIOBJ m_oldBitmap;
    CDC* m_pTarget;
    CRect m_rect;
    BOOL m_bMemDC;
};
