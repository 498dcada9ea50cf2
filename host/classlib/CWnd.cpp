/*
 * Ties C++ objects to window handles through one map from handle id to object, and sends each
 * window message to the object found there. Subclassing enters the object in the map, puts
 * AfxWndProc in as the window's procedure and keeps the former one for default processing.
 * AfxWndProc pushes the message on a stack, which Default reads, and calls WindowProc, which tries
 * OnWndMsg before DefWindowProc. When the window ends, the tie is undone only after WM_NCDESTROY
 * has been handled, and PostNcDestroy is the last call made on the object.
 */
#include "host/classlib/CWnd.h"

#include <unordered_map>
#include <vector>

#include "host/classlib/CWinThread.h"
#include "host/classlib/DataExchange.h"
#include "host/win/MessageLoop.h"
#include "host/win/WindowManager.h"

namespace {

std::unordered_map<std::uint32_t, CWnd*>& Permanent()
{
    static std::unordered_map<std::uint32_t, CWnd*> map;
    return map;
}

struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<CurrentMessage>& MessageStack()
{
    static std::vector<CurrentMessage> stack;
    return stack;
}

CWnd* g_pendingCreate = nullptr;

// The pending pointer is cleared before subclassing, so windows created while this one is still
// handling its creation messages do not attach to the same object.
void OnWindowCreated(HWND hwnd, const CREATESTRUCTW&)
{
    CWnd* wnd = g_pendingCreate;
    if (!wnd)
        return;
    g_pendingCreate = nullptr;
    wnd->SubclassWindow(hwnd);
}

}  // namespace

void AfxHookWindowCreate(CWnd* wnd)
{
    host::win::SetCreateHook(OnWindowCreated);
    g_pendingCreate = wnd;
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // Detach leaves the window's procedure in place, so messages can still arrive here for a
    // window without an object.
    if (!wnd)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // A handler may send another message and re-enter here; the stack puts the outer message back
    // on top once the inner one returns.
    MessageStack().push_back(CurrentMessage{message, wParam, lParam});
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    MessageStack().pop_back();
    // The handler may have detached or deleted the object, so the map is asked again before `wnd`
    // is touched.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd)
        wnd->OnNcDestroyed();
    return result;
}

CWnd::~CWnd()
{
    // A window taken over by Attach or SubclassWindow is destroyed here too; Detach or
    // UnsubclassWindow must come first if it is to outlive the object.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // The object goes first: the window must not call back into it while it ends.
        HWND hwnd = Detach();
        ::DestroyWindow(hwnd);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    auto it = Permanent().find(hwnd.id());
    return it == Permanent().end() ? nullptr : it->second;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param)
{
    AfxHookWindowCreate(this);
    // The rectangle becomes a position and a size: {10, 20, 110, 70} gives 100 by 50 at (10, 20).
    // The control id travels in the menu argument.
    HWND hwnd = ::CreateWindowExW(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent ? parent->m_hWnd : HWND(), HMENU(id), HINSTANCE(), param);
    // If creation failed before the hook ran, a pointer left here would attach the next window
    // created to this object.
    g_pendingCreate = nullptr;
    return hwnd ? TRUE : FALSE;
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::Attach(HWND hwnd)
{
    if (!hwnd || m_hWnd)
        return FALSE;
    m_hWnd = hwnd;
    // Replaces any other object's entry for this handle. That object keeps its m_hWnd, which is
    // why Detach and the destructor compare the entry with `this`.
    Permanent()[hwnd.id()] = this;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    if (hwnd) {
        auto it = Permanent().find(hwnd.id());
        if (it != Permanent().end() && it->second == this)
            Permanent().erase(it);
    }
    m_hWnd = HWND();
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd))
        return FALSE;
    auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // If AfxWndProc were stored as the former procedure, DefWindowProc would call it, find this
    // same object again and recurse without end.
    if (previous != &AfxWndProc)
        m_pfnSuper = previous;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND control = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : HWND();
    return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    // The procedure is put back while m_hWnd is still set; Detach clears it.
    if (m_pfnSuper)
        SetWindowLongPtrW(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, &result))
        return result;
    return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnWndMsg(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    if (MessageStack().empty())
        return 0;
    // Copied, not referenced: default processing can send further messages, and a push may move
    // the vector's storage.
    CurrentMessage m = MessageStack().back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.m_bFailed ? FALSE : TRUE;
}

int CWnd::RunModalLoop(DWORD)
{
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    CWinThread* thread = AfxGetThread();
    while (ContinueModal()) {
        // A false result means WM_QUIT was taken from the queue, which ends the modal loop with -1
        // instead of m_nModalResult.
        bool pumped = thread ? thread->PumpMessage() : false;
        if (!thread) {
            MSG msg;
            pumped = GetMessageW(&msg, HWND(), 0, 0) != FALSE;
            if (pumped) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (!pumped) {
            // The quit request belongs to the outer loop as well.
            PostQuitMessage(0);
            m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
            return -1;
        }
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) ? TRUE : FALSE; }

void CWnd::EndModalLoop(int result)
{
    m_nModalResult = result;
    // The loop tests its flag only between messages, so without a posted one it could stay blocked
    // in its wait.
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);  // wakes the loop
    }
}

CWnd* CWnd::GetParent() const { return FromHandlePermanent(::GetParent(m_hWnd)); }

CString CWnd::GetWindowText() const
{
    // The length leaves out the terminator: "abc" gives 3 and needs a buffer of 4.
    int length = ::GetWindowTextLengthW(m_hWnd);
    CString text;
    ::GetWindowTextW(m_hWnd, text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer();
    return text;
}

void CWnd::OnNcDestroyed()
{
    CWinThread* thread = AfxGetThread();
    if (thread && thread->m_pMainWnd == this) {
        thread->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    m_pfnSuper = nullptr;
    Detach();
    // Must stay last, since an override may delete the object.
    PostNcDestroy();
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    if (!m_hWnd)
        return FALSE;
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
    // `add` wins over `remove` for a bit in both: style 5, remove 1, add 3 gives 4, then 7. An
    // unchanged style returns FALSE, as a missing window does.
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    if (flags)
        ::SetWindowPos(m_hWnd, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}
