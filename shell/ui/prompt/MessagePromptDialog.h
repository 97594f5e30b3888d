// CMessagePromptDialog: a message box of the program's own look: a picture ("cry_smile.png" of
// the face folder), the message and an OK button, under a caption that tells the kind.
#pragma once

#include "PromptResources.h"
#include "fw/Dialog.h"
#include "fw/String.h"

namespace Gdiplus {
class Image;
}

// Kinds of ShowPrompt; any other value is information.
enum { PROMPT_KIND_ERROR = 0, PROMPT_KIND_WARNING = 1 };

class CMessagePromptDialog : public CDialog {
public:
    explicit CMessagePromptDialog(CWnd* parent = nullptr);
    ~CMessagePromptDialog() override;

    // Keeps the kind and the text and runs the dialog modally; the DoModal result.
    INT_PTR ShowPrompt(int kind, const char* text);
    BOOL HasPicture() const { return m_picture != nullptr; }

    BOOL OnInitDialog() override;

protected:
    void OnPaint() override;

private:
    int m_kind;
    CString m_message;
    Gdiplus::Image* m_picture;
};
