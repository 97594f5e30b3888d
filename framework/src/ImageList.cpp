// CImageList: a thin owner of a HIMAGELIST.
#include "fw/ImageList.h"

#include "fw/Dc.h"
#include "fw/Module.h"

namespace {
// Maps an absent bitmap to a null handle, so callers may pass nullptr for a missing bitmap or
// mask.
HBITMAP HandleOf(CBitmap* bitmap) { return bitmap ? static_cast<HBITMAP>(bitmap->m_hObject) : nullptr; }
}  // namespace

// Destroys the list only if one is still held, so a handle taken out with Detach is left to its
// new owner.
CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Attach(HIMAGELIST handle) {
    // A list already held is never overwritten, and a null handle is refused; the Create overloads
    // rely on this to report a failed ImageList_Create or load as FALSE.
    if (m_hImageList || !handle) return FALSE;
    m_hImageList = handle;
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST handle = m_hImageList;
    m_hImageList = nullptr;
    return handle;
}

BOOL CImageList::DeleteImageList() {
    // Detaches first, so the object is empty afterwards even if ImageList_Destroy fails; FALSE
    // when nothing was held.
    HIMAGELIST handle = Detach();
    return handle ? ImageList_Destroy(handle) : FALSE;
}

BOOL CImageList::Create(int width, int height, UINT flags, int initial, int grow) {
    return Attach(ImageList_Create(width, height, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int width, int grow, COLORREF mask) {
    // The bitmap comes from the current resource module, which a CResourceScope may have switched,
    // and is cut into images width pixels wide.
    return Attach(ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(bitmapId), width, grow, mask,
                                       IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask) {
    // Each wrapper from here down returns a neutral value (-1, FALSE, 0, CLR_NONE or nullptr)
    // instead of calling the image list API when no list is held.
    return m_hImageList ? ImageList_Add(m_hImageList, HandleOf(bitmap), HandleOf(mask)) : -1;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
    return m_hImageList ? ImageList_AddMasked(m_hImageList, HandleOf(bitmap), mask) : -1;
}

int CImageList::Add(HICON icon) { return m_hImageList ? ImageList_AddIcon(m_hImageList, icon) : -1; }

BOOL CImageList::Remove(int index) { return m_hImageList ? ImageList_Remove(m_hImageList, index) : FALSE; }

BOOL CImageList::Replace(int index, CBitmap* bitmap, CBitmap* mask) {
    return m_hImageList ? ImageList_Replace(m_hImageList, index, HandleOf(bitmap), HandleOf(mask)) : FALSE;
}

int CImageList::GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }

BOOL CImageList::GetImageInfo(int index, IMAGEINFO* info) const {
    return m_hImageList && info ? ImageList_GetImageInfo(m_hImageList, index, info) : FALSE;
}

BOOL CImageList::GetIconSize(int* width, int* height) const {
    return m_hImageList ? ImageList_GetIconSize(m_hImageList, width, height) : FALSE;
}

COLORREF CImageList::SetBkColor(COLORREF color) {
    return m_hImageList ? ImageList_SetBkColor(m_hImageList, color) : CLR_NONE;
}

HICON CImageList::ExtractIcon(int index) {
    // ImageList_GetIcon creates a new icon, which the caller must destroy.
    return m_hImageList ? ImageList_GetIcon(m_hImageList, index, ILD_NORMAL) : nullptr;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style) {
    if (!m_hImageList || !dc) return FALSE;
    return ImageList_Draw(m_hImageList, index, dc->m_hDC, point.x, point.y, style);
}
