// The runtime classes of the framework's window classes, the bases that the controls of plug-ins
// and libraries name in theirs.
#include "fw/Controls.h"
#include "fw/Dialog.h"
#include "fw/HtmlView.h"
#include "fw/ImageButton.h"
#include "fw/Wnd.h"

IMPLEMENT_DYNAMIC(CWnd, CObject)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CImageButton, CButton)
IMPLEMENT_DYNAMIC(CHtmlView, CWnd)
