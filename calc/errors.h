#pragma once
// The four failures a reaction can end with. Each carries the German text the error box shows
// (UTF-8). They are thrown by calc/ and caught only at the window's event boundary.
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // The class name as the user-facing tools report it ("EConvertError", …).
    virtual const char* ClassName() const noexcept = 0;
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
    EZeroDivide() : EMathError("Gleitkommadivision durch Null") {}
    const char* ClassName() const noexcept override { return "EZeroDivide"; }
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Gleitkommaüberlauf") {}
    const char* ClassName() const noexcept override { return "EOverflow"; }
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Ungültige Gleitkommaoperation") {}
    const char* ClassName() const noexcept override { return "EInvalidOp"; }
};
