// Dialogs from the test program's templates: modeless with its controls and Chinese caption,
// modal runs ended by posted messages, OK, Cancel and close, the quit message, staying hidden.
#include "TestResources.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// The same name always yields the same id within a session, so the handler and every poster agree
// on it without a fixed WM_APP number.
const UINT kEndMessage = ::RegisterWindowMessageA("FwUiTest.EndDialog");
const UINT_PTR kSafetyTimer = 99;

// Counts its initialisations, ends itself with the wParam of kEndMessage, ends with -2 when the
// safety timer fires, and lets a test act from inside OnInitDialog.
class TestDialog : public CDialog {
public:
    explicit TestDialog(UINT templateId = IDD_FW_HIDDEN, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    BOOL OnInitDialog() override {
        ++inits;
        CDialog::OnInitDialog();
        // Installed here because the window exists only from OnInitDialog on.
        HandleMessage(kEndMessage, [this](WPARAM wParam, LPARAM) -> LRESULT {
            EndDialog(static_cast<int>(wParam));
            return 0;
        });
        SetTimer(kSafetyTimer, 10000);   // a lost message ends the run instead of hanging the test
        // Runs last, so anything the test posts or calls finds the end handler and the timer
        // already in place.
        if (onInit) onInit(*this);
        return TRUE;
    }
    void OnTimer(UINT_PTR id) override {
        if (id == kSafetyTimer) EndDialog(-2);
    }
    // The idle test expects a run started this way to leave the dialog hidden.
    INT_PTR DoModalHidden() { return RunModal(false); }

    int inits = 0;
    std::function<void(TestDialog&)> onInit;
};

// A modeless dialog that owns itself: it deletes itself when its window goes.
class SelfDeletingDialog : public CDialog {
public:
    // The counter lives with the caller because the dialog deletes itself and cannot be asked
    // afterwards.
    SelfDeletingDialog(int* deletes, bool destroyWhileInitialising)
        : m_deletes(deletes), m_destroyWhileInitialising(destroyWhileInitialising) {}
    ~SelfDeletingDialog() override { ++*m_deletes; }

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (m_destroyWhileInitialising) DestroyWindow();   // this object is gone from here on
        return TRUE;
    }

protected:
    // Deleting here ties the object's life to its window: whatever destroys the window also frees
    // the object.
    void PostNcDestroy() override { delete this; }

private:
    int* m_deletes;
    bool m_destroyWhileInitialising;
};

}  // namespace

TEST(Dialog, ASelfDeletingDialogThatCannotBeMadeIsGoneOnceCreateFails) {
    const struct {
        const char* why;
        UINT templateId;
        bool destroyWhileInitialising;
    } cases[] = {
        {"a control of a class nobody registers", IDD_FW_BROKEN, false},
        {"no such template", IDD_FW_MISSING, false},
        {"an initialisation that destroys the window", IDD_FW_HIDDEN, true},
    };
    for (const auto& c : cases) {
        int deletes = 0;
        SelfDeletingDialog* dialog = new SelfDeletingDialog(&deletes, c.destroyWhileInitialising);
        // After a failed Create the pointer is dangling, so it is never touched again in the loop.
        EXPECT_FALSE(dialog->Create(c.templateId)) << c.why;
        EXPECT_EQ(1, deletes) << c.why << ": the caller must not delete it again";
    }

    int deletes = 0;
    SelfDeletingDialog* dialog = new SelfDeletingDialog(&deletes, false);
    ASSERT_TRUE(dialog->Create(IDD_FW_HIDDEN));
    EXPECT_EQ(0, deletes) << "a dialog that stands stays until its window goes";
    // DestroyWindow ends in PostNcDestroy, which deletes the object; dialog is dangling from here.
    dialog->DestroyWindow();
    EXPECT_EQ(1, deletes);
}

TEST(Dialog, ModelessDialogHasItsTemplatesControlsAndChineseCaption) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_FW_HIDDEN));
    EXPECT_EQ(1, dialog.inits);
    EXPECT_EQ(&dialog, CWnd::FromHandlePermanent(dialog.m_hWnd));
    EXPECT_EQ(CString("行情中心"), dialog.GetWindowText());
    EXPECT_FALSE(dialog.IsWindowVisible());

    CWnd* edit = dialog.GetDlgItem(IDC_FW_EDIT);
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(IDC_FW_EDIT, edit->GetDlgCtrlID());
    dialog.SetDlgItemText(IDC_FW_EDIT, "中文输入");
    CString text;
    // 8 counts bytes, not characters: four characters of two bytes each in the double-byte ANSI
    // code page the test relies on.
    EXPECT_EQ(8, dialog.GetDlgItemText(IDC_FW_EDIT, text));
    EXPECT_EQ(CString("中文输入"), text);
    EXPECT_TRUE(dialog.DestroyWindow());
}

TEST(Dialog, ModelessDialogIsVisibleWhenItsTemplateSaysSo) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_FW_VISIBLE));
    EXPECT_TRUE(dialog.IsWindowVisible());
    // The window survives, so no DestroyWindow is needed to see it still exists.
    dialog.EndDialog(IDOK);   // a modeless dialog is only hidden
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(dialog.IsWindow());
}

TEST(Dialog, ModalRunEndsWithTheCodeOfAMessagePostedFromAnotherThread) {
    TestDialog dialog;
    std::thread poster;
    dialog.onInit = [&](TestDialog& d) {
        HWND handle = d.m_hWnd;
        // The handle is copied into the thread, so the post needs nothing from the dialog object
        // on the other thread.
        poster = std::thread([handle] { ::PostMessageA(handle, kEndMessage, 42, 0); });
    };
    EXPECT_EQ(42, dialog.DoModal());
    // Joined only after the run, since the run ends only once the post has arrived.
    poster.join();
    EXPECT_EQ(nullptr, dialog.m_hWnd) << "the window is destroyed when the run ends";
    EXPECT_EQ(1, dialog.inits);
}

