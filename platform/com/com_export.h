// How a shared library exports an entry point: by default visibility (the
// library is built with hidden visibility and a version script).
#pragma once

#define COM_EXPORT extern "C" __attribute__((visibility("default")))
