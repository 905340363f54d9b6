#pragma once

#include <string>

#include "core/buffers.h"
#include "core/codepage.h"

namespace lexoscope {

// The saved result: every row text "key=value" followed by CR LF, 8-bit code
// page bytes, no header.
std::string ResultFileBytes(const Page3List& table);

// Replaces the file atomically with the saved result. A failure leaves any
// existing file untouched and throws Error("Cannot create file \"%s\". %s")
// or Error("Stream write error").
void SaveResultFile(const std::string& path, const Page3List& table);

}  // namespace lexoscope
