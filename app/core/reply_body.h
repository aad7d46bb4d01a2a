#pragma once

// Reading the body of a server reply: its charset, its text and its JSON. Kept
// apart from the network layer so that it can be exercised on its own bytes.

#include "json.h"

#include <QByteArray>

#include <stdexcept>

// A reply whose bytes are not valid in the encoding its headers name. This is a
// fault of the server, not a failure the user can act upon, so it is kept apart
// from ApiException.
class ReplyDecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replies nested deeper than this are not JSON to us (see json::parse).
inline constexpr int maxReplyDepth = 512;

// Nothing for an empty body, the parsed JSON when it parses, else the text.
// Bytes that are invalid in the reply's encoding are the server's fault and
// raise ReplyDecodingError.
Json replyValue(const QByteArray &body, const QByteArray &contentType);
