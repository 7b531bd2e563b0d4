#pragma once
// Matching a failure by its whole message. what() ends at the first zero byte, so a check on it
// would pass a message cut short at a zero byte of a quoted text; Message() has every byte.
#include "calc/errors.h"

#include <gmock/gmock.h>

#include <utility>

namespace tavrelo {

// Matches a callable that throws E whose whole message matches: ThrowsWithMessage<EOverflow>(
// StrEq("Gleitkommaüberlauf")). Give the expected text as a std::string where it holds a zero
// byte.
template <typename E, typename Matcher> auto ThrowsWithMessage(Matcher&& matcher)
{
    return testing::Throws<E>(
        testing::Property("Message", &Exception::Message, std::forward<Matcher>(matcher)));
}

} // namespace tavrelo