TEST(Dialog, ModalRunShowsTheDialogWhenIdleUnlessAskedToStayHidden) {
    for (bool showWhenIdle : {true, false}) {
        CWnd owner;
        ASSERT_TRUE(CreateHiddenWindow(owner));
        bool seen = false, dialogVisible = false, ownerEnabled = true;
        // The run tells its owner each time its queue goes idle.
        owner.HandleMessage(WM_ENTERIDLE, [&](WPARAM kind, LPARAM dialogHandle) -> LRESULT {
            HWND dialog = reinterpret_cast<HWND>(dialogHandle);
            if (!seen && kind == MSGF_DIALOGBOX) {
                seen = true;
                dialogVisible = ::IsWindowVisible(dialog) != FALSE;
                ownerEnabled = owner.IsWindowEnabled() != FALSE;
                ::PostMessageA(dialog, kEndMessage, 5, 0);
            }
            return 0;
        });
        // The owner is passed so that it receives WM_ENTERIDLE and can be disabled during the run.
        TestDialog dialog(IDD_FW_HIDDEN, &owner);
        EXPECT_EQ(5, showWhenIdle ? dialog.DoModal() : dialog.DoModalHidden());
        EXPECT_TRUE(seen);
        EXPECT_EQ(showWhenIdle, dialogVisible);
        EXPECT_FALSE(ownerEnabled) << "the owner is disabled during the run";
        EXPECT_TRUE(owner.IsWindowEnabled()) << "and enabled again after it";
    }
}

TEST(Dialog, ModalRunEndsOnOkCancelAndClose) {
    struct Case {
        UINT message;
        WPARAM wParam;
        INT_PTR result;
    };
    const Case cases[] = {
        {WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), IDOK},
        {WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), IDCANCEL},
        {WM_CLOSE, 0, IDCANCEL},   // the close box ends in OnCancel
    };
    for (const Case& c : cases) {
        TestDialog dialog;
        // Posted so that the message is handled by the modal loop, not inside OnInitDialog.
        dialog.onInit = [&](TestDialog& d) { d.PostMessage(c.message, c.wParam); };
        EXPECT_EQ(c.result, dialog.DoModal()) << "message " << c.message << " " << c.wParam;
    }
}

TEST(Dialog, EndDialogWhileInitialisingEndsTheRunBeforeItsLoop) {
    TestDialog dialog;
    // Called before the loop exists; the run still returns 7 and destroys the window.
    dialog.onInit = [](TestDialog& d) { d.EndDialog(7); };
    EXPECT_EQ(7, dialog.DoModal());
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

TEST(Dialog, QuitMessageEndsTheRunAndIsPostedAgainForTheLoopOutside) {
    TestDialog dialog;
    dialog.onInit = [](TestDialog&) { ::PostQuitMessage(3); };
    // A WM_QUIT in the run gives -1; TakeQuitMessage then expects the quit to be queued again, and
    // removing it keeps it from ending later tests.
    EXPECT_EQ(-1, dialog.DoModal());
    int code = 0;
    EXPECT_TRUE(TakeQuitMessage(&code));
    EXPECT_EQ(3, code);
}

TEST(Dialog, MissingTemplateFails) {
    TestDialog modal(IDD_FW_MISSING);
    // With no template the run fails at once with -1 and OnInitDialog never runs.
    EXPECT_EQ(-1, modal.DoModal());
    EXPECT_EQ(0, modal.inits);
    TestDialog modeless;
    EXPECT_FALSE(modeless.Create(IDD_FW_MISSING));
    EXPECT_EQ(nullptr, modeless.m_hWnd);
}

TEST(Dialog, EndPostedFromAnotherThreadRunsOnTheDialogsOwnThread) {
    TestDialog dialog;
    std::thread closer;
    DWORD waited = WAIT_FAILED;
    bool stillRunning = false;
    dialog.onInit = [&](TestDialog& d) {
        // Manual-reset and unsignalled, so it marks only the moment PostEndDialog has returned on
        // the other thread.
        HANDLE returned = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        closer = std::thread([&d, returned] {
            d.PostEndDialog(9);
            ::SetEvent(returned);
        });
        // This thread handles no message meanwhile: the other one must not wait for it.
        waited = ::WaitForSingleObject(returned, 10000);
        // True only if the run still stands after PostEndDialog returned, that is, the end was
        // left for this thread to carry out.
        stillRunning = d.IsWindow() && !!d.IsWindowEnabled();
        ::CloseHandle(returned);
        d.PostMessage(kEndMessage, 4);   // ends the run only if the posted end was lost
    };
    EXPECT_EQ(9, dialog.DoModal());
    closer.join();
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), waited);
    EXPECT_TRUE(stillRunning) << "the end waits for the dialog's thread";
    // After the run m_hWnd is null, so there is nothing to post to.
    EXPECT_FALSE(dialog.PostEndDialog(1)) << "no window any more";
}

TEST(Dialog, PostedEndMessageThatNoCallSentEndsNothing) {
    TestDialog dialog;
    dialog.onInit = [](TestDialog& d) {
        // What another program could post to the window.
        ::PostMessageA(d.m_hWnd, ::RegisterWindowMessageA("FwDialog.PostedEnd"), 1, 0);
        d.PostMessage(kEndMessage, 4);
    };
    // 4 comes from kEndMessage, showing that the message posted under the registered name ended
    // nothing.
    EXPECT_EQ(4, dialog.DoModal());
}
