#pragma once
// The four failures a reaction can end with. Each carries the German text the error box shows
// (UTF-8). They are thrown by calc/ and caught where a reaction or a function call ends: at the
// window's event boundary, which shows the error box, and in the replay tool, which reports them.
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace tavrelo {

class Exception : public std::exception {
public:
    explicit Exception(std::string message)
        : m_message(std::make_shared<const std::string>(std::move(message)))
    {
    }
    // The whole message with its length: a zero byte pasted into a field and quoted here is a
    // character like any other. Whatever shows or reports a failure takes this text.
    const std::string& Message() const noexcept { return *m_message; }
    // For code that knows only std::exception; it ends at the first zero byte.
    const char* what() const noexcept override { return m_message->c_str(); }
    // The class name as the user-facing tools report it ("EConvertError", …).
    virtual const char* ClassName() const noexcept = 0;

private:
    // Shared, so that copying the exception while it is thrown cannot fail.
    std::shared_ptr<const std::string> m_message;
};

// A text is not a number under the user's decimal separator.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EConvertError"; }
};

// Floating-point faults, decided by explicit checks where they can arise.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide()
        : EMathError("Gleitkommadivision durch Null")
    {
    }
    const char* ClassName() const noexcept override { return "EZeroDivide"; }
};

class EOverflow : public EMathError {
public:
    EOverflow()
        : EMathError("Gleitkommaüberlauf")
    {
    }
    const char* ClassName() const noexcept override { return "EOverflow"; }
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp()
        : EMathError("Ungültige Gleitkommaoperation")
    {
    }
    const char* ClassName() const noexcept override { return "EInvalidOp"; }
};

} // namespace tavrelo
