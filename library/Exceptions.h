// The exception base of the core and the platform's stream and conversion errors.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace ortello {

// Every failure carries a message text only.
class Exception : public std::exception {
public:
    explicit Exception(std::string message = {}) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string m) { message_ = std::move(m); }
    // Run-time class name, used where messages name the failing class.
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    std::string message_;
};

#define ORTELLO_EXCEPTION(Name, Base)                                   \
    class Name : public Base {                                          \
    public:                                                             \
        using Base::Base;                                               \
        const char* ClassName() const noexcept override { return #Name; } \
    };

ORTELLO_EXCEPTION(EConvertError, Exception)
ORTELLO_EXCEPTION(EListError, Exception)
ORTELLO_EXCEPTION(EStreamError, Exception)
ORTELLO_EXCEPTION(EReadError, EStreamError)
ORTELLO_EXCEPTION(EWriteError, EStreamError)
ORTELLO_EXCEPTION(EFOpenError, EStreamError)
ORTELLO_EXCEPTION(EFCreateError, EStreamError)
ORTELLO_EXCEPTION(EInOutError, Exception)
// Silent exceptions are not shown by the standard error dialog.
ORTELLO_EXCEPTION(EAbort, Exception)

// Shared by the object-record reader and the property editors.
inline constexpr const char* kInvalidPropertyValue = "Invalid property value";

}  // namespace ortello
