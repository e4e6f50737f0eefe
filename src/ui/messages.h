// The message table and the one form of an error line.
#pragma once

#include <functional>
#include <string>

namespace zemra {

// The messages by name, made from the one list that holds each message's number and text.
enum MessageId : unsigned {
#define MESSAGE(name, number, text) name = (number),
#include "resources/messages.inc"
#undef MESSAGE
};

// A text loader in the manner of the string-table call: copies at most size-1 characters
// and a NUL into the buffer and returns the number copied.
using StringLoader = std::function<int(char* buffer, int size)>;

// Loads a text whose length is not known: the buffer grows by 256 until the text fits with
// at least three characters to spare.
std::string loadWholeString(const StringLoader& load);

// The text of `id`; empty for an id outside the table.
std::string loadMessage(unsigned id);

// Writes "Error: <message> \n" to standard output in one call, where the launcher's kind writes
// it there, and shows the message in a window, captioned `caption`, where it has no console.
void reportError(const std::string& message, const std::string& caption = {});

// Writes one line to standard error in one call: what a person needs beside an error line
// whose text the table fixes.
void reportOnErrorStream(const std::string& line);

}  // namespace zemra
