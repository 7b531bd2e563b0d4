/*
 * Answers WM_GETOBJECT for the sketch control with an accessible object wrapped around the
 * system's standard one. AnswerSketchObject creates the standard object, gives it to a
 * DescribedObject and turns that into the message's result. The wrapper supplies the control's
 * description in get_accDescription and forwards the other accessibility calls, so name, role,
 * state and location stay the system's. Its life runs on a COM reference count, and the last
 * Release deletes it and lets go of the standard object.
 */
#include "win32/sketch_accessible.h"

#include <oleacc.h>

namespace tavrelo::win32 {

namespace {

// The standard object with a description of its own; everything else is the standard object's.
class DescribedObject final : public IAccessible {
public:
    // Takes over the caller's reference to `standard` without an AddRef; the destructor gives it
    // back. The description is held as a copy, since a client may keep the object long after the
    // message that made it.
    DescribedObject(IAccessible* standard, std::wstring description)
        : m_standard(standard)
        , m_description(std::move(description))
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        // For these interfaces the client must get the wrapper: passed on, the request would
        // return the standard object, and with it the standard description.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *object = static_cast<IAccessible*>(this);
            // A pointer handed out by QueryInterface carries a reference of its own, which the
            // client returns through Release.
            AddRef();
            return S_OK;
        }
        return m_standard->QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        return static_cast<ULONG>(InterlockedIncrement(&m_references));
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local because m_references no longer exists once the object
        // has deleted itself.
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // The IDispatch methods rely on the standard object's type information, so this class needs
    // none of its own.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        return m_standard->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return m_standard->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(
        REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return m_standard->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
        VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override
    {
        return m_standard->Invoke(id, iid, locale, flags, parameters, result, exception, argumentError);
    }

    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (description == nullptr)
            return E_INVALIDARG;
        // A child is named by a variant, and lVal means something only when the type is VT_I4, so
        // the type is tested first. CHILDID_SELF stands for the control itself; other children are
        // the standard object's to describe.
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF)
            return m_standard->get_accDescription(child, description);
        *description = nullptr;
        // S_FALSE with a null string is how an accessible object says that it has no description.
        if (m_description.empty())
            return S_FALSE;
        *description = SysAllocString(m_description.c_str());
        // The argument is never null, so a null result can only mean that memory ran out. The
        // string then belongs to the caller, who frees it.
        return *description != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    // From here to put_accValue the arguments and the result pass through unchanged, and checking
    // pointers and child ids is left to the standard object.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        return m_standard->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        return m_standard->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return m_standard->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        return m_standard->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return m_standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        return m_standard->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return m_standard->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return m_standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return m_standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return m_standard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        return m_standard->get_accFocus(focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        return m_standard->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return m_standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        return m_standard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(
        long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return m_standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return m_standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override
    {
        return m_standard->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return m_standard->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return m_standard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return m_standard->put_accValue(child, value);
    }

private:
    // Private, so that the object can end only through Release; one on the stack, or a delete from
    // outside, does not compile.
    ~DescribedObject() { m_standard->Release(); }

    // Starts at one for the creator, who therefore owes one Release.
    LONG m_references = 1;
    IAccessible* m_standard;
    std::wstring m_description;
};

} // namespace

LRESULT AnswerSketchObject(HWND sketch, WPARAM wParam, LPARAM lParam, const std::wstring& description)
{
    // The object id is a 32-bit value in a parameter that is 64 bits wide in a 64-bit program.
    // OBJID_CLIENT is 0xFFFFFFFC, or -4, and cutting both sides to LONG makes it match whether or
    // not the upper half was filled with the sign.
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT))
        return 0;
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(
            sketch, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&standard))))
        return 0;
    auto* described = new DescribedObject(standard, description);
    // On success the result encodes a reference for the client; on failure it is an error code,
    // which is returned as it is.
    const LRESULT answer = LresultFromObject(IID_IAccessible, wParam, described);
    // Gives back the creator's reference. After a success the object lives on through the
    // reference LresultFromObject took; after a failure this deletes it together with the standard
    // object.
    described->Release();
    return answer;
}

} // namespace tavrelo::win32
